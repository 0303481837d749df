/*
 * Builds the orb screen once, as a closed popup, and ties the main screen's orb button to it. The
 * builders nest: the screen builder makes the slots itself and hands the row builder to a
 * prototype, from which the list gets its rows. Each builder creates child objects, stores
 * references to them in the component's fields and forwards clicks to that component's handlers.
 * No orb data is read here, so pieces that exclude each other are built side by side, often in the
 * same place. A tap on the main button passes a time check and an unlock check before the popup is
 * asked for.
 */
#include "game/ui/orb/OrbScreens.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/orb/UIPopupOrb.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// orb screen (1700 x 1000): title, close at the top right; the orb rows at the left (1140 x 820, rows of
//   1120 x 180, kept from the first opening); at the right the three totals, the equipped-orb slots in a
//   row, batch merge and the sort button
// orb row, left to right: the rank over the picture, the promotion stars and the spare copies under it;
//   name and level over the stat lines; merge; promotion (its step, the copies it needs, or the maximum
//   mark); the gold level-up with its price over the merge lock; equip (or the equipped mark) over the
//   main-orb buttons; the cover of an orb not owned over everything
constexpr Vector2 kPopupSize{1700, 1000};
// Positions are measured from the popup's centre with y upwards, so the top edge is 1000 / 2 = 500
// and the title at kTop - 50 sits at y 450.
constexpr float kTop = kPopupSize.y / 2;
constexpr Vector2 kListSize{1140, 820};
// With a width of 1140 the list spans x -830 to 310. The right column's 440 wide texts, centred on
// kRightX = 600, begin at 380, so widening either side has only 70 units to use.
constexpr Vector2 kListPosition{-260, -40};
constexpr Vector2 kRowSize{1120, 180};
constexpr float kRightX = 600;
constexpr Vector2 kSlotSize{120, 120};
// The distance between slot centres: 136 less the slot width of 120 leaves a gap of 16.
constexpr float kSlotStep = 136;
constexpr int kSlots = 3;
constexpr int kStars = 4;
constexpr engine::Color kRowColor{0.18f, 0.18f, 0.24f, 1};

