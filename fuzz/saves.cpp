// Arbitrary bytes into the readers of the save records, as a damaged local cache or backend copy would
// bring them: a read either succeeds or reports an error, and whatever was read can be written again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/model/CostumeInstanceModel.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/Internal_Costume.h"
#include "game/model/Internal_Wing.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/WingInstanceModel.h"

namespace {

template <class R> void ReadAndWrite(std::string_view text) {
    R record;
    if (game::FromJson(record, text).ok()) (void)game::ToJson(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    game::ServerUserModel user;
    if (game::FromJson(user, text).ok()) {
        (void)game::ToJson(user);
        (void)user.ProgressPoint();
    }
    // The inventory cache is stored in two halves and joined before it is read.
    const std::string joined = std::string(text.substr(0, size / 2)) + std::string(text.substr(size / 2));
    game::ServerInventoryModel inventory;
    if (game::FromJson(inventory, joined).ok()) {
        (void)game::ToJson(inventory);
        (void)inventory.ProgressPoint();
        for (const auto& row : inventory.HotTimeItemLimitContainerList) (void)row.ToClientModel();
    }
    game::ServerScrollInventoryModel scrolls;
    if (game::FromJson(scrolls, text).ok()) (void)scrolls.ToClientModelScrollList();

    ReadAndWrite<game::ScrollInventoryModel>(text);
    ReadAndWrite<game::EnchantSlotModel>(text);
    ReadAndWrite<game::IResetWingStat>(text);
    ReadAndWrite<game::IUpgradeWingBody>(text);
    ReadAndWrite<game::Internal_Costume::RetRefreshCostumeAddBuffInfo>(text);

    // Backend custom data: the same bytes as a wing's stat texts and a costume's extra-buff entries.
    const std::map<std::string, std::string> custom{{"OwnedStatInfo", std::string(text)},
                                                    {"EquipmentStatInfo", std::string(text)},
                                                    {"AddBuffType", std::string(text)},
                                                    {"AddBuffRating", std::string(text)},
                                                    {"AddBuffValue", std::string(text)}};
    game::WingInstanceModel wing("wing_01", &custom);
    (void)wing.OwnedStatBonus1Value();
    game::CostumeInstanceModel costume;
    costume.SetAddBuffData(custom);
    return 0;
}
