// The leaderboard reads of the backend client and the ranking copies they fill: the stage ranking with
// the players' damage per second merged in as a second score, the daily and all-season arena rankings.
#include <algorithm>

#include "game/live/TitleNamingController.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

using Entries = std::vector<LeaderboardRow>;

// Converts without wrapping: 3000000000 is clamped to 2147483647. Anything that is not an integer,
// including text, null and a fractional number such as 12.5, gives 0, so callers cannot tell a bad
// value from a real zero.
int32_t Int32Of(const Json& v) {
    if (!v.is_number_integer()) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(v.get<int64_t>(), INT32_MIN, INT32_MAX));
}

// Keeps the backend's order. A malformed answer gives an empty list instead of an error, so the
// reads below handle it like an empty board. Entries that are not objects are dropped, but an
// entry with a missing or mistyped field is kept, with that field at its default or at 0.
Entries EntriesOf(const Json& data) {
    Entries out;
    auto it = data.is_object() ? data.find("Leaderboard") : data.end();
    if (!data.is_object() || it == data.end() || !it->is_array()) return out;
    for (const Json& row : *it) {
        if (!row.is_object()) continue;
        LeaderboardRow e;
        // The type is tested before the conversion because turning a JSON value that is not a
        // string into std::string throws, and one bad field would then cost the whole answer.
        if (auto id = row.find("PlayerId"); id != row.end() && id->is_string()) e.PlayerId = *id;
        if (auto name = row.find("DisplayName"); name != row.end() && name->is_string()) e.DisplayName = *name;
        if (auto p = row.find("Position"); p != row.end()) e.Position = Int32Of(*p);
        if (auto v = row.find("StatValue"); v != row.end()) e.StatValue = Int32Of(*v);
        if (auto tags = row.find("Tags"); tags != row.end()) e.Tags = ServerNetworkManager_Arena::TagTexts(*tags);
        out.push_back(std::move(e));
    }
    return out;
}

// The caller supplies the position because e.Position counts from zero while the displayed rank
// counts from one, and the merged ranking renumbers its rows anyway. subScore is not set here;
// callers that have a second score fill it in afterwards.
ArenaRankModel RowOf(const LeaderboardRow& e, int32_t position) {
    ArenaRankModel row;
    row.name = e.DisplayName;
    row.titleNaming = ServerNetworkManager_Arena::GetTitleNamingInTags(e.Tags);
    row.position = position;
    row.score = e.StatValue;
    return row;
}

// Callbacks are optional throughout, and calling an empty std::function would throw
// std::bad_function_call.
void Run(const std::function<void()>& callback) {
    if (callback) callback();
}

} // namespace

// Gives a player's server its own board by suffixing the name: "ranking" with ServerId "s1"
// becomes "ranking_s1". Without a user, or with an empty ServerId, the plain base name is used, so
// the user record has to be in place before a server's board can be read.
std::string ServerNetworkManager_Arena::StatisticNameFor(std::string_view baseName) const {
    const std::string serverId = client().user ? client().user->ServerId : std::string();
    return serverId.empty() ? std::string(baseName) : std::string(baseName) + "_" + serverId;
}

// Flattens the tag objects to their "TagValue" texts in the order received. Entries without a text
// value are skipped, so an index in the result need not match the index in the JSON.
std::vector<std::string> ServerNetworkManager_Arena::TagTexts(const Json& tags) {
    std::vector<std::string> out;
    if (!tags.is_array()) return out;
    for (const Json& tag : tags)
        if (tag.is_object() && tag.contains("TagValue") && tag["TagValue"].is_string())
            out.push_back(tag["TagValue"].get<std::string>());
    return out;
}

std::string ServerNetworkManager_Arena::GetTitleNamingInTags(const std::vector<std::string>& tags) {
    return TitleNamingController::GetTitleNamingInTags(tags);
}

