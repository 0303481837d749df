// The arena around its fight: closed hours at the day's edges, the refresh and reward check before the
// lobby, the leaderboards loaded at most once a minute, the start (opponent, start report, inter-scene
// data, forced sync, fade, scene), the end report after the return, the continuous series and the
// ticket purchase.
#include "engine/Application.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/live/GuideMissionController.h"
#include "game/live/TitleNamingController.h"
#include "game/model/SettingModel.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/modes/UIPopupArena.h"
#include "game/ui/modes/UIPopupArenaContinueInfo.h"
#include "game/ui/modes/UIPopupArenaContinueResultInfo.h"
#include "game/ui/modes/UIPopupArenaResult.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

// Runs the arena as chains of backend callbacks and coroutines on OutgameControllerModes. Opening
// goes from N_RefreshArena through the reward check to InitArenaUI_Enumerator, which fills
// arenaLobby and opens the lobby. A fight goes from ArenaStart_N through SyncThenEnterArena to the
// arena scene, and ArenaEnd_N reports its outcome afterwards. The continuous series lives in the
// ConstantBattleData singleton, where the end report updates it, ContinueArena carries it on and
// StopContinueArena ends it. Callbacks can arrive after the controller is gone, so they hold an
// engine::Ref and test it before use.
constexpr int32_t kOpponentChoiceCode = 122;
constexpr int32_t kEndReportCode = 123;
constexpr int32_t kNoOpponent = -10209;

UIViewMain* MainView() { return UIViewMain::Instance(); }

void ShowRightTop() {
    if (UIViewMain* view = MainView()) view->ShowRightTopContent();
}

} // namespace

// Returns true when the arena is closed, and shows the alert itself, so a caller only has to
// leave. The minute is counted from midnight UTC, not local time. With the fallback values 55 and
// 5 the arena is open from minute 55 up to 1434: 00:54 is closed, 00:55 is open, 23:54 is open,
// and 23:55 (minute 1435 = 1440 - 5) is closed again.
bool OutgameControllerModes::IsArenaOffestTime() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const int32_t plus = setting ? setting->ArenaPlusOffsetMinute : 55;
    const int32_t minus = setting ? setting->ArenaMinusOffsetMinute : 5;
    const auto now = Timer::NowUTC();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const auto minute = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::minutes>(now - day).count());
    if (plus <= minute && minute < 1440 - minus) return false;
    // the arena screen's play-window text, in the device's local time
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UIPopupArena::GetPlayLimitText());
    return true;
}

void OutgameControllerModes::N_RefreshArena(std::function<void()>) {
    // Closed hours also end a running series, since its next game would have to pass through this
    // lobby. The alert has already been shown by the check.
    if (IsArenaOffestTime()) {
        StopContinueArena();
        RefreshMainScreen();
        ShowRightTop();
        return;
    }
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    // The second request is sent from inside the first one's answer, so the client is held by a
    // reference too and tested again there, as the scene may have changed in between.
    engine::Ref<ServerNetworkManager_Arena> client(*live);
    live->RefreshArena_N(
        [self, client](const IN_ArenaRefreshResult& refresh) {
            ServerNetworkManager_Arena* live = client.get();
            if (!live || !self) return;
            live->N_GetArenaReward(
                refresh,
                [self](IN_GetArenaRewardResult& rewards) {
                    // The answer is only lent to this callback. The coroutine takes its parameter
                    // by value and so keeps its own copy across its waits.
                    if (OutgameControllerModes* c = self.get()) c->StartCoroutine(c->InitArenaUI_Enumerator(rewards));
                },
                [self](int32_t code) {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    ShowRightTop();
                    if (UIViewMain* view = MainView()) view->RefreshTopbar();
                    c->MessageBoxNetError(code);
                });
        },
        [self](int32_t code) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            ShowRightTop();
            c->MessageBoxNetError(code);
        });
}

