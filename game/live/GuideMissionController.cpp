/*
 * Runs the chain of guide missions, one table row at a time, with the position and progress kept
 * in the live user model. Starting or resuming the chain builds a mission object from the current
 * row, and the per-frame update checks that object until it is clear. Gameplay reports come in
 * through the UpdateMissionCount overloads, which change progress only when they match the current
 * row. Claiming pays the reward and moves the position on, and a server refusal can move it back.
 * When no current row exists, the chain is switched off and its widget hidden.
 */
#include "game/live/GuideMissionController.h"

#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/TitleNamingController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewGuideMission.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

const std::vector<GuideMissionModel>& GuideMissionController::Table() {
    // Gives callers an empty table to refer to while there is no balance manager, so the lookup by
    // position simply finds no row.
    static const std::vector<GuideMissionModel> kNone;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->guideMissionModelData.GuideMissionTable : kNone;
}

const GuideMissionModel* GuideMissionController::CurrentRow() const {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const auto& table = Table();
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // An index equal to the table size means the last row has been passed: with 40 rows, 39 is the
    // last valid position and 40 yields null.
    if (!user || user->CurrentGuideMissionIndex < 0 || static_cast<size_t>(user->CurrentGuideMissionIndex) >= table.size())
        return nullptr;
    return &table[static_cast<size_t>(user->CurrentGuideMissionIndex)];
}

void GuideMissionController::InitGuideMission() {
    if (!CurrentRow()) {
        EndGuideMission();
        return;
    }
    // Set before the refresh, because RefreshMission may end the chain and clear the flag again.
    _isGuideMissionActive = true;
    if (UIViewGuideMission* widget = UIViewGuideMission::Instance()) widget->gameObject().SetActive(true);
    RefreshMission(true);
    RefreshUI();
    // Relies on RefreshMission having just built the mission object. The row is looked up again
    // because the refresh can also leave without one.
    if (CurrentRow() && CurrentRow()->Index == 1 && !_guideMission->IsMissionClear()) {
        IsFirstPointer = true;
        if (UIViewMain* view = UIViewMain::Instance()) view->SetGuideMissionTargetPointer(BuffType::NONE, MobType::None, 180, 170);
    }
}

void GuideMissionController::RefreshMission(bool firstRefresh) {
    const GuideMissionModel* row = CurrentRow();
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!row || !user) {
        EndGuideMission();
        return;
    }
    // On a first refresh the stored progress survives if type, subtype and value still match the
    // row, so a mission resumed at 7 of 10 stays at 7. A changed row, or a refresh that is not the
    // first, stores the new identity and restarts at 0.
    if (!firstRefresh || row->guideMissionMainType != user->GuideMissionMainType ||
        row->GuideMissionSubType != user->GuideMissionSubType || row->Value1 != user->GuideMissionValue1) {
        user->GuideMissionMainType = row->guideMissionMainType;
        user->GuideMissionSubType = row->GuideMissionSubType;
        user->GuideMissionValue1 = row->Value1;
        user->CurrentGuideMissionProgress = 0;
    }
    // Built only after the stored progress has been settled, so the mission is set up against the
    // right figures.
    _guideMission = MakeGuideMission(row->guideMissionMainType);
    _guideMission->MissionModel(*row);
    _guideMission->SetMission();
}

void GuideMissionController::EndGuideMission() {
    _isGuideMissionActive = false;
    if (UIViewGuideMission* widget = UIViewGuideMission::Instance()) widget->gameObject().SetActive(false);
}

void GuideMissionController::RefreshUI() {
    if (UIViewGuideMission* widget = UIViewGuideMission::Instance()) widget->RefreshUI();
}

void GuideMissionController::Update() {
    // The flag is tested first because the mission object exists only once a refresh has found a
    // row.
    if (_isGuideMissionActive && !_guideMission->IsMissionClear()) _guideMission->CheckMission();
}

namespace {

// A claim the server refused as not met: the chain steps back to that mission, which stays to be done and
// claimed again, and the device says why.
void Unclaim(int32_t position) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // The refusal applies only while the user still stands right after the refused claim. A claim
    // at 7 moves the index to 8; if the index is no longer 8 when the refusal is handled, nothing
    // is changed.
    if (!user || user->CurrentGuideMissionIndex != position + 1) return;
    user->CurrentGuideMissionIndex = position;
    if (GuideMissionController* guide = GuideMissionController::Instance()) {
        // Rebuilds the mission for the restored position and switches the chain back on if
        // claiming the last row had ended it.
        guide->InitGuideMission();
        guide->RefreshUI();
    }
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(UiText("message_guide_mission_not_met"), true);
}

} // namespace