// The shared request behind the top lists. start is zero-based, and both callbacks may be empty. A
// failure is logged here before onError runs, so callers need not log it again.
void ServerNetworkManager_Arena::ReadLeaderboard(const std::string& statisticName, int32_t start, int32_t maxCount,
                                           int32_t version, bool showTags, LeaderboardCallback onSuccess,
                                           LeaderboardError onError) {
    Json request{{"StatisticName", statisticName}, {"StartPosition", start}, {"MaxResultsCount", maxCount},
                 {"ShowDisplayName", true}, {"ShowTags", showTags}};
    // A negative version leaves the field out, and the choice of version is then the backend's;
    // the callers in this file pass -1.
    if (version >= 0) request["Version"] = version;
    BackendClient::Call(
        "/Client/GetLeaderboard", std::move(request),
        [onSuccess](const Json& data) {
            // The object test guards value(), which throws on other JSON types. A missing or
            // unreadable version is reported as 0.
            if (onSuccess) onSuccess(EntriesOf(data), data.is_object() ? Int32Of(data.value("Version", Json(0))) : 0);
        },
        [onError](const BackendError& error) {
            Debug::LogWarning(error.message);
            if (onError) onError(error);
        });
}

// Same contract as ReadLeaderboard, but the window is centred on a player instead of starting at a
// position. An empty playerId is left out of the request; the callers in this file do that and ask
// for one row, then check through OwnRow that the row really belongs to the signed-in user.
void ServerNetworkManager_Arena::ReadLeaderboardAroundPlayer(const std::string& statisticName, const std::string& playerId,
                                                       int32_t maxCount, int32_t version, bool showTags,
                                                       LeaderboardCallback onSuccess, LeaderboardError onError) {
    Json request{{"StatisticName", statisticName}, {"MaxResultsCount", maxCount}, {"ShowDisplayName", true},
                 {"ShowTags", showTags}};
    if (!playerId.empty()) request["PlayerId"] = playerId;
    if (version >= 0) request["Version"] = version;
    BackendClient::Call(
        "/Client/GetLeaderboardAroundPlayer", std::move(request),
        [onSuccess](const Json& data) {
            if (onSuccess) onSuccess(EntriesOf(data), data.is_object() ? Int32Of(data.value("Version", Json(0))) : 0);
        },
        [onError](const BackendError& error) {
            Debug::LogWarning(error.message);
            if (onError) onError(error);
        });
}

namespace {

// The own row of a read around the player: the first entry of the player, one-based.
std::optional<ArenaRankModel> OwnRow(const Entries& entries, const std::string& playerId) {
    for (const auto& e : entries) {
        if (e.PlayerId != playerId) continue;
        // The backend's Position is zero-based: the leader arrives as 0 and is shown as 1.
        ArenaRankModel row = RowOf(e, e.Position + 1);
        row.subScore = 0;
        return row;
    }
    // An empty result means the player has no row, which callers must keep apart from a row with a
    // low score: they store a blank model and leave rank-dependent state alone.
    return std::nullopt;
}

} // namespace

// Refreshes the player's own stage row without touching the list beside it. MergedRanking relies
// on that when it has stored a top list that lacks the player.
void ServerNetworkManager_Arena::GetStageMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // The answer may arrive after this object is gone, so the callback holds a Ref and asks it for
    // the pointer again. When get() returns null, the callback stops without running onSuccess or
    // onFailure.
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ReadLeaderboardAroundPlayer(
        StatisticNameFor("ranking"), {}, 1, -1, true,
        [self, onSuccess](const Entries& entries, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            Debug::Log("ServerNetworkManager.GetStageMyRanking");
            // The user is looked up when the answer arrives, not when the request is sent. Without
            // a user the id is empty and matches only a row whose own id is empty.
            auto own = OwnRow(entries, live->client().user ? live->client().user->PlayerId : std::string());
            // Without an own row the previous one is overwritten by a blank model, so a stale rank
            // is not shown, while rankingPosition below keeps its last known value.
            live->client().stageRank.MyRankingModel = own.value_or(ArenaRankModel{});
            if (own) live->client().rankingPosition = own->position;
            Run(onSuccess);
        },
        [onFailure](const BackendError&) { Run(onFailure); });
}

void ServerNetworkManager_Arena::GetStageRankingAdvanced(std::function<void()> onSuccess, std::function<void()> onFailure) {
    MergedRanking(true, std::move(onSuccess), std::move(onFailure));
}

void ServerNetworkManager_Arena::GetFallenAngelRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    MergedRanking(false, std::move(onSuccess), std::move(onFailure));
}

