// The guild actions of the out-of-battle controller (OutgameControllerGuild.h).
#include "game/outgame/OutgameControllerGuild.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameContinuation.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using Stamp = int32_t OutgameController::*;
using namespace outgame;

// Redraws the main view after actions that change the gem balance. Requests may finish when that
// view does not exist, hence the test.
void RefreshMain() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// Tab 0 is the guild ranking and tab 1 the player's own guild. The hook belongs to the guild
// screen and may be unset, in which case nothing happens.
void SelectTab(int tab) {
    if (OutgameGuild::screens.selectGuildTab) OutgameGuild::screens.selectGuildTab(tab);
}

// Converts only the ASCII letters a to z and leaves other bytes alone, so UTF-8 text is not
// damaged and the result does not depend on the locale: "ab-12" becomes "AB-12". The argument is a
// copy, so the caller's string stays as it was.
std::string Upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

// The notice as others see it: the word filter, then the markup stripped.
std::string CleanNotice(const std::string& notice) {
    // Without a chat manager the word filter is skipped, but the markup is still removed, as that
    // step needs no instance.
    ChatManager* chat = ChatManager::Instance();
    const std::string filtered = chat ? chat->FilteredText(notice) : notice;
    return ChatManager::RemoveRichText(filtered);
}

// Acceptance and joining: "unknown" is the flow's code, any other reason its own text.
std::function<void(const std::string&)> ReasonAlert(OutgameController& oc, int code) {
    // The code is captured by value because the alert is raised later, when the request fails. A
    // reason other than "unknown" is appended to "message_", so each reason the backend can send
    // needs a text under that key.
    return FailedBy(oc, [code](const std::string& reason) {
        if (reason == "unknown") Alert("message_etc", code);
        else Alert("message_" + reason);
    });
}

// The donations: "unknown" without code, the join-time reason with the setting's whole hours, any
// other with the flow's code.
std::function<void(const std::string&)> DonationAlert(OutgameController& oc, int code) {
    return FailedBy(oc, [code](const std::string& reason) {
        if (reason == "unknown") return Alert("message_donate_failed");
        if (reason == "guild_join_time_not_enough") {
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            // The default-constructed SettingModel supplies the cooldown when the settings are not
            // there, so the message still has a number to show.
            const int32_t seconds = backend && backend->Setting() ? backend->Setting()->GuilFunctionCoolTime
                                                                  : SettingModel().GuilFunctionCoolTime;
            // Integer division drops the started hour: 86400 seconds read as 24, 5400 seconds as
            // 1.
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText("message_" + reason), seconds / 3600));
            return;
        }
        Alert("message_etc", code);
    });
}

// The start of every guild action: the family's cooldown, the backend client, the overlay.
ServerNetworkManager* Begin(OutgameController& oc, Stamp family = &OutgameController::TimeGuildFunction) {
    // The cooldown is only tested here. It is set by the success continuation that is given the
    // same stamp, so a failed request can be repeated at once.
    if (oc.IsNetworkCooldown(oc.*family)) return nullptr;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // A non-null result promises that the user and the inventory exist, and the actions below read
    // backend->User() without a test of their own. Callers raise the loading overlay themselves,
    // after further checks such as the gem balance, so that an early return leaves no overlay
    // behind.
    if (!backend || !backend->User() || !backend->Inventory()) return nullptr;
    return backend;
}

// A stamp names the cooldown field that a successful request sets. The null one is passed where a
// follow-up request must not be held back by the cooldown.
constexpr Stamp kGuild = &OutgameController::TimeGuildFunction;
constexpr Stamp kNoStamp = nullptr;

} // namespace

void OutgameGuild::ShowGuildPopup(OutgameController& oc) {
    // The popup opens from the success callback, so the ranking is loaded before it appears. If
    // loading fails, the player sees only the alert.
    GetGuildRankingList(oc, [] {
        if (UIViewMain* view = UIViewMain::Instance()) {
            view->SetGuildTokenAmountInfoActive(true);
            view->HideRightTopContent();
        }
        if (screens.openGuildPopup) screens.openGuildPopup(0);
    });
}

