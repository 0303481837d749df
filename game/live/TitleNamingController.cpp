/*
 * Tracks the player's progress toward titles, moves met titles from waiting to claimed, pays their
 * rewards and changes the worn title. Reports enter through UpdateCondition, which updates the
 * live user's progress records, puts newly met titles on the waiting list and starts a player-data
 * sync. A claim moves titles to the claimed list, syncs, and only then asks the server for
 * payment; a failed sync or a server refusal moves them back. The table must be loaded first,
 * since progress, claims and payment work from its rows. The progress, waiting and claimed lists
 * live in the user model, which asynchronous answers fetch again instead of keeping a pointer.
 */
#include "game/live/TitleNamingController.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/Time.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/RewardListModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/RewardSteps.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// Seconds that must pass after fGetRewardTime before a claim is accepted. Starting a title sync,
// ending one and claiming all move that time forward.
constexpr double kClaimGuard = 2.0;
/// A title sync that never answers (the player signed out meanwhile) is given up after this long.
constexpr double kSyncGiveUp = 30.0;

double Now() { return engine::Time::realtimeSinceStartup(); }

bool Holds(const std::vector<int32_t>& list, int32_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

/// An owned id's number: the id with every occurrence of the prefix removed, as an integer.
std::optional<int64_t> NumberOf(std::string id, std::string_view prefix) {
    // An empty prefix is found at position 0 and erases nothing, so the loop below would never
    // end.
    if (prefix.empty()) return std::nullopt;
    // Each search starts again from the front, so a prefix formed by joining the text around an
    // erased one is removed too. With the prefix "weapon_", "weapon_12" becomes "12" and gives 12.
    for (size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix)) id.erase(at, prefix.size());
    return ParseInt64(id);
}

// Null entries are skipped, but repeated ids stay in the result; a caller that needs distinct ids
// has to filter them itself.
template <class List> std::vector<std::string> IdsOf(const List& list) {
    std::vector<std::string> ids;
    for (const auto& item : list)
        if (item) ids.push_back(item->Id);
    return ids;
}

} // namespace

// ---- the table -----------------------------------------------------------------------------------------

RecordStatus TitleNamingController::LoadDataTable(std::string_view json) {
    // Everything is read into a local table first, so a load that fails leaves the current rows in
    // place.
    TitleNamingTable table;
    // Parsing is told not to throw: malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    const auto parsed = Json::parse(json, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("TitleNaming") || !parsed.contains("ConditionInfo"))
        return RecordStatus::Fail("balance_titlenaming: the TitleNaming and ConditionInfo lists are required");
    if (auto status = FromJsonValue(table, parsed); !status) return status;
    lstTitleNamingDataModels = std::move(table.TitleNaming);
    lstConditionTypes = std::move(table.ConditionInfo);
    // The group list is optional. Without it the load still succeeds and the groups held so far
    // stay.
    if (parsed.contains("Group")) _lstGroupInfo = std::move(table.Group);
    // Linking runs once both lists sit in their members, and before the check below, which reads
    // each row's ConditionInfo. UpdateCondition skips rows left without one.
    LinkConditionInfo(lstTitleNamingDataModels, lstConditionTypes);
    for (const auto& row : lstTitleNamingDataModels) {
        // a title whose type has no condition info can never be met: it is kept but told
        if (!row.ConditionInfo && row.TitleConditionType != TitleNamingConditionType::NONE)
            Debug::LogError(Format("balance_titlenaming: title {0} has no condition info for {1}", row.Index,
                                   row.TitleConditionMainTypeName()));
    }
    return RecordStatus::Ok();
}

// The returned pointer leads into the table's vector, so it must not be kept across another
// LoadDataTable. If an index occurs twice, the first row wins.
const TitleNamingDataModel* TitleNamingController::Row(int32_t index) const {
    for (const auto& row : lstTitleNamingDataModels)
        if (row.Index == index) return &row;
    return nullptr;
}

// ---- the worn title ------------------------------------------------------------------------------------

std::string TitleNamingController::KeyOfTag(std::string_view tagValue) {
    // Drops what stands before the first prefix, then every occurrence of the prefix; what remains
    // is the title's text key, the value compared with TitleText. A tag without the prefix gives
    // an empty key, which means no title.
    const size_t at = tagValue.find(kTagPrefix);
    if (at == std::string_view::npos) return {};
    std::string key(tagValue.substr(at));
    const std::string_view prefix = kTagPrefix;
    for (size_t p = key.find(prefix); p != std::string::npos; p = key.find(prefix)) key.erase(p, prefix.size());
    return key;
}

