// The arena requests of the backend client: the refresh with its version and maintenance checks, the
// reward check with the settlement of the previous arena system, the ticket purchase and refill, the
// opponent choice on the leaderboards, the start report and the two-step end report.
#include <algorithm>
#include <map>

#include "engine/Application.h"
#include "engine/Random.h"
#include "game/live/TitleNamingController.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/live/EventDailyMissionController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

// Does nothing when no modes controller exists, so failure paths may call it whether or not a
// series is running.
void StopSeries() {
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->StopContinueArena();
}

/// Sends an arena function and reads its record; failures end a running series first.
template <class Record>
void ArenaCall(ServerNetworkManager_Arena& requests, const char* function, Json argument, const char* tag,
               std::function<void(Record&)> onRecord, ServerNetworkManager_Arena::ArenaFailure onFailure) {
    // The request takes over the argument by move, so the argument is spent after this line.
    auto request = requests.client().MakeRequest(function, std::move(argument), true, true);
    // The codes passed to onFailure tell the cases apart: 0 for a reply that is missing or cannot
    // be read, the server's own code for a refusal it reported, and -1 when the call failed or was
    // not accepted. The series is stopped before the caller hears of it, so a caller that checks
    // the series state sees it ended.
    auto fail = [onFailure](int32_t code) {
        StopSeries();
        if (onFailure) onFailure(code);
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [tag, onRecord, fail](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            if (FeatureReply::Missing(r)) {
                Debug::Log(std::string(tag) + ": No json result exists");
                return fail(0);
            }
            // Server time is taken over before the error check, so a reply that carries a refusal
            // still updates the clock.
            FeatureReply::ApplyServerTime(r);
            // The error comes before the parse: a refused reply may lack the record's fields, and
            // parsing first would turn its real code into 0.
            if (auto code = FeatureReply::ArenaError(r)) return fail(*code);
            Record record;
            if (auto status = FromJsonValue(record, r); !status) {
                Debug::LogWarning(std::string(tag) + ": " + status.error);
                return fail(0);
            }
            // The record is a local of this callback. A receiver that needs it later has to copy
            // it or move it out, and onRecord is called without a null check, so it must be set.
            onRecord(record);
        },
        [fail](const BackendError& error) {
            Debug::LogError(error.message);
            fail(-1);
        });
    if (refused) fail(-1);
}

// Replaces the playing info inside the stored reward result, so readers of that result see the
// state after a purchase, start or end report. Without a reward result stored by N_GetArenaReward
// there is nothing to update and the info is dropped.
void KeepPlayingInfo(ServerNetworkManager_Arena& client, const ArenaPlayingInfo& info) {
    if (client.ResultArenaRewardInfo) client.ResultArenaRewardInfo->arenaPlayingInfo = info;
}

} // namespace

// Attaches the component to the client's game object on first use and finds the same one
// afterwards. Returns null while no backend client exists, so callers have to check.
ServerNetworkManager_Arena* ServerNetworkManager_Arena::Instance() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return nullptr;
    if (auto* arena = live->gameObject().GetComponent<ServerNetworkManager_Arena>()) return arena;
    return &live->gameObject().AddComponent<ServerNetworkManager_Arena>();
}

ServerNetworkManager& ServerNetworkManager_Arena::client() const {
    // made beside the client by Instance, and destroyed with its object
    return *gameObject().GetComponent<ServerNetworkManager>();
}

// The model belongs to the client, not to this component; it is the same object in which
// SettingOpponentUser_N leaves the chosen opponent.
ArenaModel& ServerNetworkManager_Arena::Arena() { return client().arena; }

