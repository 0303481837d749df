// The popup world with the packaged language tables and the main scene's backend client holding a signed-in player of its own making
// (no backend behind it): for the controller's cache, sync and routine tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/PopupWorld.h"

namespace testsupport {

class SignedInWorld : public PopupWorld {
protected:
    explicit SignedInWorld(const std::string& playerId = "PLAYER1") {
        auto& managers = engine::SceneObject::Create("Managers");
        managers.AddComponent<game::LanguageManager>(); // the packaged texts, in English
        client = &managers.AddComponent<game::ServerNetworkManager>();
        client->setting = std::make_shared<game::SettingModel>();
        client->user = std::make_shared<game::UserModel>();
        client->user->PlayerId = playerId;
        client->inventory = std::make_shared<game::InventoryModel>();
        client->isLoggedIn = true;
        Frame();
    }

    /// The texts of the alerts shown, on the normal layer and above the loading overlay.
    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> out;
        for (const char* canvas : {game::UIManager::kPopupCanvas, game::UIManager::kPopupCanvasOverLoading})
            for (auto* alert : AlertsUnder(canvas))
                out.push_back(alert->GetComponent<game::UIPopupAlert>()->contentText->text);
        return out;
    }

    game::ServerNetworkManager* client = nullptr;
};

} // namespace testsupport
