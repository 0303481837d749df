// The test builds' developer grant: the backend decides whether the sender may have it and how much.
#pragma once

#include <functional>
#include <string>

#include "game/model/RecordJson.h"

namespace game {

class ServerNetworkManager;

struct DeveloperRequests {
    /// "developerGrant" with the grant's name and whether it is the large one; the reply's result, or the
    /// refusal's reason ("not_allowed", "unknown_grant", "unknown" when no answer came).
    static void DeveloperGrant(ServerNetworkManager& backend, const std::string& grant, bool max,
                               std::function<void(const Json& result)> onSuccess,
                               std::function<void(const std::string& reason)> onFailure);
};

} // namespace game
