// The guild and chat-moderation requests of the backend client: each sends one cloud function, writes
// the backend client's guild or chat copies from the reply, then calls exactly one of its callbacks. A
// reason callback gets the backend's "reasonOfError", else "unknown". Kept apart from the client's
// class so that its header, which nearly every file includes, stays as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// Declares the calls through which a caller reads or changes guild and chat-moderation data on the
// backend. Both structs hold static functions and no data, so nothing is kept here between calls:
// each function takes the backend client by reference. A plain Done success carries no result, so
// the caller then reads what it needs from that client. A lambda without parameters does not
// convert to ReasonCallback, so switching a request between the two failure types breaks its
// callers at compile time.
class ServerNetworkManager;

// Callbacks are taken by value, so the request holds its own copy of the lambda, but whatever the
// lambda captured by reference must still exist when it is called.
struct GuildRequests {
    using Done = std::function<void()>;
    using ReasonCallback = std::function<void(const std::string&)>;

    // isPrivate and requiredStageProgress stand side by side, and bool and int32_t convert to each
    // other silently, so swapped arguments still compile.
    static void CreateGuild(ServerNetworkManager& backend, const std::string& guildName, int32_t guildFlagIndex,
                            const std::string& guildNotice, bool isPrivate, int32_t requiredStageProgress,
                            const std::string& guildMasterName, int32_t guildMasterStageProgress, Done onSuccess,
                            ReasonCallback onFailure);
    // Takes no guild id, so the caller cannot choose which guild is meant.
    static void GuildDelete(ServerNetworkManager& backend, Done onSuccess, ReasonCallback onFailure);
    static void GuildMasterTransfer(ServerNetworkManager& backend, const std::string& newGuildMasterId, Done onSuccess,
                                    Done onFailure);
    // The success callback has no list parameter; the applicants are to be read from the backend
    // client once it fires.
    static void GetGuildApplicantList(ServerNetworkManager& backend, Done onSuccess, Done onFailure);
    static void GuildApplicantAccept(ServerNetworkManager& backend, const std::string& applicantId, Done onSuccess,
                                     ReasonCallback onFailure);
    static void GuildApplicantRefuse(ServerNetworkManager& backend, const std::string& applicantId, Done onSuccess,
                                     Done onFailure);
    static void GetGuildKickList(ServerNetworkManager& backend, Done onSuccess, Done onFailure);
    // The id comes before the name, and both are strings, so the compiler will not catch a swap.
    static void KickGuildMember(ServerNetworkManager& backend, const std::string& memberId, const std::string& memberName,
                                Done onSuccess, Done onFailure);
    static void KickGuildMemberCancel(ServerNetworkManager& backend, const std::string& targetId, Done onSuccess,
                                      Done onFailure);
    // The argument order differs from CreateGuild: the notice comes first, the flag index and the
    // required stage are neighbouring int32_t values, and isPrivate comes last. Copying an
    // argument list from one call to the other needs care.
    static void EditGuildSetting(ServerNetworkManager& backend, const std::string& guildNotice, int32_t guildFlagIndex,
                                 int32_t requiredStageProgress, bool isPrivate, Done onSuccess, Done onFailure);
    static void GuildJoin(ServerNetworkManager& backend, const std::string& guildId, const std::string& userName,
                          int32_t userStageProgress, Done onSuccess, ReasonCallback onFailure);
    // Has the same parameter list as GuildJoin, so calling the wrong one of the two compiles.
    static void PrivateGuildJoin(ServerNetworkManager& backend, const std::string& guildId, const std::string& userName,
                                 int32_t userStageProgress, Done onSuccess, ReasonCallback onFailure);
    // Needs the guild id, unlike LeaveGuild, which takes none.
    static void PrivateGuildJoinCancel(ServerNetworkManager& backend, const std::string& guildId, Done onSuccess,
                                       Done onFailure);
    static void LeaveGuild(ServerNetworkManager& backend, Done onSuccess, Done onFailure);
    static void GetGuildWithId(ServerNetworkManager& backend, const std::string& guildId, Done onSuccess, Done onFailure);
    /// onSuccess(the seconds left before the player may join a guild again).
    static void GetGuildRecommendation(ServerNetworkManager& backend, std::function<void(int32_t)> onSuccess,
                                       Done onFailure);
    static void GuildRefresh(ServerNetworkManager& backend, const std::string& userName, int32_t userStageProgress,
                             bool skipUpdateCache, Done onSuccess, Done onFailure);
    static void GuildFreeDonate(ServerNetworkManager& backend, Done onSuccess, ReasonCallback onFailure);
    static void GuildDonate(ServerNetworkManager& backend, int32_t donateAmount, Done onSuccess, ReasonCallback onFailure);
    // Failure comes without a reason here, unlike the two donation requests above.
    static void GuildUpgradeRelic(ServerNetworkManager& backend, const std::string& guildRelicId, int32_t upgradeCount,
                                  Done onSuccess, Done onFailure);
    static void GetGuildRankingLeaderboardList(ServerNetworkManager& backend, Done onSuccess, Done onFailure);
};

/// The backend checks the moderator right; the block list's limit is the backend's too.
struct ChatRequests {
    using Done = std::function<void()>;
    using ReasonCallback = std::function<void(const std::string&)>;

    // The player id and the chat log are both strings, with the id first.
    static void RequestChatBan(ServerNetworkManager& backend, const std::string& targetPlayerId,
                               const std::string& chatLog, Done onSuccess, ReasonCallback onFailure);
    static void RequestChatBanCancel(ServerNetworkManager& backend, const std::string& targetPlayerId, Done onSuccess,
                                     ReasonCallback onFailure);
    // The log is handed straight to onSuccess as a string, unlike the other chat requests, whose
    // success carries no value.
    static void RequestChatLog(ServerNetworkManager& backend, const std::string& targetPlayerId,
                               std::function<void(const std::string&)> onSuccess, Done onFailure);
    static void AddChatBlock(ServerNetworkManager& backend, const std::string& targetPlayerId,
                             const std::string& targetNickname, Done onSuccess, ReasonCallback onFailure);
    static void RemoveChatBlock(ServerNetworkManager& backend, const std::string& targetPlayerId, Done onSuccess,
                                Done onFailure);
};

} // namespace game