// Fills one row under the given root. The listeners capture the row component made in this call,
// so a row answers its own clicks only when this function has run on its own root. The captured
// reference names the component itself, not a local, and stays good after the return for as long
// as the component lives.
void BuildOrbRow(RectTransform& root) {
    root.sizeDelta = kRowSize;
    Fill(root, kRowColor);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemOrb>();
    row._rankText = RefTo(Caption("Rank Text", o, {130, 26}, {-490, 74}, 20));
    row._thumbnail = RefTo(Picture("Thumbnail", o, {90, 90}, {-490, 12}, engine::Color::white()));
    RectTransform& stars = Box("Star Icons", o, {130, 16}, {-490, -45});
    // Subtracting 1.5 centres four stars on their box: x is -36, -12, 12 and 36. The 1.5 is
    // (kStars - 1) / 2 written out, so it has to change along with kStars.
    for (int i = 0; i < kStars; ++i)
        Picture("Star " + std::to_string(i), &stars.gameObject(), {16, 16}, {(static_cast<float>(i) - 1.5f) * 24, 0}, {1, 0.85f, 0.2f, 1});
    row._starIcons = RefTo(stars);
    row._countText = RefTo(Caption("Count Text", o, {130, 24}, {-490, -70}, 20));
    row._nameAndLvText = RefTo(Caption("Name And Lv Text", o, {270, 60}, {-290, 50}, 22));
    row._powerText = RefTo(Caption("Power Text", o, {270, 80}, {-290, -40}, 18));

    // One pointer serves all the buttons of the row: each KeptButton call points it at the new
    // button's text. Whatever is needed from a label must be stored or set before the next call.
    Text* label = nullptr;
    row._mergeButton = RefTo(KeptButton("Merge Button", o, {-65, 0}, {150, 140}, label, 20));
    row._mergeInfoText = RefTo(*label);
    row._mergeButton->onClick.AddListener(row, [&row] { row.OnMergeClicked(); });

    row._promotionButton = RefTo(KeptButton("Promotion Button", o, {105, 0}, {170, 140}, label, 20));
    // The button's own label is hidden because the separate captions and the star below take its
    // place.
    label->gameObject().SetActive(false);
    SceneObject* promotion = &row._promotionButton->gameObject();
    row._promotionInfoText = RefTo(Caption("Promotion Info Text", promotion, {160, 36}, {0, 40}, 20));
    row._promotionStarIcon = RefTo(Picture("Promotion Star Icon", promotion, {24, 24}, {-55, -2}, {1, 0.85f, 0.2f, 1}).gameObject());
    row._promotionCountText = RefTo(Caption("Promotion Count Text", promotion, {100, 36}, {20, -2}, 20));
    row._promotionMaxLevelText = RefTo(Caption("Promotion Max Level Text", promotion, {160, 36}, {0, -40}, 20));
    row._promotionMaxLevelText->SetText(UiText("Orb_MaxLevel_Text"));
    row._promotionButton->onClick.AddListener(row, [&row] { row.OnPromotionClicked(); });

    // Here the label is kept as the price text, so it gets no fixed caption.
    row._lvUpButton = RefTo(KeptButton("Lv Up Button", o, {270, 30}, {150, 80}, label, 22));
    row._lvUpPriceText = RefTo(*label);
    row._lvUpButton->onClick.AddListener(row, [&row] { row.OnLvUpClicked(); });
    engine::ui::Toggle& lock = Checkbox("Merge Lock Toggle", o, {230, -50}, UiText("orb_merge_lock"));
    lock.onValueChanged.AddListener(row, [&row](bool on) { row.OnMergeLockToggled(on); });
    row._mergeLockToggle = RefTo(lock);

    row._equipButton = RefTo(KeptButton("Equip Button", o, {460, 40}, {160, 64}, label, 24));
    label->SetText(UiText("button_equip"));
    row._equipButton->onClick.AddListener(row, [&row] { row.OnEquipOrbClicked(); });
    RectTransform& equipped = Box("Equiped Button", o, {160, 64}, {460, 40});
    // The equipped mark covers the same rectangle as the equip button. Its background is no
    // raycast target, so it does not catch taps there.
    Fill(equipped, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &equipped.gameObject(), {160, 64}, {}, 24).SetText(UiText("button_equiped"));
    row._equipedButton = RefTo(equipped.gameObject());
    row._mainOrbOnButton = RefTo(KeptButton("Main Orb On Button", o, {460, -40}, {160, 64}, label, 22));
    label->SetText(UiText("button_main_orb_on"));
    row._mainOrbOnButton->onClick.AddListener(row, [&row] { row.OnMainOrbOnClicked(); });
    // Shares its position and size with the "on" button, so just one of the two should be active
    // at a time.
    row._mainOrbOffButton = RefTo(KeptButton("Main Orb Off Button", o, {460, -40}, {160, 64}, label, 22));
    label->SetText(UiText("button_main_orb_off"));
    row._mainOrbOffButton->onClick.AddListener(row, [&row] { row.OnMainOrbOffClicked(); });

    // Created after the other children so that it lies over them; a control added below this point
    // would end up on top of the cover.
    RectTransform& cover = Box("Lock Img", o, {kRowSize.x, kRowSize.y - 8});
    Fill(cover, {0, 0, 0, 0.55f});
    row._lockImg = RefTo(cover.gameObject());
}

// Builds slot i, counted from the left. (i - 1) * 136 around kRightX gives x 464, 600 and 736.
ListItemOrbSlot& BuildSlot(SceneObject& parent, int i) {
    RectTransform& box = Box("Orb Slot " + std::to_string(i), &parent, kSlotSize,
                             {kRightX + (static_cast<float>(i) - (kSlots - 1) / 2.0f) * kSlotStep, 110});
    Fill(box, kRowColor);
    SceneObject* o = &box.gameObject();
    auto& slot = o->AddComponent<ListItemOrbSlot>();
    slot._orbImage = RefTo(Picture("Orb Image", o, {90, 90}, {}, engine::Color::white()));
    slot._removeButton = RefTo(TextButton("Remove Button", o, {40, 40}, "x", {40, 40}));
    slot._removeButton->onClick.AddListener(slot, [&slot] { slot.OnRemoveOrbClicked(); });
    // Comes after the picture and the remove button to cover both. The lock text is its child, so
    // switching this one object shows or hides shade and text together.
    RectTransform& lock = Box("Lock Image", o, kSlotSize);
    Fill(lock, {0, 0, 0, 0.6f});
    slot._lockText = RefTo(Caption("Lock Text", &lock.gameObject(), {114, 100}, {}, 18));
    slot._lockImage = RefTo(lock.gameObject());
    return slot;
}