// Runs its checks in a fixed order: minimum version, maintenance, server alert, then the record's
// error code. The first two exits after a readable reply call onSuccess rather than onFailure, so
// a caller can get onSuccess with a record whose error is not 0.
void ServerNetworkManager_Arena::RefreshArena_N(std::function<void(const IN_ArenaRefreshResult&)> onSuccess,
                                          ArenaFailure onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    // The record is judged here after the version and maintenance checks, so a refusal does not hide a
    // store or maintenance alert: the call reads the raw result first.
    auto request = client().MakeRequest("n_ArenaRefresh", Json{{"QA", ServerNetworkManager::isQA()}}, true, true);
    auto fail = [onFailure](int32_t code) {
        StopSeries();
        if (onFailure) onFailure(code);
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager_Arena* live = self.get();
            const Json& r = result.FunctionResult;
            // A reply that is no JSON object counts as missing, since the field reads and the
            // maintenance check below work on an object.
            if (!live || FeatureReply::Missing(r) || !r.is_object()) {
                Debug::Log("ServerNetworkManager.RefreshArena: No json result exists");
                return fail(0);
            }
            FeatureReply::ApplyServerTime(r);
            IN_ArenaRefreshResult record;
            (void)FromJsonValue(record, r);
            // Stored before any check, so the last refresh stays readable even when the version,
            // an alert or an error ends this call.
            live->ArenaRefreshResult = record;
            const APP_PLATFORM platform = ApplicationEx::platform();
            if (platform == APP_PLATFORM::iOS || platform == APP_PLATFORM::Android || platform == APP_PLATFORM::Windows) {
                // Windows shares the Android minimum; only iOS has its own field. On other
                // platforms the version check is skipped altogether.
                const std::string minimum = platform == APP_PLATFORM::iOS ? record.miniOSVersion : record.minAndroidVersion;
                Debug::Log("   >>>>>> Minimum version to play: " + minimum);
                Debug::Log("   >>>>>> Current version to play: " + engine::Application::version());
                // The minimum is wrapped again under its platform key because CheckMinVersion
                // takes a JSON object instead of a plain string.
                if (!ServerNetworkManager::CheckMinVersion(Json{{platform == APP_PLATFORM::iOS ? "miniOSVersion" : "minAndroidVersion", minimum}})) {
                    StopSeries();
                    ServerNetworkManager::SetLowGameVersion(false);
                    if (onSuccess) onSuccess(record);
                    return;
                }
            }
            // Maintenance is read from the raw reply, not from the record. It ends a running
            // series here but does not return; the alert check that follows decides whether the
            // call stops.
            if (live->client().SetMaintenance(r)) StopSeries();
            if (OutgameController* controller = OutgameController::Instance(); controller && controller->ShowServerAlramMessage()) {
                if (onSuccess) onSuccess(record);
                return;
            }
            // Reached only when no alert was shown, so an error code is passed on as a failure
            // only if the player has not already been told something else.
            if (record.error != 0) return fail(record.error);
            if (onSuccess) onSuccess(record);
        },
        [fail](const BackendError& error) {
            Debug::LogWarning(error.message);
            fail(-1);
        });
    if (refused) fail(-1);
}

