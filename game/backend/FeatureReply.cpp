/*
 * Judges cloud function results without throwing on malformed values: the record reader's errors
 * are caught in two helpers and become none or false. The conventions differ in what a missing
 * result means, so a handler must keep to the one its request uses.
 */
#include "game/backend/FeatureReply.h"

#include "game/shell/DateText.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"
#include "game/shell/Timer.h"

namespace game {

namespace {

// A JSON value that is an integer in 32 bits, also as a whole float or a number in text (the record
// reader's rules).
std::optional<int32_t> IntegerOf(const Json& value) {
    try {
        return static_cast<int32_t>(record::ReadInteger(value, INT32_MIN, INT32_MAX));
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

bool IsTrue(const Json& value) {
    try {
        // An "error" that cannot be read as a boolean counts as false, so BooleanError then
        // reports success.
        return record::ReadBool(value);
    } catch (const RecordError&) {
        return false;
    }
}

} // namespace

bool FeatureReply::ApplyServerTime(const Json& result) {
    if (!result.is_object()) return false;
    auto it = result.find("serverUtcTime");
    if (it == result.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    auto moment = datetext::Parse(it->get<std::string>());
    if (!moment) return false;
    // The clock is set only after the text has parsed; a bad or empty time leaves it as it was.
    Timer::Setting(*moment);
    return true;
}

std::optional<std::string> FeatureReply::BooleanError(const Json& result) {
    if (Missing(result)) return "unknown";
    if (!result.is_object()) return std::nullopt;
    auto error = result.find("error");
    if (error == result.end() || !IsTrue(*error)) return std::nullopt;
    auto reason = result.find("reasonOfError");
    if (reason == result.end() || reason->is_null()) return "unknown";
    // A reason that is not text is given as its JSON, so 5 becomes "5".
    return reason->is_string() ? reason->get<std::string>() : reason->dump();
}

int32_t FeatureReply::IntegerError(const Json& result, int32_t transportCode, int32_t missingKeyCode) {
    if (!result.is_object()) return transportCode;
    auto error = result.find("error");
    if (error == result.end()) return missingKeyCode;
    // With transportCode -1, an "error" of 7 gives 7 and an "error" of "abc" gives -1.
    return IntegerOf(*error).value_or(transportCode);
}

NetWorkErrorCode FeatureReply::ErrorCode(const Json& value, NetWorkErrorCode defaultCode) {
    if (value.is_string()) return EnumHelper::Parse(value.get<std::string>(), defaultCode);
    if (auto number = IntegerOf(value)) return EnumHelper::Parse(*number, defaultCode);
    return defaultCode;
}

NetWorkErrorCode FeatureReply::ErrorCodeOf(const Json& result, NetWorkErrorCode defaultCode) {
    if (Missing(result)) return NetWorkErrorCode::NET_ERROR;
    if (!result.is_object()) return ErrorCode(result, defaultCode);
    // "error" wins even when its value is unreadable; "Error" is looked at only when the first key
    // is absent.
    if (auto it = result.find("error"); it != result.end()) return ErrorCode(*it, defaultCode);
    if (auto it = result.find("Error"); it != result.end()) return ErrorCode(*it, defaultCode);
    return defaultCode;
}

std::optional<int32_t> FeatureReply::ArenaError(const Json& result) {
    // This 0 is a failure, while none is success, so callers must test for a value and not compare
    // with 0.
    if (Missing(result)) return 0;
    if (!result.is_object()) return -1;
    auto it = result.find("error");
    if (it == result.end()) return std::nullopt;
    const int32_t code = IntegerOf(*it).value_or(-1);
    if (code == 0) return std::nullopt;
    return code;
}

} // namespace game