void TitleNamingController::InitNamingTile(const std::string& tagValue) { _nameTitleKey = KeyOfTag(tagValue); }

// The key is stored rather than the text, so the displayed text is looked up on each call.
std::string TitleNamingController::GetMyTitleNaming() const {
    return _nameTitleKey.empty() ? std::string() : UiText(_nameTitleKey);
}

// Returns -1 both when no title is worn and when the worn key matches no row of the table.
int32_t TitleNamingController::GetNamingTileIdx() const {
    if (_nameTitleKey.empty()) return -1;
    for (const auto& row : lstTitleNamingDataModels)
        if (row.TitleText == _nameTitleKey) return row.Index;
    return -1;
}

// The first tag holding the prefix decides the result, even if its key turns out empty; later tags
// are not looked at.
std::string TitleNamingController::GetTitleNamingInTags(const std::vector<std::string>& tags) {
    for (const auto& tag : tags)
        if (tag.find(kTagPrefix) != std::string::npos) {
            const std::string key = KeyOfTag(tag);
            return key.empty() ? std::string() : UiText(key);
        }
    return {};
}

// A negative index takes the title off and is sent as -1. An unknown index, the title already worn
// or a missing backend ends the call before any request, and the callback does not run then.
void TitleNamingController::SettingNameTitle(int32_t idx, std::function<void()> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const TitleNamingDataModel* row = idx >= 0 ? Row(idx) : nullptr;
    if (idx >= 0 && !row) return;
    if (row && row->TitleText == _nameTitleKey) return; // already worn
    if (!backend) return;
    rewardsteps::ShowLoading();
    // The answer may arrive after this controller is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    engine::Ref<TitleNamingController> self(*this);
    rewards::SetNamingTitle(*backend, row ? row->Index : -1, [self, callback](bool success, const std::string& key) {
        // The worn key changes only on success, and to the key the answer carries. The loading
        // cover and the caller's callback are handled on failure as well, so the screen is not
        // left waiting.
        if (TitleNamingController* c = self.get(); c && success) c->_nameTitleKey = key;
        rewardsteps::HideLoading();
        if (callback) callback();
    });
}

// ---- progress ------------------------------------------------------------------------------------------

TitleNamingProgress* TitleNamingController::ProgressOf(const TitleNamingDataModel& row) {
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return nullptr;
    const auto type = static_cast<int32_t>(row.TitleConditionType);
    for (auto& p : user->TitleNamingProgress)
        if (p.conditionType == type && p.conditionValue == row.TitleConditionValue) return &p;
    TitleNamingProgress made;
    made.conditionType = type;
    made.conditionValue = row.TitleConditionValue;
    // COMPARE_LESS keeps the smallest value reported, so its record starts at kCompareLessStart;
    // from 0, no positive report could ever replace the start value.
    made.value = row.Calculation() == CALCULATION_TYPE::COMPARE_LESS ? kCompareLessStart : 0;
    user->TitleNamingProgress.push_back(made);
    return &user->TitleNamingProgress.back();
}

// Asking for progress is not a pure read: a title without a record gets one added to the live
// user.
TitleNamingProgress* TitleNamingController::GetProgress(int32_t index) {
    const TitleNamingDataModel* row = Row(index);
    return row ? ProgressOf(*row) : nullptr;
}

std::vector<TitleNamingModelAndProgress> TitleNamingController::GetTitleNamingProgressNodes(TitleNamingConditionType type) {
    std::vector<TitleNamingModelAndProgress> nodes;
    // the records are made first: appending to the list moves the ones already taken
    for (const auto& row : lstTitleNamingDataModels)
        if (row.TitleConditionType == type) ProgressOf(row);
    // Every record exists by now, so this pass appends nothing and the collected pointers stay
    // valid together. Titles sharing a record give several nodes with the same progress pointer.
    for (const auto& row : lstTitleNamingDataModels)
        if (row.TitleConditionType == type)
            if (TitleNamingProgress* progress = ProgressOf(row)) nodes.push_back({&row, progress});
    return nodes;
}

bool TitleNamingController::IsMet(const TitleNamingDataModel& row, int64_t progress) { return TitleNamingMet(row, progress); }