// Needs the result of RefreshArena_N, whose two version numbers tell the server which star and
// arena periods the client last saw. Credits the rewards locally, then settles the previous arena
// system if the reply asks for it, and calls onSuccess only after that second request has
// answered.
void ServerNetworkManager_Arena::N_GetArenaReward(const IN_ArenaRefreshResult& arenaRefreshResult,
                                            std::function<void(IN_GetArenaRewardResult&)> onSuccess,
                                            ArenaFailure onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    const Json argument{{"QA", ServerNetworkManager::isQA()},
                        {"starLastVersion", arenaRefreshResult.starLastVersion},
                        {"arenaLastVersion", arenaRefreshResult.arenaLastVersion}};
    ArenaCall<IN_GetArenaRewardResult>(
        *this, "n_GetArenaReward", argument, "ServerNetworkManager.N_GetArenaReward",
        [self, onSuccess](IN_GetArenaRewardResult& record) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            // The record moves into shared storage on the component because the settlement below
            // answers later, when the callback's own record is gone. KeepPlayingInfo also writes
            // to this object.
            live->ResultArenaRewardInfo = std::make_shared<IN_GetArenaRewardResult>(std::move(record));
            IN_GetArenaRewardResult& info = *live->ResultArenaRewardInfo;
            // Each of the three rewards is optional. Gems and feathers are added to the local
            // inventory; other reward types are left as they are here. This has to run before the
            // settlement raises reward_count, or the old system's gems would be added twice.
            for (const auto* reward : {&info.starReward, &info.arenaDayReward, &info.hightRankReward}) {
                if (!*reward || !live->client().inventory) continue;
                if ((*reward)->rewardtype == GameItemType::GEM)
                    live->client().inventory->Gem(live->client().inventory->Gem() + (*reward)->reward_count);
                else if ((*reward)->rewardtype == GameItemType::FEATHER)
                    live->client().inventory->Feather += (*reward)->reward_count;
            }
            if (!info.arenaPlayingInfo.PrvArenaSystem) {
                if (onSuccess) onSuccess(info);
                return;
            }
            // the previous arena system is settled once; the local copy forgets it at once
            info.arenaPlayingInfo.PrvArenaSystem = false;
            // RefreshArena_Old credits the gems itself, so the success callback only changes what
            // the reward window will show.
            live->RefreshArena_Old(
                [self, onSuccess](int32_t daily, int32_t weekly) {
                    ServerNetworkManager_Arena* live = self.get();
                    // The stored result is looked up again instead of captured, since it may have
                    // been replaced or cleared while the request was under way.
                    if (!live || !live->ResultArenaRewardInfo) return;
                    IN_GetArenaRewardResult& info = *live->ResultArenaRewardInfo;
                    // Merges settlement gems into a reward for display. With a star reward of 20
                    // gems and a weekly amount of 50 it shows 70; with no day reward and a daily
                    // amount of 30 it creates a gem reward of 30. An amount of 0 leaves an empty
                    // reward empty, so no blank entry appears.
                    auto show = [](std::optional<EventRewardItem>& reward, int32_t gems) {
                        if (gems <= 0) return;
                        if (reward) {
                            reward->reward_count += gems;
                        } else {
                            reward = EventRewardItem{};
                            reward->rewardtype = GameItemType::GEM;
                            reward->reward_count = gems;
                        }
                    };
                    // The callback receives daily first and weekly second: weekly goes with the
                    // star reward, daily with the day reward.
                    show(info.starReward, weekly);
                    show(info.arenaDayReward, daily);
                    if (onSuccess) onSuccess(info);
                },
                [self, onSuccess] {
                    // A failed settlement still ends in onSuccess, because the rewards of the main
                    // request have already been credited and must be shown.
                    ServerNetworkManager_Arena* live = self.get();
                    if (live && live->ResultArenaRewardInfo && onSuccess) onSuccess(*live->ResultArenaRewardInfo);
                });
        },
        onFailure);
}

// Settles the previous arena system and credits its gems to the inventory. Unlike the ArenaCall
// requests, a failure here carries no code and leaves a running series alone, as its caller treats
// the settlement as an extra.
void ServerNetworkManager_Arena::RefreshArena_Old(std::function<void(int32_t, int32_t)> onSuccess, std::function<void()> onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    auto request = client().MakeRequest("arenaRefresh2", std::nullopt, true, true);
    auto fail = [onFailure] {
        if (onFailure) onFailure();
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            Debug::Log("ServerNetworkManager.RefreshArena");
            ServerNetworkManager_Arena* live = self.get();
            const Json& r = result.FunctionResult;
            if (!live || !r.is_object()) {
                Debug::Log("ServerNetworkManager.RefreshArena: No json result exists");
                return fail();
            }
            if (FeatureReply::BooleanError(r)) return fail();
            // A key that is absent or not an integer counts as 0, so a reply with only one of the
            // two amounts still pays that one.
            auto gems = [&r](const char* key) {
                auto it = r.find(key);
                return it != r.end() && it->is_number_integer() ? static_cast<int32_t>(it->get<int64_t>()) : 0;
            };
            const int32_t daily = gems("lastSeasonRewardGem"), weekly = gems("lastSeasonRewardGemWeekly");
            // Both amounts are credited in one step, for example 30 daily and 50 weekly raise the
            // balance by 80. Callers must not add them again.
            if (live->client().inventory) live->client().inventory->Gem(live->client().inventory->Gem() + daily + weekly);
            if (onSuccess) onSuccess(daily, weekly);
        },
        [fail](const BackendError& error) {
            Debug::LogWarning(error.message);
            fail();
        });
    if (refused) fail();
}

void ServerNetworkManager_Arena::BuyTicketBuyCount_N(std::function<void()> onSuccess, ArenaFailure onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ArenaCall<IN_BuyTicketBuyCountResult>(
        *this, "n_BuyTicketBuyCount", Json{{"QA", ServerNetworkManager::isQA()}}, "ServerNetworkManager.BuyTicketBuyCount",
        [self, onSuccess](IN_BuyTicketBuyCountResult& record) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            KeepPlayingInfo(*live, record.arenaPlayingInfo);
            // The price is the one the server reports in requiredGem, taken off only after it
            // accepted the purchase, so a failed request leaves the local balance unchanged.
            if (live->client().inventory) live->client().inventory->Gem(live->client().inventory->Gem() - record.requiredGem);
            if (onSuccess) onSuccess();
        },
        onFailure);
}

