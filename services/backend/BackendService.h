// The game backend as the client sees it: one operation by endpoint, JSON in, JSON or an error out.
// Behind it runs either the server library in this process or a halberd-server over HTTP; the
// endpoints and their keys are listed in docs/backend.md.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

/// A refused operation. Codes are the backend's own numbering (docs/backend.md); 0 is never an error.
struct BackendError {
    int code = 0;
    std::string name;
    std::string message;
};

struct BackendReply {
    bool ok = false;
    nlohmann::json data;
    BackendError error;
};

class BackendService {
public:
    virtual ~BackendService() = default;
    /// One backend operation by endpoint ("/Client/LoginWithCustomID", "/Client/ExecuteCloudScript", ...).
    /// sessionTicket is empty for the sign-in and the public reads. The reply always arrives on a later
    /// frame through services::MainThread, never inside the call.
    virtual void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
                      std::function<void(BackendReply)> onReply) = 0;
};

/// The slot's occupant until a transport is put in: every call is refused with "ServiceUnavailable".
class NoBackendService final : public BackendService {
public:
    void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
              std::function<void(BackendReply)> onReply) override;
};

} // namespace services
