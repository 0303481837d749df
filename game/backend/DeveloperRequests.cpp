/*
 * Sends the developer grant as a cloud function and hands the raw result to the caller, changing
 * no local state itself.
 */
#include "game/backend/DeveloperRequests.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/backend/SocialRequest.h"

namespace game {

void DeveloperRequests::DeveloperGrant(ServerNetworkManager& backend, const std::string& grant, bool max,
                                       std::function<void(const Json& result)> onSuccess,
                                       std::function<void(const std::string& reason)> onFailure) {
    social::Send(
        backend, "developerGrant", Json{{"grant", grant}, {"max", max}}, "ServerNetworkManager.DeveloperGrant: ",
        [onSuccess, onFailure](ServerNetworkManager&, const social::Reply& reply) {
            // A refusal carries the backend's reason; the separate handler below reports "unknown"
            // when there is no reply to read one from.
            if (reply.failure) {
                if (onFailure) onFailure(*reply.failure);
                return;
            }
            if (onSuccess) onSuccess(reply.result);
        },
        [onFailure] {
            if (onFailure) onFailure("unknown");
        });
}

} // namespace game
