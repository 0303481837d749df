/*
 * Answers requests by path: a constant table pairs each path with its handler, and FindEndpoint
 * looks it up. A handler works on the Call's store and title data and returns the reply's JSON, or
 * throws ApiError to refuse. The four sign-ins by id go through SignIn, which finds or creates the
 * account and checks the device secret, and then CompleteSignIn, which opens the session and adds
 * the player data asked for. That combined data and the single reads share the same builders, so
 * both give records, items and currencies in one shape. The handlers keep no state between
 * requests here.
 */
#include "server/Endpoints.h"

#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "server/Accounts.h"
#include "server/PlatformToken.h"
#include "server/Server.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/Mail.h"
#include "server/functions/Leaderboard.h"
#include "server/functions/Rewards.h"
#include "server/functions/TitleRules.h"
#include "server/JsonText.h"

namespace server {

using services::BackendErrorCode;
using nlohmann::json;

namespace {

// Counted in bytes, not characters: an id of 40 three-byte UTF-8 characters is 120 bytes and is
// refused. The message in LoginIdParam spells the 100 out, so the two change together.
constexpr size_t kMaxLoginIdBytes = 100;
// DeviceSecretParam's message names both secret limits as numbers and has to follow them.
constexpr size_t kMinDeviceSecretBytes = 32;
constexpr size_t kMaxDeviceSecretBytes = 256;

// Title-data keys a client may read outside the sign-in's combined data, before and after signing in.
constexpr std::array<std::string_view, 4> kPublicTitleKeys{"setting_json", "game_event", "qa_game_event",
                                                           "mailLanguage"};

// Stored times are whole seconds since the Unix epoch; 86400 becomes the text for the start of 2
// January 1970, UTC.
json Time(std::int64_t seconds) { return IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(seconds))); }

// The pointer leads into the body and holds only as long as the body does. A missing key and an
// explicit null both give nullptr; any other value that is not an object is refused.
const json* InfoParameters(const json& body) {
    auto it = body.find("InfoRequestParameters");
    if (it == body.end() || it->is_null()) return nullptr;
    if (!it->is_object()) throw ApiError(BackendErrorCode::InvalidParams, "InfoRequestParameters must be an object");
    return &*it;
}

// The secret a device made on its first start and sends with its id: 32 to 256 bytes of text.
std::string DeviceSecretParam(const json& body) {
    // A missing secret reads as an empty text, so the lower limit refuses it too, with the same
    // error.
    std::string secret = TextParam(body, "DeviceSecret");
    if (secret.size() < kMinDeviceSecretBytes || secret.size() > kMaxDeviceSecretBytes)
        throw ApiError(BackendErrorCode::InvalidParams, "DeviceSecret must be a text of 32 to 256 bytes");
    return secret;
}

// A device id is known to more than its device, so it signs in only with the device's secret
// (`withSecret`): the first sign-in of an id keeps the secret's hash beside it. An id kept before
// secrets existed takes the first secret it is signed in with.
json SignIn(Call& c, std::string_view kind, const char* idKey, bool withSecret = false) {
    // The arguments are read and checked before the store is asked, so a malformed request is
    // refused before any lookup or new account.
    const std::string loginId = LoginIdParam(c.body, idKey);
    const std::string secret = withSecret ? DeviceSecretParam(c.body) : std::string();
    // Called for its check alone; CompleteSignIn fetches the parameters again when it builds the
    // reply.
    InfoParameters(c.body);
    const bool create = BoolParam(c.body, "CreateAccount");
    // the id, its secret and its account in one read
    std::optional<LoginRow> login = FindSignIn(c.store, kind, loginId, c.nowSeconds());
    // Kept apart from the row, because the branch below fills in `login` and the reply still has
    // to say whether the account is new.
    const bool created = !login;
    if (created) {
        if (!create) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
        // Counted before the player is made, so an address over its limit is turned away before
        // any account rows are written.
        CountNewAccount(c);
        const std::string playerId = CreatePlayer(c.store, c.title, c.nowSeconds());
        AddLogin(c.store, kind, loginId, playerId);
        // Stands in for the row a lookup would have found. It has no secret hash, so a new device
        // id gets its secret stored by the same step below that serves older ids without one.
        login = LoginRow{playerId, std::nullopt, LoadSignIn(c.store, playerId, c.nowSeconds())};
    }
    if (withSecret) {
        // A mismatch throws here, before CompleteSignIn records the sign-in or opens a session.
        const SecretCheck check = CheckSecret(login->secretHash, secret);
        if (check == SecretCheck::Differs)
            throw ApiError(BackendErrorCode::InvalidUsernameOrPassword, "The device id and its secret do not match");
        if (check == SecretCheck::Unset) SetLoginSecret(c.store, kind, loginId, secret);
    }
    // Only the account is moved out of the row; the player id beside it is passed by reference and
    // stays intact for the call.
    return CompleteSignIn(c, login->playerId, std::move(login->account), created);
}

