/*
 * Runs the life cycle shared by popups: showing, raising, scaling in and out, and hiding. Open and
 * Close update the controller's popup stack and the back blocker at once, then leave the animation
 * to a coroutine that settles the state flags at its end. While isOpening or isClosing is set,
 * CanClose refuses a close, yet Open may interrupt a running close. The back panel and white card
 * are separate objects whose sibling order keeps them under and over the popup.
 */
#include "game/ui/popup/UIPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/TypeName.h"
#include "game/ui/ScreenRatio.h"
#include "game/ui/UiFade.h"
#include "game/ui/main/UIViewMain.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

// typeid on *this yields the derived class, so "game::UIPopupPet" becomes "UIPopupPet". The name
// is also part of the stored red-dot key, so renaming a popup class changes which preference it
// clears.
std::string UIPopup::ClassName() const {
    // the simple name, without any namespace
    std::string name = DemangledTypeName(typeid(*this));
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

engine::SceneObject* UIPopup::OverlayParent() const {
    if (engine::SceneObject* parent = gameObject().parent()) return parent;
    return engine::SceneObject::Find(kFallbackParent);
}

void UIPopup::Open() {
    if (isOpen && gameObject().activeSelf() && !isClosing) {
        // Already shown: to the top, with its one back panel.
        BringToTop();
        return;
    }
    if (isClosing) {
        // Opened again while closing: the close stops here and the open starts over.
        StopCoroutine(closeRoutine);
        // Close has already popped the popup from the stack and hidden the back blocker, so the
        // full open below can push and show them again without doubling.
        isClosing = false;
    }
    // A panel left from an earlier showing would take every touch once this one closes.
    if (engine::SceneObject* stale = background.get()) engine::Destroy(*stale);
    background = {};
    isOpen = true;
    // drawn over every screen open before it on its layer, the screen it was opened from included
    gameObject().SetAsLastSibling();
    if (addBackground) AddBackground();
    gameObject().SetActive(true);
    if (showWhitecard) AddWhitecard();
    // Blocks closing until RunPopupOpen has finished.
    isOpening = true;
    if (OutgameController* controller = OutgameController::Instance()) controller->PushPopupInStack(this);
    if (addBackBlocker)
        if (UIViewMain* main = UIViewMain::Instance()) main->ShowBackBlocker();
    StartCoroutine(RunPopupOpen());
    DisableReddot();
    Debug::LogStack("OpenUI [" + ClassName() + "]");
}

bool UIPopup::CanClose() const { return !isOpening && !isClosing && gameObject().activeInHierarchy(); }

void UIPopup::Close() {
    if (!CanClose()) return;
    isClosing = true;
    if (OutgameController* controller = OutgameController::Instance()) controller->PopPopupInStack(this);
    if (addBackBlocker)
        if (UIViewMain* main = UIViewMain::Instance()) main->HideBackBlocker();
    // The handle is kept so that Open can stop the animation before it deactivates the popup.
    closeRoutine = StartCoroutine(RunPopupClose());
    Debug::LogStack("CloseUI [" + ClassName() + "]");
}

// Each call moves its object to the end, so the order of calls is the drawing order. Overlays
// under a different parent aren't siblings of the popup and are left where they are.
void UIPopup::BringToTop() {
    // back panel, popup, white card: the last three, in that order
    if (engine::SceneObject* back = background.get())
        if (back->parent() == gameObject().parent()) back->SetAsLastSibling();
    gameObject().SetAsLastSibling();
    if (engine::SceneObject* card = whitecard.get())
        if (card->parent() == gameObject().parent()) card->SetAsLastSibling();
    if (OutgameController* controller = OutgameController::Instance()) controller->RaisePopupInStack(this);
}

void UIPopup::OnOpen() {
    // a pending maintenance or new-version message shows once the popup is up
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowServerAlramMessage();
}

void UIPopup::AddBackground() {
    engine::SceneObject* parent = OverlayParent();
    engine::SceneObject* made = engine::Resources::Instantiate(kBackgroundTemplate, parent);
    background = engine::Ref<engine::SceneObject>(made);
    if (!made) return;
    if (made->parent() != parent) made->SetParent(parent, false);
    // directly under the popup: the popup moves one place later
    made->SetSiblingIndex(gameObject().GetSiblingIndex());
}

void UIPopup::AddWhitecard() {
    engine::SceneObject* parent = OverlayParent();
    engine::SceneObject* made = engine::Resources::Instantiate(kWhitecardTemplate, parent);
    whitecard = engine::Ref<engine::SceneObject>(made);
    if (!made) return;
    if (made->parent() != parent) made->SetParent(parent, false);
    // Runs after AddBackground, so the index already counts the back panel: with the popup at 5,
    // the card goes to 6, directly above it.
    made->SetSiblingIndex(gameObject().GetSiblingIndex() + 1);
}

void UIPopup::DisableReddot() {
    const std::string key = "reddot_" + ClassName();
    // Only an existing key is reset, so popups without a red dot don't leave preferences behind.
    if (engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
}

engine::Routine UIPopup::RunPopupOpen() {
    float t = 0;
    while (t < onOffTime && !skipAnimation) {
        // The square root makes the popup grow fast and then settle: a quarter of the way through
        // it is already at half size. With an onOffTime of 0 the loop is never entered, so nothing
        // is divided by zero.
        float s = std::min(1.0f, std::sqrt(t / onOffTime));
        transform().SetLocalScale({s, s, s});
        // Unscaled time keeps the animation running while game time is slowed or paused.
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    // The loop ends without having drawn the last step, so the full size is set explicitly; this
    // also covers a skipped animation.
    transform().SetLocalScale(engine::Vector3::one());
    if (ApplicationEx::platform() != APP_PLATFORM::Windows)
        if (engine::ui::RectTransform* bar = topBarPosition.get()) {
            // Both sides are cast before dividing; whole numbers would turn 1080 / 2400 into 0
            // instead of 0.45.
            float aspect = static_cast<float>(engine::ui::Screen::width()) /
                           static_cast<float>(engine::ui::Screen::height());
            if (aspect < kNarrowScreenRatio) bar->anchoredPosition.y = NarrowScreenHeightOffset(aspect);
        }
    // Cleared before OnOpen, so an override may already close the popup from there.
    isOpening = false;
    OnOpen();
}

engine::Routine UIPopup::RunPopupClose() {
    // The panel's fade takes 95% of the closing time, so it has finished before the panel is
    // destroyed below.
    if (addBackground)
        if (engine::SceneObject* back = background.get())
            if (auto* image = back->GetComponent<engine::ui::Image>())
                StartCoroutine(FadeAlpha(engine::Ref<engine::ui::Graphic>(image), 0.0f, 0.95f * onOffTime, false));
    float t = 0;
    while (t < onOffTime && !skipAnimation) {
        float r = std::min(1.0f, t / onOffTime);
        // Shrinks slowly at first and then faster: halfway through, the scale is still 0.75.
        float s = 1.0f - r * r;
        transform().SetLocalScale({s, s, s});
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    transform().SetLocalScale(engine::Vector3::zero());
    if (addBackground)
        if (engine::SceneObject* back = background.get()) engine::Destroy(*back);
    gameObject().SetActive(false);
    // Both flags are cleared before the completion hook, which therefore sees a fully closed popup
    // and can open it again.
    isClosing = false;
    isOpen = false;
    OnPopupCloseCompleted();
}

} // namespace game
