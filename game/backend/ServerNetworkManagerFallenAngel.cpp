// The fallen-angel arena's requests: the selected boss's state (after its ranking), the start, the end
// report of a run and the sweep (reply convention 2).
#include <chrono>
#include <cstdio>
#include <iterator>

#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/backend/SideModeCall.h"
#include "game/model/NetWorkErrorCode.h"

namespace game {

namespace {

using sidemodes::Int;

constexpr int32_t kTransport = static_cast<int32_t>(NetWorkErrorCode::ARGS_SETTING_ERROR);

// One fallen-angel function; a non-zero "error" fails with its code, a missing result or a lost request
// with the transport code.
void AngelCall(ServerNetworkManager_SideModes& requests, const char* function, Json argument, float delay,
               const char* tag, std::function<void(const Json&)> onResult,
               ServerNetworkManager_SideModes::CodeFailure onFailure) {
    // The boss is read from the client at send time, so callers pass only their own fields. A
    // field of the same name in the caller's argument would be overwritten.
    Json full = std::move(argument);
    full["FallenAngelType"] = ServerNetworkManager_SideModes::FallenAngelTypeName(requests.client().fallenAngelType);
    sidemodes::Send(
        requests, function, std::move(full), delay, tag, std::string(tag) + " Result: ",
        [onResult, onFailure](const Json& r) {
            // The condition tests the code itself, so 0 means no error and falls through to
            // onResult. Result handlers passed to this helper therefore run on accepted replies
            // and need no error check of their own.
            if (const int32_t code = FeatureReply::IntegerError(r, kTransport)) {
                if (onFailure) onFailure(code);
                return;
            }
            onResult(r);
        },
        [onFailure](bool) {
            // The flag is ignored: a reply without a JSON object and a lost request both end with
            // the transport code.
            if (onFailure) onFailure(kTransport);
        });
}

} // namespace

// The result is sent as the request's FallenAngelType field, so changing a text here changes what
// the server receives. Types other than 0 and 1 go out as digits; 2 gives "2".
std::string ServerNetworkManager_SideModes::FallenAngelTypeName(int32_t type) {
    if (type == 0) return "Mechael";
    if (type == 1) return "Uriel";
    return std::to_string(type);
}

// Floors the time to a whole UTC day and writes it month first with leading zeros, so 5 March 2024
// becomes "03/05/2024". Ten characters and the terminator fit the 16-byte buffer for four-digit
// years.
std::string ServerNetworkManager_SideModes::ResetDate(UtcTime now) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
    return text;
}

