// What the server benchmarks send and how they sum up what they timed: a new player's syncs, as the
// game sends them after its first sign-in, and a percentile of timings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/RecordJson.h"
#include "game/model/ServerUserModel.h"

namespace benchsupport {

inline const nlohmann::json& FirstSyncCall() {
    static const nlohmann::json call = [] {
        game::ServerUserModel user;
        user.StageProgress = 120;
        return nlohmann::json{{"FunctionName", "syncPlayerDataV2"},
                              {"FunctionParameter",
                               {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                                {"stageProgress", 120}, {"dps", 1234}, {"killedMobsForCurrentStage", 3},
                                {"syncOrigin", "bench"}, {"userEnchantScrollData", "{}"}}}};
    }();
    return call;
}

// The n-th of that player's syncs, each a few seconds after the one before as the game sends them while
// it plays: the record's time and the stage's kill count move on, so that no sync repeats the last.
inline nlohmann::json NthSyncCall(std::int64_t n) {
    static const auto user = [] {
        game::ServerUserModel first;
        first.StageProgress = 120;
        return game::ToJsonValue(first);
    }();
    constexpr std::int64_t kFirstSecond = 1'798'416'000; // 2026-12-28
    nlohmann::json call = FirstSyncCall();
    auto record = user;
    record["TimeStamp"] = static_cast<double>(kFirstSecond + 3 * n);
    auto& parameters = call["FunctionParameter"];
    parameters["userData"] = record.dump();
    parameters["killedMobsForCurrentStage"] = 3 + n % 40;
    return call;
}

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

} // namespace benchsupport
