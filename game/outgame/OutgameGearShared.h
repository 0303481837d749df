// What the gear actions through the backend share: the summon prices by bundle, the summon bookkeeping
// after a summon, and the failure alert with its flow's code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"

namespace game::gear {

/// The price of "bundle_gacha_" + family + "_01", "_11" or "_55"; -1 for any other id.
inline int32_t SummonPrice(std::string_view gachaId, std::string_view family, int32_t one, int32_t eleven, int32_t fiftyFive) {
    const std::string base = "bundle_gacha_" + std::string(family) + "_";
    if (gachaId == base + "01") return one;
    if (gachaId == base + "11") return eleven;
    if (gachaId == base + "55") return fiftyFive;
    return -1;
}

inline int32_t AchievementCount(const UserModel& user, std::string_view id) {
    for (const auto& entry : user.AchievementInfo)
        if (entry.Id == id) return entry.Count;
    return 0;
}

/// A summon counts into "achievement_11" and is logged with the counts before and after.
inline void CountSummon(OutgameController& controller, ServerNetworkManager& backend, const char* kind, int32_t count) {
    if (!backend.User()) return;
    const int32_t before = AchievementCount(*backend.User(), "achievement_11");
    controller.UpdateAchievement("achievement_11", count);
    const int32_t after = AchievementCount(*backend.User(), "achievement_11");
    backend.GatchAchievementLog(Format("summonType : {0}, count : {1}, prvAch11 : {2}, arfAch11 : {3}, runeSummonCnt : {4}", kind,
                                       count, before, after, backend.runeSummonCount));
}

inline void HideLoading() {
    if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
}

/// The failure of a flow: the overlay hides and "message_etc" shows with the flow's code.
inline std::function<void()> Failed(int32_t code) {
    return [code] {
        HideLoading();
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, code);
    };
}

/// A refusal the backend named by its code: the overlay hides and the code's NetError text shows.
inline void NetErrorAlert(NetWorkErrorCode code) {
    HideLoading();
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(OutgameController::NetErrorMessage(static_cast<int32_t>(code)));
}

} // namespace game::gear
