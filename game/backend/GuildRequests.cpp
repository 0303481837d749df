// The guild requests of the backend client: membership and management, donations, relics and the
// guild ranking. Each reply writes the guild copies in a fixed order; writes made before a required
// key turned out missing stay.
#include <utility>

#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/SocialRequest.h"

namespace game {

namespace {

using social::Has;
using social::Int;
using social::ReadRecord;
using social::Reply;
using Done = std::function<void()>;
using Reason = GuildRequests::ReasonCallback;

// The preference that remembers the number of applicants on the device. SetApplicants writes it
// when asked to count.
constexpr const char* kApplicantCountKey = "applicant_list_count";

// The continuations of the two failure kinds: with the reason text, or without an argument.
std::function<void()> Unknown(const Reason& onFailure) {
    // The callback is copied into the returned function, which is kept until the request ends,
    // long after the reference passed in has expired.
    return [onFailure] {
        if (onFailure) onFailure("unknown");
    };
}
// The two Fail overloads let every handler end with "return Fail(...)", whichever callback type it
// was given. Empty callbacks are allowed and skipped.
void Fail(const Reason& onFailure, const std::string& reason) {
    if (onFailure) onFailure(reason);
}
void Fail(const Done& onFailure) {
    if (onFailure) onFailure();
}
void Succeed(const Done& onSuccess) {
    if (onSuccess) onSuccess();
}

// Replaces the local applicants with the reply's list. The stored count is taken from the list in
// memory after the read, not from a number in the reply. The answers to listing, accepting and
// refusing update it, GuildRefresh does not.
void SetApplicants(ServerNetworkManager& m, const Json& r, bool countThem) {
    ReadRecord(r, "applicantList", m.guildData.ApplicantData);
    if (countThem) engine::Prefs::SetInt(kApplicantCountKey, static_cast<int>(m.guildData.ApplicantData.ApplicantList.size()));
}

// Ties myGuildId to the record it came from: the id changes only when the record was read, so a
// record that does not read leaves the player's guild id alone.
void ReadManagement(ServerNetworkManager& m, const Json& r) {
    if (ReadRecord(r, "guildManagementData", m.guildData.GuildManagementData))
        m.myGuildId = m.guildData.GuildManagementData.GuildId;
}

} // namespace

void GuildRequests::CreateGuild(ServerNetworkManager& self, const std::string& guildName, int32_t guildFlagIndex, const std::string& guildNotice,
                                       bool isPrivate, int32_t requiredStageProgress, const std::string& guildMasterName,
                                       int32_t guildMasterStageProgress, Done onSuccess, Reason onFailure) {
    Json argument{{"guildName", guildName},
                  {"guildFlagIndex", guildFlagIndex},
                  {"guildNotice", guildNotice},
                  {"isPrivate", isPrivate},
                  {"requiredStageProgress", requiredStageProgress},
                  {"guildMasterName", guildMasterName},
                  {"guildMasterStageProgress", guildMasterStageProgress}};
    social::Send(
        self, "guildCreate", std::move(argument), "   >>>>>> Create Guild Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            const Json& r = reply.result;
            // Checked before the first write, so a reply without the guild itself leaves all local
            // guild data as it was.
            if (!Has(r, "guildManagementData")) return Fail(onFailure, "unknown");
            ReadManagement(m, r);
            // The reply is not asked for these: a new guild starts at level 1 with 0 exp and 100
            // to the next level. GuildJoin and GuildRefresh use the same numbers as defaults.
            m.guildData.GuildNextExp = 100;
            m.guildData.GuildLevel = 1;
            m.guildData.GuildExp = 0;
            // By now the guild and its id are already stored. A reply without members reports
            // "unknown" but leaves myGuildId set, and the lists and the gems below are not
            // touched.
            if (!Has(r, "guildMemberData")) return Fail(onFailure, "unknown");
            ReadRecord(r, "guildMemberData", m.guildData.GuildMemberData);
            // Applicants, the player's own applications and the recommendations belong to the time
            // before this guild and are emptied together.
            m.guildData.ApplicantData = {};
            m.guildData.GuildApplyData = {};
            m.guildData.RecommendedGuildData = {};
            // Each kind of donation starts with one left for the day; Donation counts them down.
            m.guildData.DailyLimitFreeDonateLeft = 1;
            m.guildData.DailyLimitDonateLeft = 1;
            // The price comes from the reply and is subtracted locally: 500 gems and a
            // "requiredGem" of 100 leave 400. Without the key, or without an inventory, nothing is
            // charged on the device.
            if (auto gems = Int(r, "requiredGem"); gems && m.inventory) m.inventory->Gem(m.inventory->Gem() - *gems);
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

void GuildRequests::GuildDelete(ServerNetworkManager& self, Done onSuccess, Reason onFailure) {
    social::Send(
        self, "guildDelete", std::nullopt, "   >>>>>> Guild Delete Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            // Clears the id, the guild record, its progress, the members and the applicants one by
            // one. Applications, recommendations and the ranking fields survive, whereas
            // LeaveGuild resets the whole model.
            m.myGuildId.clear();
            m.guildData.GuildManagementData = {};
            m.guildData.GuildLevel = m.guildData.GuildExp = m.guildData.GuildNextExp = 0;
            m.guildData.GuildMemberData = {};
            m.guildData.ApplicantData = {};
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

void GuildRequests::GuildMasterTransfer(ServerNetworkManager& self, const std::string& newGuildMasterId, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildMasterTransfer", Json{{"newGuildMasterId", newGuildMasterId}},
        "   >>>>>> Guild Master Transfer Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            // The reply has to name the guild; without "guildId" the transfer is reported as
            // failed and nothing is written.
            auto id = social::Text(reply.result, "guildId");
            if (reply.failure || !id) return Fail(onFailure);
            // The id is held in two places, and both are written so that they agree. The member
            // list is not changed here and shows the new master only after another reply replaces
            // it.
            m.myGuildId = *id;
            m.guildData.GuildManagementData.GuildId = *id;
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GetGuildApplicantList(ServerNetworkManager& self, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildGetApplicantList", std::nullopt, "   >>>>>> Get Guild ApplicantList Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            // A reply without the list is a failure, so the earlier applicants and the stored
            // count both stay.
            if (reply.failure || !Has(reply.result, "applicantList")) return Fail(onFailure);
            SetApplicants(m, reply.result, true);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GuildApplicantAccept(ServerNetworkManager& self, const std::string& applicantId, Done onSuccess, Reason onFailure) {
    social::Send(
        self, "guildApplicantAccept", Json{{"applicantId", applicantId}, {"isQa", ServerNetworkManager::isQA()}},
        "   >>>>>> Guild Applicant Accept Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            const Json& r = reply.result;
            // Accepting moves a player from one list to the other. Both lists are required before
            // either is written, so a partial reply cannot show the player in both or in neither.
            if (!Has(r, "applicantList") || !Has(r, "memberCacheDataList")) return Fail(onFailure, "unknown");
            SetApplicants(m, r, true);
            ReadRecord(r, "memberCacheDataList", m.guildData.GuildMemberData);
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

void GuildRequests::GuildApplicantRefuse(ServerNetworkManager& self, const std::string& applicantId, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildApplicantRefuse", Json{{"applicantId", applicantId}}, "   >>>>>> Guild Applicant Refuse Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure || !Has(reply.result, "applicantList")) return Fail(onFailure);
            // A refusal leaves the members as they are, so the shortened applicant list is all
            // that has to be replaced, together with its stored count.
            SetApplicants(m, reply.result, true);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GetGuildKickList(ServerNetworkManager& self, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildGetKickList", std::nullopt, "   >>>>>> Get Guild Kick List Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure || !Has(reply.result, "kickList")) return Fail(onFailure);
            // The kicked members live inside GuildManagementData, so resetting that record, as
            // GuildDelete and GuildRefresh can do, empties this list too.
            ReadRecord(reply.result, "kickList", m.guildData.GuildManagementData.GuildKickMemberData);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::KickGuildMember(ServerNetworkManager& self, const std::string& memberId, const std::string& memberName, Done onSuccess,
                                           Done onFailure) {
    social::Send(
        self, "guildKickMember", Json{{"memberId", memberId}, {"memberName", memberName}},
        "   >>>>>> Kick Guild Member Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure || !Has(reply.result, "memberCacheDataList")) return Fail(onFailure);
            // The server returns the members who remain and they replace the local list. The kick
            // list is not extended here; GetGuildKickList fetches it.
            ReadRecord(reply.result, "memberCacheDataList", m.guildData.GuildMemberData);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::KickGuildMemberCancel(ServerNetworkManager& self, const std::string& targetId, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildKickCancel", Json{{"memberId", targetId}}, "   >>>>>> Kick Guild Member Cancel Result: ",
        [targetId, onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            // This answer is not read for a list, so the entry is removed locally by the id that
            // was sent. That is why the handler captures targetId.
            auto& kicked = m.guildData.GuildManagementData.GuildKickMemberData.KickMemberList;
            for (auto it = kicked.begin(); it != kicked.end(); ++it)
                if (it->Id == targetId) {
                    // erase invalidates the iterator, so the loop has to stop right here. An id
                    // that is not in the list changes nothing and still counts as a success.
                    kicked.erase(it);
                    break;
                }
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::EditGuildSetting(ServerNetworkManager& self, const std::string& guildNotice, int32_t guildFlagIndex,
                                            int32_t requiredStageProgress, bool isPrivate, Done onSuccess, Done onFailure) {
    Json argument{{"guildNotice", guildNotice},
                  {"guildFlagIndex", guildFlagIndex},
                  {"requiredStageProgress", requiredStageProgress},
                  {"isPrivate", isPrivate}};
    social::Send(
        self, "guildSettingEdit", std::move(argument), "   >>>>>> Edit Guild Setting Result: ",
        [=](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            // The reply is not read for the settings. The values that were sent are stored
            // instead, and only after the server accepted them, so a refused edit leaves the old
            // settings visible. The handler captures by value because the parameters are gone when
            // it runs.
            auto& management = m.guildData.GuildManagementData;
            management.GuildNotice = guildNotice;
            management.GuildFlagIndex = guildFlagIndex;
            management.RequiredStageProgress = requiredStageProgress;
            management.IsPrivate = isPrivate;
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GuildJoin(ServerNetworkManager& self, const std::string& guildId, const std::string& userName, int32_t userStageProgress,
                                     Done onSuccess, Reason onFailure) {
    Json argument{{"guildId", guildId}, {"userName", userName}, {"userStageProgress", userStageProgress}, {"isQa", ServerNetworkManager::isQA()}};
    social::Send(
        self, "guildJoin", std::move(argument), "   >>>>>> Guild Join Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            const Json& r = reply.result;
            // Nothing has been written up to here, so a reply without the guild leaves the
            // player's state as it was.
            if (!Has(r, "guildManagementData")) return Fail(onFailure, "unknown");
            ReadManagement(m, r);
            // The guild and myGuildId are already stored at this point. A failure from here
            // reports "unknown" but does not take them back.
            if (!Has(r, "memberCacheDataList")) return Fail(onFailure, "unknown");
            ReadRecord(r, "memberCacheDataList", m.guildData.GuildMemberData);
            // Level, exp and next exp fall back to those of a new guild, 1, 0 and 100, so values
            // of an earlier guild cannot linger.
            m.guildData.GuildLevel = Int(r, "guildLevel").value_or(1);
            m.guildData.GuildExp = Int(r, "guildExp").value_or(0);
            m.guildData.GuildNextExp = Int(r, "guildNextExp").value_or(100);
            // The day's counters have no default: a reply without them keeps the present numbers,
            // since a made-up value could grant or take away a donation on the display.
            if (auto v = Int(r, "dailyLimitFreeDonateLeft")) m.guildData.DailyLimitFreeDonateLeft = *v;
            if (auto v = Int(r, "dailyLimitDonateLeft")) m.guildData.DailyLimitDonateLeft = *v;
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

void GuildRequests::PrivateGuildJoin(ServerNetworkManager& self, const std::string& guildId, const std::string& userName,
                                            int32_t userStageProgress, Done onSuccess, Reason onFailure) {
    Json argument{{"guildId", guildId}, {"userName", userName}, {"userStageProgress", userStageProgress}};
    social::Send(
        self, "guildPrivateJoin", std::move(argument), "   >>>>>> Private Guild Join Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            // Applying to a private guild does not make the player a member. The reply brings the
            // list of open applications, and neither myGuildId nor the guild record changes.
            if (!Has(reply.result, "applyGuildList")) return Fail(onFailure, "unknown");
            ReadRecord(reply.result, "applyGuildList", m.guildData.GuildApplyData);
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

void GuildRequests::PrivateGuildJoinCancel(ServerNetworkManager& self, const std::string& guildId, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildPrivateJoinCancel", Json{{"guildId", guildId}}, "   >>>>>> Private Guild Join Cancel Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure || !Has(reply.result, "applyGuildList")) return Fail(onFailure);
            // The list is replaced by the server's, so the cancelled application does not have to
            // be searched for and removed here.
            ReadRecord(reply.result, "applyGuildList", m.guildData.GuildApplyData);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::LeaveGuild(ServerNetworkManager& self, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildLeave", std::nullopt, "   >>>>>> Leave Guild Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            m.myGuildId.clear();
            // Assigning a fresh model resets every field of guildData at once, including the
            // ranking, the donation counters and the applications. guildRankList and
            // GuildRelicData are members of the manager itself and are not reset here.
            m.guildData = GuildModel();
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GetGuildWithId(ServerNetworkManager& self, const std::string& guildId, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildSearchWithId", Json{{"guildId", guildId}, {"isQa", ServerNetworkManager::isQA()}}, "   >>>>>> Get Guild With Id Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure || !Has(reply.result, "targetGuildData")) return Fail(onFailure);
            // The guild that was found goes into the same copy as the recommendations, so a search
            // replaces what GetGuildRecommendation stored, and the reverse.
            ReadRecord(reply.result, "targetGuildData", m.guildData.RecommendedGuildData);
            // The applications are optional in this reply, so their absence is no failure.
            ReadRecord(reply.result, "applyGuildList", m.guildData.GuildApplyData);
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GetGuildRecommendation(ServerNetworkManager& self, std::function<void(int32_t)> onSuccess, Done onFailure) {
    social::Send(
        self, "guildGetRecommendation", Json{{"QA", ServerNetworkManager::isQA()}}, "   >>>>>> Get Guild Recommendation Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            const Json& r = reply.result;
            // The time left before the player may join goes straight to the callback and is not
            // stored. Without the key it is 0.
            const int32_t seconds = Int(r, "leftGuildJoinTime").value_or(0);
            // When the reply names a guild, both copies of the id follow it. Without the key they
            // stay, so this call never clears a membership.
            if (auto id = social::Text(r, "myGuildId")) {
                m.myGuildId = *id;
                m.guildData.GuildManagementData.GuildId = *id;
            }
            ReadRecord(r, "guildList", m.guildData.RecommendedGuildData);
            ReadRecord(r, "applyGuildList", m.guildData.GuildApplyData);
            // Succeed takes a callback without arguments, so this one, which carries the seconds,
            // is tested and called directly.
            if (onSuccess) onSuccess(seconds);
        },
        onFailure);
}

void GuildRequests::GuildRefresh(ServerNetworkManager& self, const std::string& userName, int32_t userStageProgress, bool skipUpdateCache,
                                        Done onSuccess, Done onFailure) {
    Json argument{{"userName", userName},
                  {"userStageProgress", userStageProgress},
                  {"skipUpdateCache", skipUpdateCache},
                  {"isQa", ServerNetworkManager::isQA()}};
    social::Send(
        self, "guildRefresh", std::move(argument), "   >>>>>> Get Guild Data: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            const Json& r = reply.result;
            // A missing key and a null value mean different things: without the key the reply is
            // unusable and nothing is written, while null says that the player is in no guild.
            if (reply.failure || !Has(r, "guildManagementData")) return Fail(onFailure);
            if (r["guildManagementData"].is_null()) {
                // With no guild, the record and the id are cleared together. The handler then goes
                // on, so the remaining fields are still taken from the reply.
                m.guildData.GuildManagementData = {};
                m.myGuildId.clear();
            } else {
                ReadManagement(m, r);
            }
            // From here each missing list ends the refresh as a failure, with what was written
            // before it kept. Members come first, then applicants, then progress.
            if (!Has(r, "memberList")) return Fail(onFailure);
            ReadRecord(r, "memberList", m.guildData.GuildMemberData);
            if (!Has(r, "applicantList")) return Fail(onFailure);
            // The list is replaced but the stored applicant count is not, so the preference can be
            // compared with the fresh list to notice a change.
            SetApplicants(m, r, false);
            // Progress falls back to the values of a new guild. The counters and the server time
            // below keep their present values when the reply lacks them.
            m.guildData.GuildLevel = Int(r, "guildLevel").value_or(1);
            m.guildData.GuildExp = Int(r, "guildExp").value_or(0);
            m.guildData.GuildNextExp = Int(r, "guildNextExp").value_or(100);
            if (auto v = Int(r, "dailyLimitFreeDonateLeft")) m.guildData.DailyLimitFreeDonateLeft = *v;
            if (auto v = Int(r, "dailyLimitDonateLeft")) m.guildData.DailyLimitDonateLeft = *v;
            if (auto v = Int(r, "serverTimeStamp")) m.guildData.CurrentServerTimeStamp = *v;
            // This test comes last on purpose of the order: a player without a guild still gets
            // all fields updated, but the caller hears onFailure. After a failed refresh, an empty
            // myGuildId therefore goes with having no guild.
            if (m.myGuildId.empty()) return Fail(onFailure);
            Succeed(onSuccess);
        },
        onFailure);
}

namespace {

// Both donations: level, exp and next exp in turn, then the added exp; the gems, the day's counter and
// the contribution change only on success.
void Donation(ServerNetworkManager& self, const char* function, Json argument, const char* title, int32_t gems,
              Done onSuccess, Reason onFailure) {
    social::Send(
        self, function, std::move(argument), title,
        [gems, onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure, *reply.failure);
            const Json& r = reply.result;
            // The keys are read and written one at a time. If "guildNextExp" is missing, the new
            // level and exp are already stored, while the gems, the counter and the contribution
            // remain untouched.
            auto level = Int(r, "guildLevel");
            if (!level) return Fail(onFailure, "unknown");
            m.guildData.GuildLevel = *level;
            auto exp = Int(r, "guildExp");
            if (!exp) return Fail(onFailure, "unknown");
            m.guildData.GuildExp = *exp;
            auto next = Int(r, "guildNextExp");
            if (!next) return Fail(onFailure, "unknown");
            m.guildData.GuildNextExp = *next;
            // Checked before any payment is booked, because the contribution below needs it and
            // the charge and the contribution have to change together.
            auto added = Int(r, "addedExp");
            if (!added) return Fail(onFailure, "unknown");
            // The amount decides the kind: above zero is a paid donation, which costs gems and
            // uses the paid counter; zero is the free one.
            if (gems > 0) {
                // The amount that was sent is subtracted, not a balance from the reply: 300 gems
                // and a donation of 50 leave 250. Without an inventory the counter still goes
                // down.
                if (m.inventory) m.inventory->Gem(m.inventory->Gem() - gems);
                --m.guildData.DailyLimitDonateLeft;
            } else {
                --m.guildData.DailyLimitFreeDonateLeft;
            }
            // The reply gives the added exp, not a new member list, so the player's own row is
            // raised by hand. A player who is not in the list changes no row, and the donation
            // still succeeds.
            const std::string own = m.User() ? m.User()->PlayerId : std::string();
            for (auto& member : m.guildData.GuildMemberData.MemberCacheDataList)
                if (member.Id == own) {
                    member.TotalContribution += *added;
                    break;
                }
            Succeed(onSuccess);
        },
        Unknown(onFailure));
}

} // namespace

void GuildRequests::GuildFreeDonate(ServerNetworkManager& self, Done onSuccess, Reason onFailure) {
    // The 0 marks the donation as free for the shared handler, so no gems are taken and the free
    // counter goes down.
    Donation(self, "guildFreeDonate", Json{{"QA", ServerNetworkManager::isQA()}}, "   >>>>>> Guild Free Donate Result: ", 0,
             std::move(onSuccess), std::move(onFailure));
}

void GuildRequests::GuildDonate(ServerNetworkManager& self, int32_t donateAmount, Done onSuccess, Reason onFailure) {
    // The amount is used twice, as the argument for the server and as the gems taken locally. It
    // has to be above zero, or the handler books the donation as a free one.
    Donation(self, "guildDonate", Json{{"donateAmount", donateAmount}, {"QA", ServerNetworkManager::isQA()}}, "   >>>>>> Guild Donate Result: ",
             donateAmount, std::move(onSuccess), std::move(onFailure));
}

void GuildRequests::GuildUpgradeRelic(ServerNetworkManager& self, const std::string& guildRelicId, int32_t upgradeCount, Done onSuccess,
                                             Done onFailure) {
    social::Send(
        self, "guildUpgradeRelic", Json{{"targetGuildRelicId", guildRelicId}, {"upgradeCount", upgradeCount}},
        "   >>>>>> Guild Upgrade Relic Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            const Json& r = reply.result;
            // The relics are optional: without "guildRelicList" the earlier ones stay, and the
            // bonus and the cost below are still applied.
            ReadRecord(r, "guildRelicList", m.GuildRelicData);
            if (m.inventory) {
                // Both numbers are differences and not totals, so each answer must be applied
                // exactly once. With 50 tokens and a "requiredGuildToken" of 20, 30 remain; a
                // missing key changes nothing.
                if (auto bonus = Int(r, "addedBonusStat")) m.inventory->BonusStat += *bonus;
                if (auto tokens = Int(r, "requiredGuildToken")) m.inventory->GuildToken -= *tokens;
            }
            Succeed(onSuccess);
        },
        onFailure);
}

void GuildRequests::GetGuildRankingLeaderboardList(ServerNetworkManager& self, Done onSuccess, Done onFailure) {
    social::Send(
        self, "guildGetRank", std::nullopt, "   >>>>>> Request Get Guild Ranking Info Result: ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) return Fail(onFailure);
            const Json& r = reply.result;
            // Cleared after the failure test, so a failed request keeps the last ranking on
            // display. Rows are appended below, and without this step a second request would show
            // them twice.
            m.guildRankList.clear();
            // Accepts a list as an array or as text that holds one. A missing key, malformed text
            // or another type becomes an empty array, so the loop below simply finds no rows.
            auto listOf = [&r](const char* key) {
                // The key is tested first because reading an absent key from a const Json object
                // is undefined.
                Json value = r.contains(key) ? r[key] : Json();
                if (value.is_string()) value = Json::parse(value.get<std::string>(), nullptr, false);
                return value.is_array() ? value : Json::array();
            };
            const Json entries = listOf("guildRankList");
            const Json names = listOf("guildNameList");
            if (Has(r, "guildManagementData")) {
                // As in GuildRefresh, null means that the player has no guild, and the record and
                // the id are cleared together.
                if (r["guildManagementData"].is_null()) {
                    m.guildData.GuildManagementData = {};
                    m.myGuildId.clear();
                } else {
                    // The record alone is read here; myGuildId keeps its value, unlike in
                    // ReadManagement.
                    ReadRecord(r, "guildManagementData", m.guildData.GuildManagementData);
                }
            }
            if (auto name = social::Text(r, "myGuildMasterName")) m.guildData.GuildMasterName = *name;
            // Ranks arrive counted from 0 and are kept counted from 1, so 0 becomes 1. The value
            // -1 stands apart and is kept, since adding one would turn it into 0.
            if (auto rank = Int(r, "myGuildRank")) m.guildData.Ranking = *rank == -1 ? -1 : *rank + 1;
            if (auto score = Int(r, "myGuildScore")) m.guildData.RankingScore = *score;
            // a row without its name, or a list with fewer names than rows, shows no name
            for (size_t i = 0; i < entries.size(); ++i) {
                GuildRankModel row;
                // Names and rows are two lists matched by their index. With three rows and two
                // names, the third row gets an empty name and is not dropped.
                row.GuildName = i < names.size() && names[i].is_string() ? names[i].get<std::string>() : "";
                row.GuildMasterName = social::Text(entries[i], "DisplayName").value_or("");
                // Positions are counted from 0 like the player's own rank, so 4 is stored as 5.
                // Rows keep the order of the reply; nothing is sorted here.
                row.Position = Int(entries[i], "Position").value_or(0) + 1;
                row.Score = Int(entries[i], "StatValue").value_or(0);
                m.guildRankList.push_back(std::move(row));
            }
            Succeed(onSuccess);
        },
        onFailure);
}

} // namespace game