// Applies one report to every record of the type, then tests every title of that type. What value
// means depends on the row's calculation: an amount to add, a value to match, a candidate for the
// highest or lowest so far, or a plain replacement.
void TitleNamingController::UpdateCondition(TitleNamingConditionType conditionType, int64_t value) {
    if (conditionType == TitleNamingConditionType::NONE) return;
    const auto nodes = GetTitleNamingProgressNodes(conditionType);
    std::set<const TitleNamingProgress*> changed;
    for (const auto& node : nodes) {
        // A record shared by several titles must change once per report. With two titles on one
        // ADD record at 0, a report of 5 gives 5; without the set it would give 10.
        if (!node.dataModel->ConditionInfo || !changed.insert(node.progress).second) continue;
        int64_t& v = node.progress->value;
        switch (node.dataModel->Calculation()) {
        case CALCULATION_TYPE::ADD: v += value; break;
        case CALCULATION_TYPE::SAME:
            // Here the record counts matching reports rather than storing the value: for a
            // condition value of 7, a report of 7 adds 1 and a report of 8 adds nothing.
            if (value == node.dataModel->TitleConditionValue) v += 1;
            break;
        case CALCULATION_TYPE::COMPARE_BIGGER:
            // Keeps the highest report: a record at 10 stays 10 after a 7 and becomes 12 after a
            // 12.
            if (value >= v) v = value;
            break;
        case CALCULATION_TYPE::COMPARE_LESS:
            if (v >= value) v = value;
            break;
        case CALCULATION_TYPE::NONE: v = value; break;
        }
    }
    // Titles are tested in a second pass, once all records hold their new values. Titles sharing a
    // record are each tested, since each has its own entry in the waiting list. This step appends
    // to that list and not to the progress records, so the node pointers stay valid.
    for (const auto& node : nodes)
        if (node.dataModel->ConditionInfo) UpdateCondition_Reward(*node.dataModel, *node.progress);
}

void TitleNamingController::UpdateCondition_Reward(const TitleNamingDataModel& row, const TitleNamingProgress& progress) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // A title already waiting or claimed is left alone, so further reports after it was met
    // neither queue it twice nor start another sync.
    if (!user || Holds(user->TitleNamingRewards, row.Index) || Holds(user->TitleNamingComplets, row.Index)) return;
    if (!IsMet(row, progress.value)) return;
    user->TitleNamingRewards.push_back(row.Index);
    StartSync();
}

// The claimed list is checked first and wins over the waiting list. Without a live user every
// title counts as in progress.
TitleNamingState TitleNamingController::StateOf(int32_t index) const {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (user && Holds(user->TitleNamingComplets, index)) return TitleNamingState::COMPLETE;
    if (user && Holds(user->TitleNamingRewards, index)) return TitleNamingState::REWARD;
    return TitleNamingState::ING;
}

// ---- the title sync ------------------------------------------------------------------------------------

void TitleNamingController::StartSync() {
    // Only one sync coroutine runs at a time. A request during its run is just counted, and the
    // coroutine makes another pass for it.
    if (isSyncPlayerData) {
        SyncPlayerDataCount += 1;
        return;
    }
    isSyncPlayerData = true;
    // Set 0.2 seconds ahead, so with the two-second guard claims are refused for 2.2 seconds from
    // now, unless the sync ends and sets the time anew.
    fGetRewardTime = Now() + 0.2;
    StartCoroutine(SyncPlayerDataCoroutine());
}

engine::Routine TitleNamingController::SyncPlayerDataCoroutine() {
    // Waiting a frame lets titles met in the same frame join the first sync.
    co_await engine::NextFrame();
    do {
        // Cleared before the sync is sent: the titles counted so far are already in the list,
        // while any count made from here on may have missed this sync and calls for another pass.
        SyncPlayerDataCount = 0;
        // Each pass has its own shared flag. An answer arriving after the pass was given up still
        // writes to live memory, and cannot end the wait of a later pass.
        auto ended = std::make_shared<bool>(false);
        if (OutgameController* controller = OutgameController::Instance()) {
            controller->SyncPlayerData(true, "TitleNamingController.SyncPlayerDataCoroutine()", [ended] { *ended = true; },
                                       false, [ended] { *ended = true; }, 2.2f);
        } else {
            *ended = true;
        }
        // Without a limit, an answer that never came would leave isSyncPlayerData set, and later
        // requests would only be counted and never sent.
        const double giveUp = Now() + kSyncGiveUp;
        while (!*ended && Now() < giveUp) co_await engine::NextFrame();
        if (SyncPlayerDataCount > 0) co_await engine::NextFrame();
    } while (SyncPlayerDataCount > 0);
    isSyncPlayerData = false;
    // The claim guard starts over here, so claims open two seconds after the sync has ended.
    fGetRewardTime = Now();
    if (onTitlesChanged) onTitlesChanged();
}