UIPopupOrb& BuildOrb(SceneObject& canvas) {
    UIPopupOrb& popup = PopupRoot<UIPopupOrb>(canvas, "Orb Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {700, 70}, {0, kTop - 50}, 44).SetText(UiText("title_orb"));
    TextButton("Close Button", o, {kPopupSize.x / 2 - 120, kTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    engine::ui::ScrollRect& list = ScrollList("Orb List", o, kListSize, kListPosition, 8);
    popup._contents = list.content;
    // The row builder is passed as a function, which lets the prototype run it on a root of its
    // own.
    popup.orbRowTemplate = RefTo(engine::ui::Prototype::Make("Orb Row", BuildOrbRow, o));
    popup._attackBonusInfoText = RefTo(Caption("Attack Bonus Info Text", o, {440, 44}, {kRightX, 330}, 26));
    popup._promotionInfoText = RefTo(Caption("Promotion Info Text", o, {440, 44}, {kRightX, 280}, 26));
    popup._skillInfoText = RefTo(Caption("Skill Info Text", o, {440, 44}, {kRightX, 230}, 26));
    // Pushed in index order, so the position in the vector matches the slot's place from the left.
    for (int i = 0; i < kSlots; ++i) popup._listItemOrbSlots.push_back(RefTo(BuildSlot(*o, i)));
    Text* label = nullptr;
    popup._batchMergeButton = RefTo(KeptButton("Batch Merge Button", o, {kRightX, -150}, {300, 80}, label, 30));
    label->SetText(UiText("button_batch_merge"));
    popup._batchMergeButton->onClick.AddListener(popup, [&popup] { popup.OnBatchMergeClicked(); });
    Button& sort = KeptButton("Sort Button", o, {kRightX, -280}, {220, 80}, label, 28);
    // The sort button shows one of two captions laid over each other, so its own label is switched
    // off.
    label->gameObject().SetActive(false);
    sort.onClick.AddListener(popup, [&popup] { popup.OnSortOrderChangeClicked(); });
    Text& descending = Caption("Descending Icon", &sort.gameObject(), {220, 80}, {}, 28);
    descending.SetText(UiText("sort_descending"));
    popup._descendingIcon = RefTo(descending.gameObject());
    Text& ascending = Caption("Ascending Icon", &sort.gameObject(), {220, 80}, {}, 28);
    ascending.SetText(UiText("sort_ascending"));
    popup._ascendingIcon = RefTo(ascending.gameObject());
    // Done last, after all children and listeners are in place: the popup starts closed.
    o->SetActive(false);
    return popup;
}

// The main screen's button: a tap within 500 ms of the arena's is dropped (its stamp stays), then the
// open switch and the open stage, then the screen.
void OnOrbButtonClicked(UIViewMain& view) {
    if (UIViewMain::BlockIfWithin500(view.lastArenaClickTimeStampMilliseconds, false)) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without live settings the tap is ignored; the null test must stay first, as the rest reads
    // through the pointer.
    if (!setting || !OutgameControllerSideModes::FeatureOpen(setting->IsOrbOpen, setting->OrbOpenStageProgress)) return;
    OutgameGearScreens::ShowOrbPopup();
}

} // namespace

// Meant to run once per main view: another call would build a second popup, replace the stored
// reference and add a second listener to the button.
void BuildOrbScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameGearScreens::uiPopupOrb = RefTo(BuildOrb(popupCanvas));
    // The button is found by its path in the main view. If the path or the Button component is
    // missing, nothing is reported and the popup merely has no opener here, so renaming those
    // objects means changing this string too.
    if (SceneObject* orb = mainView.gameObject().FindChild("More Menu Group/Orb Button"))
        if (auto* button = orb->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] { OnOrbButtonClicked(mainView); });
}

} // namespace game
