/*
 * Runs the lobby side of raids and guild raids: entering, opening or joining a room, starting the
 * battle and reporting its end. Entering asks the server for a refresh, connects the chat if
 * needed, opens the lobby and shows the rewards that are due. A room that opens or accepts the
 * player leads through EnterRoomStep and StartAfter, where the battle scene loads only after a
 * forced sync. After the battle the hooks set by Install read the results from InterSceneManager
 * and report them, and the lobby is then entered again. Server answers arrive later, so callbacks
 * reach the component through a checked reference.
 */
#include "game/live/TitleNamingController.h"
#include "game/outgame/OutgameRaid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Application.h"
#include "game/model/GrowthPrices.h"
#include "engine/Time.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/chat/ChatManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameRewards.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/view/UIViewFade.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/UIPopupReceivedReward.h"

namespace game {

namespace {

// The longest time ConnectChatThen waits for the chat before it gives up with an alert.
constexpr float kChatWaitSeconds = 5;

void Alert(const std::string& key, int32_t code = 0) {
    if (UIManager* ui = UIManager::Instance()) {
        // A code of 0 means there is none to show, and the shorter call is used. Callers with a
        // numbered failure pass their code to tell the alerts apart.
        if (code) ui->ShowAlertLocalized(key, {}, {}, false, false, code);
        else ui->ShowAlertLocalized(key);
    }
}

// A missing chat manager counts as not connected, so callers need only this one check before they
// rely on the chat.
bool ChatConnected() {
    ChatManager* chat = ChatManager::Instance();
    return chat && chat->IsConnected();
}

BigInteger TrophyGoldIncome() {
    NumberMainController* stats = NumberMainController::Instance();
    // Before the battle numbers exist the income is 0, which makes the gold share of the trophies
    // 0 as well.
    return stats ? stats->FinalTrophyGoldIncome : BigInteger(0);
}

void ShowRightTop(bool show) {
    if (UIViewMain* view = UIViewMain::Instance()) show ? view->ShowRightTopContent() : view->HideRightTopContent();
}

void RefreshMain() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// The results a raid's run carried back to the lobby are spent once its end is reported, won or not.
void ForgetRaidResults(bool guild) {
    // Called at the start of both end reports, before the server has answered, so a result can't
    // be reported twice. Anything still needed from these fields must be copied out or passed by
    // value first.
    InterSceneManager* scenes = InterSceneManager::Instance();
    if (!scenes) return;
    if (guild) {
        scenes->SetDataForGuildRaid(false);
        scenes->DidGuildRaidBattle = false;
    } else {
        scenes->SetDataForRaid(false);
        scenes->DidRaidBattle = false;
    }
    // The dodge flags and the participant lists are shared by both kinds of raid, so they are
    // cleared whichever kind has ended.
    scenes->DidRaidDodge = scenes->DidRaidDodgeBecauseOfHost = false;
    scenes->GuildRaidParticipants.clear();
    scenes->GuildRaidParticipantScores.clear();
}

// Which of the four trophy kinds an id is: the first marker it contains; -1 for none.
int TrophyKind(const std::string& id) { return static_cast<int>(growthprice::TrophyKindOf(id)); }

BigInteger Truncated(float value) { return BigInteger::FromDouble(static_cast<double>(value)); }

// Keeps one row per id: adding 5 gems to rows that already hold 10 gems gives a single row of 15.
// The order of first appearance is kept, and that is the order in which the popup receives them.
void AddRow(std::vector<std::pair<std::string, BigInteger>>& rows, const std::string& id, const BigInteger& amount) {
    for (auto& [rowId, count] : rows)
        if (rowId == id) {
            count += amount;
            return;
        }
    rows.emplace_back(id, amount);
}

} // namespace

OutgameControllerRaid* OutgameControllerRaid::Instance() {
    OutgameController* controller = OutgameController::Instance();
    // Null only while there is no OutgameController. Otherwise the component is created on first
    // use.
    return controller ? &Of(*controller) : nullptr;
}

// Finds the component on the controller's game object or adds it, so repeated calls return the
// same one and no setup in the scene is needed.
OutgameControllerRaid& OutgameControllerRaid::Of(OutgameController& controller) {
    if (auto* raid = controller.gameObject().GetComponent<OutgameControllerRaid>()) return *raid;
    return controller.gameObject().AddComponent<OutgameControllerRaid>();
}

// Relies on both components sitting on the same game object, which is how Of attaches this one.
// The result is not checked for null.
OutgameController& OutgameControllerRaid::controller() const { return *gameObject().GetComponent<OutgameController>(); }

// Fills two static hooks on OutgameControllerModes, so that class can report a finished raid
// without knowing this one. It has to run before the first return from a battle.
void OutgameControllerRaid::Install() {
    OutgameControllerModes::raidEndReport = [](OutgameControllerModes& modes) {
        InterSceneManager* scenes = InterSceneManager::Instance();
        RaidManager* room = RaidManager::Instance();
        if (!scenes) return;
        // The alert is only for players thrown out because the host left. Someone who dodged by
        // choice sets the first flag but not the second.
        if (scenes->DidRaidDodge && scenes->DidRaidDodgeBecauseOfHost) Alert("message_raid_master_gone");
        Of(modes.controller())
            .RaidEnd(scenes->DidRaidDodge, scenes->DidRaidWin, room ? room->CurrentFloor() : 1, scenes->MyRaidRank,
                     scenes->TotalRaidPlayMemberCount, scenes->RaidSkillUseCount, {}, {});
    };
    OutgameControllerModes::guildRaidEndReport = [](OutgameControllerModes& modes) {
        InterSceneManager* scenes = InterSceneManager::Instance();
        ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (!scenes) return;
        if (scenes->DidRaidDodge && scenes->DidRaidDodgeBecauseOfHost) Alert("message_raid_master_gone");
        // A dodged guild raid scores nothing, so the score is cleared before it is passed on.
        if (scenes->DidRaidDodge) scenes->GuildRaidScore = 0;
        // These must be copies. GuildRaidEnd takes its lists by reference and clears the scene
        // manager's own lists before it reads them, so passing the originals would report an empty
        // list of participants.
        const std::vector<std::string> participants = scenes->GuildRaidParticipants;
        const std::vector<int32_t> scores(scenes->GuildRaidParticipantScores.begin(), scenes->GuildRaidParticipantScores.end());
        Of(modes.controller())
            .GuildRaidEnd(scenes->DidRaidDodge, scenes->GuildRaidScore, participants, scores,
                          backend ? backend->guildRaidData.Season : 0, scenes->RaidSkillUseCount, {}, {});
    };
}

// --- trophies

OutgameControllerRaid::TrophyWeights OutgameControllerRaid::Weights(const InventoryModel& inventory,
                                                                    const BigInteger& trophyGoldIncome) {
    TrophyWeights w;
    // Whole-number division makes the factor rise in steps of 240000 hearts spent: 239999 still
    // gives 1, while 480000 gives 48, then 2, and so a factor of 3.
    const BigInteger heartFactor = BigInteger(1) + inventory.TotalHeartCost() / 10000 / 24;
    // Sums what the slotted trophies are worth, for EnterRaid to send with its refresh. Nothing in
    // the inventory changes here; GrantIdleTrophyRewards does the paying once the elapsed time is
    // known.
    for (const auto& trophy : inventory.SelectedTrophyList) {
        if (!trophy) continue;
        switch (TrophyKind(trophy->Id)) {
        case 0: w.gold += trophyGoldIncome * Truncated(trophy->EffectPowerWithMultiply() * 3.0f); break;
        // Each trophy is cut to a whole number before adding, so two gem trophies of 1.5 give 1 +
        // 1 = 2 and not 3.
        case 1: w.gem += static_cast<int32_t>(trophy->EffectPowerWithAddition()); break;
        case 2: w.heart += Truncated(trophy->EffectPowerWithMultiply()) * heartFactor; break;
        case 3: w.ticket += static_cast<int32_t>(trophy->EffectPowerWithAddition()); break;
        default: break;
        }
    }
    return w;
}

std::vector<std::pair<std::string, BigInteger>> OutgameControllerRaid::GrantIdleTrophyRewards(
    InventoryModel& inventory, const BigInteger& trophyGoldIncome, int32_t passedDays,
    int32_t passedHours) {
    std::vector<std::pair<std::string, BigInteger>> rows;
    // The same factor as in Weights. The two must stay equal, or the hearts granted here would no
    // longer match the share sent to the server.
    const BigInteger heartFactor = BigInteger(1) + inventory.TotalHeartCost() / 10000 / 24;
    const auto days = static_cast<float>(passedDays), hours = static_cast<float>(passedHours);
    for (const auto& trophy : inventory.SelectedTrophyList) {
        if (!trophy) continue;
        switch (TrophyKind(trophy->Id)) {
        case 0: {
            // The power is multiplied by the hours and made whole before it is tripled: a power of
            // 1.5 over 4 hours gives 6, then 18 times the income.
            const BigInteger gold = trophyGoldIncome * (Truncated(trophy->EffectPowerWithMultiply() * hours) * 3);
            if (gold == 0) break;
            inventory.Gold += gold;
            AddRow(rows, "gold", gold);
            break;
        }
        case 1: {
            // the server paid the gems into its balance with the raid refresh: shown, not added here
            const auto gems = static_cast<int32_t>(trophy->EffectPowerWithAddition() * days);
            if (gems == 0) break;
            AddRow(rows, "gem", gems);
            break;
        }
        case 2: {
            // Here the power is made whole before the hours are applied, unlike the gold above, so
            // a fraction of the power doesn't build up over time.
            const BigInteger hearts = Truncated(trophy->EffectPowerWithMultiply()) * passedHours * heartFactor;
            if (hearts == 0) break;
            inventory.Heart += hearts;
            AddRow(rows, "heart", hearts);
            break;
        }
        case 3: {
            // the server holds the tickets and added them with the raid refresh
            const auto tickets = static_cast<int32_t>(trophy->EffectPowerWithAddition() * days);
            // Zero results are skipped for each kind, so an empty return value means there is
            // nothing to show and EnterRaid can leave out the sync and the popup.
            if (tickets == 0) break;
            AddRow(rows, "ticket_raid", tickets);
            break;
        }
        default: break;
        }
    }
    // Several trophies of one kind have been merged into a single row by AddRow.
    return rows;
}

void OutgameControllerRaid::ApplyGranted(InventoryModel& inventory, const RaidGrantedReward& reward) {
    // Tickets are taken off before the reward is looked at, so a run that paid nothing still costs
    // them. The result never drops below 0: 2 held and 3 used leaves 0.
    inventory.TicketRaid = std::max(inventory.TicketRaid - reward.usedTicket, 0);
    // The count arrives as text. If it doesn't parse it becomes 0, and the method then ends
    // without granting anything.
    const BigInteger count = BigInteger::Parse(reward.count).value_or(BigInteger(0));
    if (count <= 0) return;
    if (reward.itemId == "gem") {
        // the server paid it into the balance; the device's count follows (an unknown one is read later)
        if (inventory.Gem() >= 0) inventory.Gem(inventory.Gem() + static_cast<int32_t>(TruncateToInt64(count.ToDouble())));
    } else if (reward.itemId == "heart") {
        inventory.Heart += count;
    } else {
        auto owned = std::find_if(inventory.TrophyList.begin(), inventory.TrophyList.end(),
                                  [&](const auto& t) { return t && t->Id == reward.itemId; });
        // An id that is neither gems nor hearts is taken as a trophy. The first copy of a new one
        // creates its record at level 1, in the owned list only and not in a slot.
        if (owned == inventory.TrophyList.end()) {
            auto trophy = std::make_shared<TrophyModel>();
            trophy->Id = reward.itemId;
            trophy->Level = 1;
            inventory.TrophyList.push_back(trophy);
            // Adding to the vector may move its storage and invalidate the old iterator, so it is
            // fetched again from the end.
            owned = std::prev(inventory.TrophyList.end());
        }
        (*owned)->Count += static_cast<int32_t>(TruncateToInt64(count.ToDouble()));
    }
}

void OutgameControllerRaid::ShowRewards(std::vector<std::pair<std::string, BigInteger>> rows, std::function<void()> onClose) {
    OutgameRewards* rewards = OutgameRewards::Instance();
    UIPopupReceivedReward* popup = rewards ? rewards->uiPopupReceivedReward.get() : nullptr;
    // With nothing to show, or no popup to show it in, onClose runs at once. CompleteRaidEnd
    // depends on this, because its way back to the lobby lies in that callback.
    if (!popup || rows.empty()) {
        if (onClose) onClose();
        return;
    }
    if (rows.size() == 1) {
        LanguageManager* language = LanguageManager::Instance();
        // Only hearts go through the language's own number format; other ids show the plain
        // number.
        const std::string text = rows[0].first == "heart" && language ? language->NumberToString(rows[0].second)
                                                                       : rows[0].second.ToString();
        return popup->OpenWithValues(rows[0].first, text, std::move(onClose));
    }
    std::vector<RewardModel> list;
    for (auto& [id, count] : rows) {
        RewardModel row;
        row.ItemId = id;
        row.Count = count;
        list.push_back(std::move(row));
    }
    // For several rows the popup takes just the list, and onClose runs as soon as it has been
    // opened. With a single row the popup is given the callback itself.
    popup->OpenWithValues(list);
    if (onClose) onClose();
}

// --- the raid

void OutgameControllerRaid::EnterRaid(bool isAfterRaidEnd) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Inventory()) return;
    controller().ShowLoading();
    // Read once and captured, so the gold paid out in the answer is based on the same income as
    // the weights sent with the request, even if the stats change in between.
    const BigInteger income = TrophyGoldIncome();
    const TrophyWeights w = Weights(*backend->Inventory(), income);
    engine::Ref<OutgameControllerRaid> self(*this);
    RaidRequests::RefreshRaid(
        *backend, w.gold, w.heart, w.gem, w.ticket,
        [self, isAfterRaidEnd, income](bool meets, int32_t days, int32_t hours, int32_t, int32_t,
                                       const std::vector<RaidGrantedReward>& granted) {
            OutgameControllerRaid* live = self.get();
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            if (!live || !backend) return;
            live->controller().HideLoading();
            // The lobby needs the chat. If it isn't connected yet, the coroutine connects first
            // and then opens the same lobby, while the rewards below are handled without waiting
            // for it.
            if (ChatConnected())
                live->OpenRaidLobby(isAfterRaidEnd);
            else
                live->StartCoroutine(live->EnterRaidRetryCoroutine(isAfterRaidEnd));
            std::vector<std::pair<std::string, BigInteger>> rows;
            // rewards of rooms that settled after the player's own report
            for (const RaidGrantedReward& reward : granted) {
                // The inventory is updated right away, and the sync that follows sends it on. The
                // popup waits for that sync to succeed.
                ApplyGranted(*backend->Inventory(), reward);
                AddRow(rows, reward.itemId, BigInteger::Parse(reward.count).value_or(BigInteger(0)));
            }
            // When neither a day nor an hour has passed there are no idle rewards to work out.
            // Idle rows are merged with the granted ones, so hearts from both sources show as one
            // amount.
            if (days != 0 || hours != 0)
                for (auto& row : GrantIdleTrophyRewards(*backend->Inventory(), income, days, hours))
                    AddRow(rows, row.first, row.second);
            if (!rows.empty()) {
                live->controller().SyncPlayerData(true, "EnterRaid", [self, rows] {
                    if (OutgameControllerRaid* again = self.get()) again->ShowRewards(rows, {});
                });
                RefreshMain();
            }
            if (!meets) ServerNetworkManager::SetLowGameVersion(false);
        },
        [self] {
            // The right-top menu is brought back on failure, since CompleteRaidEnd may have hidden
            // it before coming here.
            ShowRightTop(true);
            if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
        });
}

