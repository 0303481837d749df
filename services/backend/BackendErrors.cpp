/*
 * Translates backend error codes to names and back by scanning one table, so both directions agree
 * on every listed pair. MakeBackendError uses the code-to-name direction to fill in a whole
 * BackendError. A number outside the table can still be read from text as a code, but its name
 * comes out as "Unknown".
 */
#include "services/backend/BackendErrors.h"

#include <array>
#include <charconv>
#include <utility>

namespace services {

namespace {

// The row count is written out and must match: an extra row fails to compile, while a count left
// too high adds rows of code 0 with an empty name, and an empty name would then find a code.
constexpr std::array<std::pair<BackendErrorCode, std::string_view>, 28> kNames{{
    {BackendErrorCode::Unknown, "Unknown"},
    {BackendErrorCode::ConnectionError, "ConnectionError"},
    {BackendErrorCode::JsonParseError, "JsonParseError"},
    {BackendErrorCode::InvalidParams, "InvalidParams"},
    {BackendErrorCode::AccountNotFound, "AccountNotFound"},
    {BackendErrorCode::AccountBanned, "AccountBanned"},
    {BackendErrorCode::InvalidUsernameOrPassword, "InvalidUsernameOrPassword"},
    {BackendErrorCode::EmailAddressNotAvailable, "EmailAddressNotAvailable"},
    {BackendErrorCode::LinkedIdentifierAlreadyClaimed, "LinkedIdentifierAlreadyClaimed"},
    {BackendErrorCode::AccountNotLinked, "AccountNotLinked"},
    {BackendErrorCode::NameNotAvailable, "NameNotAvailable"},
    {BackendErrorCode::NotAuthenticated, "NotAuthenticated"},
    {BackendErrorCode::InvalidRequest, "InvalidRequest"},
    {BackendErrorCode::RequestTooLarge, "RequestTooLarge"},
    {BackendErrorCode::ItemNotFound, "ItemNotFound"},
    {BackendErrorCode::InsufficientFunds, "InsufficientFunds"},
    {BackendErrorCode::WrongVirtualCurrency, "WrongVirtualCurrency"},
    {BackendErrorCode::WrongPrice, "WrongPrice"},
    {BackendErrorCode::UnknownEndpoint, "UnknownEndpoint"},
    {BackendErrorCode::ServiceUnavailable, "ServiceUnavailable"},
    {BackendErrorCode::InvalidEmailOrPassword, "InvalidEmailOrPassword"},
    {BackendErrorCode::RequestRateLimitExceeded, "RequestRateLimitExceeded"},
    {BackendErrorCode::CloudScriptNotFound, "CloudScriptNotFound"},
    {BackendErrorCode::CloudScriptFunctionError, "CloudScriptFunctionError"},
    {BackendErrorCode::AccountDeleted, "AccountDeleted"},
    // the coupon refusals, named here only: no client code tells them apart
    {BackendErrorCode{1400}, "CouponCodeNotFound"},
    {BackendErrorCode{1401}, "CouponAlreadyRedeemed"},
    {BackendErrorCode{1402}, "CouponExpired"},
}};

} // namespace

// The view points into the table's string literals, so it stays valid for the whole run.
std::string_view BackendErrorName(BackendErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "Unknown";
}

std::optional<BackendErrorCode> BackendErrorByName(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // from_chars stops at the first character that is no digit, so the end must be reached too:
    // "1002" gives 1002, while "1002x", an empty name and a number too large for int give nullopt.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
    return static_cast<BackendErrorCode>(number);
}

BackendError MakeBackendError(BackendErrorCode code, std::string message) {
    return {static_cast<int>(code), std::string(BackendErrorName(code)), std::move(message)};
}

} // namespace services
