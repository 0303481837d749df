// The achievement bookkeeping that every growth action reports into.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/AnalyticsController.h"

namespace game {

// Adds a count to one of the user's achievements, then passes the new total to analytics and
// redraws the achievement popup. An id must be found both in the user's records and in the balance
// list, otherwise nothing changes. The sum is made in 64 bits and clamped, so 2147483640 plus 10
// stops at 2147483647 instead of wrapping.
void OutgameController::UpdateAchievement(const std::string& achievementId, int32_t count) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!backend || !backend->user || !balance) return;
    UserModel& user = *backend->user;
    AchievementModel* model = lookup::FindById(user.AchievementInfo, achievementId);
    if (!model || !lookup::FindById(balance->AchievementInfoList, achievementId)) return;
    // Progress is not capped by the goal; it only stops at the last level.
    if (!model->IsMaxLevel)
        model->Count = static_cast<int32_t>(std::clamp<int64_t>(int64_t{model->Count} + count, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    // At the last level the count stays as it was, yet the event is still sent. Both totals add a
    // counter kept outside the achievement.
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        if (achievementId == "achievement_11")
            analytics->SummonEvent(model->Count + backend->runeSummonCount);
        else if (achievementId == "achievement_12")
            analytics->AdRewardEvent(model->Count + user.BuffAndRestRewardCount);
    }
    OutgameGrowthScreens::RefreshAchievementPopup();
}

} // namespace game
