// The sample rivals: players made from the server's sample data so that a single machine has someone to
// meet in the arena and the tower. They stand on every server's boards, and a server's leaderboards
// show one fewer of them for every real player who ranks there.
#include <algorithm>
#include <limits>

#include "server/Accounts.h"
#include "server/functions/Growth.h"
#include "server/functions/Leaderboard.h"
#include "server/functions/PowerEstimate.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;

std::int64_t IntegerOf(const json& object, const char* key, std::int64_t fallback = 0) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

std::optional<std::string> RivalPlayer(Store& store, std::int64_t number) {
    auto st = store.Prepare("SELECT player_id FROM players WHERE sample = ?");
    st.Bind(1, number);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

// A rival's stage: one of the title's, which a player can pass.
std::int64_t RivalStage(const json& rival, std::int64_t lastStage) {
    return std::clamp<std::int64_t>(IntegerOf(rival, "stage", 1), 1, lastStage);
}

// The starting record with the rival's stage and strength.
void ShapeRecords(Store& store, const std::string& playerId, const json& rival, std::int64_t stage, std::int64_t now) {
    auto text = ReadOnlyValue(store, playerId, "user_data");
    json user = text ? ParseBoundedJson(*text) : json();
    if (!user.is_object()) return;
    const std::int64_t level = IntegerOf(rival, "level", 1);
    user["StageProgress"] = stage;
    user["SelectedStage"] = stage;
    for (auto& [key, value] : user.items())
        if (key.ends_with("AttackLevel") || key.ends_with("ChanceLevel")) value = level;
    SetReadOnlyValue(store, playerId, "user_data", user.dump(), now);
}

// A rival's DPS figure: the most its records let a player sync, so that a player passes it only with
// stronger records.
void SetRivalDps(Store& store, const TitleData& title, const std::string& playerId) {
    store.Prepare("UPDATE stage_statistics SET dps = ?1 WHERE player_id = ?2 AND dps != ?1")
        .Bind(1, SyncedDpsBound(store, title, playerId))
        .Bind(2, playerId)
        .Run();
}

} // namespace

void SeedSampleRivals(Store& store, const TitleData& title, std::int64_t now) {
    auto it = title.tables.find("sample_rivals");
    if (it == title.tables.end()) return;
    const json doc = json::parse(it->second, nullptr, false);
    if (!doc.is_object() || !doc.contains("rivals") || !doc["rivals"].is_array()) return;
    const json& rivals = doc["rivals"];
    const std::int64_t lastStage = LastStage(TitleSettings(title));
    Transaction transaction(store);
    for (size_t i = 0; i < rivals.size(); ++i) {
        const json& rival = rivals[i];
        const auto number = static_cast<std::int64_t>(i + 1);
        if (!rival.is_object() || !rival.contains("name") || !rival["name"].is_string()) continue;
        const std::int64_t stage = RivalStage(rival, lastStage);
        if (const auto made = RivalPlayer(store, number)) {
            // a rival made when the sample stood past the title's last stage comes down to its stage now
            auto st = store.Prepare("UPDATE stage_statistics SET stage_progress = ?, progress_value = ? "
                                    "WHERE player_id = ? AND stage_progress > ?");
            st.Bind(1, stage).Bind(2, stage).Bind(3, *made).Bind(4, lastStage).Run();
            if (store.Changes() > 0) ShapeRecords(store, *made, rival, stage, now);
            SetRivalDps(store, title, *made);
            continue;
        }
        const std::string playerId = CreatePlayer(store, title, now);
        store.Prepare("UPDATE players SET display_name = ?, sample = ? WHERE player_id = ?")
            .Bind(1, rival["name"].get<std::string>())
            .Bind(2, number)
            .Bind(3, playerId)
            .Run();
        ShapeRecords(store, playerId, rival, stage, now);
        store
            .Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                     "updated_at) VALUES (?, '', ?, 0, ?, ?, 0)")
            .Bind(1, playerId)
            .Bind(2, stage)
            .Bind(3, stage)
            .Bind(4, 0)
            .Run();
        SetRivalDps(store, title, playerId);
        if (const std::int64_t floor = IntegerOf(rival, "towerFloor"); floor > 0)
            // a rival keeps its floor until a challenger takes it
            store.Prepare("INSERT INTO tower_state (player_id, floor, ends_at, floor_since) VALUES (?, ?, ?, ?)")
                .Bind(1, playerId)
                .Bind(2, floor)
                .Bind(3, std::numeric_limits<std::int32_t>::max())
                .Bind(4, now)
                .Run();
    }
    transaction.Commit();
}

} // namespace server
