// The functions the sign-in needs: the developer and maintenance check, the new-player defaults and the
// comeback reward.
#include "server/Accounts.h"
#include "server/functions/Functions.h"
#include "server/functions/Mail.h"

namespace server {

nlohmann::json CheckDeveloper(FunctionCall& f) {
    auto player = LoadPlayer(f.call.store, f.call.playerId);
    return {{"error", false}, {"isDeveloper", player && player->developer}};
}

// Marks the defaults applied and hands back the player's records. The records are the starting kit
// written when the account was made (or the player's later progress): asking again never resets them.
nlohmann::json DefaultPlayerSetting(FunctionCall& f) {
    Call& c = f.call;
    nlohmann::json out{{"error", false}};
    for (const auto& [key, reply] : {std::pair{"user_data", "userData"}, std::pair{"inventory_data", "inventoryData"}}) {
        if (auto value = ReadOnlyValue(c.store, c.playerId, key)) out[reply] = *value;
    }
    SetReadOnlyValue(c.store, c.playerId, "is_default_settings_applied", "true", c.nowSeconds());
    return out;
}

} // namespace server

namespace server {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kComebackMailSeconds = 7 * kDaySeconds;

std::int64_t IntMember(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

} // namespace

// The comeback reward of the running comeback event ("comeback_event_data"), once per event, for a
// player last seen on a device before the event's absence window (StandardTimeStampDay - OffDays). A new
// player counts as seen when the account was made. The reward is a mail of the gems in the player box
// (its id in the reply's "mailId"), also noted as read-only "comeback_reward" ({"EventId",
// "RewardGemAmount", "ExpiredTime"}).
nlohmann::json RequestComebackEventReward(FunctionCall& f) {
    Call& c = f.call;
    auto refused = [](const char* reason) { return nlohmann::json{{"error", true}, {"reasonOfError", reason}}; };
    auto doc = c.title.title.find("comeback_event_data");
    nlohmann::json event = doc == c.title.title.end() ? nlohmann::json() : nlohmann::json::parse(doc->second, nullptr, false);
    if (!event.is_object() || !event.contains("EventId") || !event["EventId"].is_string()) return refused("no_event");
    const std::string eventId = event["EventId"].get<std::string>();
    const std::int64_t now = c.nowSeconds();
    if (now / kDaySeconds >= IntMember(event, "EndEventTimeStampDay")) return refused("no_event");

    std::int64_t lastSeen = LastDeviceSeen(c.store, c.playerId);
    if (lastSeen <= 0)
        if (auto player = LoadPlayer(c.store, c.playerId)) lastSeen = player->createdAt;
    if (IntMember(event, "StandardTimeStampDay") - IntMember(event, "OffDays") < lastSeen / kDaySeconds)
        return refused("not_eligible");

    auto claimed = c.store.Prepare("SELECT 1 FROM comeback_claims WHERE player_id = ? AND event_id = ?");
    claimed.Bind(1, c.playerId).Bind(2, eventId);
    if (claimed.Step()) return refused("already_received");
    c.store.Prepare("INSERT INTO comeback_claims (player_id, event_id, claimed_at) VALUES (?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, eventId)
        .Bind(3, now)
        .Run();
    const std::int64_t amount = IntMember(event, "RewardGemAmount");
    SetReadOnlyValue(c.store, c.playerId, "comeback_reward",
                     nlohmann::json{{"EventId", eventId}, {"RewardGemAmount", amount},
                                    {"ExpiredTime", now + kComebackMailSeconds}}
                         .dump(),
                     now);
    // the mail the device shows is the one the server pays
    const std::int64_t mailId = SendMail(c, false, "", "gem", std::to_string(amount), kComebackMailSeconds);
    return {{"error", false}, {"RewardGemAmount", amount}, {"mailId", mailId}};
}

} // namespace server