std::string ServerNetworkManager_Arena::FallenAngelStatistic() const {
    // The type is read at the moment of the request: 1 selects the uriel board and any other value
    // the general one. The server suffix is added to both.
    return StatisticNameFor(client().fallenAngelType == 1 ? "arena_of_fallen_angel_uriel_score" : "arena_of_fallen_angel_score");
}

// Works like GetStageMyRanking on the board that FallenAngelStatistic selects, but writes to
// fallenAngelRank and leaves rankingPosition alone, since that number belongs to the stage
// ranking.
void ServerNetworkManager_Arena::GetFallenAngelMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ReadLeaderboardAroundPlayer(
        FallenAngelStatistic(), {}, 1, -1, true,
        [self, onSuccess](const Entries& entries, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            Debug::Log("ServerNetworkManager.GetFallenAngelMyRanking");
            auto own = OwnRow(entries, live->client().user ? live->client().user->PlayerId : std::string());
            live->client().fallenAngelRank.MyRankingModel = own.value_or(ArenaRankModel{});
            Run(onSuccess);
        },
        [onFailure](const BackendError&) { Run(onFailure); });
}

// The main board's top list with the damage board's values merged in as the second score, ordered by
// both and numbered; the own row found by the nickname, else read around the player.
void ServerNetworkManager_Arena::MergedRanking(bool isStage, std::function<void()> onSuccess,
                                              std::function<void()> onFailure) {
    // The same limit applies to both boards, so a listed player who is outside the top of the
    // damage board gets no second score.
    const int32_t count = isStage ? 100 : 50;
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ReadLeaderboard(
        isStage ? StatisticNameFor("ranking") : FallenAngelStatistic(), 0, count, -1, true,
        [self, isStage, count, onSuccess, onFailure](const Entries& main, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            // The second read starts only after the first has answered. The inner callback
            // captures main by value because the reference ends with this callback. If either read
            // fails, the stored ranking stays as it was.
            live->ReadLeaderboard(
                live->StatisticNameFor("dps"), 0, count, -1, true,
                [self, isStage, main, onSuccess, onFailure](const Entries& dps, int32_t) {
                    ServerNetworkManager_Arena* live = self.get();
                    if (!live) return;
                    RankingModel ranking;
                    for (const auto& e : main) {
                        // This position is provisional; the numbering after the sort replaces it.
                        ArenaRankModel row = RowOf(e, isStage ? 0 : e.Position);
                        for (const auto& d : dps) {
                            // The boards are joined by display name, and the first match wins. A
                            // match also replaces the title with the one from the damage board's
                            // tags; a row without a match keeps the title from the main board and
                            // the default second score.
                            if (d.DisplayName != row.name) continue;
                            row.subScore = d.StatValue;
                            row.titleNaming = GetTitleNamingInTags(d.Tags);
                            break;
                        }
                        ranking.RankingList.push_back(std::move(row));
                    }
                    // Higher score first, then higher subScore: rows (500, 20), (300, 90), (500,
                    // 70) end as (500, 70), (500, 20), (300, 90). The stable sort keeps the
                    // backend's order where both values are equal.
                    std::stable_sort(ranking.RankingList.begin(), ranking.RankingList.end(),
                                     [](const ArenaRankModel& a, const ArenaRankModel& b) {
                                         return a.score != b.score ? a.score > b.score : a.subScore > b.subScore;
                                     });
                    bool found = false;
                    const std::string nick = live->client().user ? live->client().user->NickName : std::string();
                    for (size_t i = 0; i < ranking.RankingList.size(); ++i) {
                        ArenaRankModel& row = ranking.RankingList[i];
                        // Ranks are dense and one-based, so tied rows still get different numbers,
                        // and the own rank can differ from the backend's when subScore breaks a
                        // tie.
                        row.position = static_cast<int32_t>(i + 1);
                        if (row.name != nick) continue;
                        // The own row is a separate copy that takes name, title, position and
                        // score; subScore is left at its default.
                        ranking.MyRankingModel = ArenaRankModel{};
                        ranking.MyRankingModel.name = row.name;
                        ranking.MyRankingModel.titleNaming = row.titleNaming;
                        ranking.MyRankingModel.position = row.position;
                        ranking.MyRankingModel.score = row.score;
                        if (isStage) live->client().rankingPosition = row.position;
                        found = true;
                    }
                    (isStage ? live->client().stageRank : live->client().fallenAngelRank) = std::move(ranking);
                    // The list is already stored at this point, so onSuccess can read it at once.
                    // In the fallbacks below only the own row is still open, and a failure there
                    // reports onFailure although the new list stays in place.
                    if (found) return Run(onSuccess);
                    if (!isStage) return live->GetFallenAngelMyRanking(onSuccess, onFailure);
                    Debug::Log("ServerNetworkManager.GetStageRankingAdvanced: Not in top 100. Need to get my ranking again.");
                    live->GetStageMyRanking(onSuccess, onFailure);
                },
                [onFailure](const BackendError&) { Run(onFailure); });
        },
        [onFailure](const BackendError&) { Run(onFailure); });
}