// A custom id that comes with a platform token is the platform's user id, vouched for by its sign-in
// service; it is kept apart from plain custom ids, so the id without the token reaches no such account.
json LoginWithCustomID(Call& c) {
    // False means only that no token came. A token that fails its check throws, so such a request
    // never falls through to the plain custom id below.
    if (PlatformTokenParam(c, "CustomId", false)) return SignIn(c, LoginKind::Platform, "CustomId");
    return SignIn(c, LoginKind::CustomId, "CustomId");
}
json LoginWithAndroidDeviceID(Call& c) { return SignIn(c, LoginKind::AndroidDevice, "AndroidDeviceId", true); }
json LoginWithIOSDeviceID(Call& c) { return SignIn(c, LoginKind::IOSDevice, "DeviceId", true); }
json LoginWithGameCenter(Call& c) {
    // With `required` set the call either returns true or throws, so its result needs no look.
    PlatformTokenParam(c, "PlayerId", true);
    return SignIn(c, LoginKind::GameCenter, "PlayerId");
}

json GetTime(Call& c) { return {{"Time", IsoUtc(c.now)}}; }

bool IsPublicTitleKey(std::string_view key) {
    for (auto allowed : kPublicTitleKeys)
        if (allowed == key) return true;
    return false;
}

// Without "Keys" all the public keys are answered. Keys that are not public, or have no document,
// are left out without an error, and an empty list gives an empty "Data".
json GetTitleData(Call& c) {
    std::vector<std::string> keys(kPublicTitleKeys.begin(), kPublicTitleKeys.end());
    if (auto asked = TextListParam(c.body, "Keys")) keys = std::move(*asked);
    json data = json::object();
    for (const auto& key : keys) {
        if (!IsPublicTitleKey(key)) continue;
        if (auto doc = c.title.title.find(key); doc != c.title.title.end()) data[key] = doc->second;
    }
    return {{"Data", data}};
}

// No list means every record, while an empty list means none.
json ReadOnlyDataOf(Call& c, const std::string& playerId, const std::optional<std::vector<std::string>>& keys) {
    json data = json::object();
    // the records' texts are moved into the reply, not copied: they are most of its bytes
    auto& records = *data.get_ptr<json::object_t*>();
    // The filter has to compare the key before anything is moved, and the key itself is moved
    // last, once the entry is complete.
    for (auto& e : ReadOnlyData(c.store, playerId)) {
        if (keys && std::find(keys->begin(), keys->end(), e.key) == keys->end()) continue;
        json entry(json::value_t::object);
        auto& members = *entry.get_ptr<json::object_t*>();
        members.emplace("Value", std::move(e.value));
        members.emplace("LastUpdated", Time(e.updatedAt));
        records.insert_or_assign(std::move(e.key), std::move(entry));
    }
    return data;
}

