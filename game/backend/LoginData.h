// Reading the combined player data of a sign-in: the payload, its title data and read-only values, and
// the texts the backend keeps for booleans. Shared by the sign-in's stages.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "game/backend/TitleFolder.h"
#include "game/model/RecordJson.h"
#include "game/shell/Debug.h"

namespace game::logindata {

/// The text at that path of objects; empty when a step is missing or the value is no text.
std::string TextAt(const Json& object, std::initializer_list<const char*> path);
/// The answer's "InfoResultPayload"; an empty object without one.
const Json& Payload(const Json& answer);
/// The title data of the payload: every text value by key.
TitleDocuments TitleDataOf(const Json& payload);
/// The read-only data's value text under a key, when present.
std::optional<std::string> ReadOnlyValue(const Json& payload, std::string_view key);
/// A boolean kept as text reads true for "true" in any case, blanks around it allowed.
bool ReadsTrue(std::string_view text);

/// JSON text read into out (a record, a list, a text list ...); a text that does not read is logged
/// with its key, leaves out unchanged and gives false.
template <class T> bool ReadText(std::string_view text, std::string_view key, T& out) {
    std::string error;
    auto parsed = ParseJsonText(text, key, &error);
    if (!parsed) {
        Debug::LogError(error);
        return false;
    }
    T value{};
    try {
        record::Codec<T>::Read(*parsed, value, record::EnumForm::Number);
    } catch (RecordError& e) {
        e.Prefix(std::string(key));
        Debug::LogError(e.Message());
        return false;
    } catch (const Json::exception& e) {
        Debug::LogError(std::string(key) + ": " + e.what());
        return false;
    }
    out = std::move(value);
    return true;
}

/// The text read as a record; the record's default when there is no text or it does not read (logged).
template <class Record> Record ReadRecord(const std::optional<std::string>& text, std::string_view key) {
    Record record;
    if (text) ReadText(*text, key, record);
    return record;
}

} // namespace game::logindata
