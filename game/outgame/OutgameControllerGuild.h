// The guild and chat actions of the out-of-battle controller (OutgameControllerGuild.cpp,
// OutgameControllerChat.cpp). Each guild action tests the guild family's cooldown (the relic upgrade
// its own), makes its local checks, shows the overlay and sends one request; its continuations stamp
// the cooldown where the action says so, refresh the screens and map failures to alerts. The rights
// (master, member, moderator) are the backend's to check: the device's checks only spare a request.
// Kept beside the controller's class so that its header, which many files include, stays as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class OutgameController;

struct OutgameGuild {
    /// What the guild screens do for the actions' continuations; they connect it when they are made, and
    /// an action leaves out what is not connected.
    struct Screens {
        std::function<void()> refreshMyGuildInfo, refreshRecommendGuild, openApplicantPopup, refreshApplicantPopup,
            openKickListPopup, refreshKickListPopup, closeCreatePopup, closeSettingPopup, closeDonatePopup,
            openCreatePopup, openSettingPopup, openDonatePopup, openReportPopup, openChatBlockPopup;
        /// Chooses a tab of the guild popup (0 the ranking, 1 the player's guild); opens it on a tab.
        std::function<void(int)> selectGuildTab, openGuildPopup;
    };
    static inline Screens screens;

    static void ShowGuildPopup(OutgameController& oc);
    static void GetGuildRankingList(OutgameController& oc, std::function<void()> onSuccess);
    static void ShowGuildCreatePopup(OutgameController& oc);
    static void ShowGuildSettingPopup(OutgameController& oc);
    static void ShowGuildDonatePopup(OutgameController& oc);
    static void ShowReportPopup(OutgameController& oc);
    static void ShowChatBlockPopup(OutgameController& oc);
    static void CreateGuild(OutgameController& oc, const std::string& guildName, int32_t guildFlagIndex,
                            const std::string& guildNotice, bool isPrivate, int32_t requiredStageProgress);
    static void DeleteGuild(OutgameController& oc);
    static void GuildMasterTransfer(OutgameController& oc, const std::string& newGuildMasterId);
    static void GetGuildApplicantList(OutgameController& oc);
    static void AccpectGuildApplicant(OutgameController& oc, const std::string& applicantId);
    static void RefuseGuildApplicant(OutgameController& oc, const std::string& applicantId);
    static void GetGuildKickList(OutgameController& oc);
    static void KickGuildMember(OutgameController& oc, const std::string& memberId, const std::string& memeberName);
    static void KickCancelGuildMember(OutgameController& oc, const std::string& memberId);
    static void EditGuildSetting(OutgameController& oc, const std::string& guildNotice, bool isPrivate,
                                 int32_t needStageProgress, int32_t guildFlagIndex);
    static void GetGuildWithId(OutgameController& oc, const std::string& guildId);
    static void GetGuildRecommendation(OutgameController& oc, std::function<void(int32_t)> onSuccess);
    static void JoinGuild(OutgameController& oc, const std::string& guildId, bool isPrivate);
    static void CancelApplyGuild(OutgameController& oc, const std::string& guildId);
    static void LeaveGuild(OutgameController& oc);
    static void GuildDonateFree(OutgameController& oc);
    static void GuildDonate(OutgameController& oc, int32_t donateAmount);
    static void GetGuildData(OutgameController& oc, bool skipUpdateCache, std::function<void()> onSuccess = {},
                             std::function<void()> onFailure = {});
    static void UpgradeGuildRelic(OutgameController& oc, const std::string& targetGuildRelicId, bool isUnlock,
                                  std::function<void()> onSuccess = {});
};

struct OutgameChat {
    /// Fetches a chat token and connects, unless the chat is connected (login completion, the chat
    /// switch and the raid lobbies' waits).
    static void ConnectChatService(OutgameController& oc);
    /// Opens the chat popup when it is closed and shows the main screen's chat button.
    static void ChatOn(OutgameController& oc);
    /// The main screen's chat switch: closes and disconnects, opens, or connects.
    static void ChatOnOff(OutgameController& oc);
    /// Whether the player closed the chat panel and has not opened it again since (kept across runs):
    /// the sign-in and a new connection then leave it closed.
    static bool ClosedByPlayer();
    static void SetClosedByPlayer(bool closed);
    /// Moderators only: a ban with the user's recent lines, its cancel, the user's stored chat log.
    static void ReportChatViolenceUser(OutgameController& oc, const std::string& id, std::function<void()> onSuccess);
    static void RequestReportCancel(OutgameController& oc, const std::string& id, std::function<void()> onSuccess);
    static void ShowChatLog(OutgameController& oc, const std::string& id);
    static void AddChatBlockList(OutgameController& oc, const std::string& id, const std::string& nickname,
                                 std::function<void()> onSuccess);
    static void RemoveChatBlockList(OutgameController& oc, const std::string& id, std::function<void()> onSuccess);
    /// The notice of a good pull, and of a rune merged above rank 6, on the main channel.
    static void SendSummonResultMessage(const std::string& itemId);
    static void SendMergeResultMessage(const std::string& itemId);
};

} // namespace game