void OutgameControllerRaid::OpenRaidLobby(bool isAfterRaidEnd) {
    // After a raid has ended the prepare room is not entered again; only a fresh visit does that.
    // The rest of the lobby opens the same way in both cases.
    if (!isAfterRaidEnd)
        if (RaidManager* room = RaidManager::Instance()) room->EnterRaidPrepareRoom(0);
    if (UIViewMain* view = UIViewMain::Instance()) view->SetRaidTicketAmountInfoActive(true);
    if (openRaidScreen) openRaidScreen();
}

// Shared by both kinds of raid. It starts the connection, waits for it frame by frame, and then
// either runs the given step or shows the alert and brings the menu back.
engine::Routine OutgameControllerRaid::ConnectChatThen(std::function<void()> onConnected) {
    controller().ShowLoading();
    OutgameChat::ConnectChatService(controller());
    float waited = 0;
    while (!ChatConnected() && waited < kChatWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime();
    }
    controller().HideLoading();
    // Asked again because the loop ends for either of two reasons, and a connection made in the
    // last frame still counts.
    if (ChatConnected()) {
        onConnected();
    } else {
        ShowRightTop(true);
        Alert("message_raid_not_ready");
    }
}

engine::Routine OutgameControllerRaid::EnterRaidRetryCoroutine(bool isAfterRaidEnd) {
    // The step captures this directly and not through a checked reference, so the component has to
    // live as long as the routine.
    return ConnectChatThen([this, isAfterRaidEnd] { OpenRaidLobby(isAfterRaidEnd); });
}

