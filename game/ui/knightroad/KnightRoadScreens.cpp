/*
 * Builds the Knight Road ladder, its promotion and torch popups, and the main screen's button that
 * leads to them. BuildKnightRoadScreens creates the three popups inactive and stores them in
 * OutgameSummon, through which the button later shows the ladder. Rows and torch icons are not
 * made here: each popup receives a build function as its template and calls for rows when it needs
 * them. The builders connect widgets to the fields of the row and popup classes, whose own methods
 * handle the taps. The button's handler checks the open switch and the player's stage before
 * anything is shown.
 */
#include "game/ui/knightroad/KnightRoadScreens.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/knightroad/UIPopupKnightRoad.h"
#include "game/ui/knightroad/UIPopupKnightRoadPromotion.h"
#include "game/ui/knightroad/UIPopupKnightRoadTorch.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace layout;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// ladder (1400 x 940): title and close; the grade rows (1260 x 170, top down) in a scroll view: the
//   background and outline, the insignia and the stars at the left, the grade name, the two half-gauges
//   with the light between them, the TORCH and PROMOTE buttons of the current grade or the COMPLETE mark
// promotion (1200 x 860): current and next grade, attack, all-critical and torch cap in two columns;
//   the five torch icons with their levels; PROMOTE and close
// torches (1300 x 900): a row per torch (1200 x 130): icon, name, level, power now and next, the
//   level-up button held to repeat with its ember price; close (which sends the level-ups)
constexpr Vector2 kLadderSize{1400, 940};
constexpr Vector2 kGradeRowSize{1260, 170};
constexpr Vector2 kPromotionSize{1200, 860};
constexpr Vector2 kTorchSize{1300, 900};
constexpr Vector2 kTorchRowSize{1200, 130};
constexpr Vector2 kTorchIconSize{190, 130};
constexpr int kStars = 5;
constexpr Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr Color kGaugeBack{0.08f, 0.08f, 0.1f, 1};
constexpr Color kGaugeFill{1, 0.55f, 0.15f, 1};

// Relies on the label being a child named "Text" that carries a Text component. A button without
// such a child keeps its size.
void SetFont(Button& button, int size) {
    if (SceneObject* label = button.gameObject().FindChild("Text")) label->GetComponent<Text>()->fontSize = size;
}

// A vertical list in a scroll view; returns its content.
RectTransform& ListView(SceneObject* parent, Vector2 size, Vector2 position, float spacing) {
    RectTransform& view = Box("Scroll View", parent, size, position);
    layout::TakePointer(view);
    engine::ui::ScrollRect& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    // Clips the rows that are scrolled beyond the view's edges, which would otherwise be drawn
    // over the title and buttons.
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    scroll.horizontal = false;
    RectTransform& content = Box("Content", &view.gameObject(), size);
    // Anchored along the view's top edge with the pivot at the top, so a taller content grows
    // downwards and the first row stays at the top.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // With the anchors stretched from 0 to 1, a width of 0 means exactly the view's width; the
    // height starts as that of the view.
    content.sizeDelta = {0, size.y};
    auto& rows = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    rows.spacing = spacing;
    rows.childAlignment = TextAnchor::UpperCenter;
    scroll.content = RefTo(content);
    return content;
}

// Returns the fill and hands the background back through the last parameter. The two are siblings,
// not parent and child, so hiding one leaves the other visible and the row has to switch both.
Image& HalfGauge(const std::string& name, SceneObject* parent, Vector2 position, engine::Ref<SceneObject>& background) {
    RectTransform& back = Box(name + " Background", parent, {240, 24}, position);
    Fill(back, kGaugeBack).raycastTarget = false;
    background = RefTo(back.gameObject());
    // Created after the background at the same place, so that it is drawn on top.
    Image& fill = Picture(name, parent, {240, 24}, position, kGaugeFill);
    // The filled type is what makes the fill amount count; a simple image would show its full
    // width whatever the progress.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    return fill;
}

