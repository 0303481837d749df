// What the server benchmarks send and how they sum up what they timed: a new player's first sync, as
// the game sends it after its first sign-in, and a percentile of timings.
#pragma once

#include <algorithm>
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

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

} // namespace benchsupport