engine::Routine OutgameControllerModes::InitArenaUI_Enumerator(IN_GetArenaRewardResult rewards) {
    engine::Ref<OutgameControllerModes> self(this);
    ShowLoading();
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    // never loaded, or more than a minute ago (the smallest date is no time to subtract from)
    const UtcTime now = Timer::NowUTC();
    // The test for the smallest date has to come first, because it keeps the subtraction from
    // being evaluated on that value. A load stamped 12:00:00 is still used at 12:01:00 and is
    // replaced from just after that.
    if (live && (arenaBattleRefreshTime == UtcTime::min() || now - arenaBattleRefreshTime > std::chrono::minutes(1))) {
        // four reads one after another; a failed one has alerted, and the lobby goes no further
        struct Step {
            bool done = false;
            bool failed = false;
        };
        // The step is shared between this coroutine and the answer callbacks, so a late answer
        // still writes to living memory when the coroutine has already ended.
        auto step = std::make_shared<Step>();
        auto wait = [step]() -> bool { return step->done; };
        auto finishStep = [step](bool isError) {
            step->failed = isError;
            step->done = true;
        };
        const std::string star = live->StatisticNameFor("star");
        const std::string arena = live->StatisticNameFor("arena");
        // The step is reset in place because both lambdas hold this same pointer. The reset comes
        // before the request: if it came after, an answer given at once would be wiped and the
        // wait would never end.
        for (int i = 0; i < 4; ++i) {
            *step = Step{};
            OutgameControllerModes* c = self.get();
            if (!c) co_return;
            switch (i) {
            case 0:
                // A null list leaves the rows of the earlier load in place. The step is finished
                // even when the controller is gone, so the flag does not depend on it.
                c->GetLeaderboard(star, [self, finishStep](const std::vector<LeaderboardRow>* rows, bool isError) {
                    if (OutgameControllerModes* c = self.get(); c && rows) c->arenaLobby.StarLeaderboard = *rows;
                    finishStep(isError);
                });
                break;
            case 1:
                // No error with a null row means the player is not on the board: the own entry is
                // emptied and the season rank becomes -1. A row with a stat of 0 is kept as the
                // entry but also gives rank -1. Position counts from 0 and the title condition
                // from 1, so Position 0 is reported as rank 1.
                c->GetLeaderboardMyInfo(star, [self, finishStep](const LeaderboardRow* row, bool isError) {
                    OutgameControllerModes* c = self.get();
                    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
                    if (c && !isError) {
                        c->arenaLobby.MyStarLeaderboardInfo = row ? std::optional(*row) : std::nullopt;
                        if (live) live->Arena().MySeasonRank = row && row->StatValue > 0 ? row->Position : -1;
                        if (row && row->StatValue > 0)
                            TitleNamingController::Instance()->UpdateCondition(
                                TitleNamingConditionType::ARENA_SEASON_RANING, int64_t{row->Position} + 1);
                    }
                    finishStep(isError);
                });
                break;
            case 2:
                c->GetLeaderboard(arena, [self, finishStep](const std::vector<LeaderboardRow>* rows, bool isError) {
                    if (OutgameControllerModes* c = self.get(); c && rows) c->arenaLobby.ArenaDayLeaderboard = *rows;
                    finishStep(isError);
                });
                break;
            default:
                // Unlike the season board, the daily one reports the title condition for a row
                // with a stat of 0 as well.
                c->GetLeaderboardMyInfo(arena, [self, finishStep](const LeaderboardRow* row, bool isError) {
                    if (OutgameControllerModes* c = self.get(); c && !isError) {
                        c->arenaLobby.MyArenaDayLeaderboardInfo = row ? std::optional(*row) : std::nullopt;
                        if (row)
                            TitleNamingController::Instance()->UpdateCondition(
                                TitleNamingConditionType::ARENA_DAILY_RANKING, int64_t{row->Position} + 1);
                    }
                    finishStep(isError);
                });
            }
            // The requests run strictly in turn, as the loop only moves on once this step is done.
            // The controller may vanish during the wait, which is why it is fetched anew from self
            // at the top of each round and after the loop.
            co_await engine::WaitUntil(wait);
            if (step->failed) {
                if (OutgameControllerModes* c = self.get()) {
                    ShowRightTop();
                    c->StopContinueArena();
                    c->HideLoading();
                }
                co_return;
            }
        }
        co_await engine::WaitForSeconds(0.1f);
        // Stamped only after all four reads succeeded. A failed read returns earlier and leaves
        // the old time, so the next opening tries again instead of showing half a load for a
        // minute.
        if (OutgameControllerModes* c = self.get()) c->arenaBattleRefreshTime = Timer::NowUTC();
    }
    OutgameControllerModes* c = self.get();
    if (!c) co_return;
    c->HideLoading();
    // The list is rebuilt from scratch on each opening, so rewards shown earlier do not come back.
    // An absent reward or one with a count of 0 is left out, here and in the popup below.
    c->arenaLobby.rewards.clear();
    for (const auto* reward : {&rewards.starReward, &rewards.arenaDayReward, &rewards.hightRankReward})
        if (*reward && (*reward)->reward_count > 0) c->arenaLobby.rewards.push_back(**reward);
    // the received-reward popup's arena form: it ends a running series when it opens
    if (OutgameRewards* screens = OutgameRewards::Instance())
        if (UIPopupReceivedReward* popup = screens->uiPopupReceivedReward.get()) {
            popup->ItemsReset();
            if (rewards.starReward && rewards.starReward->reward_count > 0) popup->AddArenaStarItem(*rewards.starReward);
            if (rewards.arenaDayReward && rewards.arenaDayReward->reward_count > 0) popup->AddArenaDayItem(*rewards.arenaDayReward);
            if (rewards.hightRankReward && rewards.hightRankReward->reward_count > 0)
                popup->AddArenaHighRankItem(*rewards.hightRankReward);
            popup->OpenWithValues();
        }
    c->arenaLobby.opened += 1;
    if (UIPopupArena* lobby = uiPopupArena.get()) lobby->Open();
    c->RefreshMainScreen();
    // Comes after the reward popup has had its chance to end the series, so ContinueArena sees the
    // final state. Without a series it does nothing visible.
    c->ContinueArena();
}