engine::Routine OutgameControllerRaid::EnterGuildRaidRetryCoroutine(bool isAfterRaidEnd) {
    return ConnectChatThen([this, isAfterRaidEnd] { ShowGuildRaidLobby(isAfterRaidEnd); });
}

void OutgameControllerRaid::LeaveRaid() {
    if (RaidManager* room = RaidManager::Instance()) room->LeaveRaidPrepareRoom(0);
}

// A room opened or joined: the scene data marked, then the way into the battle scene.
std::function<void()> OutgameControllerRaid::EnterRoomStep(bool guild) {
    engine::Ref<OutgameControllerRaid> self(*this);
    return [self, guild] {
        OutgameControllerRaid* live = self.get();
        // For a guild raid the cooldown is stamped here, on success only. CreateGuildRaid and
        // JoinGuildRaid both check that time, so a refused attempt does not block the next one.
        if (guild) {
            if (!live) return;
            OutgameController::StampNetworkSuccess(live->controller().TimeGuildRaidFunction);
        }
        if (InterSceneManager* scenes = InterSceneManager::Instance()) {
            if (guild) scenes->SetDataForGuildRaid(false);
            else scenes->SetDataForRaid(false);
        }
        // The loading screen shown by the caller is not hidden here; from this point StartAfter
        // fades the view and leads into the battle.
        if (live) live->StartCoroutine(live->StartAfter(guild));
    };
}

