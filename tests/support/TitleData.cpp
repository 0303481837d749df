/*
 * Loads the packaged title documents once and derives the raid boss's health from them, reporting
 * bad data as a test failure.
 */
#include "support/TitleData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/backend/TitleFolder.h"
#include "game/raid/RaidBoss.h"

namespace testsupport {

const game::TitleDocuments& SampleTitleData() {
    // Read on the first call, then shared by the whole process, hence const.
    static const game::TitleDocuments documents = game::TitleFolder::Packaged();
    return documents;
}

game::BigInteger SampleRaidBossHp(std::int32_t floor) {
    const auto& documents = SampleTitleData();
    const auto setting = documents.find("setting_json");
    if (setting == documents.end()) {
        ADD_FAILURE() << "no setting_json in the sample title";
        return game::RaidBossMaxHp(floor);
    }
    // With exceptions off, malformed text gives a discarded value, which is_object rejects below.
    const auto json = nlohmann::json::parse(setting->second, nullptr, false);
    const auto base = json.is_object() ? json.find("RaidBossBaseHp") : json.end();
    if (!json.is_object() || base == json.end() || !base->is_number()) {
        ADD_FAILURE() << "no RaidBossBaseHp in the sample setting_json";
        // The failure is already recorded; the default base merely lets the test run on.
        return game::RaidBossMaxHp(floor);
    }
    return game::RaidBossMaxHp(floor, base->get<double>());
}

} // namespace testsupport
