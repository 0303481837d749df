// The backend's error numbering, shared by the server that raises the errors and the client that judges
// them (a script error arrives by name and is turned back into its code). docs/backend.md lists them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/backend/BackendService.h"

namespace services {

enum class BackendErrorCode : int {
    Unknown = 1,
    ConnectionError = 2,
    JsonParseError = 3,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidUsernameOrPassword = 1003,
    EmailAddressNotAvailable = 1006,
    LinkedIdentifierAlreadyClaimed = 1012,
    AccountNotLinked = 1014,
    ItemNotFound = 1047,
    NameNotAvailable = 1058,
    InsufficientFunds = 1059,
    WrongVirtualCurrency = 1086,
    WrongPrice = 1087,
    NotAuthenticated = 1074,
    InvalidRequest = 1071,
    RequestTooLarge = 1072,
    UnknownEndpoint = 1073,
    ServiceUnavailable = 1123,
    InvalidEmailOrPassword = 1142,
    /// Too many requests of one kind from one client address or for one account within a window.
    RequestRateLimitExceeded = 1199,
    CloudScriptNotFound = 1205,
    CloudScriptFunctionError = 1206,
    AccountDeleted = 1322,
};

/// The name of a code ("AccountBanned"); "Unknown" for a number that is no code.
std::string_view BackendErrorName(BackendErrorCode code);
/// The code of a name, or the number a name spells ("1002", also one without a name here); nullopt when
/// it is neither.
std::optional<BackendErrorCode> BackendErrorByName(std::string_view name);
/// A BackendError of the code with its name and the message.
BackendError MakeBackendError(BackendErrorCode code, std::string message);

} // namespace services