// ---- claims --------------------------------------------------------------------------------------------

bool TitleNamingController::GetRewardSingle(GameItemType type, int64_t count, bool backendHeld) {
    InventoryModel* inv = ServerNetworkManager::LiveInventory();
    if (!inv) return false;
    // The backend-held counters take a 32-bit amount, so the count is clamped: -5 becomes 0 and
    // 3,000,000,000 becomes 2,147,483,647. The device-held kinds below use the full count.
    const auto small = static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
    if (!backendHeld) {
        switch (type) {
        case GameItemType::GOLD: inv->Gold = inv->Gold + BigInteger(count); return true;
        case GameItemType::HEART: inv->Heart = inv->Heart + BigInteger(count); return true;
        case GameItemType::ENHANCE_STONE: inv->EnhanceStone += count; return true;
        default: return false;
        }
    }
    switch (type) {
    case GameItemType::GEM: inv->Gem(inv->Gem() + small); return true;
    case GameItemType::FEATHER: inv->Feather += small; return true;
    case GameItemType::RUNEDUST: inv->RuneDust += small; return true;
    case GameItemType::LATENT_ABILITY_STONE: inv->LatentAbilityStone += small; return true;
    case GameItemType::VIP: inv->VipPoint += small; return true;
    case GameItemType::SKY_STONE: inv->SkyStone += small; return true;
    case GameItemType::SKY_EMBER: inv->SkyEmber += small; return true;
    case GameItemType::ECHO_STONE: inv->EchoStone += small; return true;
    default: return false;
    }
}

// Claims one waiting title, or every waiting title when the index is negative. False means no
// claim is under way and the callback will not run; true means the sync was requested and payment
// depends on its answer.
bool TitleNamingController::GetReward(std::function<void(bool)> callback, int32_t index) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // With fGetRewardTime at 100.0, a claim at 101.9 is refused and one at 102.0 goes through.
    if (!user || Now() - fGetRewardTime < kClaimGuard) return false;
    if (index >= 0 && !Holds(user->TitleNamingRewards, index)) return false;
    std::vector<const TitleNamingDataModel*> selected;
    // Claiming all walks the table, so a waiting index that has no row is not selected and stays
    // waiting.
    for (const auto& row : lstTitleNamingDataModels)
        if (index < 0 ? Holds(user->TitleNamingRewards, row.Index) : row.Index == index) selected.push_back(&row);
    if (selected.empty()) return false;

    rewardsteps::ShowLoading();
    // Both lists are copied before the move, so that a missing controller below can put them back
    // exactly as they were.
    const std::vector<int32_t> waitingBefore = user->TitleNamingRewards, claimedBefore = user->TitleNamingComplets;
    std::vector<int32_t> indexes;
    for (const TitleNamingDataModel* row : selected) {
        // The move comes before the sync call, so the titles already count as claimed while the
        // sync is under way and cannot be claimed a second time.
        std::erase(user->TitleNamingRewards, row->Index);
        user->TitleNamingComplets.push_back(row->Index);
        indexes.push_back(row->Index);
    }
    // Restarts the guard at once, so a second press right after this one is refused.
    fGetRewardTime = Now();
    OutgameController* controller = OutgameController::Instance();
    if (!controller) {
        user->TitleNamingRewards = waitingBefore;
        user->TitleNamingComplets = claimedBefore;
        rewardsteps::HideLoading();
        return false;
    }
    engine::Ref<TitleNamingController> self(*this);
    // A failed sync puts the titles back to waiting: nothing was paid yet, so a later claim pays them once.
    auto restore = [indexes, callback] {
        // The user is fetched again because the answer comes later, when the model seen at the
        // start of the claim may no longer be the live one.
        if (UserModel* u = ServerNetworkManager::LiveUser())
            for (int32_t i : indexes) {
                // Only a title still marked claimed goes back, and only if it is not already
                // waiting. Lists that changed in the meantime therefore get no duplicates and no
                // titles that were not there.
                if (!Holds(u->TitleNamingComplets, i)) continue;
                std::erase(u->TitleNamingComplets, i);
                if (!Holds(u->TitleNamingRewards, i)) u->TitleNamingRewards.push_back(i);
            }
        rewardsteps::HideLoading();
        if (callback) callback(false);
    };
    // Payment is requested only from the success callback. If the sync fails, restore runs instead
    // and no reward has been added yet.
    controller->SyncPlayerData(
        true, Format("{0}.{1}({2})", "TitleNamingController", "GetReward", index),
        [self, indexes, callback] {
            TitleNamingController* c = self.get();
            if (!c) return;
            c->fGetRewardTime = Now();
            c->ServerCurrentRequests(indexes, callback);
        },
        false, restore, 1.0f);
    return true;
}

