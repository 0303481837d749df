/*
 * Fades two full-screen images, one black and one white, by moving their alpha between 0 and 1.
 * Each public call shows the canvas and sets the starting alphas, then a coroutine runs the fade.
 * The canvas is hidden again only when a fade ends clear, so a finished fade-out keeps the screen
 * covered until FadeIn.
 */
#include "game/ui/view/UIViewFade.h"

#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiFade.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Two full-screen covers, black under white, both clear until a fade; they never take touches themselves
// (the canvas blocks what lies below only while a cover shows).
namespace {

engine::ui::Image& Cover(const char* name, engine::SceneObject& parent, engine::Color colour) {
    engine::ui::RectTransform& rect = engine::ui::CreateUiObject(name, &parent);
    rect.StretchToParent();
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.color = colour;
    // Overrides the alpha of the colour passed in, so both covers start clear.
    image.color.a = 0;
    return image;
}

void SetCanvasShown(bool shown) {
    if (UIManager* ui = UIManager::Instance()) {
        if (shown)
            ui->ShowCanvas(UIViewFade::kCanvas);
        else
            ui->HideCanvas(UIViewFade::kCanvas);
    }
}

void SetAlpha(const engine::Ref<engine::ui::Image>& image, float alpha) {
    if (engine::ui::Image* i = image.get()) i->SetAlpha(alpha);
}

} // namespace

UIViewFade& BuildUIViewFade(engine::SceneObject& canvas, bool shouldCoverWhenOpen) {
    // made inactive so that the view wakes with its covers in place
    engine::ui::RectTransform& root = engine::ui::CreateUiObject("Fade View", &canvas);
    root.StretchToParent();
    engine::SceneObject& object = root.gameObject();
    object.SetActive(false);
    auto& view = object.AddComponent<UIViewFade>();
    // The flag and both images must be set before the object is activated, because Awake reads
    // them.
    view.shouldCoverWhenOpen = shouldCoverWhenOpen;
    view.fadeImage = engine::Ref<engine::ui::Image>(Cover("Fade Black", object, engine::Color{0, 0, 0, 1}));
    view.fadeImageWhite = engine::Ref<engine::ui::Image>(Cover("Fade White", object, engine::Color::white()));
    object.SetActive(true);
    return view;
}

// ---- behaviour -----------------------------------------------------------------------------------------
void UIViewFade::Awake() {
    if (shouldCoverWhenOpen) CoverBlack();
}

// Sets both alphas, so a cover left over from the other colour cannot show through.
void UIViewFade::Cover(bool white) {
    SetCanvasShown(true);
    SetAlpha(fadeImage, white ? 0.0f : 1.0f);
    SetAlpha(fadeImageWhite, white ? 1.0f : 0.0f);
}

void UIViewFade::CoverBlack() { Cover(false); }
void UIViewFade::CoverWhite() { Cover(true); }

void UIViewFade::FadeOut(bool isWhite, float duration) {
    SetCanvasShown(true);
    SetAlpha(fadeImage, 0);
    SetAlpha(fadeImageWhite, 0);
    StartCoroutine(CrossFade(isWhite ? fadeImageWhite : fadeImage, 1, duration));
}

void UIViewFade::FadeIn(bool isWhite, float duration) {
    // Jumps to full cover first, so the fade starts from alpha 1 whatever was on screen.
    Cover(isWhite);
    StartCoroutine(CrossFade(isWhite ? fadeImageWhite : fadeImage, 0, duration));
}

void UIViewFade::FadeOutIn(bool isWhite, float duration, float fadeOutDuration, float fadeInDuration) {
    StartCoroutine(FadeOutInRoutine(isWhite, duration, fadeOutDuration, fadeInDuration));
}

engine::Routine UIViewFade::CrossFade(engine::Ref<engine::ui::Image> image, float target, float duration) {
    co_await FadeAlpha(engine::Ref<engine::ui::Graphic>(image.get()), target, duration, false);
    // Sets the exact end value once the fade is over. Callers pass a literal 0 or 1 as target, so
    // the comparison with 0 below is exact.
    SetAlpha(image, target);
    if (target == 0) SetCanvasShown(false);
}

engine::Routine UIViewFade::FadeOutInRoutine(bool isWhite, float duration, float fadeOutDuration,
                                             float fadeInDuration) {
    // FadeOut only starts its coroutine and returns, so the wait below runs from the start of the
    // fade-out, not its end. With duration 1, fade-out 0.4 and fade-in 0.5, the screen is fully
    // covered for about 0.6 seconds and clear at about 1.5. Keep duration at least as long as
    // fadeOutDuration, or both fades write to the same image at once.
    FadeOut(isWhite, fadeOutDuration);
    co_await engine::WaitForSeconds(duration);
    FadeIn(isWhite, fadeInDuration);
}

} // namespace game