// Sends two independent requests, each with its own pair of callbacks, so the ranking can fail
// while the state arrives, or the reverse. When there is no arena component, neither ranking
// callback runs, and a caller must not wait for one.
void ServerNetworkManager_SideModes::RefreshArenaOfFallenAngel(Action onSuccess, Action onFailure,
                                                               Action onGetRankSuccess, Action onGetRankFailure) {
    // the ranking is queued first, so its answer comes first
    if (ServerNetworkManager_Arena* boards = ServerNetworkManager_Arena::Instance())
        boards->GetFallenAngelRanking(
            [onGetRankSuccess] {
                if (onGetRankSuccess) onGetRankSuccess();
            },
            [onGetRankFailure] {
                if (onGetRankFailure) onGetRankFailure();
            });
    // Send checks its own Ref to this component before it runs a result handler, so the handler
    // can use self without testing it.
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    AngelCall(
        *this, "refreshArenaOfFallenAngel", Json{{"resetDate", ResetDate(Timer::NowUTC())}}, 0.5f,
        "ServerNetworkManager.RefreshArenaOfFallenAngel",
        [self, onSuccess](const Json& r) {
            ServerNetworkManager& live = self->client();
            // A field that is missing or unreadable counts as 0 and still overwrites the stored
            // copy, so this reply has to carry the whole state. The sweep differs: it keeps the
            // old count when the field is absent.
            const int32_t rank = Int(r, "scoreRank").value_or(0);
            const int32_t left = Int(r, "leftEnterCount").value_or(0);
            const int32_t reward = Int(r, "rewardCount").value_or(0);
            const int32_t currency = Int(r, "currentCurrency").value_or(0);
            const int32_t keys = Int(r, "keyOfAngel").value_or(0);
            InventoryModel* inventory = live.Inventory();
            const bool michael = live.fallenAngelType == 0;
            // Without an inventory, or with a type other than 0 and 1, there is nowhere to store
            // the values. The request itself was accepted, so the caller is still told of success.
            if (!inventory || (!michael && live.fallenAngelType != 1)) return onSuccess ? onSuccess() : void();
            // Targets and values are paired by position, so both arrays must keep the same order
            // and length. Index 3, the currency, goes to SkyStone for type 0 and to SkyEmber for
            // type 1.
            int32_t* const copies[] = {michael ? &live.michaelScoreRank : &live.urielScoreRank,
                                       michael ? &live.michaelLeftEnterCount : &live.urielLeftEnterCount,
                                       michael ? &live.michaelRewardCount : &live.urielRewardCount,
                                       michael ? &inventory->SkyStone : &inventory->SkyEmber,
                                       michael ? &inventory->KeyOfAngel : &inventory->KeyOfUriel};
            const int32_t values[] = {rank, left, reward, currency, keys};
            for (size_t i = 0; i < std::size(values); ++i) *copies[i] = values[i];
            if (onSuccess) onSuccess();
        },
        [onFailure](int32_t) {
            // The code is dropped because this method's failure callback takes no argument.
            if (onFailure) onFailure();
        });
}

void ServerNetworkManager_SideModes::StartArenaOfFallenAngel(Action onSuccess, CodeFailure onFailure) {
    AngelCall(
        *this, "startArenaOfFallenAngel", Json::object(), 0, "ServerNetworkManager.StartArenaOfFallenAngel",
        [onSuccess](const Json&) {
            // Nothing from the reply is stored; the entry count changes in the refresh and the
            // sweep.
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void ServerNetworkManager_SideModes::EndArenaOfFallenAngel(std::function<void(int32_t)> onSuccess,
                                                           CodeFailure onFailure, int32_t score, int32_t scoreRank,
                                                           const std::string& damage, bool quit) {
    AngelCall(
        *this, "endArenaOfFallenAngel",
        Json{{"score", score}, {"scoreRank", scoreRank}, {"damage", damage}, {"didQuit", quit}}, 2,
        "ServerNetworkManager.EndArenaOfFallenAngel",
        [onSuccess](const Json& r) {
            // The reward count goes to the caller and is not added to any client copy here. A
            // reply without it reports 0.
            if (onSuccess) onSuccess(Int(r, "rewardCount").value_or(0));
        },
        std::move(onFailure));
}

void ServerNetworkManager_SideModes::SweepArenaOfFallenAngel(std::function<void(int32_t)> onSuccess,
                                                             CodeFailure onFailure, int32_t clearCount) {
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    AngelCall(
        *this, "sweepArenaOfFallenAngel", Json{{"clearCount", clearCount}}, 0,
        "ServerNetworkManager.SweepArenaOfFallenAngel",
        [self, onSuccess](const Json& r) {
            ServerNetworkManager& live = self->client();
            // Written only when the reply holds a readable count, so an absent field leaves the
            // last known value in place.
            if (auto left = Int(r, "leftEnterCount")) {
                if (live.fallenAngelType == 0) live.michaelLeftEnterCount = *left;
                else if (live.fallenAngelType == 1) live.urielLeftEnterCount = *left;
            }
            // The reward is reported for every boss type, including those for which no entry count
            // was stored above.
            if (onSuccess) onSuccess(Int(r, "rewardCount").value_or(0));
        },
        std::move(onFailure));
}

} // namespace game