namespace {

// Reads the first 100 rows into the ranking that copy points to, so one body serves both arena
// boards. client is used only while the request is being sent; the callback goes through self
// instead.
void TopList(ServerNetworkManager_Arena& client, const char* base, const char* logLine, RankingModel ServerNetworkManager::*copy,
             std::function<void()> onSuccess, std::function<void()> onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(client);
    client.ReadLeaderboard(
        client.StatisticNameFor(base), 0, 100, -1, true,
        [self, logLine, copy, onSuccess](const Entries& entries, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            // Only the pointer to the log text is captured, so it must outlive the request. The
            // callers pass string literals, which do.
            Debug::Log(logLine);
            RankingModel ranking;
            for (const auto& e : entries) ranking.RankingList.push_back(RowOf(e, e.Position + 1));
            // This replaces the whole model, including MyRankingModel. An own row stored earlier
            // by MyRow is blanked, so the own row has to be read after the list if both are to be
            // kept.
            live->client().*copy = std::move(ranking);
            Run(onSuccess);
        },
        [onFailure](const BackendError&) { Run(onFailure); });
}

// The counterpart of TopList for the own row: it changes MyRankingModel and leaves the list of the
// same model intact. also is an optional extra step that runs after the row is stored and before
// onSuccess.
void MyRow(ServerNetworkManager_Arena& client, const char* base, const char* logLine, RankingModel ServerNetworkManager::*copy,
           std::function<void(const ArenaRankModel*)> also, std::function<void()> onSuccess,
           std::function<void()> onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(client);
    client.ReadLeaderboardAroundPlayer(
        client.StatisticNameFor(base), {}, 1, -1, true,
        [self, logLine, copy, also, onSuccess](const Entries& entries, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            Debug::Log(logLine);
            auto own = OwnRow(entries, live->client().user ? live->client().user->PlayerId : std::string());
            (live->client().*copy).MyRankingModel = own.value_or(ArenaRankModel{});
            // A null pointer tells the hook that the player is unranked. The pointer refers to a
            // local value and is valid only during the call.
            if (also) also(own ? &*own : nullptr);
            Run(onSuccess);
        },
        [onFailure](const BackendError&) { Run(onFailure); });
}

} // namespace

void ServerNetworkManager_Arena::GetArenaRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    TopList(*this, "arena", "ServerNetworkManager.GetArenaRanking", &ServerNetworkManager::arenaRank, std::move(onSuccess),
            std::move(onFailure));
}

void ServerNetworkManager_Arena::GetTotalArenaRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    TopList(*this, "arena_all_season", "ServerNetworkManager.GetTotalArenaRanking", &ServerNetworkManager::totalArenaRank,
            std::move(onSuccess), std::move(onFailure));
}

void ServerNetworkManager_Arena::GetArenaMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    MyRow(*this, "arena", "ServerNetworkManager.GetArenaMyRanking", &ServerNetworkManager::arenaRank, {},
          std::move(onSuccess), std::move(onFailure));
}

void ServerNetworkManager_Arena::GetTotalArenaMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // The total rank also feeds the title conditions. An unranked player skips that update, so no
    // made-up position such as 0 is ever reported as a rank.
    MyRow(*this, "arena_all_season", "ServerNetworkManager.GetTotalArenaMyRanking", &ServerNetworkManager::totalArenaRank,
          [](const ArenaRankModel* own) {
              if (own)
                  TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::ARENA_TOTAL_RANKING,
                                                                     own->position);
          },
          std::move(onSuccess), std::move(onFailure));
}

} // namespace game
