// A test world with the main scene's popup frame: the canvases, UIManager, the out-of-battle
// controller with its two toast layers, and the popup templates registered.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "support/TestWorld.h"

namespace game {
class OutgameController;
class UIManager;
} // namespace game

namespace testsupport {

class PopupWorld : public TestWorld {
protected:
    PopupWorld();
    ~PopupWorld() override;

    /// A popup of type T on a fresh object under "Popup Canvas", closed (inactive) as the scene has it.
    template <class T> T& MakePopup(const std::string& name) {
        auto& object = engine::SceneObject::Create(name, popupCanvas);
        T& popup = object.AddComponent<T>();
        object.SetActive(false);
        return popup;
    }
    /// The alert popups currently under the given canvas, oldest first.
    std::vector<engine::SceneObject*> AlertsUnder(const std::string& canvas) const;
    /// Presses the back key and runs the frame that sees it.
    void PressBack();
    bool Logged(const std::string& part) const;

    game::UIManager* ui = nullptr;
    game::OutgameController* controller = nullptr;
    engine::SceneObject* popupCanvas = nullptr;
    std::vector<std::string> logLines;

private:
    int hook_ = 0;
};

} // namespace testsupport