// Builds one grade's row with every part it may need, the buttons and the COMPLETE mark included;
// which of them show is left to ListItemKnightRoad.
ListItemKnightRoad& BuildGradeRow(SceneObject& parent) {
    RectTransform& box = Box("Knight Road Row", &parent, kGradeRowSize);
    SceneObject* o = &box.gameObject();
    ListItemKnightRoad& row = o->AddComponent<ListItemKnightRoad>();
    row._thumbnail = RefTo(Picture("Thumbnail", o, kGradeRowSize, {}, kRow));
    // Six units smaller each way than the row, 1254 by 164, which leaves a margin of 3 on every
    // side.
    row._outline = RefTo(Picture("Outline", o, {kGradeRowSize.x - 6, kGradeRowSize.y - 6}, {}, Color{1, 1, 1, 0.06f}));
    row._insignia = RefTo(Picture("Insignia", o, {110, 110}, {-550, 15}));
    // The five stars are centred at x -598, -574, -550, -526 and -502, so the middle one sits
    // right under the insignia at -550.
    for (int s = 0; s < kStars; ++s)
        row._stars.push_back(RefTo(Picture("Star " + std::to_string(s), o, {22, 22}, {-598 + 24.0f * s, -58}, kGaugeFill).gameObject()));
    row._gradeText = RefTo(Caption("Grade Text", o, {360, 60}, {-290, 35}, 40, TextAnchor::MiddleLeft));
    // The left gauge covers x -420 to -180 and the right one -80 to 160. The light at -130 is the
    // middle of the gap, so moving a gauge means moving the light too.
    row._leftGauge = RefTo(HalfGauge("Left Gauge", o, {-300, -40}, row._leftGaugeBackground));
    row._rightGauge = RefTo(HalfGauge("Right Gauge", o, {40, -40}, row._rightGaugeBackground));
    row._completeLightOn = RefTo(Picture("Complete Light On", o, {44, 44}, {-130, -40}, Color{1, 0.9f, 0.3f, 1}).gameObject());
    Button& reinforce = TextButton("Reinforce Button", o, {320, 0}, "TORCH", {180, 100});
    SetFont(reinforce, 32);
    // The row is captured by reference; that holds because the button is a child of the row's own
    // object.
    reinforce.onClick.AddListener(row, [&row] { row.OnReinforceButtonClicked(); });
    row._reinforceButton = RefTo(reinforce.gameObject());
    Button& promotion = TextButton("Promotion Button", o, {520, 0}, "PROMOTE", {200, 100});
    SetFont(promotion, 30);
    promotion.onClick.AddListener(row, [&row] { row.OnPromotionButtonClicked(); });
    row._promotionButton = RefTo(promotion.gameObject());
    // Spans x 280 to 580 and so overlaps TORCH (230 to 410) and PROMOTE (420 to 620): the mark is
    // meant to stand in their place, not beside them.
    RectTransform& complete = Box("Complete Image", o, {300, 80}, {430, 0});
    Fill(complete, Color{0.25f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &complete.gameObject(), {280, 80}, {}, 34).SetText("COMPLETE");
    row._completeImage = RefTo(complete.gameObject());
    return row;
}

UIPopupKnightRoad& BuildLadder(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupKnightRoad>(canvas, "Knight Road Popup", kLadderSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kLadderSize.y / 2 - 50}, 48).SetText("KNIGHT ROAD");
    CloseButton(popup, {kLadderSize.x / 2 - 130, kLadderSize.y / 2 - 50}, UiText("button_common_close"));
    // A view of 780 shows four whole rows, 4 x 170 + 3 x 12 = 716, and the upper part of a fifth.
    popup.listParent = RefTo(ListView(o, {1300, 780}, {0, -50}, 12));
    // The function is stored, not called, so the ladder has no rows until the popup builds them.
    popup._listItemKnightRoad = BuildGradeRow;
    o->SetActive(false);
    return popup;
}