// Supplies the current UTC time as whole seconds since the epoch; the refill itself works on the
// passed info, which is changed in place.
int32_t ServerNetworkManager_Arena::RefleshArenaTicket(ArenaPlayingInfo& arenaPlayingInfo, const Arena_Data& arenaData) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(Timer::NowUTC().time_since_epoch()).count();
    return RefillArenaTickets(arenaPlayingInfo, arenaData, now);
}

// --- the opponent choice

void ServerNetworkManager_Arena::GetArenaOppponent_N(ArenaPlayingInfo* arenaPlayingInfo, const Arena_Data* arenaData,
                                               ARENATYPE arenaType, OpponentCallback onSuccess,
                                               std::function<void()> onFailure, int32_t version, bool isDPS) {
    std::string statistic = StatisticNameFor("star");
    // Without playing info, an arena season or a positive day count the star board is not used,
    // and the damage board takes its place for either arena type.
    if (isDPS || !arenaPlayingInfo || arenaPlayingInfo->ArenaSeason == 0 || arenaPlayingInfo->ArenaDayCount <= 0) {
        isDPS = true;
        statistic = StatisticNameFor("dps");
    } else if (arenaType == ARENATYPE::PLACEMENT && version < 0) {
        engine::Ref<ServerNetworkManager_Arena> self(*this);
        // Reads a single row just to learn the board's current version; the rows are ignored. If
        // the current version is 3, the second pass reads version 2, the last finished board.
        ReadLeaderboard(
            statistic, 0, 1, -1, false,
            [self, arenaPlayingInfo, arenaData, arenaType, onSuccess, onFailure](const auto&, int32_t current) {
                ServerNetworkManager_Arena* live = self.get();
                if (!live) return;
                // the first version has no earlier board: placement then matches on the damage board
                if (current <= 0)
                    return live->GetArenaOppponent_N(arenaPlayingInfo, arenaData, arenaType, onSuccess, onFailure, 0, true);
                live->GetArenaOppponent_N(arenaPlayingInfo, arenaData, arenaType, onSuccess, onFailure, current - 1, false);
            },
            [onFailure](const BackendError&) {
                if (onFailure) onFailure();
            });
        return;
    }
    const int32_t count = arenaType == ARENATYPE::PLACEMENT ? 62 : 50;
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    // An explicit version is used only on the star board. The damage board is read with -1, so the
    // 0 passed along by the redirects has no effect on it.
    ReadLeaderboardAroundPlayer(
        statistic, {}, count, !isDPS && version >= 0 ? version : -1, true,
        [self, arenaPlayingInfo, arenaData, arenaType, onSuccess, onFailure, version, isDPS](
            const std::vector<LeaderboardEntry>& entries, int32_t) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            const std::string me = live->client().user ? live->client().user->PlayerId : std::string();
            // The player's own row may be absent; this is handled below as index 0 and, on an
            // earlier star board, as having no score.
            auto own = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.PlayerId == me; });
            if (!isDPS) {
                // A negative version here means an arena match on the current star board, which is
                // accepted even if the player has no row. On an earlier board the player needs a
                // score other than 0, otherwise matching moves to the damage board. A placement
                // also needs at least 30 rows, to have enough opponents to choose from.
                if (version < 0 || (own != entries.end() && own->StatValue != 0)) {
                    if (arenaType == ARENATYPE::PLACEMENT && entries.size() < 30)
                        return live->GetArenaOppponent_N(arenaPlayingInfo, arenaData, ARENATYPE::PLACEMENT, onSuccess,
                                                         onFailure, 0, true);
                } else {
                    return live->GetArenaOppponent_N(arenaPlayingInfo, arenaData, arenaType, onSuccess, onFailure, 0, true);
                }
            }
            // The index is 1-based, with 0 for a player who is not listed. A row at offset 11
            // gives 12, which is also the offset of the row right after the player's.
            const int32_t myIdx = own == entries.end() ? 0 : static_cast<int32_t>(own - entries.begin()) + 1;
            live->SettingOpponentUser_N(arenaPlayingInfo, arenaData, arenaType, myIdx, entries, onSuccess);
        },
        [onFailure](const BackendError&) {
            StopSeries();
            if (onFailure) onFailure();
        });
}

