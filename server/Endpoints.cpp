#include "server/Endpoints.h"

#include <array>

#include "engine/Log.h"
#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Functions.h"

namespace server {

using services::BackendErrorCode;
using nlohmann::json;

namespace {

constexpr size_t kMaxLoginIdBytes = 100;

// Title-data keys a client may read outside the sign-in's combined data, before and after signing in.
constexpr std::array<std::string_view, 4> kPublicTitleKeys{"setting_json", "game_event", "qa_game_event",
                                                           "mailLanguage"};

std::string LoginId(const json& body, const char* key) {
    std::string id = TextParam(body, key);
    if (id.empty()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " is required");
    if (id.size() > kMaxLoginIdBytes)
        throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " is longer than 100 bytes");
    return id;
}

json SignIn(Call& c, std::string_view kind, const char* idKey) {
    const std::string loginId = LoginId(c.body, idKey);
    const bool create = BoolParam(c.body, "CreateAccount");
    const json* parameters = nullptr;
    if (auto it = c.body.find("InfoRequestParameters"); it != c.body.end() && !it->is_null()) {
        if (!it->is_object()) throw ApiError(BackendErrorCode::InvalidParams, "InfoRequestParameters must be an object");
        parameters = &*it;
    }
    std::optional<std::string> playerId = FindLogin(c.store, kind, loginId);
    bool created = false;
    if (!playerId) {
        if (!create) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
        playerId = CreatePlayer(c.store, c.title, c.nowSeconds());
        AddLogin(c.store, kind, loginId, *playerId);
        created = true;
    }
    auto player = LoadPlayer(c.store, *playerId);
    if (!player) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
    if (player->deleted) throw ApiError(BackendErrorCode::AccountDeleted, "The account has been deleted");
    if (player->banned) throw ApiError(BackendErrorCode::AccountBanned, "The account has been banned");
    const std::int64_t lastLogin = player->lastLoginAt;
    TouchLogin(c.store, *playerId, c.nowSeconds());
    json out{{"SessionTicket", OpenSession(c.store, *playerId, c.nowSeconds(), c.options.sessionLifetime.count())},
             {"PlayerId", *playerId},
             {"NewlyCreated", created}};
    if (lastLogin > 0) out["LastLoginTime"] = IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(lastLogin)));
    out["InfoResultPayload"] = parameters ? CombinedPlayerData(c, *playerId, *parameters) : json::object();
    return out;
}

json LoginWithCustomID(Call& c) { return SignIn(c, LoginKind::CustomId, "CustomId"); }
json LoginWithAndroidDeviceID(Call& c) { return SignIn(c, LoginKind::AndroidDevice, "AndroidDeviceId"); }
json LoginWithIOSDeviceID(Call& c) { return SignIn(c, LoginKind::IOSDevice, "DeviceId"); }
json LoginWithGameCenter(Call& c) { return SignIn(c, LoginKind::GameCenter, "PlayerId"); }

json GetTime(Call& c) { return {{"Time", IsoUtc(c.now)}}; }

json GetTitleData(Call& c) {
    json keys = json::array();
    if (auto it = c.body.find("Keys"); it != c.body.end() && !it->is_null()) {
        if (!it->is_array()) throw ApiError(BackendErrorCode::InvalidParams, "Keys must be a list of texts");
        keys = *it;
    } else {
        for (auto key : kPublicTitleKeys) keys.push_back(key);
    }
    json data = json::object();
    for (const auto& key : keys) {
        if (!key.is_string()) throw ApiError(BackendErrorCode::InvalidParams, "Keys must be a list of texts");
        const auto& name = key.get_ref<const std::string&>();
        bool isPublic = false;
        for (auto allowed : kPublicTitleKeys) isPublic = isPublic || allowed == name;
        if (!isPublic) continue;
        if (auto doc = c.title.title.find(name); doc != c.title.title.end()) data[name] = doc->second;
    }
    return {{"Data", data}};
}