void OutgameControllerRaid::CreateRaid(int32_t floor) {
    RaidManager* room = RaidManager::Instance();
    if (!room) return;
    controller().ShowLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    room->OpenRaid(
        floor,
        EnterRoomStep(false),
        [self](const std::string& reason) {
            if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
            // The reason is used as part of the text key, so each reason the room can give needs a
            // matching "message_" entry in the language data.
            Alert("message_" + reason);
        });
}

void OutgameControllerRaid::JoinRaid(const std::string& raidId) {
    RaidManager* room = RaidManager::Instance();
    if (!room) return;
    // Joining someone's room is refused at once without the chat, before the loading screen
    // appears or a request is sent.
    if (!ChatConnected()) return Alert("message_raid_not_ready");
    controller().ShowLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    room->JoinRaid(
        raidId,
        EnterRoomStep(false),
        [self](const std::string& reason) {
            if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
            Alert("message_" + reason);
        });
}

engine::Routine OutgameControllerRaid::StartAfter(bool guild) {
    if (UIViewFade* fade = controller().uiViewFade.get()) fade->FadeOut(false, 0.75f);
    // the sync's answer may outlive this routine: its outcome is kept apart from the routine's frame
    enum class Sync { Waiting, Done, Failed };
    // Held by a shared pointer that the sync's callbacks copy, so a late answer writes to memory
    // that still exists even if the routine has ended.
    auto sync = std::make_shared<Sync>(Sync::Waiting);
    controller().SyncPlayerData(
        true, guild ? "GuildRaidStartAfter" : "RaidStartAfter", [sync] { *sync = Sync::Done; }, false,
        [sync] { *sync = Sync::Failed; });
    // The fade and the sync run side by side. This wait lets the fade finish even when the sync is
    // quick, and the loop after it covers a sync that takes longer than 0.75 seconds.
    co_await engine::WaitForSeconds(0.75f);
    while (*sync == Sync::Waiting) co_await engine::NextFrame();
    // Loading the battle after a failed sync would start it on data the server does not have, so
    // the room is left instead.
    if (*sync == Sync::Failed) {
        LeaveRoomNotStarted(guild);
        co_return;
    }
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) guild ? scenes->LoadGuildRaidGame() : scenes->LoadRaidGame();
}

