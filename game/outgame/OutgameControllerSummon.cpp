// Summons, what follows them, and the achievements every growth action reports into. All of it changes
// the live records on the device; the backend learns it from the next player-data sync and the log calls.
#include <algorithm>
#include <limits>

#include "game/live/GuideMissionController.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/Growth.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

// Claims treat this id specially as well: RequestAchievementReward adds runeSummonCount to its
// stored count before comparing it with the goal.
constexpr const char* kSummonAchievement = "achievement_11";

// A record that is not there reads as 0, so the before and after values in the summon log can be
// taken without a check.
int32_t AchievementCount(UserModel& user, const char* id) {
    const AchievementModel* record = lookup::FindById(user.AchievementInfo, id);
    return record ? record->Count : 0;
}

// Saturates instead of wrapping: a sum of 3000000000 comes back as 2147483647.
int32_t ClampInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// An empty result stands for no summon at all: no controller, an exhausted legendary relic pool or
// a kind the switch does not list. Only the exhausted pool tells the player why.
SummonResult OutgameController::Summon(SummonType summonType, int32_t count) {
    SummonController* summons = SummonController::Instance();
    if (!summons) return {};
    if (summonType == SummonType::LEGEMDARY_RELIC && summons->PossibleLegendaryRelicIds().empty()) {
        // its button stops a consecutive summon that ran into it
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_max_reached", [] { OutgameSummon::StopConsecutiveSummon(); });
        return {};
    }
    switch (summonType) {
    case SummonType::WEAPON: return summons->SummonWeapons(count);
    case SummonType::CLASS: return summons->SummonClass(count);
    case SummonType::RELIC: return summons->SummonRelic(count);
    case SummonType::PET: return summons->SummonPet(count);
    case SummonType::LEGEMDARY_RELIC: return summons->SummonLegendaryRelic(count);
    case SummonType::MERCENARY: return summons->SummonMercenary(count);
    case SummonType::ECHO: return summons->SummonEcho(count);
    default: return {};
    }
}

// The result has three shapes: all false for both relic kinds, empty for kinds without a
// threshold, and otherwise one flag per id in the order of itemIds. With a threshold of 10, number
// 10 gives false and 11 gives true; an id without a readable number gives false but still takes
// its place, so the flags stay aligned with the cards.
std::vector<bool> OutgameController::WhiteFrameFlags(SummonType summonType, const std::vector<std::string>& itemIds) {
    std::vector<bool> flags;
    if (summonType == SummonType::RELIC || summonType == SummonType::LEGEMDARY_RELIC) {
        flags.assign(itemIds.size(), false);
        return flags;
    }
    const int32_t good = SummonController::GoodSummonNumber(summonType);
    if (good < 0) return flags; // the other kinds have no cards of their own
    for (const std::string& id : itemIds) {
        const auto number = SummonController::ItemNumber(id);
        flags.push_back(number && *number > good);
    }
    return flags;
}

void OutgameController::OnSummonAndSync(SummonType summonType, int32_t count, const std::vector<std::string>& itemIds,
                                        const std::vector<bool>& isNew, const std::vector<std::string>& goodIds) {
    RefreshMainScreen();
    OutgameSummon::RefreshSummonPopup();
    GuideMissionController::Report(GuideMissionType::SUMMON, summonType, count);
    OutgameSummon::ShowSummonResult(summonType, itemIds, isNew, WhiteFrameFlags(summonType, itemIds));
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    UserModel* user = live ? live->User() : nullptr;
    // The result screen is already up by now; without a user only the achievement, the log and the
    // chat messages are dropped.
    if (!user) return;
    // Read on both sides of the update, so the log carries what the record really did rather than
    // before plus count.
    const int32_t before = AchievementCount(*user, kSummonAchievement);
    UpdateAchievement(kSummonAchievement, count);
    const int32_t after = AchievementCount(*user, kSummonAchievement);
    live->GatchAchievementLog(Format("summonType : {0}, count : {1}, prvAch11 : {2}, arfAch11 : {3}, runeSummonCnt : {4}",
                                     EnumName(summonType), count, before, after, live->runeSummonCount));
    for (const std::string& id : goodIds) OutgameChat::SendSummonResultMessage(id);
}

// Pays every level the count already covers in one claim, unless a stop inside the loop ends it
// sooner. The count is not used up; the goal is a running total that moves past it. With BasicGoal
// 10, a growing goal, level 1, goal 10 and count 35, the goal goes to 30 and then 60, so level 3
// is reached and two rewards are paid.
void OutgameController::RequestAchievementReward(const std::string& achievementId,
                                                 std::function<void(int32_t gems)> onSuccess,
                                                 std::function<void()> onError) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    UserModel* user = live ? live->User() : nullptr;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    AchievementModel* record = user ? lookup::FindById(user->AchievementInfo, achievementId) : nullptr;
    const auto row = balance ? balance->AchievementInfoList.FindById(achievementId) : nullptr;
    if (!record || !row || record->IsMaxLevel) {
        if (onError) onError();
        Debug::LogError("RequestAchievementReward: no reward to claim for " + achievementId);
        return;
    }
    // Taken before the loop and the payout, which overwrite the live values the log line needs.
    const int32_t startGem = live->TotalGem();
    const int32_t prevLevel = record->Level;
    const int32_t prevGoal = record->Goal;
    int64_t value = record->Count;
    // Added to the local value only; the stored Count stays as it is.
    if (achievementId == kSummonAchievement) value += live->runeSummonCount;

    int64_t gems = 0;
    int64_t goal = record->Goal;
    while (value >= goal) {
        record->Level += 1;
        // Level has just been raised, so the step is measured with the new level: reaching level 2
        // with BasicGoal 10 adds 20, held at MaxIncreaseGoal.
        const int64_t step = row->IsIncreaseGoal
                                 ? std::min<int64_t>(int64_t{row->BasicGoal} * record->Level, row->MaxIncreaseGoal)
                                 : int64_t{row->BasicGoal};
        goal += step;
        gems += row->GemReward;
        // A MaxLevel of -1 means there is no cap. At the cap the flag is set for good here, and
        // the check at the top refuses later claims.
        if (row->MaxLevel != -1 && record->Level >= row->MaxLevel) {
            record->IsMaxLevel = true;
            break;
        }
        // a goal that does not grow would pay levels without end: one level per claim then
        if (step <= 0 || goal > std::numeric_limits<int32_t>::max()) break;
    }
    // The loop counts in 64 bits and may step past the 32-bit range once before it stops, so the
    // goal is clamped on its way back into the record.
    record->Goal = ClampInt32(goal);

    // A negative spend is a credit. It comes before the refresh and onSuccess, so both see the new
    // balance.
    outgame::SpendGems(*live, *user, -gems);
    RefreshMainScreen();
    GuideMissionController::Report(GuideMissionType::ACHIEVE, 1);
    if (onSuccess) onSuccess(ClampInt32(gems));
    live->AchievementRewardLog(Format("achievementId:{0}, curValue:{1}, prvLv:{2}, aftLv:{3}, prvGoal:{4}, aftGoal:{5}, ",
                                      achievementId, value, prevLevel, record->Level, prevGoal, record->Goal) +
                               Format("getGem:{0}, startGem:{1}, finGem:{2}", gems, startGem, live->TotalGem()));
}

} // namespace game
