// The raid and guild-raid requests: the refreshes write the entries left, the guild raid's season, place,
// score, last season and its rewards and the ranking rows; the others only pass the outcome on.
#include "game/backend/RaidRequests.h"

#include <utility>

#include "game/backend/ServerNetworkManager.h"
#include "game/backend/SocialRequest.h"

namespace game {

namespace {

using social::Int;
using social::Reply;
using social::Text;
using Done = RaidRequests::Done;
using Reason = RaidRequests::ReasonCallback;

// Adapts a callback that expects a reason to the one without arguments that social::Send takes for
// its failure path. No reason is known there, so the caller gets "unknown".
std::function<void()> Unknown(const Reason& onFailure) {
    return [onFailure] {
        if (onFailure) onFailure("unknown");
    };
}

// The counterpart for callers that want no reason; the wrapper adds the test for an empty
// callback.
std::function<void()> Silent(const Done& onFailure) {
    return [onFailure] {
        if (onFailure) onFailure();
    };
}

// A request whose only news is success or the reason of its failure.
void Plain(ServerNetworkManager& self, const char* function, std::optional<Json> argument, const char* title, Done onSuccess,
           Reason onFailure) {
    social::Send(
        self, function, std::move(argument), title,
        [onSuccess, onFailure](ServerNetworkManager&, const Reply& reply) {
            // A reply can arrive and still carry a failure, so the reason is passed on from here,
            // while the last argument of Send covers the case without a usable reply. In both
            // cases an empty callback is skipped.
            if (reply.failure) {
                if (onFailure) onFailure(*reply.failure);
            } else if (onSuccess) {
                onSuccess();
            }
        },
        Unknown(onFailure));
}

void Open(ServerNetworkManager& self, const char* function, std::optional<Json> argument, const char* title,
          std::function<void(int32_t)> onSuccess, Reason onFailure) {
    social::Send(
        self, function, std::move(argument), title,
        [onSuccess, onFailure](ServerNetworkManager&, const Reply& reply) {
            // The index is the whole point of opening a raid, so a reply without a readable one is
            // treated as a failure even if it names no error.
            const auto index = Int(reply.result, "raidIndex");
            if (reply.failure || !index) {
                // A named failure keeps its own reason; a reply that lacks only the index gives
                // "unknown".
                if (onFailure) onFailure(reply.failure.value_or("unknown"));
            } else if (onSuccess) {
                onSuccess(*index);
            }
        },
        Unknown(onFailure));
}

// The granted rewards of a reply; entries that do not read are left out.
std::vector<RaidGrantedReward> Granted(const Json& r) {
    // An absent list and one that is not an array both give an empty result, so callers can pass
    // the return value on without a test.
    std::vector<RaidGrantedReward> out;
    auto list = r.find("raidRewards");
    if (list == r.end() || !list->is_array()) return out;
    for (const Json& entry : *list) {
        auto id = Text(entry, "itemId");
        auto count = Text(entry, "count");
        // The count is parsed only to prove that it is a number, and the text itself is kept, so
        // amounts beyond the integer types lose nothing. One bad entry drops out alone: of three
        // entries with one lacking its itemId, the other two are returned in their order.
        if (!id || !count || !BigInteger::Parse(*count)) continue;
        // usedTicket is optional and reads as 0 when absent, unlike the id and the count, without
        // which the entry is dropped.
        out.push_back({*id, *count, Int(entry, "usedTicket").value_or(0)});
    }
    return out;
}

// Shared by EndRaid and LeaveRaid, whose replies have the same form. It only builds the result for
// the caller and writes nothing to the client, so the rewards are not added here.
void End(ServerNetworkManager& self, const char* function, Json argument, const char* title, RaidRequests::EndDone onSuccess,
         Reason onFailure) {
    social::Send(
        self, function, std::move(argument), title,
        [onSuccess, onFailure](ServerNetworkManager&, const Reply& reply) {
            if (reply.failure) {
                if (onFailure) onFailure(*reply.failure);
                return;
            }
            RaidEndResult result;
            // An absent "settled" or "isWin" reads as false, so a reply that leaves them out is
            // never taken for a settled or won raid.
            result.settled = reply.result.value("settled", false);
            result.isWin = reply.result.value("isWin", false);
            result.rewards = Granted(reply.result);
            if (onSuccess) onSuccess(result);
        },
        Unknown(onFailure));
}

} // namespace

void RaidRequests::RefreshRaid(ServerNetworkManager& self, const BigInteger& goldRewardWeight,
                               const BigInteger& heartRewardWeight, int32_t gemRewardWeight, int32_t raidTicketRewardWeight,
                               RefreshDone onSuccess, Done onFailure) {
    // The two BigInteger weights travel as text because a JSON number could not carry them exactly
    // at any size; the int32_t weights go as plain numbers.
    Json argument{{"goldRewardWeight", goldRewardWeight.ToString()},
                  {"heartRewardWeight", heartRewardWeight.ToString()},
                  {"gemRewardWeight", gemRewardWeight},
                  {"raidTicketRewardWeight", raidTicketRewardWeight}};
    social::Send(
        self, "raidRefresh", std::move(argument), "ServerNetworkManager.RefreshRaid ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) {
                if (onFailure) onFailure();
                return;
            }
            const Json& r = reply.result;
            // Each figure is written only if the reply has it, so a partial reply leaves the other
            // values as they were.
            if (auto left = Int(r, "dailyLimitLeft")) m.raid.DailyLimitLeft = *left;
            // the trophies' tickets and gems are the server's: its figures are the ones held
            if (m.inventory) {
                if (auto tickets = Int(r, "ticketRaid")) m.inventory->TicketRaid = *tickets;
                if (auto gems = Int(r, "gemBalance")) m.inventory->Gem(*gems);
            }
            // The version check does not hold back the figures above. Its result is the first
            // argument of onSuccess, and the caller has to look at it, since onSuccess runs for
            // false too.
            const bool meets = ServerNetworkManager::CheckMinVersion(r);
            // Times that are absent are passed as 0. The rewards are handed over for the caller to
            // use and are not added to the inventory here.
            if (onSuccess)
                onSuccess(meets, Int(r, "dayPassed").value_or(0), Int(r, "hourPassed").value_or(0),
                          Int(r, "currentTimestampDay").value_or(0), Int(r, "currentTimestampHour").value_or(0), Granted(r));
        },
        Silent(onFailure));
}