namespace {

using Entry = LeaderboardRow;

// Gives each entry a random key and sorts by it, so the order depends only on the game's random
// source. Equal keys keep their input order.
void Shuffle(std::vector<const Entry*>& list) {
    std::vector<std::pair<int32_t, const Entry*>> keyed;
    for (const Entry* e : list) keyed.emplace_back(engine::Random::Range(0, INT32_MAX), e);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

} // namespace

// Builds a candidate list by arena type, takes the first usable entry, records it in the model and
// the recent lists, and reports it once its star rank is known. The rows are only pointed to, so
// whatever is needed after the rank request must be copied out first.
void ServerNetworkManager_Arena::SettingOpponentUser_N(ArenaPlayingInfo* arenaPlayingInfo, const Arena_Data* arenaData,
                                                 ARENATYPE arenaType, int32_t myIdx,
                                                 const std::vector<LeaderboardEntry>& Leaderboard,
                                                 OpponentCallback onSuccess) {
    const std::string me = client().user ? client().user->PlayerId : std::string();
    const size_t start = static_cast<size_t>(std::max(myIdx - 10, 0));
    // E limits how many rows a placement draws from. Missing arena data or a negative count gives
    // 0, which leaves the placement list empty and sends the choice to the fallback.
    const size_t E = arenaData ? static_cast<size_t>(std::max(arenaData->maxArenaEnterCount, 0)) : 0;
    std::vector<const Entry*> candidates;
    if (arenaType == ARENATYPE::PLACEMENT) {
        std::vector<const Entry*> below;
        // Starts right after the player's row, since myIdx is 1-based while the offset is 0-based.
        // A player who is not listed has myIdx 0, so the whole board is considered.
        for (size_t i = static_cast<size_t>(myIdx); i < Leaderboard.size(); ++i)
            if (Leaderboard[i].StatValue > 0) below.push_back(&Leaderboard[i]);
        // Too few scored rows after the player: the last E rows of the board are used instead.
        // With 62 rows and E 5 these are offsets 57 to 61. They may include the player or rows
        // with score 0, which the final pick skips.
        if (below.size() < E) {
            below.clear();
            for (size_t i = Leaderboard.size() > E ? Leaderboard.size() - E : 0; i < Leaderboard.size(); ++i)
                below.push_back(&Leaderboard[i]);
        }
        if (below.size() > E) below.resize(E);
        const auto& met = arenaPlayingInfo ? arenaPlayingInfo->PlacementPlayingOpponentIds : std::vector<std::string>{};
        for (const Entry* e : below)
            if (std::find(met.begin(), met.end(), e->PlayerId) == met.end()) candidates.push_back(e);
        // When every row has already been met in this placement, opponents may repeat, rather than
        // leaving the player without a match.
        if (candidates.empty())
            for (const Entry* e : below)
                if (e->StatValue > 0) candidates.push_back(e);
        Shuffle(candidates);
    } else {
        // The window holds up to 25 rows after the player and the nearest ones before. With myIdx
        // 20 and 50 rows it spans offsets 10 to 44, the player's own row at 19 included; the final
        // pick skips that one. Clamping from to end keeps the range valid on a short board.
        const size_t end = std::min(Leaderboard.size(), static_cast<size_t>(myIdx) + 25);
        const size_t from = myIdx >= 11 ? std::min(end, static_cast<size_t>(myIdx - 10)) : 0;
        for (size_t i = from; i < end; ++i) candidates.push_back(&Leaderboard[i]);
        Shuffle(candidates);
        std::map<std::string, int32_t> times;
        for (const auto& id : client().recentArenaMatchList) ++times[id];
        // Opponents met least often come first. The stable sort keeps the shuffled order among
        // equal counts, so the choice stays random within them; sorting before the shuffle would
        // lose the preference.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Entry* a, const Entry* b) {
            return times[a->PlayerId] < times[b->PlayerId];
        });
    }
    const Entry* opponent = nullptr;
    for (const Entry* e : candidates)
        if (e->PlayerId != me && e->StatValue != 0) {
            opponent = e;
            break;
        }
    // No scored candidate is left, so the rules on score and earlier meetings are dropped: a
    // random row from the start offset onward is taken, other than the player's. If there is none,
    // the caller gets an empty ArenaOpponent and must check for it.
    if (!opponent) {
        std::vector<const Entry*> fallback;
        for (size_t i = start; i < Leaderboard.size(); ++i)
            if (Leaderboard[i].PlayerId != me) fallback.push_back(&Leaderboard[i]);
        if (fallback.empty()) {
            if (onSuccess) onSuccess(ArenaOpponent{});
            return;
        }
        Shuffle(fallback);
        opponent = fallback.front();
    }
    client().arena.OpponentId = opponent->PlayerId;
    // A provisional rank taken from the board that was read, which may be the damage board. The
    // star lookup below replaces it.
    client().arena.OpponentRank = arenaType == ARENATYPE::ARENA ? opponent->Position : -1;
    client().arena.OpponentName = opponent->DisplayName;
    // Remembered in the caller's playing info, so that the next placement choice filters this
    // opponent out.
    if (arenaType == ARENATYPE::PLACEMENT && arenaPlayingInfo)
        arenaPlayingInfo->PlacementPlayingOpponentIds.push_back(opponent->PlayerId);
    // Feeds the meeting counts used for later arena choices; placement opponents are counted too.
    client().recentArenaMatchList.push_back(opponent->PlayerId);
    // Copies the strings, because the opponent points into a board that may be gone when the rank
    // request answers. The rank stays -1 until then.
    ArenaOpponent chosen{opponent->PlayerId, opponent->DisplayName, GetTitleNamingInTags(opponent->Tags), -1};
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    GetUserSeaseonLeaderboardInfo(chosen.id, StatisticNameFor("star"),
                                  [self, chosen, onSuccess](const LeaderboardEntry* entry, bool isError) mutable {
                                      ServerNetworkManager_Arena* live = self.get();
                                      if (!live) return;
                                      // Only a positive star score gives a rank. A failed lookup,
                                      // no row or a score of 0 gives -1, and the opponent is
                                      // reported all the same.
                                      chosen.rank = !isError && entry && entry->StatValue > 0 ? entry->Position : -1;
                                      live->client().arena.OpponentRank = chosen.rank;
                                      if (onSuccess) onSuccess(chosen);
                                  });
}