void OutgameGuild::GetGuildRankingList(OutgameController& oc, std::function<void()> onSuccess) {
    // This does not go through Begin: the ranking has no cooldown and can be loaded right after
    // another guild action.
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    oc.ShowLoading();
    GuildRequests::GetGuildRankingLeaderboardList(*backend, Succeeded(oc, kNoStamp, std::move(onSuccess)),
                                                  Failed<>(oc, std::function<void()>([] {
                                                      // Clearing the list keeps an older ranking from
                                                      // being shown as the current one. The manager is
                                                      // looked up again because this runs later than the
                                                      // call that started the request.
                                                      if (ServerNetworkManager* live = ServerNetworkManager::Instance())
                                                          live->guildRankList.clear();
                                                      Alert("message_get_guild_ranking_failed");
                                                  })));
}

void OutgameGuild::ShowGuildCreatePopup(OutgameController& oc) {
    // The popup opens once the player data has been synced, not at once, since the opening sits in
    // the continuation.
    oc.SyncPlayerData(true, "ShowGuildCreatePopup", [] { Run(screens.openCreatePopup); });
}

void OutgameGuild::ShowGuildSettingPopup(OutgameController&) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Both the membership and the loaded management data are needed, as the popup edits the stored
    // settings. A missing one is only logged; the player gets no alert.
    if (!backend || backend->myGuildId.empty() || backend->guildData.GuildManagementData.GuildId.empty()) {
        Debug::Log("Can't load guild management data !");
        return;
    }
    Run(screens.openSettingPopup);
}

void OutgameGuild::ShowGuildDonatePopup(OutgameController&) { Run(screens.openDonatePopup); }
void OutgameGuild::ShowReportPopup(OutgameController&) { Run(screens.openReportPopup); }
void OutgameGuild::ShowChatBlockPopup(OutgameController&) { Run(screens.openChatBlockPopup); }

void OutgameGuild::CreateGuild(OutgameController& oc, const std::string& guildName, int32_t guildFlagIndex,
                               const std::string& guildNotice, bool isPrivate, int32_t requiredStageProgress) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    // The price falls back to the model's default when no settings are loaded.
    const int32_t price = backend->Setting() ? backend->Setting()->GuildCreatePrice : SettingModel().GuildCreatePrice;
    // An early answer from the local balance, before anything is sent. A balance equal to the
    // price is enough.
    if (backend->TotalGem() < price) return Alert("message_not_enough_gem");
    oc.ShowLoading();
    // the backend prices the guild from its balance: the gems changed since the last sync reach it first
    engine::Ref<OutgameController> self(oc);
    // There are two outcomes: the first continuation runs when the gems have been synced and sends
    // the real request, the second runs when they have not and only lowers the overlay. The values
    // are captured by copy because the reference parameters are gone by then.
    SyncGemsThen(
        "CreateGuild",
        [self, guildName, guildFlagIndex, notice = CleanNotice(guildNotice), isPrivate,
         requiredStageProgress] {
            // The controller or the manager may have gone away while the sync was running, so both
            // are fetched again instead of being kept as plain pointers.
            OutgameController* c = self.get();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!c || !live || !live->User()) return;
            GuildRequests::CreateGuild(
                *live, guildName, guildFlagIndex, notice, isPrivate, requiredStageProgress,
                live->User()->NickName, live->User()->StageProgress,
                Succeeded(*c, kGuild,
                          [] {
                              // The main view is redrawn because the price has left the gem
                              // balance. The create popup closes only on success, so that after a
                              // failure the player can correct the input and try again.
                              RefreshMain();
                              Run(screens.closeCreatePopup);
                              Run(screens.refreshMyGuildInfo);
                          }),
                FailedBy(*c, [](const std::string& reason) {
                    // Only a taken name gets a text of its own; any other reason shows the general
                    // failure.
                    Alert(reason == "guild_name_duplicated" ? "message_guild_name_duplicated"
                                                            : "message_guild_create_failed");
                }));
        },
        [self] {
            if (OutgameController* c = self.get()) c->HideLoading();
        });
}

void OutgameGuild::DeleteGuild(OutgameController& oc) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // the ranking tab follows, which has no cooldown: no stamp
    GuildRequests::GuildDelete(*backend, Succeeded(oc, kNoStamp, [] { SelectTab(0); }),
                               FailedBy(oc, [](const std::string& reason) {
                                   // Remaining members are the one reason the player can act on,
                                   // so that case is told apart from the general failure.
                                   Alert(reason == "guild_member_left" ? "message_guild_member_left"
                                                                       : "message_guild_delete_failed");
                               }));
}