ListItemTorchIcon& BuildTorchIcon(SceneObject& parent) {
    RectTransform& box = Box("Torch Icon", &parent, kTorchIconSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    ListItemTorchIcon& icon = o->AddComponent<ListItemTorchIcon>();
    icon._icon = RefTo(Picture("Icon", o, {70, 70}, {0, 20}));
    icon._levelText = RefTo(Caption("Level Text", o, {180, 40}, {0, -42}, 26));
    return icon;
}

UIPopupKnightRoadPromotion& BuildPromotion(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupKnightRoadPromotion>(canvas, "Knight Road Promotion Popup", kPromotionSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kPromotionSize.y / 2 - 50}, 44).SetText("PROMOTION");
    Caption("Now Header", o, {300, 50}, {-90, 300}, 32).SetText("NOW");
    Caption("Next Header", o, {300, 50}, {300, 300}, 32).SetText("NEXT");
    // One line of the comparison: its texts, and pointers to the popup members that will hold the
    // current and the next value. A further line needs just an entry in the table and two fields
    // in the popup.
    struct Line {
        const char* name;
        const char* label;
        engine::Ref<Text> UIPopupKnightRoadPromotion::*now;
        engine::Ref<Text> UIPopupKnightRoadPromotion::*next;
    };
    const Line lines[] = {
        {"Grade", "GRADE", &UIPopupKnightRoadPromotion::_gradeValue, &UIPopupKnightRoadPromotion::_nextGradeValue},
        {"Attack", "ATTACK", &UIPopupKnightRoadPromotion::_attackValue, &UIPopupKnightRoadPromotion::_nextAttackValue},
        {"Crit Attack", "ALL CRIT", &UIPopupKnightRoadPromotion::_critAttackValue, &UIPopupKnightRoadPromotion::_nextCritAttackValue},
        {"Max Level", "TORCH MAX", &UIPopupKnightRoadPromotion::_maxLevelValue, &UIPopupKnightRoadPromotion::_nextMaxLevelValue},
    };
    // The four lines come to lie at y 230, 160, 90 and 20, which keeps the last one clear of the
    // icons, whose top edge is at -55. A fifth line at -50 would run into them.
    float y = 230;
    for (const Line& line : lines) {
        Caption(std::string(line.name) + " Label", o, {260, 56}, {-390, y}, 32, TextAnchor::MiddleLeft).SetText(line.label);
        // Member access binds tighter than the member-pointer operator, so this reads as
        // popup.*(line.now) and needs no brackets.
        popup.*line.now = RefTo(Caption(std::string(line.name) + " Value", o, {300, 56}, {-90, y}, 32));
        popup.*line.next = RefTo(Caption(std::string(line.name) + " Next Value", o, {300, 56}, {300, y}, 32));
        y -= 70;
    }
    // Wide enough for five icons in a row: 5 x 190 + 4 x 20 = 1030 of the 1050 units.
    RectTransform& icons = Box("Torch Icon Parent", o, {1050, kTorchIconSize.y}, {0, -120});
    auto& row = icons.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.spacing = 20;
    row.childAlignment = TextAnchor::MiddleCenter;
    popup._torchIconParent = RefTo(icons);
    popup.torchIconTemplate = BuildTorchIcon;
    Button& promote = TextButton("Promotion Button", o, {-150, -kPromotionSize.y / 2 + 70}, "PROMOTE", {260, 90});
    promote.onClick.AddListener(popup, [&popup] { popup.OnPromotionButtonClicked(); });
    popup._promotionButton = RefTo(promote);
    CloseButton(popup, {150, -kPromotionSize.y / 2 + 70}, UiText("button_common_close"));
    o->SetActive(false);
    return popup;
}

