// Account functions: which account an e-mail account now covers, the push switches.
#include "server/Accounts.h"
#include "server/functions/Functions.h"

namespace server {

// {"idToCovered"}: the player id whose data the e-mail account covered before, or empty. The signed-in
// account now covers the e-mail account's data: its "email_Linked" reads true at the next sign-in.
nlohmann::json SetEmailLink(FunctionCall& f) {
    Call& c = f.call;
    const nlohmann::json& args = f.args;
    auto covered = args.is_object() ? args.find("idToCovered") : args.end();
    if (!args.is_object() || covered == args.end() || !covered->is_string())
        throw ScriptError("InvalidParams", "setEmailLink needs the text idToCovered");
    SetReadOnlyValue(c.store, c.playerId, "email_Linked", "true", c.nowSeconds());
    SetReadOnlyValue(c.store, c.playerId, "email_covered_id", covered->get<std::string>(), c.nowSeconds());
    return {{"error", false}};
}

// {"isPushOff", "isPushNightOff"}: the push switches, read back at sign-in from the read-only
// "OptionInfo" ({"PushOff", "PushNightOff"}) and the profile tags "PushOff" and "PushNightOff".
nlohmann::json PushNotificationSetting(FunctionCall& f) {
    Call& c = f.call;
    const nlohmann::json& args = f.args;
    auto flag = [&](const char* key) {
        auto it = args.is_object() ? args.find(key) : args.end();
        if (it == args.end() || !it->is_boolean())
            throw ScriptError("InvalidParams", std::string("pushNotificationSetting needs the boolean ") + key);
        return it->get<bool>();
    };
    const bool off = flag("isPushOff"), nightOff = flag("isPushNightOff");
    SetReadOnlyValue(c.store, c.playerId, "OptionInfo",
                     nlohmann::json{{"PushOff", off}, {"PushNightOff", nightOff}}.dump(), c.nowSeconds());
    SetProfileTag(c.store, c.playerId, "PushOff", off);
    SetProfileTag(c.store, c.playerId, "PushNightOff", nightOff);
    return {{"error", false}};
}

} // namespace server