void GuideMissionController::ReceiveReward() {
    const GuideMissionModel* row = CurrentRow();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!row || !backend || !user || !_guideMission->IsMissionClear()) return;
    // Copied now because the index is advanced below, while the server request and its answer must
    // still name the claimed position.
    const int32_t before = user->CurrentGuideMissionIndex;
    const int32_t gemsBefore = backend->TotalGem();
    if (row->rewardItem == GameItemType::GEM) {
        // Gems go through the spend call with a negated amount, so a reward of 50 is passed as
        // -50. The count is widened to 64 bits before the minus is applied.
        outgame::SpendGems(*backend, *user, -int64_t{row->RewardCount});
    } else {
        // the server pays the row from its own chain once its records show the mission met: the device's
        // figures reach it first; the device mirrors what it answered
        auto ask = [before] {
            // Looked up again rather than captured, since the request may run after this method
            // has returned.
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!live) return;
            rewards::GuideMissionReward(
                *live, before,
                [before](bool success, GameItemType type, int64_t count, const std::string& reason) {
                    if (!success) {
                        if (reason == "NotMet") Unclaim(before);
                        return;
                    }
                    // The second call, with the flag set, is made only when the first reports that
                    // it did not handle the reward.
                    if (!TitleNamingController::GetRewardSingle(type, count, false))
                        TitleNamingController::GetRewardSingle(type, count, true);
                    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                });
        };
        if (OutgameController* controller = OutgameController::Instance())
            controller->SyncPlayerData(true, "GuideMissionReward", ask);
        else
            ask();
    }
    // The position advances without waiting for the server's answer, which is why Unclaim expects
    // to find it one past the claimed row.
    user->CurrentGuideMissionIndex += 1;
    backend->GuideMissionRewardLog(Format("Before mission index: {0}, After mission index: {1}, Before currency: {2}, After currency: {3}",
                                          before, user->CurrentGuideMissionIndex, gemsBefore, backend->TotalGem()));
}

// ---- the counts -----------------------------------------------------------------------------------------

const GuideMissionModel* GuideMissionController::Counting(GuideMissionType mainType) const {
    // The common gate of the overloads: reports are dropped while the chain is off or the current
    // row has another main type.
    const GuideMissionModel* row = _isGuideMissionActive ? CurrentRow() : nullptr;
    return row && row->guideMissionMainType == mainType ? row : nullptr;
}

namespace {
// Add accumulates events such as kills, while Set below overwrites progress with an absolute
// figure such as a level. Both do nothing without a live user.
void Add(int32_t count) {
    if (UserModel* user = ServerNetworkManager::LiveUser()) user->CurrentGuideMissionProgress += count;
}
void Set(int32_t value) {
    if (UserModel* user = ServerNetworkManager::LiveUser()) user->CurrentGuideMissionProgress = value;
}
} // namespace

void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, int32_t count) {
    if (!Counting(mainType)) return;
    Add(count);
    RefreshUI();
}

void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, SummonType kind, int32_t count) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row || EnumHelper::Parse(row->GuideMissionSubType, SummonType::NONE) != kind) return;
    Add(count);
    RefreshUI();
}

// Tells the caller whether the report counted, and leaves redrawing the widget to others.
bool GuideMissionController::UpdateMissionCount(GuideMissionType mainType, BuffType kind, int32_t count) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row || EnumHelper::Parse(row->GuideMissionSubType, BuffType::NONE) != kind) return false;
    Add(count);
    return true;
}

void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, MobType kind, int32_t count) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row || EnumHelper::Parse(row->GuideMissionSubType, MobType::None) != kind) return;
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Boss kills count only from the stage named by the row: with Value1 at 30, a kill at stage
    // progress 29 is ignored and one at 30 counts.
    if (kind == MobType::BOSS && (!user || user->StageProgress < row->Value1)) return;
    Add(count);
}

void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, ContentType kind, int32_t count) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row || EnumHelper::Parse(row->GuideMissionSubType, ContentType::None) != kind) return;
    Add(count);
}

void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, UpgradeType kind, int32_t level) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row) return;
    // an upgrade mission reports its level every frame: nothing to redraw is found before its kind is read
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Compares with the stored progress first, so an unchanged level costs no text parsing and no
    // redraw.
    if (user && user->CurrentGuideMissionProgress == level) return;
    if (EnumHelper::Parse(row->GuideMissionSubType, UpgradeType::ULTIMATE_ATTACK_CHANCE) != kind) return;
    Set(level);
    RefreshUI();
}

// The value replaces the progress: reports of 5 and then 8 leave 8, not 13.
void GuideMissionController::UpdateMissionCount(GuideMissionType mainType, GameItemType kind, int32_t value) {
    const GuideMissionModel* row = Counting(mainType);
    if (!row || EnumHelper::Parse(row->GuideMissionSubType, GameItemType::None) != kind) return;
    Set(value);
}

} // namespace game