json InventoryOf(Call& c, const std::string& playerId) {
    json items = json::array();
    // The instance id settles the order of items bought in the same second, so the list comes out
    // the same at each read.
    auto st = c.store.Prepare("SELECT instance_id, item_id, item_class, catalog_version, purchased_at, remaining_uses, "
                              "custom_data FROM items WHERE player_id = ? ORDER BY purchased_at, instance_id");
    st.Bind(1, playerId);
    while (st.Step()) {
        json item{{"ItemInstanceId", st.Text(0)}, {"ItemId", st.Text(1)},   {"ItemClass", st.Text(2)},
                  {"CatalogVersion", st.Text(3)}, {"PurchaseDate", Time(st.Int(4))}};
        // An item without a use count has no "RemainingUses" at all, which keeps it distinct from
        // an item with 0 uses left.
        if (!st.IsNull(5)) item["RemainingUses"] = st.Int(5);
        json custom = ParseBoundedJson(st.Text(6));
        // Custom data that parses to something else, such as a list, is sent as {}, so the member
        // is always an object.
        item["CustomData"] = custom.is_object() ? custom : json::object();
        items.push_back(std::move(item));
    }
    return items;
}

json CurrenciesOf(Call& c, const std::string& playerId) {
    json money = json::object();
    for (const auto& [code, amount] : Currencies(c.store, playerId)) money[code] = amount;
    return money;
}

json GetUserReadOnlyData(Call& c) {
    // Mail goes first, so that any record its delivery changes is already in this reply.
    DeliverMail(c, c.playerId);
    return {{"Data", ReadOnlyDataOf(c, c.playerId, TextListParam(c.body, "Keys"))}, {"DataVersion", 0}};
}

json GetCatalogItems(Call& c) {
    const std::string version = TextParam(c.body, "CatalogVersion");
    // An empty or missing version asks for the current catalog; any other text must equal the
    // title's version exactly.
    if (!version.empty() && version != c.title.catalogVersion)
        throw ApiError(BackendErrorCode::InvalidParams, "No catalog of version " + version);
    return {{"Catalog", c.title.catalog}};
}

json GetUserInventory(Call& c) {
    return {{"Inventory", InventoryOf(c, c.playerId)},
            {"VirtualCurrency", CurrenciesOf(c, c.playerId)},
            {"VirtualCurrencyRechargeTimes", json::object()}};
}

// The drop tables a summon-probability screen shows; read with a session, never with a developer key.
json GetDropTables(Call& c) {
    // The list itself must be there, but ids without a table are skipped: asking for one known and
    // one unknown id returns one table.
    auto ids = TextListParam(c.body, "TableIDs");
    if (!ids) throw ApiError(BackendErrorCode::InvalidParams, "TableIDs is required");
    json tables = json::object();
    for (const auto& id : *ids)
        if (auto it = c.title.dropTables.find(id); it != c.title.dropTables.end()) tables[id] = *it;
    return {{"Tables", tables}};
}

constexpr size_t kMaxApplicationIdBytes = 100;
constexpr size_t kMaxLanguageBytes = 16;

bool HasControlCharacter(std::string_view text) {
    // The bytes must be read as unsigned. As signed values, UTF-8 bytes from 0x80 up would be
    // negative, thus below 0x20, and a name with "é" (0xC3 0xA9) would be refused.
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7F) return true;
    return false;
}

