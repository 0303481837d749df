/*
 * Drives the arena lobby from two shared sources: the arena record held by
 * ServerNetworkManager_Arena (season, entries, tickets, reward tiers) and the leaderboards held by
 * OutgameControllerModes. Open picks the leaderboard, fills the labels through Refresh and starts
 * a routine that keeps tickets and buttons current until the play window closes. The static
 * counting methods turn the record into entries used, the cap and whether a purchase is offered,
 * and the buttons take their state from these. A press on a battle button is checked again against
 * the button, the play window and the day before the modes controller starts a fight. Nothing is
 * cached here apart from the leaderboard type and the opening time, so a changed record shows at
 * the next refresh.
 */
#include "game/ui/modes/UIPopupArena.h"

#include <chrono>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/SettingModel.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/common/PlayWindowText.h"
#include "game/ui/common/RankRowText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

// Null both before the network manager exists and before a record has been received, so callers
// test it before reading. The pointer does not own the record and is fetched anew for each use
// rather than kept.
IN_GetArenaRewardResult* ArenaState() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    return live ? live->ResultArenaRewardInfo.get() : nullptr;
}

// Counts from zero in UTC: 1 January gives 0 and 1 February gives 31.
int DayOfYear(UtcTime at) {
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day date{day};
    return static_cast<int>((day - std::chrono::sys_days{date.year() / 1 / 1}).count());
}

// Empty values with static lifetime: the leaderboard getters return references and need something
// lasting to refer to when there is no modes controller.
const std::optional<LeaderboardRow> kNoRow;
const std::vector<LeaderboardRow> kNoRows;

// Closes the popup, waits a moment and opens the arena again through the modes controller. The
// popup comes as a Ref because it may be gone by the time this runs, and the singletons are looked
// up again after the wait for the same reason. Closing brings the main screen's top-right content
// back, so it is hidden once more before the arena shows.
engine::Routine Reopen(engine::Ref<UIPopupArena> popup) {
    OutgameController* controller = OutgameController::Instance();
    if (controller) controller->ShowLoading();
    if (UIPopupArena* p = popup.get()) p->Close();
    co_await engine::WaitForSeconds(0.1f);
    if ((controller = OutgameController::Instance())) controller->HideLoading();
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->ShowArenaPopup();
}

} // namespace

// ---- row ---------------------------------------------------------------------------------------------

void ListItemArenaRank::UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t score) {
    if (engine::ui::Text* text = nameText.get()) text->SetText(NameWithTitle(text->fontSize, titleNaming, name));
    SetLabel(rankText, "#" + std::to_string(rank));
    SetLabel(scoreText, FormatValue(score, "N0"));
}

// ---- counts ------------------------------------------------------------------------------------------

int32_t UIPopupArena::EntriesUsed(const ArenaPlayingInfo& info) {
    // A placement season has its own counter; every other type uses the arena counter.
    return info.ArenaBattleType() == ARENATYPE::PLACEMENT ? info.PlacementPlayingCount : info.EnterArenaBattleCount;
}

// Each gem charge raises the cap by maxTicketCount, except in placement, where charges are
// ignored. With 10 base entries, 5 per charge and 2 charges the cap is 10 + 2 * 5 = 20.
int32_t UIPopupArena::EntryCap(const ArenaPlayingInfo& info, const Arena_Data& data) {
    if (info.ArenaBattleType() == ARENATYPE::PLACEMENT) return data.maxArenaEnterCount;
    return data.maxArenaEnterCount + info.GemChargeCount * data.maxTicketCount;
}