void TitleNamingController::ServerCurrentRequests(std::vector<int32_t> indexes,
                                                  std::function<void(bool)> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) {
        rewardsteps::HideLoading();
        if (callback) callback(false);
        return;
    }
    rewardsteps::ShowLoading();
    engine::Ref<TitleNamingController> self(*this);
    // the server pays each title from its own table, and only a title its own records show met
    rewards::TitleNamingGetCurrentReward(
        *backend, indexes,
        [self, indexes, callback](bool success, const rewards::GrantedRewards& granted,
                                  const std::vector<int32_t>& refused) {
            TitleNamingController* c = self.get();
            // a title the server refused goes back to waiting, its reward unpaid here too
            if (UserModel* u = ServerNetworkManager::LiveUser())
                for (int32_t i : refused) {
                    if (!Holds(u->TitleNamingComplets, i)) continue;
                    std::erase(u->TitleNamingComplets, i);
                    if (!Holds(u->TitleNamingRewards, i)) u->TitleNamingRewards.push_back(i);
                }
            // the device-held kinds of the titles the server did not refuse are the device's to pay, grouped
            // by kind in the order the kinds first come; the next sync carries them
            std::vector<std::pair<GameItemType, int64_t>> list;
            // Merges amounts of the same kind so the popup shows one entry each: two gold titles
            // of 100 and 250 give a single gold entry of 350.
            auto add = [&list](GameItemType type, int64_t count) {
                auto at =
                    std::find_if(list.begin(), list.end(), [type](const auto& g) { return g.first == type; });
                if (at == list.end())
                    list.emplace_back(type, count);
                else
                    at->second += count;
            };
            for (int32_t i : indexes) {
                const TitleNamingDataModel* row = c ? c->Row(i) : nullptr;
                // The order of the checks matters: GetRewardSingle pays as it is tested, so the
                // refusal check has to come before it. For a backend-held kind it returns false
                // here, and that reward comes from the granted list below.
                if (row && !Holds(refused, i) &&
                    GetRewardSingle(row->RewardItemType, row->RewardCount, false))
                    add(row->RewardItemType, row->RewardCount);
            }
            // These amounts come from the server's answer, not from the table; adding them brings
            // the local inventory in line with the grant.
            for (const auto& [type, count] : granted)
                if (GetRewardSingle(type, count, true)) add(type, count);
            rewardsteps::HideLoading();
            std::vector<RewardModel> rewards;
            for (const auto& [type, count] : list) {
                // An entry that adds up to zero is left out of the popup, and if nothing remains
                // the popup is not shown.
                if (count == 0) continue;
                RewardModel reward;
                reward.ItemId = ServerNetworkManager_SideModes::ConvertRewardModelId(EnumName(type));
                reward.Count = BigInteger(count);
                rewards.push_back(std::move(reward));
            }
            if (OutgameRewards* screens = OutgameRewards::Instance(); screens && !rewards.empty())
                screens->ShowPopupReceivedReward(rewards);
            if (!refused.empty())
                if (OutgameController* controller = OutgameController::Instance())
                    controller->ShowToast(UiText("message_title_not_earned"), true);
            rewardsteps::RefreshMenuGroup();
            rewardsteps::RefreshMain();
            // One refused title makes the whole claim report false, even when other titles in it
            // were paid.
            if (callback) callback(success && refused.empty());
        });
}

// ---- recomputing from the records ----------------------------------------------------------------------

void TitleNamingController::UpdateSummonCount_ClassOrWeaponeOrMercenary(TitleNamingConditionType type, int32_t exp,
                                                                        int32_t level) {
    const auto n = static_cast<int32_t>(type);
    if (n < 19 || n > 21) return;
    int64_t total = exp;
    if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
        for (int32_t i = 0; i < level; ++i)
            if (const SummonInfoModel* row = balance->SummonInfoList.At(i)) total += ParseInt64(row->SummonExp).value_or(0);
    UpdateCondition(type, total);
}

