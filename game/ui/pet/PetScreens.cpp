/*
 * Builds the pet screen from code and joins each button to the method that handles it.
 * BuildPetScreens makes the hidden popup, leaves it in OutgameGearScreens and lets the main
 * screen's pet button open it. The list itself stays empty here: BuildPetRow only shapes the
 * template that the popup is given, while the slots are made at once. Each builder adds its
 * component first and then fills the component's references as the parts are made. Covers are
 * added after the parts they lie over.
 */
#include "game/ui/pet/PetScreens.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/pet/UIPopupPet.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// pet screen (1700 x 1000): title, close at the top right; the pet rows at the left (1140 x 820, rows of
//   1120 x 150, top down); at the right the eight slots (2 x 4), the collected power, the sell-mode and
//   sort buttons
// pet row, left to right: picture with the rank above and the copies below it; name and level over the
//   effect; the gold (+1), heart (+5) and copies (+10) level-ups, each its label over its cost; equip (or
//   the equipped mark) over the display button; the sell layer over the buttons in sell mode; the cover of
//   a pet not owned over everything
constexpr Vector2 kPopupSize{1700, 1000};
// Positions count from the middle of the popup, so its upper edge is at half the height, here 500.
constexpr float kTop = kPopupSize.y / 2;
constexpr Vector2 kListSize{1140, 820};
// The list reaches from -830 to 310 across and from -450 to 370 in height, which keeps it inside
// the popup and clear of the slots, whose left edge is at 460.
constexpr Vector2 kListPosition{-260, -40};
constexpr Vector2 kRowSize{1120, 150};
constexpr float kRightX = 600;
constexpr Vector2 kSlotSize{130, 130};
// Slots 130 wide at a step of 150 leave a gap of 20 between them.
constexpr float kSlotStep = 150;
// The row sets these buttons 185 apart, so a width above that would make them overlap.
constexpr Vector2 kLevelUpSize{170, 120};
constexpr engine::Color kRowColor{0.18f, 0.18f, 0.24f, 1};

// A level-up button: its label over its cost.
Button& LevelUpButton(const std::string& name, SceneObject* parent, float x, engine::Ref<Text>& info, engine::Ref<Text>& cost) {
    Button& button = TextButton(name, parent, {x, 0}, "", kLevelUpSize);
    // The button's own label is switched off because two separate texts take its place; both are
    // handed back through the reference parameters for the row to fill.
    if (SceneObject* label = button.gameObject().FindChild("Text")) label->SetActive(false);
    info = RefTo(Caption("Info Text", &button.gameObject(), {160, 40}, {0, 30}, 22));
    cost = RefTo(Caption("Cost Text", &button.gameObject(), {160, 40}, {0, -26}, 22));
    return button;
}