// The order of the checks matters: once the gem charges are used up the answer is NONE, even with
// no tickets left. With 10 base entries, 5 per charge and at most 3 charges, a player with 1
// charge has a cap of 15. At 15 used, or at 12 used with no tickets, the result is CAN_BUY; at 12
// used with 3 tickets it is OVER_BUYCOUNT.
BUYTICKETTYPE UIPopupArena::GetBuyTicketType(const ArenaPlayingInfo& info, const Arena_Data& data) {
    if (info.ArenaBattleType() != ARENATYPE::ARENA) return BUYTICKETTYPE::NOT_ARENA;
    if (info.GemChargeCount >= data.maxGemTicketCount) return BUYTICKETTYPE::NONE;
    if (EntriesUsed(info) >= EntryCap(info, data)) return BUYTICKETTYPE::CAN_BUY;
    return info.ArenaTicketCount <= 0 ? BUYTICKETTYPE::CAN_BUY : BUYTICKETTYPE::OVER_BUYCOUNT;
}

BUYTICKETTYPE UIPopupArena::GetBuyTicketType() const {
    const IN_GetArenaRewardResult* state = ArenaState();
    return state ? GetBuyTicketType(state->arenaPlayingInfo, state->arenaData) : BUYTICKETTYPE::NOT_ARENA;
}

// A tier stores just its last rank, so the start of a range comes from the tier before it and the
// list must be in rank order. Ranks 1, 2, 10, -1 give a line for 1, a line for 2, a line for 3 to
// 10 and a closing line without a rank, since a negative rank stands for everyone after the last
// range.
std::string UIPopupArena::GetRewardText(const std::vector<Arena_Data::CSeasonReward>& tiers) {
    std::string text;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const auto& tier = tiers[i];
        if (i == 0 || tier.Rank == tiers[i - 1].Rank + 1)
            text += Format(UiText("message_arena_info_1"), tier.Rank, tier.Reward.itemCount);
        else if (tier.Rank < 0)
            text += Format(UiText("message_arena_info_3"), tier.Reward.itemCount);
        else
            text += Format(UiText("message_arena_info_2"), tiers[i - 1].Rank + 1, tier.Rank, tier.Reward.itemCount);
        text += "\n";
    }
    return text;
}

std::string UIPopupArena::GetPlayLimitText() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Offsets of 55 and 5 minutes stand in until the settings have arrived.
    return PlayWindowText(setting ? setting->ArenaPlusOffsetMinute : 55, setting ? setting->ArenaMinusOffsetMinute : 5);
}

// The reference points into the modes controller's lobby data, so use it at once and do not hold
// it across a wait or a reload of the leaderboards.
const std::optional<LeaderboardRow>& UIPopupArena::_myLeaderboardInfo() const {
    const OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return kNoRow;
    return _leaderboardType == LeaderboardType::Daily ? modes->arenaLobby.MyArenaDayLeaderboardInfo
                                                      : modes->arenaLobby.MyStarLeaderboardInfo;
}

const std::vector<LeaderboardRow>& UIPopupArena::_leaderboardInfo() const {
    const OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return kNoRows;
    return _leaderboardType == LeaderboardType::Daily ? modes->arenaLobby.ArenaDayLeaderboard : modes->arenaLobby.StarLeaderboard;
}

// ---- screen ------------------------------------------------------------------------------------------

void UIPopupArena::Open() {
    UIPopup::Open();
    // The day of this moment is what OnBattleButtleClicked later compares with the current day.
    uiOpenTime = Timer::NowUTC();
    // The toggle set as first decides the leaderboard. Both toggles are set without notification
    // so that their change handler does not rebuild the list before the Refresh below.
    if (engine::ui::Toggle* first = _firstToggle.get()) {
        _leaderboardType = first == dailyToggle.get() ? LeaderboardType::Daily : LeaderboardType::Week;
        for (engine::ui::Toggle* toggle : {weekToggle.get(), dailyToggle.get()})
            if (toggle) toggle->SetIsOnWithoutNotify(toggle == first);
    }
    Refresh();
    FocusItems();
    // Opening again while the popup is already shown would otherwise leave two ticket loops
    // running.
    StopCoroutine(ticketRoutine_);
    ticketRoutine_ = StartCoroutine(TicketRoutine());
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes || !modes->arenaLobby.endResult) return;
    // the battle just played shows on top once
    const N_ArenaEndResult result = *modes->arenaLobby.endResult;
    // The result was copied first because reset destroys the stored one. Clearing it before the
    // popup shows keeps the same battle from appearing again the next time the lobby opens.
    modes->arenaLobby.endResult.reset();
    modes->ShowArenaResultPopup(result);
}