void OutgameGuild::GuildMasterTransfer(OutgameController& oc, const std::string& newGuildMasterId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // no stamp: the tab's guild refresh follows at once
    GuildRequests::GuildMasterTransfer(*backend, newGuildMasterId, Succeeded(oc, kNoStamp, [] { SelectTab(1); }),
                                       FailedWith(oc, "message_guild_give_master_failed"));
}

void OutgameGuild::GetGuildApplicantList(OutgameController& oc) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    GuildRequests::GetGuildApplicantList(*backend,
                                         Succeeded(oc, kGuild,
                                                   [] {
                                                       // The guild info is refreshed first, so the screen
                                                       // beneath is up to date when the applicant popup
                                                       // opens over it.
                                                       Run(screens.refreshMyGuildInfo);
                                                       Run(screens.openApplicantPopup);
                                                   }),
                                         FailedWith(oc, "message_get_guild_applicant_list_failed"));
}

void OutgameGuild::AccpectGuildApplicant(OutgameController& oc, const std::string& applicantId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    GuildRequests::GuildApplicantAccept(*backend, applicantId,
                                        Succeeded(oc, kGuild,
                                                  [] {
                                                      // Accepting changes two screens: the applicant
                                                      // leaves the open list and the guild gains a member.
                                                      Run(screens.refreshApplicantPopup);
                                                      Run(screens.refreshMyGuildInfo);
                                                  }),
                                        ReasonAlert(oc, 142));
}

void OutgameGuild::RefuseGuildApplicant(OutgameController& oc, const std::string& applicantId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // Any failure shows the same text and code. The reason is not passed on, unlike when an
    // applicant is accepted.
    GuildRequests::GuildApplicantRefuse(*backend, applicantId,
                                        Succeeded(oc, kGuild, [] { Run(screens.refreshApplicantPopup); }),
                                        FailedWith(oc, "message_etc", 143));
}

void OutgameGuild::GetGuildKickList(OutgameController& oc) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // The popup opens only when the list has arrived; a failure raises the alert and opens
    // nothing.
    GuildRequests::GetGuildKickList(*backend, Succeeded(oc, kGuild, [] { Run(screens.openKickListPopup); }),
                                    FailedWith(oc, "message_get_guild_kick_list_failed"));
}

void OutgameGuild::KickGuildMember(OutgameController& oc, const std::string& memberId, const std::string& memeberName) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // the tab's refresh goes first, then the stamp, so that the refresh is not refused
    GuildRequests::KickGuildMember(*backend, memberId, memeberName,
                                   Succeeded(oc, kNoStamp,
                                             [self = engine::Ref<OutgameController>(oc)] {
                                                 SelectTab(1);
                                                 // Succeeded was told not to stamp, so the cooldown
                                                 // is set by hand here. The held reference is tested
                                                 // because the controller may be gone when the reply
                                                 // comes.
                                                 if (OutgameController* c = self.get())
                                                     OutgameController::StampNetworkSuccess(c->TimeGuildFunction);
                                             }),
                                   FailedWith(oc, "message_guild_kick_failed"));
}

void OutgameGuild::KickCancelGuildMember(OutgameController& oc, const std::string& memberId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // No tab change follows, only a redraw of the popup, so the usual stamp can be set here,
    // unlike after a kick.
    GuildRequests::KickGuildMemberCancel(*backend, memberId,
                                         Succeeded(oc, kGuild, [] { Run(screens.refreshKickListPopup); }),
                                         FailedWith(oc, "message_guild_kick_cancel_failed"));
}

