/*
 * Waits for a failed balance load and then builds a full-screen notice in code. Update polls
 * BalanceInfoManager until it finds a failure; from then on `shown` stops it, so the canvas is
 * made once and its text stays as first written. FailureText reads the same record without needing
 * the screen.
 */
#include "game/ui/GameDataErrorScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"

namespace game {

namespace {

using namespace engine::ui;

// ---- layout --------------------------------------------------------------------------------------------
// Above every canvas of the main scene. Plain texts: the language tables may be as damaged as the balance.
constexpr int kSortOrder = 1000;
constexpr engine::Color kBackground{0.08f, 0.05f, 0.05f, 1};
constexpr engine::Color kTitleColour{1, 0.45f, 0.35f, 1};
constexpr const char* kTitle = "The game data could not be read";

// Returns the text so that the caller can set the words and, for the title, the colour.
Text& Line(const char* name, engine::SceneObject& parent, engine::Vector2 size, engine::Vector2 position, int fontSize) {
    RectTransform& rect = CreateUiObject(name, &parent);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    Text& text = rect.gameObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

} // namespace

std::optional<std::string> GameDataErrorScreen::FailureText() {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // A missing manager and a load without damage both end as null here, so callers cannot tell
    // them apart.
    const BalanceInfoManager::Damage* failure = balance ? balance->LoadFailure() : nullptr;
    if (!failure) return std::nullopt;
    // A document "stage" with the error "bad row" gives "The game data could not be read: stage"
    // and, on a second line, "bad row".
    return std::string(kTitle) + ": " + failure->document + "\n" + failure->error;
}

void GameDataErrorScreen::Update() {
    if (shown) return;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const BalanceInfoManager::Damage* failure = balance ? balance->LoadFailure() : nullptr;
    if (!failure) return;
    // Nothing in this class sets it back, so the notice is not rebuilt if the failure record
    // changes.
    shown = true;

    RectTransform& root = CreateUiObject("Game Data Error Canvas");
    engine::SceneObject& canvasObject = root.gameObject();
    // The highest order among the canvases of BuildMainGameUi is 50, so 1000 puts this one over
    // even the popups above the loading screens.
    canvasObject.AddComponent<Canvas>().sortOrder = kSortOrder;
    canvasObject.AddComponent<CanvasScaler>();
    RectTransform& back = CreateUiObject("Background", &canvasObject);
    back.StretchToParent();
    back.gameObject().AddComponent<Image>().color = kBackground; // takes every touch meant for below
    Text& title = Line("Title Text", canvasObject, {1600, 120}, {0, 200}, 64);
    title.color = kTitleColour;
    title.SetText(kTitle);
    Line("Document Text", canvasObject, {1600, 100}, {0, 60}, 48).SetText(failure->document);
    Line("Error Text", canvasObject, {1700, 400}, {0, -220}, 34).SetText(failure->error);
}

} // namespace game