// Rebuilds the list and the labels. Without an arena record the leaderboard and the play window
// are still refreshed, while the season, entry and ticket labels keep their last text.
void UIPopupArena::Refresh() {
    IN_GetArenaRewardResult* state = ArenaState();
    if (engine::ui::RectTransform* parent = rankListParentTransform.get())
        for (const auto& child : parent->gameObject().children())
            if (child && !child->IsDestroyed()) engine::Destroy(*child);
    const std::optional<LeaderboardRow>& mine = _myLeaderboardInfo();
    // A row with a score of 0 is treated like no row at all, as unregistered. Position counts from
    // zero, so 0 is shown as place 1; the rows below add 1 in the same way.
    SetLabel(currentScoreAndPositionText, mine && mine->StatValue != 0
                                              ? Format(UiText("arena_my_position_score"), FormatValue(mine->Position + 1, "N0"),
                                                       FormatValue(mine->StatValue, "N0"))
                                              : UiText("profile_info_n_arena_Unregistered"));
    if (engine::ui::RectTransform* parent = rankListParentTransform.get(); parent && rankRowTemplate)
        for (const LeaderboardRow& row : _leaderboardInfo())
            rankRowTemplate(parent->gameObject())
                .UpdateEntity(row.DisplayName, ServerNetworkManager_Arena::GetTitleNamingInTags(row.Tags), row.Position + 1,
                              row.StatValue);
    if (engine::ui::RectTransform* parent = rankListParentTransform.get())
        if (engine::SceneObject* view = parent->gameObject().parent())
            if (auto* scroll = view->GetComponent<engine::ui::ScrollRect>()) scroll->SetVerticalNormalizedPosition(0);
    SetLabel(leftTimeInfoText, GetPlayLimitText());
    if (!state) return;
    const ArenaPlayingInfo& info = state->arenaPlayingInfo;
    const Arena_Data& data = state->arenaData;
    std::string season = Format("{0} - {1}", UiText("arena_season"), info.ArenaSeason);
    if (info.ArenaBattleType() == ARENATYPE::PLACEMENT) season += "(" + UiText("arena_placement") + ")";
    SetLabel(weeklyRewardTierText, season);
    SetLabel(currentStarText, Format("{0}: {1} / {2}", UiText("arena_playingCount"), EntriesUsed(info), EntryCap(info, data)));
    if (engine::ui::Text* best = _myBestRankText.get()) {
        // The best rank also counts from zero. From 100000 up the label is hidden, though its text
        // is still set.
        best->gameObject().SetActive(info.HightestRank < 100000);
        best->SetText(Format(UiText("arena_MyBestRank"), info.HightestRank + 1));
    }
    SetLabel(_ticketBuyButton_text, Format(UiText("arena_TicketBuyButton"), data.maxTicketCount, info.GemChargeCount, data.maxGemTicketCount));
    SetLabel(_ticketBuyButton_GemCount, FormatValue(data.ticketBuyGemCount, "N0"));
    SetLabel(_todayBattleInfoText, Format(UiText("desc_arena_battle_info"), info.TodayWinCount, info.TodayDefeatCount, info.ContinueWinCount));
    RefreshTicketTime();
}

void UIPopupArena::FocusItems() { StartCoroutine(FocusListToTop(rankListParentTransform)); }

// Runs ten times a second while the lobby is open, so the countdown and the buttons follow the
// clock without a server call from here. It closes the lobby as soon as the play window ends, by
// the same test that refuses a battle press.
engine::Routine UIPopupArena::TicketRoutine() {
    while (true) {
        OutgameControllerModes* modes = OutgameControllerModes::Instance();
        if (modes && modes->IsArenaOffestTime()) {
            Close();
            co_return;
        }
        RefreshTicketTime();
        co_await engine::WaitForSeconds(0.1f);
    }
}

