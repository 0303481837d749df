/*
 * Builds the loading screen on an existing canvas object and keeps its phase line current. The
 * builder lays out the parts with the menu hidden; Start then reveals it and picks the logo and
 * loading text by language. From then on Update polls loginChainPhaseText, and Show and Hide
 * switch the canvas itself.
 */
#include "game/ui/view/UIViewLoadingInitial.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/OptionManager.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// A black backdrop, the logo in the upper half, "Loading" under it and the phase line at the bottom.
namespace {

// The order matters: Start picks 0 for ko, 2 for ja and 1 for every other language.
const std::vector<std::string> kLogos = {"Logo/logo_ko", "Logo/logo_global", "Logo/logo_ja"};
constexpr engine::Vector2 kLogoSize{900, 400};
constexpr engine::Vector2 kLogoPosition{0, 160};
constexpr engine::Vector2 kLoadingPosition{0, -160};
constexpr engine::Vector2 kStatePosition{0, -440};

engine::ui::Text& Line(const char* name, engine::SceneObject& parent, engine::Vector2 position, int size) {
    engine::ui::RectTransform& rect = engine::ui::CreateUiObject(name, &parent);
    rect.sizeDelta = {1600, 80};
    rect.anchoredPosition = position;
    auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
    text.fontSize = size;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

} // namespace

UIViewLoadingInitial& BuildUIViewLoadingInitial(engine::SceneObject& canvasObject) {
    auto& view = canvasObject.AddComponent<UIViewLoadingInitial>();
    // The canvas component has to be on the object passed in, since Show, Hide and IsShown all
    // work through this reference.
    view.canvas = engine::Ref<engine::ui::Canvas>(canvasObject.GetComponent<engine::ui::Canvas>());
    view.logoList = kLogos;
    for (const std::string& logo : kLogos) engine::ui::Sprites::Register(logo);

    // Created before the menu, so the backdrop is drawn behind the logo and the texts.
    engine::ui::RectTransform& back = engine::ui::CreateUiObject("Backdrop", &canvasObject);
    back.StretchToParent();
    back.gameObject().AddComponent<engine::ui::Image>().color = engine::Color{0, 0, 0, 1};

    engine::ui::RectTransform& menu = engine::ui::CreateUiObject("Loading Menu", &canvasObject);
    menu.StretchToParent();
    // Hidden until Start, so the menu does not appear before its logo and text are chosen.
    menu.gameObject().SetActive(false);
    view.loadingMenu = engine::Ref<engine::SceneObject>(menu.gameObject());

    engine::ui::RectTransform& logo = engine::ui::CreateUiObject("Logo", &menu.gameObject());
    logo.sizeDelta = kLogoSize;
    logo.anchoredPosition = kLogoPosition;
    auto& logoImage = logo.gameObject().AddComponent<engine::ui::Image>();
    logoImage.preserveAspect = true;
    // Both references lead to the same image, so the sprite Start sets through logo2 also shows
    // through logo.
    view.logo = view.logo2 = engine::Ref<engine::ui::Image>(logoImage);

    view.loadingText = engine::Ref<engine::ui::Text>(Line("Loading Text", menu.gameObject(), kLoadingPosition, 48));
    view.stateText = engine::Ref<engine::ui::Text>(Line("State Text", menu.gameObject(), kStatePosition, 32));
    return view;
}

// ---- behaviour -----------------------------------------------------------------------------------------
void UIViewLoadingInitial::Start() {
    if (engine::SceneObject* menu = loadingMenu.get()) menu->SetActive(true);
    SetLabel(loadingText, UiText("loading_loading"));
    using Language = OptionManager::LanguageModeType;
    OptionManager* options = OptionManager::Instance();
    // Without an option manager the language falls back to en, which gives index 1.
    const Language language = options ? options->Language() : Language::en;
    const size_t index = language == Language::ko ? 0 : language == Language::ja ? 2 : 1;
    if (engine::ui::Image* image = logo2.get())
        image->sprite = index < logoList.size() ? engine::ui::Sprites::Load(logoList[index]) : std::nullopt;
}

void UIViewLoadingInitial::Update() {
    if (!IsShown() || !loginChainPhaseText) return;
    std::string phase = loginChainPhaseText();
    // The phase is polled on every update while shown, but the label is written only when the text
    // changes.
    if (phase == stateString) return;
    stateString = std::move(phase);
    SetLabel(stateText, stateString);
}

void UIViewLoadingInitial::Show() {
    if (engine::ui::Canvas* c = canvas.get()) c->SetEnabled(true);
}

// Disables the canvas and not the object, so the component stays active and Update simply returns
// early until Show is called.
void UIViewLoadingInitial::Hide() {
    if (engine::ui::Canvas* c = canvas.get()) c->SetEnabled(false);
}

// The canvas flag is the only record of visibility. With no canvas this is false, and the phase
// line is not updated.
bool UIViewLoadingInitial::IsShown() const {
    const engine::ui::Canvas* c = canvas.get();
    return c && c->enabled();
}

} // namespace game
