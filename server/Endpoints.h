// The non-script operations by endpoint. Each handler reads its request keys and returns its reply
// object, or throws ApiError.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"

namespace server {

using EndpointHandler = nlohmann::json (*)(Call&);

struct Endpoint {
    std::string_view path;
    bool needsSession;
    EndpointHandler handler;
};

/// The endpoint of a path, or null.
const Endpoint* FindEndpoint(std::string_view path);
/// Every endpoint path, in table order (docs, tests).
std::vector<std::string_view> EndpointPaths();

/// The combined player data of a sign-in, as "InfoRequestParameters" asks for it.
nlohmann::json CombinedPlayerData(Call& c, const std::string& playerId, const nlohmann::json& parameters);

} // namespace server
