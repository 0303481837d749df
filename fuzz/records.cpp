// Arbitrary bytes into the readers of the live records: a read either succeeds or reports an error,
// and whatever was read can be written again and its formulas asked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/live/EventDailyMissionServerModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"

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
    return 0;
}
