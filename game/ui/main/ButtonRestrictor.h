// Gates a menu button by the best stage reached and, when asked, blocks it while a boss challenge runs;
// a locked button looks pressed. The button's real action is `onClick`, run only when the gates pass.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {
class Button;
class Graphic;
} // namespace engine::ui

namespace game {

class ButtonRestrictor : public engine::Behaviour {
public:
    int requiredStageProgress = 1;
    engine::ui::UiEvent<> onClick;
    engine::Color originalNormaColor{1, 1, 1, 1};
    engine::Color originalPressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Graphics recoloured with the button.
    std::vector<engine::Ref<engine::ui::Graphic>> additionalItemsToChange;
    bool blockWhenBossIsShowing = true;
    int previousLevel = -1;

    /// Bound to the button in place of its action.
    void OnClick();

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
};

} // namespace game
