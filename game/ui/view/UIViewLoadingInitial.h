// The loading screen of the sign-in: the language's logo, "Loading" and the phase the login is in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Canvas;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UIViewLoadingInitial : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::SceneObject> loadingMenu;
    engine::Ref<engine::ui::Text> loadingText;
    /// Logo sprites: 0 Korean, 1 global, 2 Japanese.
    std::vector<std::string> logoList;
    engine::Ref<engine::ui::Image> logo;
    engine::Ref<engine::ui::Image> logo2;
    engine::Ref<engine::ui::Text> stateText;
    /// The phase text shown last.
    std::string stateString;
    engine::Ref<engine::SceneObject> fadeCover;

    /// Where the login's current phase text is read each frame; the sign-in chain connects it.
    std::function<std::string()> loginChainPhaseText;

    void Show();
    void Hide();
    bool IsShown() const;

    static constexpr const char* kCanvas = "Loading Initial Canvas";

protected:
    void Start() override;
    void Update() override;
};

/// The loading screen on its canvas object.
UIViewLoadingInitial& BuildUIViewLoadingInitial(engine::SceneObject& canvas);

} // namespace game