void OutgameGuild::EditGuildSetting(OutgameController& oc, const std::string& guildNotice, bool isPrivate,
                                    int32_t needStageProgress, int32_t guildFlagIndex) {
    ServerNetworkManager* backend = Begin(oc);
    // Without loaded management data there is nothing to compare the input with, so the action
    // ends silently.
    if (!backend || backend->guildData.GuildManagementData.GuildId.empty()) return;
    // The cleaning comes before the comparison, so the text compared is the text that would be
    // sent. A notice that differs from the stored one only in stripped markup therefore counts as
    // unchanged.
    const std::string notice = CleanNotice(guildNotice);
    const GuildManagementModel& stored = backend->guildData.GuildManagementData;
    // With nothing changed the popup just closes: no request is sent, no overlay appears and no
    // cooldown starts.
    if (notice == stored.GuildNotice && guildFlagIndex == stored.GuildFlagIndex &&
        needStageProgress == stored.RequiredStageProgress && isPrivate == stored.IsPrivate) {
        Run(screens.closeSettingPopup);
        return;
    }
    oc.ShowLoading();
    // The flag index comes before the stage requirement here, while this function takes them the
    // other way round. Both are int32_t, so a swap would compile without a warning.
    GuildRequests::EditGuildSetting(*backend, notice, guildFlagIndex, needStageProgress, isPrivate,
                                    Succeeded(oc, kGuild,
                                              [] {
                                                  Run(screens.refreshMyGuildInfo);
                                                  Run(screens.closeSettingPopup);
                                              }),
                                    FailedWith(oc, "message_edit_guild_setting_failed"));
}

void OutgameGuild::GetGuildWithId(OutgameController& oc, const std::string& guildId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // The id is sent in capitals, so a player may type it in either case.
    GuildRequests::GetGuildWithId(*backend, Upper(guildId), Succeeded(oc, kGuild, [] { Run(screens.refreshRecommendGuild); }),
                                  FailedWith(oc, "message_guild_not_found"));
}

void OutgameGuild::GetGuildRecommendation(OutgameController& oc, std::function<void(int32_t)> onSuccess) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // The request hands over a number, but the continuation made by Succeeded takes no argument.
    // This shared value carries the number across, and both lambdas keep it alive until the reply
    // arrives.
    auto seconds = std::make_shared<int32_t>(0);
    Steps done = Succeeded(oc, kGuild, [seconds, onSuccess] {
        if (onSuccess) onSuccess(*seconds);
    });
    GuildRequests::GetGuildRecommendation(
        *backend,
        [seconds, done](int32_t left) {
            *seconds = left;
            done();
        },
        FailedWith(oc, "message_get_guild_recommendation_failed"));
}

void OutgameGuild::JoinGuild(OutgameController& oc, const std::string& guildId, bool isPrivate) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // The reference is only used while the request is being started below. Begin has already made
    // sure that the user exists.
    const std::string& name = backend->User()->NickName;
    const int32_t stage = backend->User()->StageProgress;
    // A private guild only takes an application, so the list of recommended guilds is redrawn to
    // show it. An open guild makes the player a member at once, so that path refreshes the
    // player's own guild instead.
    if (isPrivate) {
        GuildRequests::PrivateGuildJoin(*backend, guildId, name, stage,
                                        Succeeded(oc, kGuild, [] { Run(screens.refreshRecommendGuild); }),
                                        ReasonAlert(oc, 144));
        return;
    }
    // joining an open guild does not stamp
    GuildRequests::GuildJoin(*backend, guildId, name, stage, Succeeded(oc, kNoStamp, [] { Run(screens.refreshMyGuildInfo); }),
                             ReasonAlert(oc, 145));
}

void OutgameGuild::CancelApplyGuild(OutgameController& oc, const std::string& guildId) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    bool applied = false;
    // Only the stored ids are converted, so guildId itself has to arrive in capitals: a stored
    // "ab12" matches "AB12" but not "ab12".
    for (const auto& id : backend->guildData.GuildApplyData.ApplyGuildList)
        if (Upper(id) == guildId) applied = true;
    // Without a matching application there is nothing to cancel, and the action ends with neither
    // a request nor an alert.
    if (!applied) return;
    oc.ShowLoading();
    GuildRequests::PrivateGuildJoinCancel(*backend, guildId,
                                          Succeeded(oc, kGuild, [] { Run(screens.refreshRecommendGuild); }),
                                          FailedWith(oc, "message_etc", 146));
}

