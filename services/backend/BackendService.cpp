/*
 * Answers each call with a ServiceUnavailable error posted through MainThread, so callers meet the
 * same delayed reply as with a working transport.
 */
#include "services/backend/BackendService.h"

#include <utility>

#include "services/MainThread.h"
#include "services/backend/BackendErrors.h"

namespace services {

void NoBackendService::Call(const std::string& endpoint, nlohmann::json, const std::string&,
                            std::function<void(BackendReply)> onReply) {
    // Without a callback nobody waits for the answer, so nothing is posted.
    if (!onReply) return;
    BackendReply reply;
    reply.error = MakeBackendError(BackendErrorCode::ServiceUnavailable, "No backend is configured for " + endpoint);
    MainThread::Post([onReply = std::move(onReply), reply = std::move(reply)]() mutable { onReply(std::move(reply)); });
}

} // namespace services