// Asks for one row around the given user. The callback gets a null entry with false when the board
// is empty and with true when the read failed. The entry points into the reply's rows, so it must
// be used or copied during the callback.
void ServerNetworkManager_Arena::GetUserSeaseonLeaderboardInfo(const std::string& userId, const std::string& statisticName,
                                                         std::function<void(const LeaderboardEntry*, bool)> callback) {
    ReadLeaderboardAroundPlayer(
        statisticName, userId, 1, -1, false,
        [callback](const std::vector<LeaderboardEntry>& entries, int32_t) {
            if (callback) callback(entries.empty() ? nullptr : &entries.front(), false);
        },
        [callback](const BackendError&) {
            if (callback) callback(nullptr, true);
        });
}

// --- start and end reports

void ServerNetworkManager_Arena::ReportArenaStart_N(
    const std::string& opponentId,
    std::function<void(const std::string&, const std::string&, int32_t)> onSuccess, ArenaFailure onFailure) {
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ArenaCall<IN_ArenaStartResult>(
        *this, "n_ArenaStart", Json{{"opponentId", opponentId}, {"QA", ServerNetworkManager::isQA()}}, "ServerNetworkManager.ReportArenaStart",
        [self, onSuccess](IN_ArenaStartResult& record) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            // The playing info is stored before the caller is told, so code run from onSuccess
            // already sees the state after the start.
            KeepPlayingInfo(*live, record.arenaPlayingInfo);
            if (onSuccess) onSuccess(record.opponentUserData, record.opponentInventoryData, record.opponentBonusStat);
        },
        onFailure);
}

void ServerNetworkManager_Arena::ReportArenaEndStep_N(bool didWin, const std::string& userId,
                                                std::function<void(const N_ArenaEndResult&)> onSuccess,
                                                ArenaFailure onFailure) {
    // The user id alone chooses the server function: the player's own id reports the player's
    // side, another id the enemy's. Without a signed-in user it is the enemy function.
    const bool mine = client().user && userId == client().user->PlayerId;
    engine::Ref<ServerNetworkManager_Arena> self(*this);
    ArenaCall<N_ArenaEndResult>(
        *this, mine ? "n_ArenaEndPlayer" : "n_ArenaEndEnemy",
        Json{{"QA", ServerNetworkManager::isQA()}, {"didWin", didWin}, {"userId", userId}}, "ServerNetworkManager.ReportArenaEnd",
        [self, onSuccess](N_ArenaEndResult& record) {
            ServerNetworkManager_Arena* live = self.get();
            if (!live) return;
            KeepPlayingInfo(*live, record.arenaPlayingInfo);
            if (onSuccess) onSuccess(record);
        },
        onFailure);
}

