// Damaged title-data documents of the hot-time, shop, costume, aura, knight-road, accessory, rune,
// side-mode, event and social tables: every read ends in a result, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/model/AccessoryConfigModel.h"
#include "game/model/AttendanceEventInfoModel.h"
#include "game/model/AuraBalance.h"
#include "game/model/CatalogModel.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/EventMainModel.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/GuildModel.h"
#include "game/model/HotTimeManager.h"
#include "game/model/KnightRoadModel.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/model/ScrollEnchantModel.h"
#include "game/model/TowerModel.h"

namespace {

// Each call reads into a new record, so nothing kept in it by an earlier input can change the
// result. The outcome is dropped because a refusal is as good as a success here.
template <class R> void Read(std::string_view text) {
    R record;
    (void)game::FromJson(record, text);
}

} // namespace

// No byte is taken as a selector: the whole input, an empty one included, goes to each reader in
// turn, so one damaged document is tried against every table below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::HotTimeManager hotTime;
    (void)hotTime.LoadJson(text);
    // The reader appends, so the list is local and starts empty for each input instead of growing
    // over the run.
    std::vector<game::ScrollEnchantModel> scrolls;
    (void)game::ScrollEnchantModel::AppendFromDocument(scrolls, text);

    game::CostumeDataModel costume;
    // Refresh works on what was read, so it runs only after a successful read; the floor's boss
    // health below is asked on the same terms.
    if (game::FromJson(costume, text)) costume.Refresh();
    game::PurgatoryStageInfoModel floor;
    if (game::FromJson(floor, text)) (void)floor.TryFinalBossHp();

    Read<game::KnightRoadModel>(text);
    Read<game::AuraBalance>(text);
    Read<game::AccessoryOptionModel>(text);
    Read<game::RuneBalanceInfoModel>(text);
    Read<game::FallenAngelDataModel>(text);
    Read<game::TowerFloorModel>(text);
    Read<game::EventMainModel>(text);
    Read<game::EventItemsModel>(text);
    Read<game::AttendanceEventInfoModel>(text);
    Read<game::GuideMissionModelData>(text);
    Read<game::DailyPlaytimeInfo>(text);
    Read<game::GuildModel>(text);
    Read<game::CatalogModel>(text);
    Read<game::NormalPackageModel>(text);
    Read<game::GrowthPackageModel>(text);
    return 0;
}