json ExecuteCloudScript(Call& c) {
    const std::string name = TextParam(c.body, "FunctionName");
    if (name.empty()) throw ApiError(BackendErrorCode::InvalidParams, "FunctionName is required");
    if (auto it = c.body.find("SpecificRevision"); it != c.body.end() && !it->is_null() && !it->is_number_integer())
        throw ApiError(BackendErrorCode::InvalidParams, "SpecificRevision must be an integer");
    BoolParam(c.body, "GeneratePlayStreamEvent");
    static const json kNoArgument = nullptr;
    auto arg = c.body.find("FunctionParameter");
    FunctionCall f{c, arg != c.body.end() ? *arg : kNoArgument, {}};
    json out{{"FunctionName", name}, {"Revision", 1}};
    const auto started = std::chrono::steady_clock::now();
    CloudFunction fn = FindCloudFunction(name);
    if (!fn) {
        out["FunctionResult"] = nullptr;
        out["Error"] = {{"Error", "CloudScriptNotFound"},
                        {"Message", "No function named " + name + " was found to execute"},
                        {"StackTrace", ""}};
    } else {
        // a failing function leaves nothing behind, but its envelope still reaches the client
        c.store.Exec("SAVEPOINT cloud_function");
        try {
            json result = fn(f);
            c.store.Exec("RELEASE cloud_function");
            if (result.is_object() && !result.contains("serverUtcTime")) result["serverUtcTime"] = IsoUtc(c.now);
            out["FunctionResult"] = std::move(result);
        } catch (const std::exception& e) {
            c.store.Exec("ROLLBACK TO cloud_function");
            c.store.Exec("RELEASE cloud_function");
            const auto* script = dynamic_cast<const ScriptError*>(&e);
            ScriptError error = script ? *script : ScriptError("CloudScriptFunctionError", "The function failed");
            if (!script) engine::Log::Write(engine::LogType::Error, "cloud function " + name + ": " + e.what());
            f.Log("Error", error.what(),
                  {{"api", error.api.empty() ? name : error.api},
                   {"apiError", {{"error", error.name}, {"errorCode", error.apiCode}}}});
            out["FunctionResult"] = nullptr;
            out["Error"] = {{"Error", error.name}, {"Message", error.what()}, {"StackTrace", ""}};
        }
    }
    out["Logs"] = std::move(f.logs);
    out["ExecutionTimeSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

constexpr Endpoint kEndpoints[] = {
    {"/Client/LoginWithCustomID", false, &LoginWithCustomID},
    {"/Client/LoginWithAndroidDeviceID", false, &LoginWithAndroidDeviceID},
    {"/Client/LoginWithIOSDeviceID", false, &LoginWithIOSDeviceID},
    {"/Client/LoginWithGameCenter", false, &LoginWithGameCenter},
    {"/Client/GetTime", false, &GetTime},
    {"/Client/GetTitleData", false, &GetTitleData},
    {"/Client/ExecuteCloudScript", true, &ExecuteCloudScript},
};

} // namespace

const Endpoint* FindEndpoint(std::string_view path) {
    for (const auto& e : kEndpoints)
        if (e.path == path) return &e;
    return nullptr;
}

json CombinedPlayerData(Call& c, const std::string& playerId, const json& parameters) {
    auto wants = [&](const char* key) { return BoolParam(parameters, key); };
    json out = json::object();
    auto player = LoadPlayer(c.store, playerId);
    if (wants("GetUserAccountInfo") && player) {
        json title{{"Created", IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(player->createdAt)))}};
        if (!player->displayName.empty()) title["DisplayName"] = player->displayName;
        out["AccountInfo"] = {{"PlayerId", playerId}, {"TitleInfo", title}};
    }
    if (wants("GetUserReadOnlyData")) {
        json data = json::object();
        for (const auto& e : ReadOnlyData(c.store, playerId))
            data[e.key] = {{"Value", e.value},
                           {"LastUpdated", IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(e.updatedAt)))}};
        out["UserReadOnlyData"] = std::move(data);
    }
    if (wants("GetUserData")) out["UserData"] = json::object();
    if (wants("GetUserVirtualCurrency")) {
        json money = json::object();
        for (const auto& [code, amount] : Currencies(c.store, playerId)) money[code] = amount;
        out["UserVirtualCurrency"] = std::move(money);
    }
    if (wants("GetUserInventory")) out["UserInventory"] = json::array();
    if (wants("GetTitleData")) {
        json data = json::object();
        for (const auto& [key, text] : c.title.title) data[key] = text;
        out["TitleData"] = std::move(data);
    }
    if (wants("GetPlayerProfile") && player) {
        json profile{{"PlayerId", playerId}};
        if (!player->displayName.empty()) profile["DisplayName"] = player->displayName;
        json tags = json::array();
        for (const auto& tag : ProfileTags(c.store, playerId)) tags.push_back({{"TagValue", tag}});
        profile["Tags"] = std::move(tags);
        out["PlayerProfile"] = std::move(profile);
    }
    return out;
}

} // namespace server
