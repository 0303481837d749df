/*
 * Keeps the ids it is given and passes menu codes to the registered handler.
 */
#include "services/LocalCommunityService.h"

namespace services {

void LocalCommunityService::Initialize(const CommunityCredentials& credentials) {
    initialized_ = true;
    loungeId_ = credentials.loungeId;
    clientId_ = credentials.clientId;
    secretGiven_ = !credentials.clientSecret.empty();
}

bool LocalCommunityService::SendMenuCode(const std::string& code) {
    if (!handler_) return false;
    // The copy stays valid if the handler replaces handler_ while running.
    auto handler = handler_;
    handler(code);
    return true;
}

} // namespace services
