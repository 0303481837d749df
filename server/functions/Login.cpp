// The functions the sign-in needs: the developer and maintenance check and the new-player defaults.
#include "server/Accounts.h"
#include "server/functions/Functions.h"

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