void UIPopupArena::RefreshTicketTime() {
    IN_GetArenaRewardResult* state = ArenaState();
    if (!state) return;
    ArenaPlayingInfo& info = state->arenaPlayingInfo;
    const Arena_Data& data = state->arenaData;
    // This works on the shared record, not on a copy, and comes first so that the ticket checks
    // below see whatever it changes.
    const int32_t elapsed = ServerNetworkManager_Arena::RefleshArenaTicket(info, data);
    // True when waiting for a ticket gains nothing: the tickets are full, or those held already
    // cover the entries left. With a cap of 15 and 13 used, 2 tickets are enough and the countdown
    // shows "-"; with 1 ticket, below the maximum, it keeps running.
    const bool over = info.ArenaTicketCount >= data.maxTicketCount || info.ArenaTicketCount >= EntryCap(info, data) - EntriesUsed(info);
    SetLabel(leftStarText, over ? std::string("-") : Format(UiText("arena_TicketRechargeTime"), data.maxTicketChargeTimeSec - elapsed));
    SetBattleButton_Interactable(*state);
    // The purchase button takes the place of the single-battle button, so exactly one of the two
    // is switched on.
    const bool buy = GetBuyTicketType(info, data) == BUYTICKETTYPE::CAN_BUY;
    if (_ticketBuyButton) _ticketBuyButton->gameObject().SetActive(buy);
    if (battleButton) battleButton->gameObject().SetActive(!buy);
}

// The button itself holds the state, with no flag beside it. A missing button reads as not
// interactable, which also blocks the series button's press.
bool UIPopupArena::battleButton_Interactable() const { return battleButton && battleButton->IsInteractable(); }

void UIPopupArena::battleButton_Interactable(bool interactable) {
    if (battleButton) battleButton->SetInteractable(interactable);
    if (battleContinuingButton) battleContinuingButton->SetInteractable(interactable);
}

// The text and the button follow different limits. With 10 base entries, 5 per charge and at most
// 3 charges, the "maximum reached" text waits for 10 + 3 * 5 = 25 entries, while the buttons
// already go off at the current cap, 15 after one charge. Either way at least one ticket is
// needed. An unknown type switches the buttons off and leaves the text alone.
void UIPopupArena::SetBattleButton_Interactable(const IN_GetArenaRewardResult& state) {
    const ArenaPlayingInfo& info = state.arenaPlayingInfo;
    const Arena_Data& data = state.arenaData;
    const int32_t used = EntriesUsed(info);
    switch (info.ArenaBattleType()) {
    case ARENATYPE::ARENA:
        SetBattleStartButtonText(used >= data.maxArenaEnterCount + data.maxGemTicketCount * data.maxTicketCount, state);
        battleButton_Interactable(used < EntryCap(info, data) && info.ArenaTicketCount > 0);
        break;
    case ARENATYPE::PLACEMENT:
        SetBattleStartButtonText(used >= data.maxArenaEnterCount, state);
        battleButton_Interactable(used < data.maxArenaEnterCount && info.ArenaTicketCount > 0);
        break;
    default: battleButton_Interactable(false); break;
    }
}

void UIPopupArena::SetBattleStartButtonText(bool isMaxEnterCount, const IN_GetArenaRewardResult& state) {
    SetLabel(leftCountText, isMaxEnterCount ? UiText("arena_MaxEnterArena")
                                            : Format(UiText("button_arena_start"), state.arenaPlayingInfo.ArenaTicketCount));
}