void ServerNetworkManager_Arena::ReportArenaEndPlayer(bool didWin, std::function<void(const N_ArenaEndResult&)> onSuccess,
                                                ArenaFailure onFailure) {
    ReportArenaEndStep_N(didWin, client().user ? client().user->PlayerId : std::string(), std::move(onSuccess), std::move(onFailure));
}

void ServerNetworkManager_Arena::ReportArenaEndEnemy(bool didWin, const std::string& userId,
                                               std::function<void(const N_ArenaEndResult&)> onSuccess,
                                               ArenaFailure onFailure) {
    ReportArenaEndStep_N(didWin, userId, std::move(onSuccess), std::move(onFailure));
}

namespace {

// State shared by the end routine and its reply callbacks. It is held by a shared pointer, so a
// reply can still write to it when the routine no longer exists.
struct EndRun {
    bool waiting = true;
    bool failed = false;
    int32_t code = 0;
    N_ArenaEndResult player;
};

// Reports the player's side, waits, then reports the enemy's side; the second is not sent if the
// first fails. The parameters are taken by value because the routine outlives the call that starts
// it, and references would dangle after the first wait.
engine::Routine ReportArenaEnd_N_Enumerator(engine::Ref<ServerNetworkManager_Arena> self, bool didWin,
                                            std::function<void(const N_ArenaEndResult&)> onSuccess,
                                            ServerNetworkManager_Arena::ArenaFailure onFailure) {
    auto run = std::make_shared<EndRun>();
    ServerNetworkManager_Arena* live = self.get();
    if (!live) co_return;
    live->ReportArenaEndPlayer(
        didWin,
        [run](const N_ArenaEndResult& r) {
            run->player = r;
            run->waiting = false;
        },
        [run](int32_t code) {
            run->failed = true;
            run->code = code;
            run->waiting = false;
        });
    while (run->waiting) co_await engine::NextFrame();
    // Nothing has been counted yet at this point, so a failed player report leaves title and
    // mission progress untouched.
    if (run->failed) {
        if (onFailure) onFailure(run->code);
        co_return;
    }
    // Must be set again before the second report is sent; still false from the first, it would let
    // the wait below end at once.
    run->waiting = true;
    if (ServerNetworkManager_Arena* live = self.get())
        live->ReportArenaEndEnemy(
            didWin, live->client().arena.OpponentId, [run](const N_ArenaEndResult&) { run->waiting = false; },
            [run](int32_t code) {
                run->failed = true;
                run->code = code;
                run->waiting = false;
            });
    while (run->waiting) co_await engine::NextFrame();
    // The match counts towards titles and daily missions once the player's report has succeeded,
    // even if the enemy's report failed. That is why the failure is checked only after this.
    TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::ARENA_COUNT, 1);
    if (EventDailyMissionController* missions = EventDailyMissionController::Instance())
        missions->AddPoint(EventDailyMissionType::ARENA_COUNT, 1);
    // Requested with empty callbacks: the routine neither waits for the ranking nor reacts to its
    // result.
    if (ServerNetworkManager_Arena* live = self.get()) live->GetTotalArenaMyRanking({}, {});
    if (run->failed) {
        if (onFailure) onFailure(run->code);
        co_return;
    }
    co_await engine::WaitForSeconds(0.1f);
    // The caller gets the result of the player's report; the enemy's reply serves only as
    // confirmation.
    if (onSuccess) onSuccess(run->player);
}

} // namespace

// Returns before the reports are answered; the outcome arrives through one of the callbacks in a
// later frame.
void ServerNetworkManager_Arena::ReportArenaEnd_N(bool didWin, std::function<void(const N_ArenaEndResult&)> onSuccess,
                                            ArenaFailure onFailure) {
    StartCoroutine(ReportArenaEnd_N_Enumerator(engine::Ref<ServerNetworkManager_Arena>(*this), didWin, std::move(onSuccess),
                                               std::move(onFailure)));
}

} // namespace game