void OutgameGuild::LeaveGuild(OutgameController& oc) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    // A guild whose id equals the player's own id counts as led by that player. A master cannot
    // leave and is told so before any request is sent.
    if (backend->User()->PlayerId == backend->guildData.GuildManagementData.GuildId)
        return Alert("message_guild_quit_failed_master");
    oc.ShowLoading();
    // The ranking tab opens next, as after deleting a guild, and no cooldown is set.
    GuildRequests::LeaveGuild(*backend, Succeeded(oc, kNoStamp, [] { SelectTab(0); }),
                              FailedWith(oc, "message_guild_quit_failed"));
}

void OutgameGuild::GuildDonateFree(OutgameController& oc) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    oc.ShowLoading();
    // A free donation costs no gems, so it needs no balance check, no sync beforehand and no
    // redraw of the main view.
    GuildRequests::GuildFreeDonate(*backend, Succeeded(oc, kGuild, [] { Run(screens.refreshMyGuildInfo); }),
                                   DonationAlert(oc, 147));
}

void OutgameGuild::GuildDonate(OutgameController& oc, int32_t donateAmount) {
    ServerNetworkManager* backend = Begin(oc);
    if (!backend) return;
    // The balance is tested locally first; an amount equal to it passes.
    if (backend->TotalGem() < donateAmount) return Alert("message_not_enough_gem");
    oc.ShowLoading();
    engine::Ref<OutgameController> self(oc);
    // As with creating a guild, the local gem changes are synced before the backend takes the
    // amount. The donation is sent only from the first continuation, so a failed sync spends
    // nothing and just lowers the overlay.
    SyncGemsThen(
        "GuildDonate",
        [self, donateAmount] {
            OutgameController* c = self.get();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!c || !live) return;
            GuildRequests::GuildDonate(*live, donateAmount,
                                       Succeeded(*c, kGuild,
                                                 [] {
                                                     // The gems are gone only now, so the balance on the
                                                     // main view is redrawn before the popup over it
                                                     // closes.
                                                     RefreshMain();
                                                     Run(screens.refreshMyGuildInfo);
                                                     Run(screens.closeDonatePopup);
                                                 }),
                                       DonationAlert(*c, 148));
        },
        [self] {
            if (OutgameController* c = self.get()) c->HideLoading();
        });
}

void OutgameGuild::GetGuildData(OutgameController& oc, bool skipUpdateCache, std::function<void()> onSuccess,
                                std::function<void()> onFailure) {
    ServerNetworkManager* backend = Begin(oc);
    // A refusal by Begin runs neither onSuccess nor onFailure. A caller must not rely on one of
    // the two being called, for example to end a waiting state.
    if (!backend) return;
    oc.ShowLoading();
    GuildRequests::GuildRefresh(*backend, backend->User()->NickName, backend->User()->StageProgress, skipUpdateCache,
                                Succeeded(oc, kGuild, std::move(onSuccess)),
                                Failed<>(oc, std::function<void()>([onFailure] {
                                    // The alert comes before the caller's own handling, which is
                                    // captured by copy because it runs after this function has
                                    // returned.
                                    Alert("message_get_guild_data_failed");
                                    Run(onFailure);
                                })));
}

void OutgameGuild::UpgradeGuildRelic(OutgameController& oc, const std::string& targetGuildRelicId, bool isUnlock,
                                     std::function<void()> onSuccess) {
    // Guild relics have a cooldown of their own, so other guild actions do not block an upgrade
    // and an upgrade does not block them. The same stamp must be named here and in Succeeded
    // below, otherwise the cooldown tested would not be the one that is set.
    ServerNetworkManager* backend = Begin(oc, &OutgameController::TimeGuildRelicFunction);
    if (!backend) return;
    oc.ShowLoading();
    // isUnlock does not change the request; it only chooses which failure text the player sees.
    GuildRequests::GuildUpgradeRelic(*backend, targetGuildRelicId, 1,
                                     Succeeded(oc, &OutgameController::TimeGuildRelicFunction,
                                               [onSuccess] {
                                                   // The battle numbers and the top bar are refreshed
                                                   // before the caller's callback, so a screen that
                                                   // redraws from there finds them up to date.
                                                   if (NumberMainController* numbers = NumberMainController::Instance())
                                                       numbers->Refresh();
                                                   if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTopbar();
                                                   Run(onSuccess);
                                               }),
                                     isUnlock ? FailedWith(oc, "message_guild_relic_unlock_failed")
                                              : FailedWith(oc, "message_etc", 150));
}

} // namespace game