// Reports totals rather than increments. Repeating the call with the same numbers leaves a
// COMPARE_BIGGER record unchanged, but an ADD record would grow by the whole total each time.
void TitleNamingController::InitUserDataProgress(const UserModel& user) {
    UpdateCondition(TitleNamingConditionType::STAGE_CLEAR, user.StageProgress);
    UpdateSummonCount_ClassOrWeaponeOrMercenary(TitleNamingConditionType::SUMMON_CLASS_COUNT, user.ClassGachaExp,
                                                user.ClassGachaLevel);
    UpdateSummonCount_ClassOrWeaponeOrMercenary(TitleNamingConditionType::SUMMON_WEAPONE_COUNT, user.WeaponGachaExp,
                                                user.WeaponGachaLevel);
    UpdateSummonCount_ClassOrWeaponeOrMercenary(TitleNamingConditionType::SUMMON_MERCENARY, user.MercenaryGachaExp,
                                                user.MercenaryGachaLevel);
    if (const ServerNetworkManager* backend = ServerNetworkManager::Instance()) {
        UpdateCondition(TitleNamingConditionType::SUMMON_AURA_COUNT, backend->AuraSummonCount());
        UpdateCondition(TitleNamingConditionType::SUMMON_RUNE_COUNT, backend->RuneSummonCount());
        UpdateCondition(TitleNamingConditionType::SUMMON_ORB_COUNT, backend->OrbSummonCount());
    }
}

// For each title of the type, counts the distinct owned ids whose number is at most the row's
// Value, and reports that count. With a Value of 10, owned numbers 3, 10 and 12 give 2. Ids that
// do not parse are ignored.
void TitleNamingController::EquipDataProgress(TitleNamingConditionType type, const std::vector<std::string>& ids,
                                              std::string_view prefix) {
    for (const auto& row : lstTitleNamingDataModels) {
        if (row.TitleConditionType != type) continue;
        std::set<std::string> counted;
        for (const auto& id : ids)
            if (auto n = NumberOf(id, prefix); n && *n <= row.Value) counted.insert(id);
        // A count of zero is not reported, so owning nothing that fits leaves the records
        // untouched.
        if (!counted.empty()) UpdateCondition(type, static_cast<int64_t>(counted.size()));
    }
}

// Reports the number of each owned item that a title of the type asks for. Owning "weapon_7" with
// a title whose condition value is 7 reports 7, which under SAME adds 1 to that title's record.
void TitleNamingController::GetItemProgress(TitleNamingConditionType type, const std::vector<std::string>& ids,
                                            std::string_view prefix) {
    std::vector<int64_t> reports;
    for (const auto& row : lstTitleNamingDataModels) {
        if (row.TitleConditionType != type) continue;
        for (const auto& id : ids)
            if (auto n = NumberOf(id, prefix); n && *n == row.TitleConditionValue) reports.push_back(*n);
    }
    for (int64_t n : reports) UpdateCondition(type, n);
}

void TitleNamingController::InitInventoryDataProgress(const InventoryModel& inventory) {
    using T = TitleNamingConditionType;
    // The ids of these four kinds are gathered once because both the collection counts and the
    // single-item reports below use them.
    const auto weapons = IdsOf(inventory.WeaponList), classes = IdsOf(inventory.ClassList),
               mercenaries = IdsOf(inventory.MercenaryList), pets = IdsOf(inventory.PetList);
    EquipDataProgress(T::WEAPONE_COLLECTION, weapons, "weapon_");
    EquipDataProgress(T::CLASS_COLLECTION, classes, "class_");
    EquipDataProgress(T::MERCENARY_COLLECTION, mercenaries, "mercenary_");
    EquipDataProgress(T::PET_COLLECTION, pets, "pet_");
    EquipDataProgress(T::RELICI_COLLECTION, IdsOf(inventory.RelicList), "relic_");
    EquipDataProgress(T::LEGENDARYRELIC_COLLECTION, IdsOf(inventory.LegendaryRelicList), "legendary_relic_");
    // Orbs are read from the backend manager rather than the inventory passed in, so their
    // collection is skipped when there is no manager.
    if (const ServerNetworkManager* backend = ServerNetworkManager::Instance())
        EquipDataProgress(T::ORB_COLLECTION, IdsOf(backend->OwnedOrbList()), "Orb_");
    GetItemProgress(T::GETITEM_WEAPONE, weapons, "weapon_");
    GetItemProgress(T::GETITEM_CLASS, classes, "class_");
    GetItemProgress(T::GETITEM_MERCENARY, mercenaries, "mercenary_");
    GetItemProgress(T::GETITEM_PET, pets, "pet_");
}

} // namespace game