void BuildPetRow(RectTransform& root) {
    root.sizeDelta = kRowSize;
    Fill(root, kRowColor);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemPet>();
    // the grade above the thumbnail and the copies below it, each clear of the picture and inside the row
    row.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {88, 88}, {-490, 0}));
    row.rankText = RefTo(Caption("Rank Text", o, {130, 26}, {-490, 58}, 20));
    row.countText = RefTo(Caption("Count Text", o, {130, 26}, {-490, -58}, 20));
    row.nameAndLevelText = RefTo(Caption("Name And Level Text", o, {220, 80}, {-320, 22}, 24));
    row.infoText = RefTo(Caption("Info Text", o, {220, 36}, {-320, -48}, 20));
    row.goldLevelUpButton = RefTo(LevelUpButton("Gold Level Up Button", o, -110, row.goldLevelUpInfoText, row.goldLevelUpText));
    // The listener holds the row by reference, which relies on the row component living as long as
    // its buttons; both belong to the same object tree.
    row.goldLevelUpButton->onClick.AddListener(row, [&row] { row.OnGoldLevelupButtonClicked(); });
    row.heartLevelUpButton = RefTo(LevelUpButton("Heart Level Up Button", o, 75, row.heartLevelUpInfoText, row.heartLevelUpText));
    row.heartLevelUpButton->onClick.AddListener(row, [&row] { row.OnHeartLevelupButtonClicked(); });
    row.petLevelUpButton = RefTo(LevelUpButton("Pet Level Up Button", o, 260, row.petLevelUpInfoText, row.petLevelUpText));
    row.petLevelUpButton->onClick.AddListener(row, [&row] { row.OnPetLevelupButtonClicked(); });
    // This cost shares its line with an icon. Narrowed to 100 and moved to 25 it covers -25 to 75,
    // while the icon covers -68 to -32.
    row.petLevelUpText->rectTransform()->sizeDelta = {100, 40};
    row.petLevelUpText->rectTransform()->anchoredPosition = {25, -26};
    row.petLevelUpIcon = RefTo(Picture("Pet Level Up Icon", &row.petLevelUpButton->gameObject(), {36, 36}, {-50, -26}));

    // LabelledButton sets this pointer to the label it makes. It is reused for the next buttons,
    // so each label has to be set up before the following call.
    Text* label = nullptr;
    row.equipButton = RefTo(LabelledButton("Equip Button", o, {455, 34}, label, {180, 62}));
    label->fontSize = 24;
    // The label is kept out of pointer hits, so that a press lands on the button beneath it.
    label->raycastTarget = false;
    label->SetText(UiText("button_equip"));
    row.equipButton->onClick.AddListener(row, [&row] { row.OnEquipButtonClicked(); });
    // Has the place and size of the equip button, because it is shown in its stead for an equipped
    // pet.
    RectTransform& equipped = Box("Equiped Button", o, {180, 62}, {455, 34});
    Fill(equipped, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &equipped.gameObject(), {180, 62}, {}, 24).SetText(UiText("button_equiped"));
    row.equipedButton = RefTo(equipped.gameObject());
    row.displayButton = RefTo(LabelledButton("Display Button", o, {455, -36}, label, {180, 62}));
    label->fontSize = 20;
    label->raycastTarget = false;
    // The row keeps this label, unlike the equip one, whose text is fixed here.
    row.displayText = RefTo(*label);
    row.displayButton->onClick.AddListener(row, [&row] { row.OnSetMainButtonClicked(); });

    // Covers the row from -210 to its right edge at 560: the level-up, equip and display buttons
    // disappear under it, while the picture and the name, whose box ends at -210, stay visible.
    RectTransform& sell = Box("Sell Cover", o, {770, 142}, {175, 0});
    Fill(sell, {0.1f, 0.1f, 0.14f, 1});
    row.rewardForSellText = RefTo(Caption("Reward For Sell Text", &sell.gameObject(), {360, 40}, {-170, 26}, 24));
    row.availToSellText = RefTo(Caption("Avail To Sell Text", &sell.gameObject(), {360, 40}, {-170, -26}, 24));
    row.sellButton = RefTo(LabelledButton("Sell Button", &sell.gameObject(), {230, 0}, label, {220, 90}));
    label->fontSize = 28;
    label->raycastTarget = false;
    label->SetText(UiText("button_pet_sell"));
    row.sellButton->onClick.AddListener(row, [&row] { row.OnSellbuttonClicked(); });
    row.sellCover = RefTo(sell.gameObject());
    // Hidden in the template, so rows start out of sell mode.
    sell.gameObject().SetActive(false);
    // Added last, so that it lies over everything else in the row, the sell layer included. It is
    // half transparent and leaves the pet recognisable.
    RectTransform& cover = Box("Disable Cover", o, {kRowSize.x, kRowSize.y - 8});
    Fill(cover, {0, 0, 0, 0.55f});
    row.disableCover = RefTo(cover.gameObject());
}

