// Arbitrary bytes into the readers of the live records: a read either succeeds or reports an error,
// and whatever was read can be written again and its formulas asked. The synced records read straight
// from the text must be what the tree reads, refusals alike, and print straight to what the tree prints.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/live/EventDailyMissionServerModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/UserModel.h"

namespace {

template <class R> void ReadBothWays(std::string_view text) {
    R tree, direct;
    const game::RecordStatus expected = game::FromJson(tree, text);
    const game::RecordStatus got = game::FromJsonText(direct, text);
    if (got.error != expected.error) __builtin_trap();
    if (expected.ok() && game::ToJson(direct) != game::ToJson(tree)) __builtin_trap();
    // and what was read prints straight to the tree's text
    if (expected.ok() && game::ToJsonText(direct) != game::ToJson(direct)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::UserModel user;
    if (game::FromJson(user, text).ok()) {
        (void)game::ToJson(user);
        for (const auto& skill : user.MercenarySkillInfo)
            (void)skill->GetLevelUpPercent();
        for (auto& tier : user.BasicAttackUpgrade)
            (void)tier.Level();
    }
    game::InventoryModel inventory;
    if (game::FromJson(inventory, text).ok()) {
        (void)game::ToJson(inventory);
        (void)inventory.ExtendedRelicList();
        (void)inventory.PetCountByBestClass();
        (void)inventory.BestPet();
        (void)inventory.TotalHeartCost();
    }
    game::EventDailyMissionServerModel missions;
    if (game::FromJson(missions, text).ok()) (void)game::ToJson(missions);
    ReadBothWays<game::ServerUserModel>(text);
    ReadBothWays<game::ServerInventoryModel>(text);
    ReadBothWays<game::ServerScrollInventoryModel>(text);
    return 0;
}