// Callback receives true once the opponent is reported and stored for the next scene, which is
// before the sync and the scene change. A failure in those later steps is therefore not passed to
// it. The failures reported here with false also end a running series, so it does not go on
// without a fight.
void OutgameControllerModes::ArenaStart_N(std::function<void(bool)> callback) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    engine::Ref<ServerNetworkManager_Arena> client(*live);
    IN_GetArenaRewardResult* state = live->ResultArenaRewardInfo.get();
    ArenaPlayingInfo* info = state ? &state->arenaPlayingInfo : nullptr;
    const Arena_Data* data = state ? &state->arenaData : nullptr;
    // Without loaded reward data the opponent request still goes out, with null pointers and type
    // NONE.
    const ARENATYPE type = info ? info->ArenaBattleType() : ARENATYPE::NONE;
    live->GetArenaOppponent_N(
        info, data, type,
        [self, client, callback](const ServerNetworkManager_Arena::ArenaOpponent& opponent) {
            OutgameControllerModes* c = self.get();
            ServerNetworkManager_Arena* live = client.get();
            if (!c || !live) return;
            // An empty id is a successful answer that found nobody, handled apart from the failure
            // callback further down.
            if (opponent.id.empty()) {
                c->HideLoading();
                c->StopContinueArena();
                c->MessageBoxNetError(kNoOpponent);
                if (callback) callback(false);
                return;
            }
            // The opponent is captured by copy, because the reference belongs to the outer
            // callback and would be dangling when this report is answered.
            live->ReportArenaStart_N(
                opponent.id,
                [self, opponent, callback](const std::string& userData, const std::string& inventoryData, int32_t bonus) {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    std::shared_ptr<UserModel> user;
                    std::shared_ptr<InventoryModel> inventory;
                    InterSceneManager* scenes = InterSceneManager::Instance();
                    // an opponent whose records do not read cannot be fought
                    if (!scenes || !DecodeOpponentRecords(userData, inventoryData, user, inventory)) {
                        c->HideLoading();
                        c->StopContinueArena();
                        c->MessageBoxNetError(-10202);
                        if (callback) callback(false);
                        return;
                    }
                    // the server's bonus for the opponent raises its attack relics, as the player's own does
                    inventory->BonusStat = bonus;
                    // The bonus has to be set on the inventory before this call hands the opponent
                    // over, and callback runs before the sync begins.
                    scenes->SetDataForArena(opponent.name, opponent.titleNaming, opponent.rank, user, inventory, bonus);
                    if (callback) callback(true);
                    c->SyncThenEnterArena();
                },
                [self, callback](int32_t code) {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    c->StopContinueArena();
                    c->MessageBoxNetError(code);
                    if (callback) callback(false);
                });
        },
        [self, callback] {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->StopContinueArena();
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kOpponentChoiceCode);
            if (callback) callback(false);
        });
}

