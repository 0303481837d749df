// The three-page opening story shown once before the first sign-in: each Next adds the next page.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class UIPopupOpening : public UIPopup {
public:
    engine::Ref<engine::ui::Text> openingText;
    /// Pages already added; never reset, so a popup object tells the story once.
    int currentValue = 0;

    /// The story has been read: the sign-in chain connects its SetOpeningSeen.
    std::function<void()> setOpeningSeen;

    void Open() override;
    void OnNextButtonClicked();
};

UIPopupOpening& BuildUIPopupOpening(engine::SceneObject& canvas);

} // namespace game