ListItemTorch& BuildTorchRow(SceneObject& parent) {
    RectTransform& box = Box("Torch Row", &parent, kTorchRowSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    ListItemTorch& row = o->AddComponent<ListItemTorch>();
    row._torchIcon = RefTo(Picture("Torch Icon", o, {90, 90}, {-540, 0}));
    row._torchName = RefTo(Caption("Torch Name", o, {340, 50}, {-300, 28}, 32, TextAnchor::MiddleLeft));
    row._levelText = RefTo(Caption("Level Text", o, {340, 44}, {-300, -30}, 28, TextAnchor::MiddleLeft));
    row._powerValueText = RefTo(Caption("Power Value Text", o, {420, 100}, {110, 0}, 26, TextAnchor::MiddleLeft));
    Text* label = nullptr;
    // LabelledButton sets the label pointer, which is used unchecked right after this call.
    Button& levelUp = LabelledButton("Level Up Button", o, {470, 0}, label, {220, 100});
    label->fontSize = 30;
    label->SetText("LEVEL UP");
    auto* labelRect = label->gameObject().GetComponent<RectTransform>();
    // The label is moved to the upper half to make room for the price: it covers y -3 to 47, the
    // price -48 to -4, both inside the button's height of 100.
    labelRect->sizeDelta = {200, 50};
    labelRect->anchoredPosition = {0, 22};
    row._price = RefTo(Caption("Price", &levelUp.gameObject(), {200, 44}, {0, -26}, 26));
    row._levelUpButton = RefTo(levelUp);
    // held to repeat: the pointer's down and up, not the click
    auto& held = levelUp.gameObject().AddComponent<engine::ui::EventTrigger>();
    held.pointerDown.AddListener(row, [&row](const engine::ui::PointerEventData&) {
        // The trigger gets pointer events apart from the button's click handling, so a disabled
        // button has to be turned away by hand here.
        if (row._levelUpButton && row._levelUpButton->interactable()) row.OnPointerDown();
    });
    // Passed on without the check made on pointer down: the button may become disabled during a
    // hold, and the release must still reach the row to end the repeat.
    held.pointerUp.AddListener(row, [&row](const engine::ui::PointerEventData&) { row.OnPointerUp(); });
    return row;
}

UIPopupKnightRoadTorch& BuildTorches(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupKnightRoadTorch>(canvas, "Knight Road Torch Popup", kTorchSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kTorchSize.y / 2 - 50}, 44).SetText("TORCHES");
    CloseButton(popup, {kTorchSize.x / 2 - 130, kTorchSize.y / 2 - 50}, UiText("button_common_close"));
    // Exactly five torch rows with their gaps, 5 x 130 + 4 x 12 = 698, so five torches fit without
    // scrolling.
    popup._listItemTorchParent = RefTo(ListView(o, {1240, 5 * kTorchRowSize.y + 4 * 12}, {0, -40}, 12));
    popup._listItemTorch = BuildTorchRow;
    o->SetActive(false);
    return popup;
}

// The main screen's button: the 150-ms guard, the open switch and the open stage, then the ladder.
void OnKnightRoadButtonClicked(UIViewMain& view) {
    if (view.BlockButtonIfCoolNotPassed()) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    UIManager* ui = UIManager::Instance();
    // Without settings or a user neither condition can be judged, so the tap ends without an
    // alert.
    if (!setting || !user) return;
    // The switch is tested before the stage, so while the feature is off every player gets the
    // same notice, whatever their progress.
    if (!setting->IsKnightRoadOpen) {
        if (ui) ui->ShowAlertLocalized("message_coming_soon");
        return;
    }
    // Reaching the opening stage is enough: with an opening progress of 50, a player at 49 is
    // refused and one at 50 gets in. The return stands outside the test for the manager, so a
    // missing manager drops the alert but not the refusal.
    if (user->StageProgress < setting->KnightRoadOpenStageProgress) {
        if (ui) ui->ShowAlert(OutgameControllerSideModes::NeedStageProgressText(setting->KnightRoadOpenStageProgress, setting->MaxStageInWorld));
        return;
    }
    OutgameSummon::ShowKnightRoadPopup();
}

} // namespace

// The popups go onto the popup canvas but the button onto the main view. All three references are
// stored before the button exists, so a tap cannot come ahead of them.
void BuildKnightRoadScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameSummon::uiPopupKnightRoad = RefTo(BuildLadder(popupCanvas));
    OutgameSummon::uiPopupKnightRoadPromotion = RefTo(BuildPromotion(popupCanvas));
    OutgameSummon::uiPopupKnightRoadEmber = RefTo(BuildTorches(popupCanvas));
    // in the column of the guild and ranking buttons, above them
    Button& button = TextButton("Knight Road Button", &mainView.gameObject(), {-640, -300}, "ROAD", {140, 90});
    SetFont(button, 26);
    // The view is captured by reference, which holds because the button is a child of the view's
    // own object.
    button.onClick.AddListener(mainView, [&mainView] { OnKnightRoadButtonClicked(mainView); });
}

} // namespace game