// The fade and the wait use the same length, so the scene loads when the fade is over: 0.75 s for
// a single fight, 0.75 * 1.3 = 0.975 s within a series.
engine::Routine OutgameControllerModes::ArenaStartAfter() {
    const float rate = ConstantBattleData::Instance().IsConstantBattle ? 1.3f : 1.0f;
    if (UIViewFade* fade = controller().uiViewFade.get()) fade->FadeOut(false, 0.75f * rate);
    co_await engine::WaitForSeconds(0.75f * rate);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadArenaGame();
}

// The scene change hangs on the success callback alone. When the sync fails the player stays in
// the lobby, with the series ended and the loading frame removed.
void OutgameControllerModes::SyncThenEnterArena() {
    engine::Ref<OutgameControllerModes> self(this);
    controller().SyncPlayerData(
        true, "ArenaStartAfter",
        [self] {
            if (OutgameControllerModes* c = self.get()) c->StartCoroutine(c->ArenaStartAfter());
        },
        false,
        [self] {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->StopContinueArena();
            c->HideLoading();
        },
        5);
}

void OutgameControllerModes::ArenaEnd_N(bool didWin) {
    ShowLoading();
    // The outcome is already in didWin, so clearing the flags before the report loses nothing, and
    // the same battle cannot be read from them a second time even when the report fails.
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidArenaBattle = false;
        scenes->DidArenaWin = false;
    }
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return HideLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->ReportArenaEnd_N(
        didWin,
        [self, didWin](const N_ArenaEndResult& result) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            GuideMissionController::Report(GuideMissionType::CONTENT, ContentType::ARENA, 1);
            // This must run before CompleteArenaEnd is started, as it decides what the lobby gets.
            // Within a series the single result is withheld, and that includes the fight that ends
            // the series.
            const bool series = c->UpdateContinueArenaResult(result);
            c->StartCoroutine(c->CompleteArenaEnd(series ? std::nullopt : std::optional(result)));
            c->controller().UpdateAchievement(didWin ? "achievement_08" : "achievement_09", 1);
        },
        [self](int32_t) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->StopContinueArena();
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kEndReportCode);
        });
}