// The forced sync before the battle failed: the screen comes back with the sync's alert over it, the
// room is left as a dodged run (nothing to report, nothing won) and its lobby opens again.
void OutgameControllerRaid::LeaveRoomNotStarted(bool guild) {
    if (UIViewFade* fade = controller().uiViewFade.get()) fade->FadeIn(false, 0.75f);
    if (guild) {
        const ServerNetworkManager* backend = ServerNetworkManager::Instance();
        // Reports a dodge with no score and empty lists through the normal end, which also clears
        // the scene data and opens the guild raid lobby again.
        GuildRaidEnd(true, 0, {}, {}, backend ? backend->guildRaidData.Season : 0, 0, {}, {});
    } else {
        RaidEnd(true, false, 0, 0, 0, 0, {}, {});
    }
}

// The floor, rank, member count and similar numbers are accepted but not used. Only the dodge, the
// win, the skill uses and the room's own damage figure are sent.
void OutgameControllerRaid::RaidEnd(bool didDodge, bool didWin, int32_t, int32_t, int32_t, int32_t skillUseCount,
                                    std::function<void()> onSuccess, std::function<void()> onFailure) {
    controller().ShowLoading();
    ForgetRaidResults(false);
    RaidManager* room = RaidManager::Instance();
    if (!room) return controller().HideLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    auto ok = [self, onSuccess](const RaidEndResult& result) {
        // a win counts for the titles and the event missions once the server's end confirms it
        if (result.isWin) {
            TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::RAID_COUNT, 1);
            EventDailyMissionController::Instance()->AddPoint(EventDailyMissionType::RAID_COUNT, 1);
        }
        if (OutgameControllerRaid* live = self.get()) live->CompleteRaidEnd(result.rewards);
        if (onSuccess) onSuccess();
    };
    // a refused end grants nothing, reachable network or not: the reward is the server's alone
    auto fail = [self, onFailure](const std::string& reason) {
        Debug::LogWarning("OutgameController.RaidEnd: " + reason);
        // An empty list sends CompleteRaidEnd straight back into the raid lobby without a reward
        // popup.
        if (OutgameControllerRaid* live = self.get()) live->CompleteRaidEnd({});
        if (onFailure) onFailure();
    };
    // The host closes the room for all, while other players only leave it. Both send the same
    // figures and share the same callbacks.
    if (room->IsHost()) room->EndRaid(didDodge, didWin, skillUseCount, room->RunDamage, ok, fail);
    else room->LeaveRaid(didDodge, didWin, skillUseCount, room->RunDamage, ok, fail);
}

