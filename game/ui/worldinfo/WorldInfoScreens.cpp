/*
 * Builds the world information popup and its stage rows from engine objects and turns the main
 * screen's stage bar into the button that opens it. BuildWorldInfoScreens first stores the
 * finished popup in OutgameWorldInfo, then looks for the bar, whose click asks OutgameWorldInfo to
 * show that popup. The builders only create widgets, fill the references held by the popup and row
 * components, and forward clicks to those components. Rows are not made here: the popup receives
 * the row builder as a function and the list content as their place.
 */
#include "game/ui/worldinfo/WorldInfoScreens.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameWorldInfo.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/worldinfo/UIPopupWorldInfo.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// world information (1400 x 900): "<", the world's name and ">" along the top with close at the right;
//   the stage rows in a scroll view (1300 x 660); the two odds buttons along the bottom
// stage row (1280 x 120): the stage's name; locked: the lock text; reached: the farm text (item and
//   chance, the scroll's rank and chance) and the gold; at the right the move button or the hunting mark
// the main screen's stage bar opens it
constexpr Vector2 kSize{1400, 900};
constexpr Vector2 kRowSize{1280, 120};
// Measured from the popup's centre and used with both signs: +395 for the top line, -395 for the
// bottom buttons. A button 70 high then ends at 430, 20 inside the half height of 450.
constexpr float kTopY = 395;
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};

// The lock and unlock boxes share the centre -30, and the hunting mark and move button share 530.
// They are alternatives, so whoever fills the row has to show one of each pair and hide the other.
ListItemStage& BuildStageRow(SceneObject& parent) {
    RectTransform& box = Box("Stage Row", &parent, kRowSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemStage>();
    row.stageNameText = RefTo(Caption("Stage Name Text", o, {220, 60}, {-520, 0}, 30));
    RectTransform& lock = Box("Lock Content", o, {700, 100}, {-30, 0});
    Caption("Lock Text", &lock.gameObject(), {700, 60}, {}, 30).SetText(UiText("world_info_locked"));
    row.lockContent = ObjectOf(lock);
    RectTransform& unlock = Box("Unlock Content", o, {860, 110}, {-30, 0});
    row.farmText = RefTo(Caption("Farm Text", &unlock.gameObject(), {600, 100}, {-130, 0}, 24, TextAnchor::MiddleLeft));
    row.farmText->richText = true;
    row.goldText = RefTo(Caption("Gold Text", &unlock.gameObject(), {240, 60}, {310, 0}, 28));
    row.unlockContent = ObjectOf(unlock);
    RectTransform& hunting = Box("Hunting Mark", o, {180, 70}, {530, 0});
    // The mark lies where the move button lies, so it must not catch the pointer.
    Fill(hunting, engine::Color{0.2f, 0.55f, 0.3f, 1}).raycastTarget = false;
    Caption("Hunting Text", &hunting.gameObject(), {170, 60}, {}, 26).SetText(UiText("world_info_hunting"));
    row.huntingMark = ObjectOf(hunting);
    Text* label = nullptr;
    // LabelledButton hands its text back through label, which is used right after without a test.
    Button& move = LabelledButton("Move Button", o, {530, 0}, label, {180, 84});
    label->SetText(UiText("button_move"));
    label->fontSize = 28;
    label->raycastTarget = false;
    // The listener holds the row by reference, so it must not run once the row is gone.
    move.onClick.AddListener(row, [&row] { row.OnMoveButtonClicked(); });
    row.moveButton = RefTo(move);
    return row;
}

Button& Action(SceneObject* o, const char* name, const std::string& text, Vector2 at, Vector2 size, UIPopup& popup,
               std::function<void()> onClick) {
    Text* label = nullptr;
    Button& button = LabelledButton(name, o, at, label, size);
    label->SetText(text);
    label->fontSize = 30;
    label->raycastTarget = false;
    button.onClick.AddListener(popup, std::move(onClick));
    return button;
}

UIPopupWorldInfo& BuildWorldInfo(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupWorldInfo>(canvas, "World Info Popup", kSize);
    SceneObject* o = &popup.gameObject();
    popup.titleText = RefTo(Caption("Title Text", o, {400, 70}, {0, kTopY}, 40));
    popup.prevButton = RefTo(Action(o, "Prev World Button", "<", {-280, kTopY}, {90, 70}, popup,
                                    [&popup] { popup.OnPrevWorldButtonClicked(); }));
    popup.nextButton = RefTo(Action(o, "Next World Button", ">", {280, kTopY}, {90, 70}, popup,
                                    [&popup] { popup.OnNextWorldButtonClicked(); }));
    // The centre is at 1400 / 2 - 120 = 580; with a width of 200 the button ends at 680, 20 inside
    // the right edge.
    Action(o, "Close Button", UiText("button_common_close"), {kSize.x / 2 - 120, kTopY}, {200, 70}, popup, [&popup] { popup.Close(); });
    engine::ui::ScrollRect& list = ScrollList("Stage List", o, {1300, 660}, {0, -5}, 8);
    popup.stageList = list.content;
    // The function itself is handed over; a row comes into being when the popup calls it with a
    // parent.
    popup.stageRowTemplate = BuildStageRow;
    // Unlike prevButton, this field takes the button's object, so the whole button can be switched
    // on and off.
    popup.chanceInfoButton = RefTo(Action(o, "Chance Info Button", UiText("button_probability"), {-200, -kTopY}, {300, 70},
                                          popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); })
                                       .gameObject());
    popup.hottimeChanceInfoButton =
        RefTo(Action(o, "Hot Time Chance Info Button", UiText("button_hottime_probability"), {200, -kTopY}, {300, 70}, popup,
                     [&popup] { popup.OnHottimeChanceInfoLinkButtonClicked(); })
                  .gameObject());
    o->SetActive(false);
    return popup;
}

} // namespace

void BuildWorldInfoScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    // Set before the bar is looked up, so the popup stays reachable through OutgameWorldInfo even
    // when there is no bar.
    OutgameWorldInfo::uiPopupWorldInfo = RefTo(BuildWorldInfo(popupCanvas));
    SceneObject* bar = mainView.gameObject().FindChild("Stage Bar");
    if (!bar) return;
    engine::ui::Image* back = bar->GetComponent<engine::ui::Image>();
    if (back) back->raycastTarget = true;
    // A button the bar already has is reused, and its other listeners stay.
    Button& button = bar->GetComponent<Button>() ? *bar->GetComponent<Button>() : bar->AddComponent<Button>();
    if (back) button.targetGraphic = engine::Ref<engine::ui::Graphic>(*back);
    button.onClick.AddListener(mainView, [&mainView] {
        if (mainView.BlockButtonIfCoolNotPassed()) return;
        OutgameWorldInfo::ShowWorldInfoPopup();
    });
}

} // namespace game
