/*
 * Keeps a process-wide table of deployment values that is filled on first use. Text and Set both
 * go through Load, which merges the resource first and the environment's file second, so later
 * members win. Reset drops the table together with its loaded flag.
 */
#include "game/shell/DeploymentSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

struct State {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

State& state() {
    static State s;
    return s;
}

void Merge(const std::string& text, const std::string& origin) {
    // Parsing with exceptions off yields a discarded value for broken text, which the object check
    // then turns away.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        Debug::LogError("DeploymentSettings: " + origin + " is not a JSON object; ignored");
        return;
    }
    for (auto& [key, value] : parsed.items()) state().values[key] = value;
}

void Load() {
    State& s = state();
    if (s.loaded) return;
    // Set before reading, so a missing or broken source is not tried again until Reset.
    s.loaded = true;
    if (auto text = engine::Resources::LoadText("Setting/deployment")) Merge(*text, "Setting/deployment");
    if (const char* file = std::getenv("HALBERD_DEPLOYMENT"); file && *file) {
        std::ifstream in(file);
        if (!in) {
            Debug::LogError(std::string("DeploymentSettings: cannot read ") + file);
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        Merge(text.str(), file);
    }
}

} // namespace

std::string DeploymentSettings::Text(std::string_view key) {
    Load();
    auto it = state().values.find(std::string(key));
    if (it == state().values.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

void DeploymentSettings::Set(std::string_view key, std::string value) {
    // Loading first keeps a later Load from overwriting the value set here.
    Load();
    state().values[std::string(key)] = std::move(value);
}

void DeploymentSettings::Reset() { state() = State{}; }

} // namespace game
