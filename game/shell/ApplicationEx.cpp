/*
 * Loads the build settings once and answers questions about the build from them.
 * EditorControllerData reads the resource on first access, FromJson validates it into an
 * EditorData, and the result stays in a function-local static that platform() and other callers
 * share. EditorData also keeps a selected id, bounded by a list that Init creates on demand.
 */
#include "game/shell/ApplicationEx.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

int EditorData::SelectID() {
    Init();
    return _selectID;
}

// Clamps to 1 through the list length. With a list of three, -4 gives 1, 2 stays 2, and 5 gives 3.
void EditorData::SetSelectID(int value) {
    Init();
    int length = static_cast<int>(ID_List->size());
    if (value < length)
        _selectID = value <= 0 ? 1 : value;
    else
        _selectID = length;
}

void EditorData::Init() {
    // The list is built once, from the _selectID held at that moment, so later selections do not
    // change its length and thus the upper limit.
    if (ID_List) return;
    ID_List.emplace();
    for (int i = 0; i < _selectID; ++i) ID_List->push_back(i);
}

namespace {
constexpr const char* kConnectInfo = "Setting/connectInfo";

template <class E> bool ReadEnum(const nlohmann::json& j, const char* key, E& out, std::string& error) {
    // A missing key is no error: out keeps its default.
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    // The value is checked before the cast, so a PlatformType of 7 is reported instead of becoming
    // an enumerator that does not exist.
    if (!v.is_number_integer() || !EnumDefines<E>(v.get<long long>())) {
        error = std::string(kConnectInfo) + ": field \"" + key + "\" is not a known value";
        return false;
    }
    out = static_cast<E>(v.get<int>());
    return true;
}
} // namespace

EditorData EditorData::FromJson(std::string_view text, std::string* errorOut) {
    EditorData data;
    std::string error;
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = std::string(kConnectInfo) + ": not a JSON object";
    } else {
        // Fields go into a separate record that replaces the defaults only if all of them are
        // valid, so one bad field never leaves a half-read mix. After the first failure ok stops
        // the later reads, which keeps the first error message.
        EditorData read;
        bool ok = ReadEnum(j, "PlatformType", read.PlatformType, error) &&
                  ReadEnum(j, "ProjectType", read.ProjectType, error);
        auto readInt = [&](const char* key, int& out) {
            if (!ok || !j.contains(key)) return;
            if (!j[key].is_number_integer()) {
                error = std::string(kConnectInfo) + ": field \"" + key + "\" is not an integer";
                ok = false;
                return;
            }
            out = j[key].get<int>();
        };
        readInt("verCode", read.verCode);
        readInt("_selectID", read._selectID);
        if (ok && j.contains("version")) {
            if (j["version"].is_string())
                read.version = j["version"].get<std::string>();
            else {
                error = std::string(kConnectInfo) + ": field \"version\" is not a text";
                ok = false;
            }
        }
        if (ok) data = std::move(read);
    }
    if (!error.empty()) {
        engine::Log::Write(engine::LogType::Error, error + "; using the default build settings");
        if (errorOut) *errorOut = error;
    }
    return data;
}

namespace {
std::optional<EditorData>& loaded() {
    static std::optional<EditorData> data;
    return data;
}
} // namespace

bool ApplicationEx::isEditor() { return false; }

APP_PLATFORM ApplicationEx::platform() {
    return EditorControllerData().PlatformType == PlatformType::MS ? APP_PLATFORM::Windows : APP_PLATFORM::Android;
}

EditorData& ApplicationEx::EditorControllerData() {
    auto& data = loaded();
    if (!data) {
        auto text = engine::Resources::LoadText(kConnectInfo);
        // A missing resource gives the defaults without an error log; only text that fails to
        // parse or validate is logged, by FromJson.
        data = text ? EditorData::FromJson(*text) : EditorData{};
    }
    return *data;
}

// This destroys the record, so a reference obtained earlier from EditorControllerData must not be
// used afterwards.
void ApplicationEx::ResetForTests() { loaded().reset(); }

} // namespace game