// Returns whether the fight belonged to a series, not whether the series goes on. Points are
// netted: a win worth 20 and a defeat worth 15 leave AddPoint at 5. The best winning streak is
// only ever raised.
bool OutgameControllerModes::UpdateContinueArenaResult(const N_ArenaEndResult& endResult) {
    ConstantBattleData& series = ConstantBattleData::Instance();
    if (!series.IsConstantBattle) return false;
    series.ArenaBattleCount += 1;
    if (endResult.win) {
        series.WinCount += 1;
        series.AddPoint += endResult.point;
    } else {
        series.DefeatCount += 1;
        series.AddPoint -= endResult.point;
    }
    series.HightContinueWinCount = std::max(series.HightContinueWinCount, endResult.arenaPlayingInfo.ContinueWinCount);
    series.continue_Win_Point += endResult.continue_Win_Point;
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    IN_GetArenaRewardResult* state = live ? live->ResultArenaRewardInfo.get() : nullptr;
    bool goOn = false;
    if (state) {
        ArenaPlayingInfo& info = state->arenaPlayingInfo;
        const Arena_Data& data = state->arenaData;
        // Must stay ahead of the ticket test below, which reads the same info. In ARENA, paid
        // charges widen the entry limit: with 10 entries, 2 charges and 5 tickets per charge the
        // limit is 10 + 2 * 5 = 20, so 19 entries made allow another fight and 20 do not.
        // PLACEMENT has no such extension.
        ServerNetworkManager_Arena::RefleshArenaTicket(info, data);
        const bool entries =
            (info.ArenaBattleType() == ARENATYPE::ARENA &&
             info.EnterArenaBattleCount < data.maxArenaEnterCount + info.GemChargeCount * data.maxTicketCount) ||
            (info.ArenaBattleType() == ARENATYPE::PLACEMENT && info.PlacementPlayingCount < data.maxArenaEnterCount);
        // Without loaded state goOn stays false, so the series ends rather than continuing on
        // unknown limits.
        goOn = !series.IsEndArena && entries && info.ArenaTicketCount >= 1;
    }
    OpenContinueArena(goOn);
    return true;
}

void OutgameControllerModes::OpenContinueArena(bool isOpen) {
    if (!isOpen) return ConstantBattleData::Instance().SetRefreshEndArena();
    if (UIPopupArenaContinueInfo* banner = uiPopupArenaContinueInfo.get()) banner->ShowContinueInfo();
}

void OutgameControllerModes::ShowArenaResultPopup(const N_ArenaEndResult& endResult) {
    if (UIPopupArenaResult* popup = uiPopupArenaResult.get()) popup->OpenWithValues(endResult);
}

void OutgameControllerModes::ShowContinueResult() {
    if (UIPopupArenaContinueResultInfo* popup = uiPopupArenaContinueResultInfo.get()) popup->Open();
}

// An empty result means the fight was part of a series. It is stored in arenaLobby before the
// popup is requested, and an empty one also clears the result of an earlier fight.
engine::Routine OutgameControllerModes::CompleteArenaEnd(std::optional<N_ArenaEndResult> endResult) {
    co_await engine::WaitForSeconds(0.2f);
    HideLoading();
    if (UIViewMain* view = MainView()) view->HideRightTopContent();
    arenaLobby.endResult = std::move(endResult);
    ShowArenaPopup();
}

void OutgameControllerModes::ContinueArena() { StartCoroutine(ContinueArenaEnumerator()); }

