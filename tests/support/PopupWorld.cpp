/*
 * Builds the main game UI for a test and gives helpers to look at its alerts, press back and
 * search the log. The constructor's order matters: reset the screen, hook the log, build, run a
 * frame, then fetch the objects that tests use.
 */
#include "support/PopupWorld.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/ui/Screen.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/MainGameUi.h"
#include "game/ui/popup/UIPopupAlert.h"

namespace testsupport {

PopupWorld::PopupWorld() {
    engine::ui::Screen::Reset();
    // Hooked before the UI is built, so lines logged while building are kept too. The hook
    // captures this, which is why the destructor removes it.
    hook_ = engine::Log::AddHook(
        [this](const std::string& text, const std::string&, engine::LogType) { logLines.push_back(text); });
    game::BuildMainGameUi();
    Frame(); // Awake and Start of the frame's components
    ui = game::UIManager::Instance();
    controller = game::OutgameController::Instance();
    popupCanvas = engine::SceneObject::Find(game::UIManager::kPopupCanvas);
}

PopupWorld::~PopupWorld() { engine::Log::RemoveHook(hook_); }

std::vector<engine::SceneObject*> PopupWorld::AlertsUnder(const std::string& canvas) const {
    std::vector<engine::SceneObject*> out;
    engine::SceneObject* parent = engine::SceneObject::Find(canvas);
    if (!parent) return out;
    // An object marked destroyed can still be in the child list, so it is skipped.
    for (auto& child : parent->children())
        if (!child->IsDestroyed() && child->GetComponent<game::UIPopupAlert>()) out.push_back(child.get());
    return out;
}

void PopupWorld::PressBack() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    // The key stays down for this whole frame and is released only afterwards, ready for another
    // press.
    Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
}

bool PopupWorld::Logged(const std::string& part) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

} // namespace testsupport