void OutgameControllerRaid::CompleteRaidEnd(const std::vector<RaidGrantedReward>& granted) {
    controller().HideLoading();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // With no rewards the lobby is entered directly. Otherwise the order is grant, sync, popup,
    // and then the lobby, each step started by the one before.
    if (granted.empty() || !backend || !backend->Inventory()) {
        ShowRightTop(false);
        return EnterRaid(true);
    }
    std::vector<std::pair<std::string, BigInteger>> rows;
    for (const RaidGrantedReward& reward : granted) {
        ApplyGranted(*backend->Inventory(), reward);
        AddRow(rows, reward.itemId, BigInteger::Parse(reward.count).value_or(BigInteger(0)));
    }
    engine::Ref<OutgameControllerRaid> self(*this);
    controller().SyncPlayerData(true, "CompleteRaidEnd", [self, rows] {
        if (OutgameControllerRaid* live = self.get())
            live->ShowRewards(rows, [self] {
                if (OutgameControllerRaid* again = self.get()) again->EnterRaid(true);
            });
    });
    ShowRightTop(false);
    RefreshMain();
}

// --- the guild raid

void OutgameControllerRaid::GetGuildDataForRaid(std::function<void()> onSuccess, std::function<void()> onFailure) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Without a user record no request can be made, and neither callback is run.
    if (!backend || !backend->User()) return;
    controller().ShowLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    GuildRequests::GuildRefresh(
        *backend, backend->User()->NickName, backend->User()->StageProgress, true,
        [self, onSuccess] {
            if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
            if (onSuccess) onSuccess();
        },
        [self, onFailure] {
            if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
            const ServerNetworkManager* backend = ServerNetworkManager::Instance();
            // An empty guild id means the player is in no guild, which has a message of its own.
            // Other failures show the general alert with a code.
            if (!backend || backend->guildData.GuildManagementData.GuildId.empty()) Alert("message_guild_raid_enter_failed");
            else Alert("message_etc", 149);
            if (onFailure) onFailure();
        });
}