// The end is tested before the running flag, because a series that has just ended may still have
// that flag set. Its summary is shown once and the flag dropped, so no further game is started.
engine::Routine OutgameControllerModes::ContinueArenaEnumerator() {
    ConstantBattleData& series = ConstantBattleData::Instance();
    if (series.IsEndArena) {
        ShowContinueResult();
        series.IsConstantBattle = false;
        co_return;
    }
    if (!series.IsConstantBattle) co_return;
    ShowLoading();
    co_await engine::WaitForSeconds(0.3f);
    engine::Ref<OutgameControllerModes> self(this);
    if (!controller().refreshLastDevice) co_return HideLoading();
    // The device check runs before each further game of the series. The countdown starts only from
    // its success callback, after the server message and the login on another device have been
    // ruled out.
    controller().refreshLastDevice(
        false,
        [self](bool, bool, bool needClose) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (c->controller().ShowServerAlramMessage()) return;
            if (needClose) {
                c->StopContinueArena();
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_other_device_login");
                c->StartCoroutine(c->QuitAfterFiveSeconds());
                return;
            }
            // the banner's countdown starts the next game; the end watch waits for the series' end
            if (UIPopupArenaContinueInfo* banner = uiPopupArenaContinueInfo.get()) banner->StartCntDownWaitingTime();
            // The handle is kept so that StopContinueArena can cancel the watch.
            c->_checkEndArenaCoroutine = c->StartCoroutine(c->CheckEndArena());
        },
        [self](bool isBanned) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (!isBanned) return;
            c->StopContinueArena();
            Debug::Log("OutgameController.SyncPlayerData: Account is banned");
            // The steps are chained: closing the alert opens the customer center, and quitting
            // waits for that call's own callback.
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlertLocalized("message_banned", [self] {
                    UrlList::OpenCustomerCenter([self] {
                        if (OutgameControllerModes* c = self.get()) c->controller().OnQuit();
                    });
                });
        });
}

// Waits as long as the series runs. The handle is emptied before the summary opens, so a later
// StopContinueArena does not try to stop a coroutine that has already finished its wait.
engine::Routine OutgameControllerModes::CheckEndArena() {
    co_await engine::WaitUntil([] { return ConstantBattleData::Instance().IsEndArena; });
    _checkEndArenaCoroutine = {};
    ShowContinueResult();
}

// Can be called with no series running, which is why the failure paths use it without asking
// first. The watch is stopped in the same call that marks the end, before it gets to resume, so it
// does not open the summary for a series broken off here.
void OutgameControllerModes::StopContinueArena() {
    ConstantBattleData& series = ConstantBattleData::Instance();
    if (series.IsConstantBattle) {
        // closing the banner marks the series ended, and stops its countdown
        if (UIPopupArenaContinueInfo* banner = uiPopupArenaContinueInfo.get(); banner && banner->gameObject().activeSelf())
            banner->CloseContinueInfo();
        series.SetRefreshEndArena();
    }
    series.IsConstantBattle = false;
    StopCoroutine(_checkEndArenaCoroutine);
    _checkEndArenaCoroutine = {};
}

void OutgameControllerModes::BuyArenaTicketBuyCount(std::function<void(bool)> callback) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    IN_GetArenaRewardResult* state = live ? live->ResultArenaRewardInfo.get() : nullptr;
    if (!live || !state || !live->client().inventory) return;
    // This check spares a request that is bound to be refused. Gems equal to the price are enough:
    // at a price of 100, 100 gems pass and 99 bring the alert.
    if (live->client().TotalGem() < state->arenaData.ticketBuyGemCount) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("NOT_ENOUGH_GEM");
        if (callback) callback(false);
        return;
    }
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    // the backend prices the ticket from its balance: the gems changed since the last sync reach it first
    SyncGemsThen(
        "BuyArenaTicketBuyCount",
        [self, callback] {
            ServerNetworkManager_Arena* arena = ServerNetworkManager_Arena::Instance();
            if (!arena) return;
            arena->BuyTicketBuyCount_N(
                [self, callback] {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    // The purchase has changed the gems, so the top bar is redrawn before callback
                    // lets the caller go on.
                    if (UIViewMain* view = MainView()) view->RefreshTopbar();
                    if (callback) callback(true);
                },
                [self, callback](int32_t code) {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    c->MessageBoxNetError(code);
                    if (callback) callback(false);
                });
        },
        [self, callback] {
            // When the gem sync fails the purchase is not sent at all, and callback gets false.
            if (OutgameControllerModes* c = self.get()) c->HideLoading();
            if (callback) callback(false);
        });
}

} // namespace game
