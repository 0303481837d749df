// Base of every popup window: a dimming background under it, an optional white flash card over it, a
// place on the out-of-battle controller's popup stack, a scale-in and scale-out on unscaled time, the
// top-bar move on narrow screens, the red-dot clear and a trail line for each open and close.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class UIPopup : public engine::Behaviour {
public:
    bool skipAnimation = false;
    /// Seconds of the open and of the close animation.
    float onOffTime = 0.1f;
    engine::Ref<engine::SceneObject> background;
    engine::Ref<engine::SceneObject> whitecard;
    bool addBackground = true;
    bool showWhitecard = false;
    bool addBackBlocker = false;
    /// Moved down on screens narrower than 16:9; none means no move.
    engine::Ref<engine::ui::RectTransform> topBarPosition;

    bool IsOpening() const { return isOpening; }
    bool IsClosing() const { return isClosing; }

    virtual void Open();
    virtual void Refresh() {}
    /// Ignored while opening, while closing and while the popup's object is inactive.
    virtual void Close();

    /// Makes a white card and places it directly over the popup.
    void AddWhitecard();
    /// Stores 0 under "reddot_" + the class name when that key exists.
    void DisableReddot();

    /// The run-time class name without namespace ("UIPopupAlert"), as the red-dot key and the trail show it.
    std::string ClassName() const;

    static constexpr const char* kBackgroundTemplate = "Popup Back";
    static constexpr const char* kWhitecardTemplate = "Whitecard";
    static constexpr const char* kFallbackParent = "Popup Canvas";

protected:
    /// Once the open animation has finished.
    virtual void OnOpen();
    /// Once the close animation has finished and the popup is inactive.
    virtual void OnPopupCloseCompleted() {}

    /// Whether a Close now would be accepted (not opening, not closing, object active).
    bool CanClose() const;

    bool isOpening = false;
    bool isClosing = false;

private:
    void AddBackground();
    void BringToTop();
    // Opened and not yet closed to the end.
    bool isOpen = false;
    engine::RoutineHandle closeRoutine;
    engine::SceneObject* OverlayParent() const;
    engine::Routine RunPopupOpen();
    engine::Routine RunPopupClose();
};

} // namespace game
