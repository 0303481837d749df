/*
 * Shows the opening story page by page and tells the sign-in when it has been read. Open writes
 * the first page, and currentValue then decides what each press of Next does: append the second
 * page, append the third, or finish. Finishing calls setOpeningSeen before closing the popup.
 */
#include "game/ui/account/UIPopupOpening.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// A dark page with the story text filling its upper part and Next in the lower right corner.
UIPopupOpening& BuildUIPopupOpening(engine::SceneObject& canvas) {
    using namespace layout;
    engine::ui::RectTransform& root = Box("Opening Popup", &canvas, {1600, 900});
    Fill(root, engine::Color{0, 0, 0, 0.92f});
    engine::SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupOpening>();
    popup.openingText = engine::Ref<engine::ui::Text>(
        Label("Opening Text", o, {1400, 640}, {0, 80}, 40, engine::ui::TextAnchor::UpperLeft));
    // Filled in by LabelledButton, so it can be used only after that call.
    engine::ui::Text* label = nullptr;
    LabelledButton("Next Button", o, {580, -360}, label).onClick.AddListener(popup, [&popup] {
        popup.OnNextButtonClicked();
    });
    label->SetText(UiText("button_next"));
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
void UIPopupOpening::Open() {
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SingleEventPush(AnalyticsController::EVENTNAME::tutorial_event);
    UIPopup::Open();
    SetLabel(openingText, TableText(LanguageDataType::NARRATIVE, "opening_01"));
}

void UIPopupOpening::OnNextButtonClicked() {
    engine::ui::Text* text = openingText.get();
    // The first press finds 0 and appends opening_02, the second finds 1 and appends opening_03,
    // and the third finds 2 and closes. The old text is kept and the new page goes on a new line
    // below it.
    if (currentValue == 0) {
        if (text) text->SetText(text->text + "\n" + TableText(LanguageDataType::NARRATIVE, "opening_02"));
    } else if (currentValue == 1) {
        if (text) text->SetText(text->text + "\n" + TableText(LanguageDataType::NARRATIVE, "opening_03"));
    } else if (CanClose()) {
        if (setOpeningSeen)
            setOpeningSeen();
        else
            Debug::LogWarning("UIPopupOpening: no sign-in connected to start");
        Close();
    }
    // Runs on every press, even when CanClose refused. The last branch takes every value from 2
    // up, so a later press can still finish the story.
    ++currentValue;
}

} // namespace game