ListItemPetSlot& BuildSlot(SceneObject& parent, int i) {
    // Even numbers go left and odd ones right, and the whole-number division gives the line: slot
    // 0 is at (525, 290), slot 3 at (675, 140).
    const Vector2 at{kRightX + (i % 2 == 0 ? -kSlotStep / 2 : kSlotStep / 2), 290 - static_cast<float>(i / 2) * kSlotStep};
    RectTransform& box = Box("Pet Slot " + std::to_string(i), &parent, kSlotSize, at);
    Fill(box, kRowColor);
    SceneObject* o = &box.gameObject();
    auto& slot = o->AddComponent<ListItemPetSlot>();
    slot.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {100, 100}, {}));
    // At an offset of 44 with a size of 40 the button ends at 64, just inside the slot's edge at
    // 65.
    slot.removeButton = RefTo(TextButton("Remove Button", o, {44, 44}, "x", {40, 40}));
    slot.removeButton->onClick.AddListener(slot, [&slot] { slot.OnRemoveButtonClick(); });
    // The lock comes after the picture and the remove button in order to cover both.
    RectTransform& lock = Box("Lock Cover", o, kSlotSize);
    Fill(lock, {0, 0, 0, 0.6f});
    slot.lockText = RefTo(Caption("Lock Text", &lock.gameObject(), {124, 110}, {}, 20));
    slot.lockCover = RefTo(lock.gameObject());
    return slot;
}

UIPopupPet& BuildPet(SceneObject& canvas) {
    UIPopupPet& popup = PopupRoot<UIPopupPet>(canvas, "Pet Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {700, 70}, {0, kTop - 50}, 44).SetText(UiText("title_pet"));
    TextButton("Close Button", o, {kPopupSize.x / 2 - 120, kTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    engine::ui::ScrollRect& list = ScrollList("Pet List", o, kListSize, kListPosition, 8);
    popup.petParentTransform = list.content;
    // BuildPetRow is passed as a function and shapes the template; the popup keeps the result for
    // making its rows.
    popup.petRowTemplate = RefTo(engine::ui::Prototype::Make("Pet Row", BuildPetRow, o));
    // The slots are added in order, so a place in petSlotList is also the slot's number.
    for (int i = 0; i < UIPopupPet::kSlotCount; ++i) popup.petSlotList.push_back(RefTo(BuildSlot(*o, i)));
    popup.petText = RefTo(Caption("Pet Text", o, {420, 50}, {kRightX, -290}, 26));
    Text* label = nullptr;
    Button& sell = LabelledButton("Pet Sell Button", o, {kRightX - 105, -400}, label, {200, 80});
    label->fontSize = 28;
    label->raycastTarget = false;
    popup.sellText = RefTo(*label);
    sell.onClick.AddListener(popup, [&popup] { popup.OnPetSellButtonClicked(); });
    Button& sort = TextButton("Sort Button", o, {kRightX + 105, -400}, "", {200, 80});
    // Two texts for the two sort orders lie in the same place on this button, so its own label is
    // switched off and the popup gets a reference to each.
    if (SceneObject* plain = sort.gameObject().FindChild("Text")) plain->SetActive(false);
    sort.onClick.AddListener(popup, [&popup] { popup.OnSortOrderChangeClicked(); });
    Text& descending = Caption("Descending Icon", &sort.gameObject(), {200, 80}, {}, 28);
    descending.SetText(UiText("sort_descending"));
    popup._descendingIcon = RefTo(descending.gameObject());
    Text& ascending = Caption("Ascending Icon", &sort.gameObject(), {200, 80}, {}, 28);
    ascending.SetText(UiText("sort_ascending"));
    popup._ascendingIcon = RefTo(ascending.gameObject());
    // The popup is hidden only after its parts and references are complete, and it stays so until
    // it is opened.
    o->SetActive(false);
    return popup;
}

} // namespace

void BuildPetScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameGearScreens::uiPopupPet = RefTo(BuildPet(popupCanvas));
    // If the main screen has no such button, the popup still exists and can be opened by other
    // means.
    if (SceneObject* pet = mainView.gameObject().FindChild("More Menu Group/Pet Button"))
        if (auto* button = pet->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] {
                // The cooldown is tested first, so that a press that comes too soon leaves the
                // main screen as it is.
                if (mainView.BlockButtonIfCoolNotPassed()) return;
                mainView.HideRightTopContent();
                OutgameGearScreens::ShowPetPopup();
            });
}

} // namespace game
