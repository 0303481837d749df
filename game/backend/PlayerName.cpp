// The player's display name on the backend: the free first name and the paid change.
#include "game/backend/PlayerName.h"

#include <algorithm>
#include <climits>

#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "services/backend/BackendErrors.h"

namespace game {

void SetPlayerName(ServerNetworkManager& live, const std::string& nickNameToUse, bool /*isFree*/,
                   std::function<void()> onSuccess, std::function<void(bool isDuplicated)> onFailure) {
    engine::Ref<ServerNetworkManager> self(live);
    BackendClient::Call(
        "/Client/UpdateUserTitleDisplayName", Json{{"DisplayName", nickNameToUse}},
        [self, onSuccess](const Json& answer) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            if (live->user) {
                auto name = answer.is_object() ? answer.find("DisplayName") : answer.end();
                if (answer.is_object() && name != answer.end() && name->is_string()) live->user->NickName = name->get<std::string>();
                // the backend took the change's price from its balance: its figure is the one held
                if (auto gems = answer.is_object() ? answer.find("GemBalance") : answer.end();
                    gems != answer.end() && gems->is_number_integer() && live->inventory)
                    live->inventory->Gem(static_cast<int32_t>(std::clamp<int64_t>(gems->get<int64_t>(), 0, INT32_MAX)));
            }
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.SetPlayerName: " + error.message);
            if (onFailure) onFailure(error.code == static_cast<int>(services::BackendErrorCode::NameNotAvailable));
        });
}

} // namespace game