void OutgameControllerRaid::EnterGuildRaid(bool isAfterRaidEnd, std::function<void()> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    controller().ShowLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    RaidRequests::RefreshRaidGuildRaid(
        *backend,
        [self, isAfterRaidEnd, onSuccess](bool meets, int32_t gems, int32_t, int32_t exp, int32_t tokens) {
            OutgameControllerRaid* live = self.get();
            if (!live) return;
            live->controller().HideLoading();
            // Gems decide whether the popup appears at all; experience and tokens only add rows to
            // it. With 50 gems, 0 experience and 3 tokens it shows two rows. The amounts are shown
            // here but not added to the inventory.
            if (gems != 0) {
                std::vector<std::pair<std::string, BigInteger>> rows{{"gem", gems}};
                if (exp != 0) rows.emplace_back("guild_exp", exp);
                if (tokens != 0) rows.emplace_back("guild_token", tokens);
                RefreshMain();
                live->ShowRewards(rows, {});
            }
            if (!ChatConnected())
                live->StartCoroutine(live->EnterGuildRaidRetryCoroutine(isAfterRaidEnd));
            else
                live->ShowGuildRaidLobby(isAfterRaidEnd);
            // onSuccess runs only when the version is accepted and no reward popup was shown, so a
            // caller can't count on it after each successful answer.
            if (!meets) return ServerNetworkManager::SetLowGameVersion(false);
            if (gems == 0 && onSuccess) onSuccess();
        },
        [self] {
            OutgameControllerRaid* live = self.get();
            // the right-top menu comes back only where no guild screen stands over it
            if (!(live && live->isGuildScreenShown && live->isGuildScreenShown())) ShowRightTop(true);
            if (live) live->controller().HideLoading();
        });
}

// Back from a guild raid the lobby opens a moment later, over the report's popups.
void OutgameControllerRaid::ShowGuildRaidLobby(bool isAfterRaidEnd) {
    if (isAfterRaidEnd) StartCoroutine(OpenGuildRaidAfter(1));
    else OpenGuildRaidLobby();
}

void OutgameControllerRaid::OpenGuildRaidLobby() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Room kind 1 is the guild raid and 0 the plain raid; LeaveGuildRaid and LeaveRaid use the
    // same numbers.
    if (RaidManager* room = RaidManager::Instance()) room->EnterRaidPrepareRoom(1);
    // The channel name is built from the guild's group id, so there is nothing to subscribe to
    // while the player has no guild.
    if (backend && !backend->myGuildId.empty())
        if (ChatManager* chat = ChatManager::Instance()) chat->Subscribe("guild_" + backend->guildData.GuildManagementData.GroupId);
    if (UIViewMain* view = UIViewMain::Instance()) view->SetGuildTokenAmountInfoActive(true);
    if (openGuildScreen) openGuildScreen(2);
}


// The way back after a battle. Unlike OpenGuildRaidLobby it neither enters the prepare room nor
// subscribes to the chat channel, and the loading screen covers the delay.
engine::Routine OutgameControllerRaid::OpenGuildRaidAfter(float duration) {
    controller().ShowLoading();
    co_await engine::WaitForSeconds(duration);
    controller().HideLoading();
    if (UIViewMain* view = UIViewMain::Instance()) view->SetGuildTokenAmountInfoActive(true);
    if (openGuildScreen) openGuildScreen(2);
}

