// The profile language the backend keeps for the player.
#include "game/backend/AccountRequests.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"

namespace game {

// Either handler may be empty, since each is tested before it is called. The call goes out with
// the session ticket, and a failure's message is logged even when no onFailure was given.
void SetProfileLanguage(const std::string& language, std::function<void()> onSuccess, std::function<void()> onFailure) {
    BackendClient::Call(
        "/Client/SetProfileLanguage", Json{{"Language", language}},
        [onSuccess](const Json&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.SetProfileLanguage: " + error.message);
            if (onFailure) onFailure();
        });
}

} // namespace game