// The display name other players see: by the name rules the device applies too, unique in the world.
// The first name is free; a change of an existing one costs gems from the server's balance.
// -> {"DisplayName", "GemBalance" (the gems held after the change)}
json UpdateUserTitleDisplayName(Call& c) {
    // The order matters: the name's rules, then its uniqueness, then the payment, then the write,
    // so a refused name never reaches the charge.
    const std::string name = TextParam(c.body, "DisplayName");
    if (HasControlCharacter(name) || !IsAcceptableName(c, name))
        throw ApiError(BackendErrorCode::InvalidParams, "DisplayName is not a name the rules take");
    // "Knight" and "knight" are one name to the players who see them
    auto taken = c.store.Prepare(
        "SELECT player_id FROM players WHERE lower(display_name) = lower(?) AND player_id <> ? LIMIT 1");
    // The player's own row is left out of the search, so "knight" may become "Knight" without
    // clashing with itself.
    taken.Bind(1, name).Bind(2, c.playerId);
    if (taken.Step())
        throw ApiError(BackendErrorCode::NameNotAvailable, "The display name is already in use");
    const auto player = LoadPlayer(c.store, c.playerId);
    // A player without a row counts as having no name yet, which makes the change below free.
    const std::string current = player ? player->displayName : std::string();
    // The comparison is exact: sending the same name again is free, but a change of case alone,
    // "knight" to "Knight", is charged.
    if (!current.empty() && current != name) {
        const std::int64_t gems = CurrencyAmount(c.store, c.playerId, "GE");
        // A balance equal to the price is enough and leaves 0.
        if (gems < game::nickname::kNameChangePrice)
            throw ApiError(BackendErrorCode::InsufficientFunds, "A name change costs " + std::to_string(game::nickname::kNameChangePrice) + " gems");
        // The charge and the new name belong to one request, so a failure after this line that
        // refuses the request takes the charge back as well.
        AddCurrency(c, "GE", -game::nickname::kNameChangePrice, "name change");
    }
    c.store.Prepare("UPDATE players SET display_name = ? WHERE player_id = ?").Bind(1, name).Bind(2, c.playerId).Run();
    // The balance is read again here, so it already has the price taken off.
    return {{"DisplayName", name}, {"GemBalance", CurrencyAmount(c.store, c.playerId, "GE")}};
}

// Takes 1 to 16 bytes without control characters and keeps the text as it was sent.
json SetProfileLanguage(Call& c) {
    const std::string language = TextParam(c.body, "Language");
    if (language.empty() || language.size() > kMaxLanguageBytes || HasControlCharacter(language))
        throw ApiError(BackendErrorCode::InvalidParams, "Language must be a language code");
    c.store.Prepare("UPDATE players SET language = ? WHERE player_id = ?").Bind(1, language).Bind(2, c.playerId).Run();
    return json::object();
}

// The chat service's sign-in token; it lives as long as a session.
json GetChatAuthToken(Call& c) {
    const std::string application = TextParam(c.body, "ChatApplicationId");
    if (application.empty() || application.size() > kMaxApplicationIdBytes)
        throw ApiError(BackendErrorCode::InvalidParams, "ChatApplicationId is required");
    return {{"AuthToken", OpenChatToken(c.store, c.playerId, application, c.nowSeconds(), c.options.sessionLifetime.count())}};
}