// Shared by both battle buttons. The tests are repeated here because the ticket routine runs at
// intervals and the window or the day may have changed since its last pass.
void UIPopupArena::OnBattleButtleClicked(bool isContinuBattle) {
    if (!battleButton_Interactable()) return;
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    if (modes->IsArenaOffestTime()) return Close();
    if (DayOfYear(uiOpenTime) == DayOfYear(Timer::NowUTC())) {
        // The series data has to be ready before the fight starts, because the series banner reads
        // it; a single battle leaves it untouched.
        if (isContinuBattle) ConstantBattleData::Instance().InitData();
        modes->ArenaStart_N();
        return;
    }
    // the day changed since the screen opened: it comes back with the new day's data
    engine::Ref<UIPopupArena> self(*this);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The reopening runs on the UI manager and not on this popup, because it closes the popup
    // halfway through. Both are held as Refs since the alert may be answered long after this
    // method has returned.
    engine::Ref<UIManager> runner(*ui);
    ui->ShowAlertLocalized("gameinfo_refresh", [self, runner] {
        if (UIManager* manager = runner.get()) manager->StartCoroutine(Reopen(self));
    });
}

void UIPopupArena::OnArenaTicketBuy() {
    // Tested again at the press, since the record may have moved on after the button was last
    // shown.
    if (GetBuyTicketType() != BUYTICKETTYPE::CAN_BUY) return;
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    engine::Ref<UIPopupArena> self(*this);
    // The lobby is refreshed whatever value comes back, provided it still exists when the answer
    // arrives.
    modes->BuyArenaTicketBuyCount([self](bool) {
        if (UIPopupArena* popup = self.get()) popup->Refresh();
    });
}

void UIPopupArena::OnInfoButtonClicked() {
    const IN_GetArenaRewardResult* state = ArenaState();
    OutgameController* controller = OutgameController::Instance();
    if (!state || !controller) return;
    const Arena_Data& data = state->arenaData;
    // the local hour at which the UTC day changes
    const auto reset = std::chrono::sys_days{std::chrono::year{2022} / 3 / 15};
    const auto offset = Timer::LocalOffset(LocalTime{std::chrono::duration_cast<std::chrono::microseconds>(reset.time_since_epoch())});
    // Brings the offset into 0 to 23, since % keeps the sign of a negative number: UTC+9 gives 9,
    // and UTC-5 gives (-5 + 24) % 24 = 19. Only whole hours count, so an offset of 5:30 gives 5.
    const auto hour = ((std::chrono::duration_cast<std::chrono::hours>(offset).count() % 24) + 24) % 24;
    std::string text = UiText("message_arena_info") + "\n";
    text += GetRewardText(data.DailyReward) + "\n";
    text += Format(UiText("message_arena_info_4"), hour) + "\n";
    text += GetRewardText(data.SeasonReward) + "\n";
    text += UiText("message_arena_info_8") + "\n";
    text += GetRewardText(data.PlacementReward) + "\n";
    text += UiText("message_arena_info_5") + "\n";
    // These tiers are listed one per line as stored and are not merged into ranges as
    // GetRewardText does.
    for (const auto& tier : data.RankUpReward) text += Format(UiText("message_arena_info_6"), tier.Rank, tier.Reward.itemCount) + "\n";
    text += "\n" + UiText("message_arena_info_7");
    controller->ShowGenericInfo(text);
}

void UIPopupArena::OnLeaderboardToggleChange(engine::ui::Toggle& toggle) {
    // A switch also reports the toggle being turned off; reacting just to the one turned on avoids
    // handling it twice.
    if (!gameObject().activeSelf() || !toggle.isOn()) return;
    // The leaderboard is recognised by the toggle's object name, so renaming that object in the
    // scene would make it select the weekly one.
    const LeaderboardType type = toggle.gameObject().name() == "DailyLeaderboard" ? LeaderboardType::Daily : LeaderboardType::Week;
    if (type == _leaderboardType) return;
    _leaderboardType = type;
    Refresh();
    FocusItems();
}

// When closing is refused nothing changes, and the ticket routine keeps running. Otherwise the
// main screen is refreshed and gets its top-right content back before the routine is stopped.
void UIPopupArena::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->ShowRightTopContent();
    }
    StopCoroutine(ticketRoutine_);
    ticketRoutine_ = {};
}

void UIPopupArena::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

} // namespace game
