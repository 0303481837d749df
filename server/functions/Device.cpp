// The device functions: which device plays an account now ("refreshLastDevice"), with the live settings
// every device check carries (minimum versions, login code, maintenance, multipliers), and the player's
// virtual server.
//
// One account plays on one device at a time. The device that checks in with isForLogin becomes the
// playing one; the device it replaced learns at its next background check that it must close. The
// playing device's tag and the time it was last seen are kept in the player's read-only data
// ("last_device_tag", "last_device_timestamp"), which the sign-in hands to the client.
#include <algorithm>
#include <cctype>

#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Functions.h"
#include "server/JsonText.h"

namespace server {

using nlohmann::json;

namespace {

constexpr size_t kMaxDeviceTagBytes = 200;
constexpr std::int64_t kDefaultCheckPeriodSeconds = 15;

const json* Member(const json& args, const char* key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() || it->is_null() ? nullptr : &*it;
}

// The remote settings document of the edition (QA editions read the "qa_" one); {} when absent or damaged.
json SettingDocument(const Call& c, bool qa) {
    auto it = c.title.title.find(qa ? "qa_setting_json" : "setting_json");
    if (it == c.title.title.end()) return json::object();
    json doc = json::parse(it->second, nullptr, false);
    return doc.is_object() ? doc : json::object();
}

// How long a device counts as playing after its last check: two of the devices' check periods.
std::int64_t RecentSeconds(const json& settings) {
    std::int64_t period = kDefaultCheckPeriodSeconds;
    if (auto it = settings.find("MultiDeviceCheckPeriod"); it != settings.end() && it->is_number_integer())
        period = std::clamp<std::int64_t>(it->get<std::int64_t>(), 1, 24 * 3600);
    return 2 * period;
}

bool ValidTag(const std::string& tag) {
    return !tag.empty() && tag.size() <= kMaxDeviceTagBytes &&
           std::none_of(tag.begin(), tag.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; });
}

json RefreshLastDeviceFor(FunctionCall& f, bool qa) {
    Call& c = f.call;
    const json* forLogin = Member(f.args, "isForLogin");
    const json* tagArg = Member(f.args, "deviceTag");
    if (!forLogin || !forLogin->is_boolean() || !tagArg || !tagArg->is_string() || !ValidTag(tagArg->get<std::string>()))
        throw ScriptError("InvalidParams", "refreshLastDevice needs the boolean isForLogin and a deviceTag text");
    const std::string tag = tagArg->get<std::string>();
    const std::int64_t now = c.nowSeconds();

    const json settings = SettingDocument(c, qa);
    json out = LiveSettings(c, settings);
    out["error"] = false;

    const auto lastTag = ReadOnlyValue(c.store, c.playerId, "last_device_tag");
    std::int64_t lastSeen = LastDeviceSeen(c.store, c.playerId);
    const bool otherDevice = lastTag && !lastTag->empty() && *lastTag != tag;
    if (otherDevice && !forLogin->get<bool>()) {
        // replaced by a later sign-in: this device must stop; the playing device's record stays as it is
        out["needClose"] = true;
        out["willOtherClose"] = false;
        out["otherWasPlayingRecently"] = false;
        return out;
    }
    if (otherDevice) {
        // The other device may still be running as long as its session can live; it was playing just now
        // when seen within two check periods, and this device then waits for it to close.
        const std::int64_t since = now - lastSeen;
        out["willOtherClose"] = since < c.options.sessionLifetime.count();
        out["otherWasPlayingRecently"] = since <= RecentSeconds(settings);
    } else {
        out["willOtherClose"] = false;
        out["otherWasPlayingRecently"] = false;
    }
    out["needClose"] = false;
    SetReadOnlyValue(c.store, c.playerId, "last_device_tag", tag, now);
    SetReadOnlyValue(c.store, c.playerId, "last_device_timestamp", std::to_string(now), now);
    return out;
}

// A virtual server id: empty for the first server, else two decimal digits.
bool ValidServerId(const std::string& id) {
    return id.empty() || (id.size() == 2 && std::isdigit(static_cast<unsigned char>(id[0])) &&
                          std::isdigit(static_cast<unsigned char>(id[1])));
}

} // namespace

json LiveSettings(Call& c, const json& settings) {
    json out = json::object();
    // answer key <- remote settings key; the operator's server_settings rows (by answer key) win
    constexpr std::pair<const char*, const char*> kKeys[] = {
        {"minAndroidVersionCode", "MinAndroidVersion"},
        {"miniOSVersionCode", "MiniOSVersion"},
        {"minLoginCode", "MinLoginCode"},
        {"AlwaysCheckDeveloper", "AlwaysCheckDeveloper"},
        {"MaxBuffMultiplier", "MaxBuffMultiplier"},
        {"DungeonPassSpecialMultiplier", "DungeonPassSpecialMultiplier"},
        {"DungeonPassPremiumMultiplier", "DungeonPassPremiumMultiplier"},
        {"IsMaintenance", "IsMaintenance"},
        {"MaintenanceEndTime", "MaintenanceEndTime"},
    };
    for (const auto& [answerKey, settingKey] : kKeys)
        if (auto it = settings.find(settingKey); it != settings.end() && !it->is_null()) out[answerKey] = *it;
    auto st = c.store.Prepare("SELECT key, value FROM server_settings");
    while (st.Step()) {
        const std::string key = st.Text(0);
        const bool known = std::any_of(std::begin(kKeys), std::end(kKeys),
                                       [&](const auto& k) { return key == k.first; });
        json value = ParseBoundedJson(st.Text(1));
        if (known && !value.is_discarded()) out[key] = std::move(value);
    }
    if (!out.contains("IsMaintenance")) out["IsMaintenance"] = false;
    return out;
}

json RefreshLastDevice(FunctionCall& f) { return RefreshLastDeviceFor(f, false); }
json RefreshLastDeviceQA(FunctionCall& f) { return RefreshLastDeviceFor(f, true); }

// {"serverId"}: moves the player to that virtual server; the profile keeps it as the one tag naming
// "Server" ("Server" alone for the first server, "Server07" for server 07).
json UpdateVirtualServer(FunctionCall& f) {
    Call& c = f.call;
    const json* idArg = Member(f.args, "serverId");
    const std::string id = idArg && idArg->is_string() ? idArg->get<std::string>() : std::string("?");
    if (!idArg || !idArg->is_string() || !ValidServerId(id))
        throw ScriptError("InvalidParams", "updateVirtualServer needs a serverId of two digits, or empty");
    for (const auto& tag : ProfileTags(c.store, c.playerId))
        if (tag.find("Server") != std::string::npos) SetProfileTag(c.store, c.playerId, tag, false);
    SetProfileTag(c.store, c.playerId, "Server" + id, true);
    return {{"error", false}, {"serverId", id}};
}

} // namespace server
