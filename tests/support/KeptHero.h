// A player's kept records as the server holds them after a sync, written straight into the server's
// store: every stat and basic-attack level at `level` (the sample title's cap by default) and the best
// weapon and class at `gearLevel`. At the caps the server's power estimate allows any damage the tests
// report; low levels make a weak hero.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/Store.h"

namespace testsupport {

inline void WriteKeptHero(server::Store& store, const std::string& playerId, int level = 1000, int gearLevel = 200) {
    nlohmann::json user = nlohmann::json::object();
    for (const char* stat : {"BaseAttackLevel", "CriticalAttackLevel", "CriticalChanceLevel", "SuperAttackLevel",
                             "SuperChanceLevel", "UltimateAttackLevel", "UltimateChanceLevel", "HyperAttackLevel",
                             "HyperChanceLevel", "ExceedAttackLevel", "ExceedChanceLevel", "UnlimitedAttackLevel",
                             "UnlimitedChanceLevel"})
        user[stat] = level;
    nlohmann::json tiers = nlohmann::json::array();
    for (const char* tier : {"BASIC_ATTACK_NORMAL", "BASIC_ATTACK_CRITICAL", "BASIC_ATTACK_SUPER", "BASIC_ATTACK_ULTIMATE",
                             "BASIC_ATTACK_HYPER", "BASIC_ATTACK_EXCEED", "BASIC_ATTACK_UNLIMITED"})
        tiers.push_back({{"Type", tier}, {"Level", level}});
    user["BasicAttackUpgrade"] = tiers;
    // a kept inventory keeps what it holds (raid tickets, ...): the gear joins it
    nlohmann::json inventory = nlohmann::json::object();
    if (auto kept = server::ReadOnlyValue(store, playerId, "inventory_data")) {
        inventory = nlohmann::json::parse(*kept, nullptr, false);
        if (!inventory.is_object()) inventory = nlohmann::json::object();
    }
    inventory["OwnedWeaponList"] = {{{"id", "weapon_08"}, {"level", gearLevel}, {"count", 1}}};
    inventory["OwnedClassList"] = {{{"id", "class_05"}, {"level", gearLevel}, {"count", 1}}};
    inventory["WeaponId"] = "weapon_08";
    inventory["ClassId"] = "class_05";
    server::SetReadOnlyValue(store, playerId, "user_data", user.dump(), 0);
    server::SetReadOnlyValue(store, playerId, "inventory_data", inventory.dump(), 0);
}

} // namespace testsupport
