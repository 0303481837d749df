// The player's display name on the backend: the free first name and the paid change.
#include "game/backend/PlayerName.h"

#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "services/backend/BackendErrors.h"

namespace game {

void SetPlayerName(ServerNetworkManager& live, const std::string& nickNameToUse, bool isFree,
                   std::function<void()> onSuccess, std::function<void(bool isDuplicated)> onFailure) {
    engine::Ref<ServerNetworkManager> self(live);
    BackendClient::Call(
        "/Client/UpdateUserTitleDisplayName", Json{{"DisplayName", nickNameToUse}},
        [self, isFree, onSuccess](const Json& answer) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            if (live->user) {
                auto name = answer.is_object() ? answer.find("DisplayName") : answer.end();
                if (answer.is_object() && name != answer.end() && name->is_string()) live->user->NickName = name->get<std::string>();
                if (!isFree) {
                    // the change's price goes to the backend with the next sync
                    live->UnsyncedGem -= 500;
                    live->user->UnsyncedGemChangeCount += 1;
                }
            }
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.SetPlayerName: " + error.message);
            if (onFailure) onFailure(error.code == static_cast<int>(services::BackendErrorCode::NameNotAvailable));
        });
}

} // namespace game
