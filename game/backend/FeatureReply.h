// How a feature request judges its cloud function's result: the four reply conventions and the server
// time that most results carry. Each request's handler picks its convention; these helpers decide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/RecordJson.h"
#include "game/model/NetWorkErrorCode.h"

namespace game {

class FeatureReply {
public:
    /// Passes a non-empty "serverUtcTime" of an object result to the game clock; true when it did.
    static bool ApplyServerTime(const Json& result);

    /// Convention 1, boolean "error" with "reasonOfError": none on success, else the reason ("unknown"
    /// when the key is absent, and for a missing result).
    static std::optional<std::string> BooleanError(const Json& result);

    /// Convention 2, integer "error": 0 on success, else the code. A missing result and an "error" that
    /// is no integer give transportCode; an absent "error" gives missingKeyCode (0 unless the request
    /// names one).
    static int32_t IntegerError(const Json& result, int32_t transportCode, int32_t missingKeyCode = 0);

    /// Convention 3: a code given as a number, a defined name or a number in text; anything else is
    /// the request's default. A missing value (null) is defaultCode too.
    static NetWorkErrorCode ErrorCode(const Json& value, NetWorkErrorCode defaultCode);
    /// Convention 3 read from the key "error" (else "Error") of an object result; a bare number result
    /// is the code itself; a missing result is NET_ERROR.
    static NetWorkErrorCode ErrorCodeOf(const Json& result, NetWorkErrorCode defaultCode);

    /// Convention 4, an arena record read whole: none on success ("error" 0 or absent), else the failure
    /// value: the record's code, 0 for a missing result, -1 for a code that is no integer.
    static std::optional<int32_t> ArenaError(const Json& result);

    /// Whether the result is missing: absent or null.
    static bool Missing(const Json& result) { return result.is_null(); }
};

} // namespace game