// Failures come in two forms. Malformed arguments refuse the request with an ApiError; an unknown
// or failing function gives a normal reply whose "Error" is filled and whose "FunctionResult" is
// null.
json ExecuteCloudScript(Call& c) {
    const std::string name = TextParam(c.body, "FunctionName");
    if (name.empty()) throw ApiError(BackendErrorCode::InvalidParams, "FunctionName is required");
    if (auto it = c.body.find("SpecificRevision"); it != c.body.end() && !it->is_null() && !it->is_number_integer())
        throw ApiError(BackendErrorCode::InvalidParams, "SpecificRevision must be an integer");
    // Read for its type check alone: a value that is not a boolean is refused as InvalidParams.
    BoolParam(c.body, "GeneratePlayStreamEvent");
    // A request without "FunctionParameter" hands the function a JSON null.
    static const json kNoArgument = nullptr;
    auto arg = c.body.find("FunctionParameter");
    // Both branches are const json lvalues, so the choice between them copies nothing, however
    // large the argument.
    FunctionCall f{c, arg != c.body.end() ? *arg : kNoArgument, {}};
    json out{{"FunctionName", name}, {"Revision", 1}};
    // The steady clock keeps the measured time from going negative when the system's time is set
    // back.
    const auto started = std::chrono::steady_clock::now();
    CloudFunction fn = FindCloudFunction(name);
    if (!fn) {
        out["FunctionResult"] = nullptr;
        out["Error"] = {{"Error", "CloudScriptNotFound"},
                        {"Message", "No function named " + name + " was found to execute"},
                        {"StackTrace", ""}};
    } else {
        // a failing function leaves nothing behind, but its envelope still reaches the client
        c.store.Prepare("SAVEPOINT cloud_function").Run();
        // The conflict handler has to stay ahead of the general one; otherwise a conflict could be
        // reported as a failed function instead of reaching the caller that repeats the request.
        try {
            json result = fn(f);
            // Releasing the savepoint folds the function's writes into the enclosing transaction;
            // they last only if that one commits.
            c.store.Prepare("RELEASE cloud_function").Run();
            // A time the function set itself is kept, and results that are not objects, such as a
            // list or null, pass unchanged.
            if (result.is_object() && !result.contains("serverUtcTime")) result["serverUtcTime"] = IsoUtc(c.now);
            out["FunctionResult"] = std::move(result);
        } catch (const StoreConflict&) {
            // the whole request runs again: a concurrent write won
            throw;
        } catch (const std::exception& e) {
            // ROLLBACK TO undoes the writes but leaves the savepoint open, so the RELEASE after it
            // is needed to close it.
            c.store.Prepare("ROLLBACK TO cloud_function").Run();
            c.store.Prepare("RELEASE cloud_function").Run();
            // Only a ScriptError's own name and message reach the client. Any other exception, an
            // ApiError thrown inside a function included, becomes the general "The function
            // failed", with its text going to the server's log.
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
    // Reached after success and failure alike. The rollback undoes only the store, so lines the
    // function logged before it failed are still sent.
    out["Logs"] = std::move(f.logs);
    out["ExecutionTimeSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

// Each row holds the path, whether the request needs a signed-in player, and the handler. A
// handler that uses c.playerId must have true here, as the id is empty for sign-ins and public
// reads. Lookup takes the first match, so a second row with the same path would never be reached.
constexpr Endpoint kEndpoints[] = {
    {"/Client/LoginWithCustomID", false, &LoginWithCustomID},
    {"/Client/LoginWithAndroidDeviceID", false, &LoginWithAndroidDeviceID},
    {"/Client/LoginWithIOSDeviceID", false, &LoginWithIOSDeviceID},
    {"/Client/LoginWithGameCenter", false, &LoginWithGameCenter},
    {"/Client/GetTime", false, &GetTime},
    {"/Client/GetTitleData", false, &GetTitleData},
    {"/Client/GetUserReadOnlyData", true, &GetUserReadOnlyData},
    {"/Client/GetCatalogItems", true, &GetCatalogItems},
    {"/Client/GetUserInventory", true, &GetUserInventory},
    {"/Client/GetDropTables", true, &GetDropTables},
    {"/Client/PurchaseItem", true, &PurchaseItem},
    {"/Client/RegisterWithEmail", false, &RegisterWithEmail},
    {"/Client/LoginWithEmailAddress", false, &LoginWithEmailAddress},
    {"/Client/LinkCustomID", true, &LinkCustomID},
    {"/Client/UnlinkCustomID", true, &UnlinkCustomID},
    {"/Client/IssueEmailRefreshToken", true, &IssueEmailRefreshToken},
    {"/Client/LoginWithRefreshToken", false, &LoginWithRefreshToken},
    {"/Client/LinkEmailRefreshToken", true, &LinkEmailRefreshToken},
    {"/Client/RevokeRefreshToken", false, &RevokeRefreshToken},
    {"/Client/SendAccountRecoveryEmail", false, &SendAccountRecoveryEmail},
    {"/Client/ResetPasswordWithCode", false, &ResetPasswordWithCode},
    {"/Client/LinkGameCenterAccount", true, &LinkGameCenterAccount},
    {"/Client/AndroidDevicePushNotificationRegistration", true, &AndroidDevicePushNotificationRegistration},
    {"/Client/UpdateUserTitleDisplayName", true, &UpdateUserTitleDisplayName},
    {"/Client/SetProfileLanguage", true, &SetProfileLanguage},
    {"/Client/GetLeaderboard", true, &GetLeaderboard},
    {"/Client/GetLeaderboardAroundPlayer", true, &GetLeaderboardAroundPlayer},
    {"/Client/GetChatAuthToken", true, &GetChatAuthToken},
    {"/Client/ExecuteCloudScript", true, &ExecuteCloudScript},
    {"/Client/GetTitleNews", true, &GetTitleNews},
    {"/Client/RedeemCoupon", true, &RedeemCoupon},
};

} // namespace

// Makes ready what a cloud function can work out from its argument alone; TakePrepared later picks
// it up from the Call. Nothing is refused here: a missing or wrongly typed name, or a missing
// argument, gives an empty result, and the handler deals with the request itself.
std::any Prework(const Endpoint& target, const json& request) {
    if (target.handler != &ExecuteCloudScript) return {};
    auto name = request.find("FunctionName");
    auto arg = request.find("FunctionParameter");
    if (name == request.end() || !name->is_string() || arg == request.end()) return {};
    CloudPrework prework = FindCloudPrework(name->get<std::string>());
    return prework ? prework(*arg) : std::any();
}

// Paths must match exactly, case included; an unknown one gives nullptr. The result points into
// the constant table, so it stays valid for the whole run.
const Endpoint* FindEndpoint(std::string_view path) {
    for (const auto& e : kEndpoints)
        if (e.path == path) return &e;
    return nullptr;
}

std::string LoginIdParam(const json& body, const char* key) {
    std::string id = TextParam(body, key);
    if (id.empty()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " is required");
    // An id of exactly 100 bytes passes and one of 101 is refused.
    if (id.size() > kMaxLoginIdBytes)
        throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " is longer than 100 bytes");
    return id;
}

// Has three outcomes: true for a valid token, false when none came and none is required, and an
// ApiError for everything else.
bool PlatformTokenParam(Call& c, const char* idKey, bool required) {
    auto it = c.body.find("PlatformToken");
    if (it == c.body.end() || it->is_null()) {
        if (required) throw ApiError(BackendErrorCode::InvalidParams, "PlatformToken is required");
        return false;
    }
    if (!it->is_string()) throw ApiError(BackendErrorCode::InvalidParams, "PlatformToken must be a text");
    // the QA editions sign in with the platform id followed by "_qa"
    std::string id = LoginIdParam(c.body, idKey);
    // Only this local copy loses the suffix. For "abc_qa" the token is checked against "abc",
    // while SignIn reads the id again and uses "abc_qa" as the account's key. The length test
    // leaves a bare "_qa" alone, so the id never becomes empty.
    if (id.size() > 3 && id.ends_with("_qa")) id.resize(id.size() - 3);
    if (!PlatformTokenValid(c.options.platformTokenKey, it->get<std::string>(), id, c.nowSeconds()))
        throw ApiError(BackendErrorCode::InvalidUsernameOrPassword, "The platform token is not valid for this id");
    return true;
}

void CountNewAccount(Call& c) {
    // the device itself (the embedded backend) has no address to count
    if (c.clientAddress.empty()) return;
    // The address is part of the counter's name, so each address has its own count, over 3600
    // seconds.
    if (!CountRequest(c.store, "accounts-from:" + c.clientAddress, c.options.accountsPerAddressHour, 3600, c.nowSeconds()))
        throw ApiError(BackendErrorCode::RequestRateLimitExceeded, "Too many new accounts from this address; try again later");
}

// For callers that hold only the player id: it loads the row the other overload expects, and a
// player not found is refused there.
json CompleteSignIn(Call& c, const std::string& playerId, bool created) {
    return CompleteSignIn(c, playerId, LoadSignIn(c.store, playerId, c.nowSeconds()), created);
}

json CompleteSignIn(Call& c, const std::string& playerId, std::optional<SignInRow> read, bool created) {
    const json* parameters = InfoParameters(c.body);
    // These refusals come before anything is written or a session is opened. An account both
    // deleted and banned is reported as deleted.
    if (!read) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
    const PlayerRow& player = read->player;
    if (player.deleted) throw ApiError(BackendErrorCode::AccountDeleted, "The account has been deleted");
    if (player.banned) throw ApiError(BackendErrorCode::AccountBanned, "The account has been banned");
    // Comes from the row read before TouchLogin, so the reply tells the previous sign-in's time
    // and not this one's.
    const std::int64_t lastLogin = player.lastLoginAt;
    // a sign-in again within its second changes nothing there; on a full disk nothing is written, and
    // the mail is delivered at a later sign-in
    if (!c.readOnly && lastLogin != c.nowSeconds()) TouchLogin(c.store, playerId, c.nowSeconds());
    if (!c.readOnly) DeliverMail(c, playerId);
    // each member made in its place: a list of pairs would be built and copied first
    json out(json::value_t::object);
    auto& members = *out.get_ptr<json::object_t*>();
    LiveSession opened;
    // Either call fills `opened`, but UnkeptSession gets no store to write to: on a full disk the
    // session lives only through what is handed on below.
    members.emplace("SessionTicket",
                    c.readOnly ? UnkeptSession(playerId, c.nowSeconds(), c.options.sessionLifetime.count(), opened)
                               : OpenSession(c.store, playerId, read->sessions, c.nowSeconds(),
                                             c.options.sessionLifetime.count(), &opened));
    // Passes the session back through the Call, since the reply carries only its ticket.
    c.openedSession = std::move(opened);
    members.emplace("PlayerId", playerId);
    members.emplace("NewlyCreated", created);
    // A player with no earlier sign-in has 0 here, and the member is left out instead of naming
    // 1970.
    if (lastLogin > 0) members.emplace("LastLoginTime", Time(lastLogin));
    // Built after the mail delivery, so the records, items and currencies read here include what
    // it brought. Without parameters the payload is an empty object.
    members.emplace("InfoResultPayload", parameters ? CombinedPlayerData(c, player, *parameters) : json::object());
    return out;
}

// The views point at the table's own texts, so they outlive the vector.
std::vector<std::string_view> EndpointPaths() {
    std::vector<std::string_view> out;
    for (const auto& e : kEndpoints) out.push_back(e.path);
    return out;
}

// Each part appears only when its flag is true. A missing flag counts as false, and one of the
// wrong type refuses the whole sign-in.
json CombinedPlayerData(Call& c, const PlayerRow& player, const json& parameters) {
    auto wants = [&](const char* key) { return BoolParam(parameters, key); };
    const std::string& playerId = player.playerId;
    json out = json::object();
    if (wants("GetUserAccountInfo")) {
        json title{{"Created", Time(player.createdAt)}};
        if (!player.displayName.empty()) title["DisplayName"] = player.displayName;
        out["AccountInfo"] = {{"PlayerId", playerId}, {"TitleInfo", title}};
    }
    if (wants("GetUserReadOnlyData"))
        out["UserReadOnlyData"] = ReadOnlyDataOf(c, playerId, TextListParam(parameters, "UserReadOnlyDataKeys"));
    if (wants("GetUserData")) out["UserData"] = json::object();
    if (wants("GetUserVirtualCurrency")) out["UserVirtualCurrency"] = CurrenciesOf(c, playerId);
    if (wants("GetUserInventory")) out["UserInventory"] = InventoryOf(c, playerId);
    if (wants("GetTitleData")) {
        // The public list of GetTitleData does not apply here: without "TitleDataKeys" every title
        // document is sent.
        auto keys = TextListParam(parameters, "TitleDataKeys");
        json data = json::object();
        // Going through the documents and not the asked keys means that unknown keys leave no
        // trace and a key asked for twice is sent once.
        for (const auto& [key, text] : c.title.title)
            if (!keys || std::find(keys->begin(), keys->end(), key) != keys->end()) data[key] = text;
        out["TitleData"] = std::move(data);
    }
    if (wants("GetPlayerProfile")) {
        json profile{{"PlayerId", playerId}};
        if (!player.displayName.empty()) profile["DisplayName"] = player.displayName;
        json tags = json::array();
        // The double braces make each tag an object of its own, {"TagValue": tag}. With no tags
        // the list stays [] and is not null.
        for (const auto& tag : ProfileTags(c.store, playerId)) tags.push_back({{"TagValue", tag}});
        profile["Tags"] = std::move(tags);
        out["PlayerProfile"] = std::move(profile);
    }
    return out;
}

} // namespace server
