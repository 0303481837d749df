/*
 * Carries the device's push token from the messaging service to the backend client. Start
 * subscribes, the service's callback leads to OnTokenReceived, which stores the token and passes
 * it on when a client exists, and OnDestroy ends the subscription.
 */
#include "game/shell/PushManager.h"

#include "engine/Ref.h"
#include "engine/Utf8.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"
#include "services/ServiceRegistry.h"

namespace game {

PushManager* PushManager::Instance() { return SceneInstance<PushManager>::Instance(); }

std::string PushManager::Masked(const std::string& token) {
    // A twelve-character token "abcdefghijkl" becomes "abcdef... (12 characters)".
    return engine::utf8::Prefix(token, 6) + "... (" + std::to_string(token.size()) + " characters)";
}

void PushManager::Start() {
    // the ordinary start of every run: information, not a warning for the player
    Debug::Log("PushManager: waiting for the push registration token");
    Debug::Log("PushManager: the token is registered with the backend after login");
    // The callback holds a reference instead of the bare pointer, so a token arriving after this
    // component is gone is ignored.
    engine::Ref<PushManager> self(this);
    services::ServiceRegistry::Push().SubscribeTokenReceived([self](const std::string& received) {
        if (auto* me = self.get()) me->OnTokenReceived(received);
    });
    subscribed_ = true;
}

void PushManager::OnDestroy() {
    // A component destroyed before its Start has no subscription of its own to cancel.
    if (subscribed_) services::ServiceRegistry::Push().UnsubscribeTokenReceived();
}

void PushManager::OnTokenReceived(const std::string& receivedToken) {
    Debug::Log("PushManager.OnTokenReceived: Received Registration Token: " + Masked(receivedToken));
    token = receivedToken;
    // the backend sends the game's notices to this token
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) {
        // RegisterForPush is handed only the client, so the token is put there first.
        live->PushToken = receivedToken;
        RegisterForPush(*live);
    }
}

} // namespace game