void OutgameControllerRaid::LeaveGuildRaid() {
    if (RaidManager* room = RaidManager::Instance()) room->LeaveRaidPrepareRoom(1);
}

void OutgameControllerRaid::CreateGuildRaid(int32_t floor) {
    RaidManager* room = RaidManager::Instance();
    // The cooldown starts with the last guild room that was opened or joined. While it runs, the
    // call ends without an alert.
    if (!room || controller().IsNetworkCooldown(controller().TimeGuildRaidFunction)) return;
    controller().ShowLoading();
    // This code and the one in JoinGuildRaid show up only for the reason "unknown", where they
    // tell a failed opening from a failed joining.
    room->OpenRaid(floor, EnterRoomStep(true), GuildRoomRefused(125));
}

// A guild-raid room refused to open or to take the player: the reason's alert, the rejoin wait in hours.
std::function<void(const std::string&)> OutgameControllerRaid::GuildRoomRefused(int32_t unknownCode) {
    engine::Ref<OutgameControllerRaid> self(*this);
    return [self, unknownCode](const std::string& reason) {
        if (OutgameControllerRaid* live = self.get()) live->controller().HideLoading();
        ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (reason == "unknown") return Alert("message_etc", unknownCode);
        if (reason == "guild_join_time_not_enough" && backend && backend->Setting()) {
            LanguageManager* language = LanguageManager::Instance();
            const std::string text = language ? language->GetTextData(LanguageDataType::UI, "message_" + reason)
                                              : "message_" + reason;
            // The setting is held in seconds and shown in hours: 86400 / 3600 gives 24. If the
            // settings are missing, the general alert below is used without the number.
            return Alert(FormatArgs(text, {std::to_string(backend->Setting()->GuilFunctionCoolTime / 3600)}));
        }
        Alert("message_" + reason);
    };
}

void OutgameControllerRaid::JoinGuildRaid(const std::string& raidId) {
    RaidManager* room = RaidManager::Instance();
    if (!room || controller().IsNetworkCooldown(controller().TimeGuildRaidFunction)) return;
    if (!ChatConnected()) return Alert("message_raid_not_ready");
    controller().ShowLoading();
    room->JoinRaid(raidId, EnterRoomStep(true), GuildRoomRefused(124));
}

void OutgameControllerRaid::GuildRaidEnd(bool didRaidDodge, int32_t score, const std::vector<std::string>& participantList,
                                         const std::vector<int32_t>& participantScoreList, int32_t season,
                                         int32_t skillUseCount, std::function<void()> onSuccess,
                                         std::function<void()> onFailure) {
    // The scene data is cleared just below, so the season, score and lists must reach this method
    // as values or copies of their own.
    controller().ShowLoading();
    ForgetRaidResults(true);
    RaidManager* room = RaidManager::Instance();
    if (!room) return controller().HideLoading();
    engine::Ref<OutgameControllerRaid> self(*this);
    // success or not, the guild is reloaded and the raid tab opens again
    auto after = [self](std::function<void()> then) {
        // Accepts any arguments and ignores them, so one handler fits both the success and the
        // failure callback although they carry different data.
        return [self, then](const auto&...) {
            OutgameControllerRaid* live = self.get();
            if (!live) return;
            OutgameGuild::GetGuildData(live->controller(), true, [self, then] {
                // The guild raid is entered only after the guild data has been reloaded, so its
                // lobby opens on fresh data. The caller's own callback comes last.
                if (OutgameControllerRaid* again = self.get()) again->EnterGuildRaid(true);
                ShowRightTop(false);
                RefreshMain();
                if (then) then();
            });
        };
    };
    // The host reports the whole list of participants and scores. Other players send one score,
    // the first in the list, or 0 when it is empty: {1200, 900} sends 1200.
    if (room->IsHost())
        room->EndGuildRaid(didRaidDodge, score, participantList, participantScoreList, season, skillUseCount, after(onSuccess),
                           after(onFailure));
    else
        room->LeaveGuildRaid(didRaidDodge, season, participantScoreList.empty() ? 0 : participantScoreList[0], skillUseCount,
                             after(onSuccess), after(onFailure));
}

} // namespace game