void RaidRequests::OpenRaid(ServerNetworkManager& self, std::function<void(int32_t)> onSuccess, Reason onFailure) {
    Open(self, "raidOpen", std::nullopt, "ServerNetworkManager.OpenRaid ", std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::StartRaid(ServerNetworkManager& self, int32_t floor, Done onSuccess, Reason onFailure) {
    Plain(self, "raidStart", Json{{"floor", floor}}, "ServerNetworkManager.StartRaid ", std::move(onSuccess),
          std::move(onFailure));
}

void RaidRequests::EndRaid(ServerNetworkManager& self, bool willGetReward, int32_t skillUseCount, const BigInteger& score,
                           EndDone onSuccess, Reason onFailure) {
    // The score goes as text for the same reason as the reward weights in RefreshRaid.
    End(self, "raidEnd", {{"willGetReward", willGetReward}, {"skillUseCount", skillUseCount}, {"score", score.ToString()}},
        "ServerNetworkManager.EndRaid ", std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::JoinRaid(ServerNetworkManager& self, const std::string& hostPlayerId, int32_t hostRaidIndex,
                            Done onSuccess, Reason onFailure) {
    Plain(self, "raidJoin", Json{{"hostPlayerId", hostPlayerId}, {"hostRaidIndex", hostRaidIndex}},
          "ServerNetworkManager.JoinRaid ", std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::PurchaseRaidTicket(ServerNetworkManager& self, int32_t amount, std::function<void(int32_t)> onSuccess,
                                      Reason onFailure) {
    social::Send(
        self, "purchaseRaidTicket", Json{{"amount", amount}}, "ServerNetworkManager.PurchaseRaidTicket ",
        [amount, onSuccess, onFailure](ServerNetworkManager&, const Reply& reply) {
            // A reply counts as a purchase only if it states "ticketRaid". That figure serves as
            // proof and is not stored here.
            if (reply.failure || !Int(reply.result, "ticketRaid")) {
                if (onFailure) onFailure(reply.failure.value_or("unknown"));
            } else if (onSuccess) {
                // The caller gets the amount it asked for, not the new total: after buying 3 with
                // a reply of "ticketRaid": 10, onSuccess receives 3 and the held tickets are still
                // the caller's to update.
                onSuccess(amount);
            }
        },
        Unknown(onFailure));
}

void RaidRequests::LeaveRaid(ServerNetworkManager& self, bool willGetReward, int32_t skillUseCount, const BigInteger& score,
                             EndDone onSuccess, Reason onFailure) {
    // Same argument keys as EndRaid; only the function called differs.
    End(self, "raidLeave", {{"willGetReward", willGetReward}, {"skillUseCount", skillUseCount}, {"score", score.ToString()}},
        "ServerNetworkManager.LeaveRaid ", std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::RefreshRaidGuildRaid(ServerNetworkManager& self,
                                        std::function<void(bool, int32_t, int32_t, int32_t, int32_t)> onSuccess,
                                        Done onFailure) {
    social::Send(
        self, "guildRaidRefresh", Json{{"QA", ServerNetworkManager::isQA()}}, "ServerNetworkManager.GuildRefreshRaid ",
        [onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) {
                if (onFailure) onFailure();
                return;
            }
            const Json& r = reply.result;
            GuildRaidModel& g = m.guildRaidData;
            // As in RefreshRaid, a field the reply lacks keeps its earlier value.
            if (auto v = Int(r, "dailyLimitLeft")) g.DailyLimitLeft = *v;
            if (auto v = Int(r, "currentSeason")) g.Season = *v;
            // the backend counts places from 0
            if (auto v = Int(r, "position")) g.Position = *v + 1;
            if (auto v = Int(r, "score")) g.Score = *v;
            if (auto v = Int(r, "lastSeasonPosition")) g.LastSeasonPosition = *v;
            if (auto v = Int(r, "lastSeasonScore")) g.LastSeasonScore = *v;
            // Unlike the gem balance in RefreshRaid, these are amounts to add, so an absent one
            // must read as 0 to change nothing.
            const int32_t gems = Int(r, "lastSeasonRewardGem").value_or(0);
            const int32_t exp = Int(r, "lastSeasonRewardExp").value_or(0);
            const int32_t tokens = Int(r, "lastSeasonRewardGuildToken").value_or(0);
            if (m.inventory) {
                // The reward is added on top of what is held: 200 gems and a reward of 50 give
                // 250. Writing the field straight in, as RefreshRaid does with its balance, would
                // lose the 200.
                m.inventory->Gem(m.inventory->Gem() + gems);
                m.inventory->GuildToken += tokens;
            }
            // Stands outside the inventory test because the guild's experience does not depend on
            // a loaded inventory.
            m.guildData.GuildExp += exp;
            // The rows arrive as JSON text inside the JSON reply and need a parse of their own.
            // With exceptions switched off, broken text gives a discarded value, which is no array
            // and so makes the list unreadable.
            if (auto text = Text(r, "guildRankList")) {
                const Json rows = Json::parse(*text, nullptr, false);
                std::vector<ArenaRankModel> list;
                bool readable = rows.is_array();
                // The range is chosen once, before the first row, so the loop runs over the rows
                // or over nothing. A change of readable inside the loop does not alter it.
                for (const Json& row : readable ? rows : Json::array()) {
                    ArenaRankModel read;
                    // Once a row fails, readable stays false and later rows are no longer read.
                    // The placeholders still pushed do no harm, because the list is then thrown
                    // away.
                    readable = readable && row.is_object() && FromJsonValue(read, row);
                    list.push_back(std::move(read));
                }
                // The ranking is replaced as a whole or not at all: with three rows and a broken
                // second one, the earlier rankList stays. An empty array is readable and empties
                // the ranking.
                if (readable) g.rankList = std::move(list);
                else Debug::LogWarning("ServerNetworkManager.GuildRefreshRaid: guildRankList does not read");
            }
            const bool meets = ServerNetworkManager::CheckMinVersion(r);
            // The third argument is always 0 here; gems, exp and tokens are the amounts just
            // added, so a caller should show them and not add them again.
            if (onSuccess) onSuccess(meets, gems, 0, exp, tokens);
        },
        Silent(onFailure));
}

void RaidRequests::OpenGuildRaid(ServerNetworkManager& self, std::function<void(int32_t)> onSuccess, Reason onFailure) {
    Open(self, "guildRaidOpen", Json{{"QA", ServerNetworkManager::isQA()}}, "ServerNetworkManager.OpenGuildRaid ",
         std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::StartGuildRaid(ServerNetworkManager& self, Done onSuccess, Reason onFailure) {
    Plain(self, "guildRaidStart", std::nullopt, "ServerNetworkManager.StartGuildRaid ", std::move(onSuccess),
          std::move(onFailure));
}

void RaidRequests::EndGuildRaid(ServerNetworkManager& self, bool willGetReward, int32_t score,
                                const std::vector<std::string>& participantList,
                                const std::vector<int32_t>& participantScoreList, int32_t season, int32_t skillUseCount,
                                Done onSuccess, Reason onFailure) {
    // The score is an int32_t and goes as a number, unlike the text score of EndRaid. The season
    // comes from the caller and is not taken from guildRaidData.
    Json argument{{"willGetReward", willGetReward},
                  {"score", score},
                  {"participantList", participantList},
                  {"participantScoreList", participantScoreList},
                  {"season", season},
                  {"skillUseCount", skillUseCount},
                  {"checkTimeStampForChanges", true}};
    // Goes through Plain, so the caller learns only of success or the reason of failure; rewards
    // in the reply are not read, in contrast to EndRaid.
    Plain(self, "guildRaidEnd", std::move(argument), "ServerNetworkManager.EndGuildRaid ", std::move(onSuccess),
          std::move(onFailure));
}

void RaidRequests::JoinGuildRaid(ServerNetworkManager& self, const std::string& hostPlayerId, int32_t hostGuildRaidIndex,
                                 Done onSuccess, Reason onFailure) {
    Plain(self, "guildRaidJoin",
          Json{{"hostPlayerId", hostPlayerId}, {"hostGuildRaidIndex", hostGuildRaidIndex}, {"QA", ServerNetworkManager::isQA()}},
          "ServerNetworkManager.JoinGuildRaid ", std::move(onSuccess), std::move(onFailure));
}

void RaidRequests::LeaveGuildRaid(ServerNetworkManager& self, bool willGetReward, int32_t season, int32_t personalScore,
                                  int32_t skillUseCount, Done onSuccess, Reason onFailure) {
    // The score goes under "personalScore" here, while EndGuildRaid uses "score"; the two
    // arguments are not interchangeable.
    Json argument{{"willGetReward", willGetReward},
                  {"season", season},
                  {"personalScore", personalScore},
                  {"skillUseCount", skillUseCount}};
    Plain(self, "guildRaidLeave", std::move(argument), "ServerNetworkManager.LeaveGuildRaid ", std::move(onSuccess),
          std::move(onFailure));
}

} // namespace game
