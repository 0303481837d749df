/*
 * Builds the equipment, echo, enchant and enchant confirmation popups and connects the main view's
 * buttons that open the first three. BuildGearScreens is the entry: it creates the four popups
 * under one canvas, stores them in OutgameGearScreens and then adds the tap listeners. Each
 * builder places widgets by offsets from their parent's centre, hands references to the popup's
 * fields, forwards clicks to the popup's methods and leaves the popup inactive. List rows and grid
 * cells are not placed here; the popups receive prototypes for them.
 */
#include "game/ui/gear/GearScreens.h"

#include <array>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowLayout.h"
#include "game/ui/gear/ListItemEquipment.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/list/GridViewAdapter.h"
#include "engine/ui/Dropdown.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;
using Tab = UIPopupEquipment::TabContent;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// equipment (1700 x 1000): title; the six tab buttons in a row under it, each with its red dot; the shown
//   tab's recycled list (1600 x 700, rows of the gear or relic shape); along the bottom the batch merge
//   or batch refund button (one place), the sort toggle with its two icons, the odds link; close at the
//   top right
constexpr Vector2 kEquipmentSize{1700, 1000};
// Half the panel height: as positions count from the centre, 500 is the top edge and -500 the
// bottom one. The bands below depend on each other. The tabs at y 360 cover 320 to 400, the list
// covers -380 to 300, and the bottom buttons at -440 cover -480 to -400, which leaves 20 free
// above and below the list.
constexpr float kTop = kEquipmentSize.y / 2;
constexpr Vector2 kTabSize{250, 80};
// A tab's width of 250 plus a gap of 12; wider tabs need a larger step or neighbours overlap.
constexpr float kTabStep = 262;
constexpr float kTabY = kTop - 140;
constexpr Vector2 kListSize{1600, 680};
constexpr Vector2 kListPosition{0, -40};
constexpr float kBottomY = -kTop + 60;
constexpr Vector2 kBottomButton{300, 80};

// echo (1700 x 1000): title; left: the echo rows (1120 x 800, rows of 1100 x 150, top down); right: the
//   total attack bonus, the slots in a row, the stone gauge with its count, the saved stones and their take
//   button, merge-all, the sort toggle and the info button; the info box over the right column; close
// echo row: icon with grade and copies; name and level; stat; merge; level-up over equip (or the mark);
//   set-main; a lock cover
constexpr Vector2 kEchoSize{1700, 1000};
constexpr Vector2 kEchoListSize{1120, 800};
// The list is 1120 wide around this centre, so it runs from -830 to 290. The info box, 540 wide
// around kRightX, starts at 300, which leaves 10 between the two columns.
constexpr float kEchoListX = -270;
constexpr Vector2 kEchoRowSize{1100, 150};
constexpr float kRightX = 570;
constexpr Vector2 kEchoSlotSize{120, 120};
constexpr float kEchoSlotStep = 130;
// Sets the number of slots built, their centring and the width of the box that holds them, so
// these stay in step when it changes.
constexpr int kEchoSlots = 3;

// enchant (1700 x 1000): title; left: the three equipment pictures with their grades and lines, the
//   three tab buttons with their frames and red dots, the owned scrolls' grid (cells of 150 x 170); right:
//   the kind's confirmed group (scroll, title, options), the selected scroll (scroll, title, option count,
//   chance, cost), enchant, the rank dropdown with merge, the info buttons and odds links; close
// enchant confirmation (1400 x 820): the confirmed side at the left, the candidate at the right (scroll,
//   title, options, DPS); keep and cancel
constexpr Vector2 kEnchantSize{1700, 1000};
constexpr float kLeftX = -450;
// Puts the three kinds at x -650, -450 and -250, with the middle one on kLeftX, which is also the
// centre of the scroll grid below them.
constexpr float kKindStep = 200;
// Four cells of 150 fill the grid view's width of 600 exactly, with a cell spacing of 0.
constexpr Vector2 kScrollCell{150, 170};
constexpr Vector2 kConfirmSize{1400, 820};

// The fixed data of one tab. The red dot is a pointer to a member, so one loop can fill a
// different popup field for each tab without a switch.
struct TabSpec {
    Tab tab;
    const char* name;
    const char* label;
    engine::Ref<SceneObject> UIPopupEquipment::*redDot;
};
// Read by the loop index in BuildEquipment and by the tab's numeric value in RowTemplate, so the
// entries must stand in the order of the enum's values. An entry out of place would give a row
// template the name of another tab.
constexpr TabSpec kTabs[] = {
    {Tab::WEAPON, "Weapon", "tab_weapon", &UIPopupEquipment::weaponRedDot},
    {Tab::CLASS, "Class", "tab_class", &UIPopupEquipment::classRedDot},
    {Tab::RELIC, "Relic", "tab_relic", &UIPopupEquipment::relicRedDot},
    {Tab::LEGENDARY_RELIC, "Legendary Relic", "tab_legendary_relic", &UIPopupEquipment::legendaryRelicRedDot},
    {Tab::MERCENARY, "Mercenary", "tab_mercenary", &UIPopupEquipment::mercenaryRedDot},
    {Tab::AURA, "Aura", "tab_aura", &UIPopupEquipment::auraRedDot},
};

// Puts a dot in the button's top right corner and returns it hidden, for the popup to switch on.
// The offset of 14 is half the dot's 26 plus 1: on a 250 x 80 tab the centre is at (111, 26), so
// the dot ends 1 inside both edges.
engine::Ref<SceneObject> RedDot(SceneObject& button, Vector2 size) {
    RectTransform& dot = Box("Red Dot", &button, {26, 26}, {size.x / 2 - 14, size.y / 2 - 14});
    Fill(dot, {0.9f, 0.1f, 0.1f, 1}).raycastTarget = false;
    dot.gameObject().SetActive(false);
    return engine::Ref<SceneObject>(dot.gameObject());
}

// The row template of a tab, a prototype under the popup.
RectTransform& RowTemplate(Tab tab, SceneObject& parent) {
    const std::string name = std::string(kTabs[static_cast<int>(tab)].name) + " Row";
    // The builder captures the tab by value, so it does not depend on this call's parameters still
    // existing when it runs.
    return engine::ui::Prototype::Make(
        name,
        [tab](RectTransform& root) {
            SceneObject& o = root.gameObject();
            switch (tab) {
            // The component is added to the root before the layout call, because BuildGearRow
            // fills the fields of an existing row. The last argument picks the upgrade buttons,
            // and the mercenary row is the one that asks for the single heart button.
            case Tab::WEAPON: gear::BuildGearRow(root, o.AddComponent<ListItemWeapon>(), false); break;
            case Tab::CLASS: gear::BuildGearRow(root, o.AddComponent<ListItemClass>(), false); break;
            case Tab::MERCENARY: gear::BuildGearRow(root, o.AddComponent<ListItemMercenary>(), true); break;
            case Tab::RELIC: gear::BuildRelicRow(root, o.AddComponent<ListItemRelic>(), ""); break;
            case Tab::LEGENDARY_RELIC: gear::BuildRelicRow(root, o.AddComponent<ListItemLegendaryRelic>(), ""); break;
            // The aura row is a relic row with additions. BuildRelicRow has to run first: the
            // lines below move statValueText, a widget that call creates, and would dereference an
            // empty reference without it.
            case Tab::AURA: {
                auto& row = o.AddComponent<ListItemAura>();
                gear::BuildRelicRow(root, row, "");
                // the grade over the icon, the final bonus under the stat, the display toggle at the right
                row.rankInfoText = RefTo(Label("Rank Info Text", &o, gear::kIconCaption, {gear::kIconX, gear::kIconCaptionY}, 22));
                // The stat is moved up to make room for the final bonus. It now covers y -22 to
                // 58, and the bonus, 30 tall at -50, covers -65 to -35, so 13 units stay free
                // between them.
                row.statValueText->rectTransform()->sizeDelta = {400, 80};
                row.statValueText->rectTransform()->anchoredPosition = {-80, 18};
                row._finalstatValueText = RefTo(Label("Final Stat Value Text", &o, {400, 30}, {-80, -50}, 20));
                Text* label = nullptr;
                // LabelledButton hands its text back through the label argument, so the label can
                // be used only after this call.
                row.displayButton = RefTo(LabelledButton("Display Button", &o, {710, 0}, label, {150, 90}));
                label->fontSize = 22;
                label->raycastTarget = false;
                row.displayText = RefTo(*label);
                // The mark is a child of the button and sits inside its top left corner: x -69 to
                // -41 and y 16 to 44, in a button reaching from -75 and up to 45.
                row._displayImage = RefTo(Fill(Box("Display Image", &row.displayButton->gameObject(), {28, 28}, {-55, 30}),
                                               engine::Color::white()));
                row._displayImage->raycastTarget = false;
                // The listener captures the row added in this same run of the builder, so the
                // button calls the row it belongs to.
                row.displayButton->onClick.AddListener(row, [&row] { row.OnSetMainButtonClicked(); });
                break;
            }
            }
        },
        &parent);
}

// Makes the six-tab popup. Each tab gets a button, a red dot, a list and a row template, stored
// under the same index in the popup's arrays, and the bottom bar is shared between the tabs.
UIPopupEquipment& BuildEquipment(SceneObject& canvas) {
    UIPopupEquipment& popup = PopupRoot<UIPopupEquipment>(canvas, "Equipment Popup", kEquipmentSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {700, 70}, {0, kTop - 50}, 44).SetText(UiText("title_equipment"));
    TextButton("Close Button", o, {kEquipmentSize.x / 2 - 120, kTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });

    // The loop is bounded by the popup's tab count but reads kTabs, so the table needs an entry
    // for every index below that count.
    for (int t = 0; t < UIPopupEquipment::kTabCount; ++t) {
        const TabSpec& spec = kTabs[t];
        // Centres the row of tabs on 0. With six tabs the first is at (0 - 2.5) * 262 = -655 and
        // the last at 655; its outer edge at 780 stays inside the panel's 850.
        const float x = (static_cast<float>(t) - (UIPopupEquipment::kTabCount - 1) / 2.0f) * kTabStep;
        Text* tabLabel = nullptr;
        Button& tab = LabelledButton(std::string(spec.name) + " Tab Button", o, {x, kTabY}, tabLabel, kTabSize);
        tabLabel->fontSize = 32;
        tabLabel->raycastTarget = false;
        tabLabel->SetText(UiText(spec.label));
        // The index is captured by value because t changes with each turn of the loop; a reference
        // would not keep this tab's number.
        tab.onClick.AddListener(popup, [&popup, t] { popup.OnTabButtonClicked(t); });
        popup.tabButtons[static_cast<size_t>(t)] = RefTo(tab);
        popup.*spec.redDot = RedDot(tab.gameObject(), kTabSize);
        // The lists share one size and place, so at most one may be active at a time. They are
        // switched off at the end of each turn, and tabContents holds the objects to switch on.
        ScrollViewAdapter& list = gear::RecycledList(std::string(spec.name) + " List", o, kListSize, kListPosition);
        popup.listAdapters[static_cast<size_t>(t)] = RefTo(list);
        popup.tabContents[static_cast<size_t>(t)] = engine::Ref<SceneObject>(list.gameObject());
        // The template is created under the popup, not inside the list, so it is kept apart from
        // the list's own content.
        popup.rowTemplates[static_cast<size_t>(t)] = RefTo(RowTemplate(spec.tab, *o));
        list.gameObject().SetActive(false);
    }

    // One pointer serves both batch buttons. The call that makes the refund button points it at a
    // new text, so the merge button's text must be stored before that call.
    Text* label = nullptr;
    popup._batchMergeButton = RefTo(LabelledButton("Batch Merge Button", o, {-400, kBottomY}, label, kBottomButton));
    label->SetText(UiText("button_batch_merge"));
    label->fontSize = 32;
    popup._batchMergeText = RefTo(*label);
    popup._batchMergeButton->onClick.AddListener(popup, [&popup] { popup.OnBatchMergeClicked(); });
    popup._batchRefundButton = RefTo(LabelledButton("Batch Refund Button", o, {-400, kBottomY}, label, kBottomButton));
    label->SetText(UiText("button_batch_refund"));
    label->fontSize = 32;
    popup._batchRefundText = RefTo(*label);
    popup._batchRefundButton->onClick.AddListener(popup, [&popup] { popup.OnBatchRefundClicked(); });
    // the first tab merges: refund shares the merge button's place and waits for a tab that refunds
    popup._batchRefundButton->gameObject().SetActive(false);

    // The button's own text is empty because the two order texts below, each as large as the
    // button, are placed on it. They take no touches, which leaves the tap to the button.
    Button& sort = TextButton("Sort Button", o, {0, kBottomY}, "", kBottomButton);
    sort.onClick.AddListener(popup, [&popup] { popup.OnSortButtonClicked(); });
    popup._sortButton = engine::Ref<SceneObject>(sort.gameObject());
    Text& descending = Label("Descending Order Icon", &sort.gameObject(), kBottomButton, {}, 30);
    descending.raycastTarget = false;
    descending.SetText(UiText("sort_descending"));
    popup._descendingOrderIcon = engine::Ref<SceneObject>(descending.gameObject());
    Text& ascending = Label("Ascending Order Icon", &sort.gameObject(), kBottomButton, {}, 30);
    ascending.raycastTarget = false;
    ascending.SetText(UiText("sort_ascending"));
    popup._ascendingOrderIcon = engine::Ref<SceneObject>(ascending.gameObject());
    descending.gameObject().SetActive(false); // the list starts in ascending order until the preference says
    // The bottom bar has its centres at -400, 0 and 400 with buttons 300 wide, so 100 stays free
    // between neighbours.
    Button& odds = TextButton("Chance Info Link Button", o, {400, kBottomY}, UiText("button_probability"), kBottomButton);
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    popup._chanceInfoLinkButton = engine::Ref<SceneObject>(odds.gameObject());
    // Hidden last, once the fields and listeners are set, so the popup waits complete until it is
    // shown.
    o->SetActive(false);
    return popup;
}


// ---- the echo screen --------------------------------------------------------------------------------

void BuildEchoRow(RectTransform& root) {
    // Fixes the row's size for the column layout that stacks the rows. The offsets below assume a
    // half width of 550 and a half height of 75, so a change to kEchoRowSize means moving the
    // widgets too.
    root.sizeDelta = kEchoRowSize;
    Fill(root, {0.18f, 0.18f, 0.24f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemEcho>();
    // the grade above the icon and the copies below it, each clear of the icon and inside the row
    engine::ui::Image& icon = Fill(Box("Echo Icon", o, {88, 88}, {-490, 0}), engine::Color::white());
    icon.raycastTarget = false;
    row.echoIcon = RefTo(icon);
    // The icon reaches 44 from the centre and this caption, 26 tall at 58, covers 45 to 71: 1
    // clear of the icon and 4 inside the row. The copies below mirror it.
    row.rankInfoText = RefTo(Caption("Rank Info Text", o, {110, 26}, {-490, 58}, 20));
    row.countInfoText = RefTo(Caption("Count Info Text", o, {110, 26}, {-490, -58}, 20));
    row.echoNameAndLevelText = RefTo(Caption("Echo Name And Level Text", o, {220, 90}, {-320, 0}, 24));
    row.statValueText = RefTo(Caption("Stat Value Text", o, {280, 110}, {-60, 0}, 20));
    // Refilled by each KeptButton call. The merge, level-up and set-main texts are stored in the
    // row right after their button is made; the equip text is set once here and not kept.
    Text* label = nullptr;
    row.mergeButton = RefTo(KeptButton("Merge Button", o, {170, 0}, {160, 110}, label, 22));
    row.mergeInfoText = RefTo(*label);
    row.mergeButton->onClick.AddListener(row, [&row] { row.OnMergeButtonClicked(); });
    // Level-up and equip share a column: at 36 and -36 with a height of 64 they cover 4 to 68 and
    // -68 to -4, leaving 8 between them.
    row.levelUpButton = RefTo(KeptButton("Level Up Button", o, {340, 36}, {150, 64}, label, 24));
    row.levelUpText = RefTo(*label);
    row.levelUpButton->onClick.AddListener(row, [&row] { row.OnLevelUpButtonClicked(); });
    row.equipButton = RefTo(KeptButton("Equip Button", o, {340, -36}, {150, 64}, label, 26));
    label->SetText(UiText("button_equip"));
    row.equipButton->onClick.AddListener(row, [&row] { row.OnEquipButtonClicked(); });
    // Has the same size and place as the equip button, so the two would overlap if both were
    // active. It is a plain box with a caption and no listener, a mark and not a button.
    RectTransform& equipped = Box("Equiped Button", o, {150, 64}, {340, -36});
    Fill(equipped, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &equipped.gameObject(), {150, 64}, {}, 24).SetText(UiText("button_equiped"));
    row.equipedButton = RefTo(equipped.gameObject());
    row.setMainEchoButton = RefTo(KeptButton("Set Main Echo Button", o, {480, 0}, {120, 110}, label, 22));
    row.setMainEchoText = RefTo(*label);
    row.setMainEchoButton->onClick.AddListener(row, [&row] { row.OnSetMainButtonClicked(); });
    // Made last so that it lies over the row's other widgets. It is 8 lower than the row, which
    // leaves a strip of 4 uncovered at the top and bottom. It takes no touches itself, so it dims
    // the row but does not catch taps.
    RectTransform& lock = Box("Lock Panel", o, {kEchoRowSize.x, kEchoRowSize.y - 8});
    Fill(lock, {0, 0, 0, 0.55f}).raycastTarget = false;
    row.lockPanel = RefTo(lock.gameObject());
}

// Builds one slot in the parent box and returns its component, which BuildEcho stores in the
// popup's slot list.
ListItemEchoSlot& BuildEchoSlot(SceneObject& parent, int slot) {
    // With three slots the centres are at -130, 0 and 130; the step of 130 leaves 10 between boxes
    // 120 wide.
    const float x = (static_cast<float>(slot) - (kEchoSlots - 1) / 2.0f) * kEchoSlotStep;
    RectTransform& box = Box("Echo Slot " + std::to_string(slot), &parent, kEchoSlotSize, {x, 0});
    Fill(box, {0.18f, 0.18f, 0.24f, 1});
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemEchoSlot>();
    engine::ui::Image& thumb = Fill(Box("Thumbnail Image", o, {100, 100}, {}), engine::Color::white());
    thumb.raycastTarget = false;
    row.thumbnailImage = RefTo(thumb);
    Text* removeLabel = nullptr;
    // A button of 36 at an offset of 42 reaches from 24 to 60, so its outer edges meet the slot's
    // top right corner.
    row.removeButton = RefTo(LabelledButton("Remove Button", o, {42, 42}, removeLabel, {36, 36}));
    removeLabel->SetText("x");
    removeLabel->fontSize = 20; // the corner button is small
    row.removeButton->onClick.AddListener(row, [&row] { row.OnRemoveButtonClick(); });
    // Covers the whole slot and is made after the remove button, so it lies over that as well. The
    // lock text is its child, so hiding the cover hides the text with it.
    RectTransform& lock = Box("Lock Cover", o, kEchoSlotSize);
    Fill(lock, {0, 0, 0, 0.6f});
    row.lockCover = RefTo(lock.gameObject());
    row.lockText = RefTo(Caption("Lock Text", &lock.gameObject(), kEchoSlotSize, {}, 18));
    return row;
}

// Makes the echo popup: a scrolling column of rows at the left, and the slots, stone gauge and
// actions at the right. The info box is created last, over the right column.
UIPopupEcho& BuildEcho(SceneObject& canvas) {
    UIPopupEcho& popup = PopupRoot<UIPopupEcho>(canvas, "Echo Popup", kEchoSize);
    SceneObject* o = &popup.gameObject();
    const float top = kEchoSize.y / 2;
    Label("Title Text", o, {600, 70}, {0, top - 50}, 44).SetText(UiText("title_echo"));
    TextButton("Close Button", o, {kEchoSize.x / 2 - 120, top - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });

    // the rows, made again from their template at every rebuild, stacked by the column layout
    RectTransform& content = gear::VerticalScroll("Echo List", o, kEchoListSize, {kEchoListX, -50});
    // The layout is added to the content, not to the view, because the rows are children of the
    // content. Rows are stacked in child order with 8 between them.
    auto& column = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 8;
    column.childAlignment = engine::ui::TextAnchor::UpperCenter;
    // Makes the content as tall as its rows, which sets how far the view can scroll. Five rows
    // need 5 * 150 + 4 * 8 = 782 and fit the view's 800; six need 940 and scroll.
    auto& fitter = content.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    popup.echoParentTransform = RefTo(content);
    popup.listItemPrefab = RefTo(engine::ui::Prototype::Make("Echo Row", BuildEchoRow, o));

    popup.totalAttackText = RefTo(Caption("Total Attack Text", o, {520, 50}, {kRightX, 340}, 30));
    RectTransform& slots = Box("Echo Slots", o, {kEchoSlotStep * kEchoSlots, kEchoSlotSize.y}, {kRightX, 220});
    // Slots are added from left to right, so an index in the popup's list is also the slot's place
    // on the screen.
    for (int i = 0; i < kEchoSlots; ++i) popup.itemSlotList.push_back(RefTo(BuildEchoSlot(slots.gameObject(), i)));

    RectTransform& bar = Box("Echo Stone Slider", o, {480, 36}, {kRightX, 100});
    Fill(bar, {0.18f, 0.18f, 0.24f, 1}).raycastTarget = false;
    auto& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    // The size given here is temporary: the anchors and size set below replace it.
    RectTransform& fill = Box("Fill", &bar.gameObject(), {480, 36});
    // Both anchors start at the bar's left edge and span its full height, so the fill begins with
    // no width. Its width then follows from the anchors: a right anchor at 0.25 would make it 120
    // of the bar's 480.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    // The size is added to the span between the anchors, so the 480 x 36 passed to Box must be
    // cleared or the fill would be too large by that much.
    fill.sizeDelta = {0, 0};
    Fill(fill, kButton).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    // The slider serves as a gauge, so the player cannot drag it.
    slider.SetInteractable(false);
    popup.echoStoneSlider = RefTo(slider);
    popup.echoStoneProgressText = RefTo(Caption("Echo Stone Progress Text", &bar.gameObject(), {480, 36}, {}, 24));
    popup.savedEchoStoneText = RefTo(Caption("Saved Echo Stone Text", o, {300, 50}, {kRightX - 100, 30}, 26));
    Text* label = nullptr;
    popup.takeSavedEchoStoneBtn = RefTo(KeptButton("Take Saved Echo Stone Button", o, {kRightX + 170, 30}, {160, 70}, label, 28));
    label->SetText(UiText("button_take_saved_echo_stone"));
    popup.takeSavedEchoStoneBtn->onClick.AddListener(popup, [&popup] { popup.OnTakeSavedEchoStoneClicked(); });

    popup.allMergeBtn = RefTo(KeptButton("All Merge Button", o, {kRightX, -100}, {300, 80}, label, 32));
    label->SetText(UiText("button_merge_all"));
    popup.allMergeBtn->onClick.AddListener(popup, [&popup] { popup.RequestMergeAllEcho(); });
    Button& sort = TextButton("Sort Button", o, {kRightX - 120, -220}, "", {220, 80});
    sort.onClick.AddListener(popup, [&popup] { popup.OnSortOrderChangeClicked(); });
    Text& descending = Caption("Descending Icon", &sort.gameObject(), {220, 80}, {}, 28);
    descending.SetText(UiText("sort_descending"));
    popup._descendingIcon = RefTo(descending.gameObject());
    Text& ascending = Caption("Ascending Icon", &sort.gameObject(), {220, 80}, {}, 28);
    ascending.SetText(UiText("sort_ascending"));
    popup._ascendingIcon = RefTo(ascending.gameObject());
    TextButton("Info Button", o, {kRightX + 140, -220}, "?", {120, 80})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoBoxClicked(); });

    // Covers y -340 to 260, which hides the gauge, the saved stones and the buttons down to the
    // sort row, while the total attack text at 340 stays in view. Its close button is a child, so
    // it goes away together with the box.
    RectTransform& info = Box("Info Box", o, {540, 600}, {kRightX, -40});
    Fill(info, kPanel);
    Text& infoText = Label("Info Text", &info.gameObject(), {500, 440}, {0, 40}, 26, engine::ui::TextAnchor::UpperLeft);
    infoText.raycastTarget = false;
    infoText.SetText(UiText("desc_echo_info"));
    popup.closeInfoBoxBtn = RefTo(TextButton("Close Info Box Button", &info.gameObject(), {0, -240}, UiText("button_common_close"), {200, 70}));
    popup.closeInfoBoxBtn->onClick.AddListener(popup, [&popup] { popup.OnInfoBoxCloseClicked(); });
    popup.infoBox = RefTo(info.gameObject());
    info.gameObject().SetActive(false);
    o->SetActive(false);
    return popup;
}

// ---- the enchant screens ----------------------------------------------------------------------------

void BuildScrollCell(RectTransform& root) {
    // Sets the cell to the same size the grid adapter is given, so both must keep using
    // kScrollCell.
    root.sizeDelta = kScrollCell;
    Fill(root, {0.18f, 0.18f, 0.24f, 1});
    SceneObject* o = &root.gameObject();
    auto& cell = o->AddComponent<ListItemEnchantScroll>();
    // Made before the picture and the texts so that it lies behind them. It tints the whole cell
    // when shown and starts hidden, so a new cell is unselected.
    RectTransform& frame = Box("SelectedFrame", o, kScrollCell);
    Fill(frame, {1, 0.85f, 0.3f, 0.35f}).raycastTarget = false;
    frame.gameObject().SetActive(false);
    cell._selectedFrame = RefTo(frame.gameObject());
    engine::ui::Image& scroll = Fill(Box("Scroll Image", o, {90, 90}, {0, 20}), engine::Color::white());
    scroll.raycastTarget = false;
    cell._scrollImage = RefTo(scroll);
    // The picture covers y -25 to 65 and this text -61 to -29, so the rank stays clear of it; the
    // count is laid over the picture's upper right corner.
    cell._rankText = RefTo(Caption("Rank Text", o, {140, 32}, {0, -45}, 22));
    cell._countText = RefTo(Caption("Count Text", o, {60, 30}, {40, 62}, 22));
    // The button sits on the cell's root, so the whole cell can be tapped. The picture, the frame
    // and the texts take no touches for the same reason.
    Button& tap = o->AddComponent<Button>();
    tap.onClick.AddListener(cell, [&cell] { cell.OnScrollSelected(); });
}

// Makes the enchant popup. The left half chooses a kind and a scroll; the right half shows the
// confirmed group, the selected scroll and the actions on it.
UIPopupEnchant& BuildEnchant(SceneObject& canvas) {
    UIPopupEnchant& popup = PopupRoot<UIPopupEnchant>(canvas, "Enchant Popup", kEnchantSize);
    SceneObject* o = &popup.gameObject();
    const float top = kEnchantSize.y / 2;
    Label("Title Text", o, {600, 70}, {0, top - 50}, 44).SetText(UiText("title_enchant"));
    TextButton("Close Button", o, {kEnchantSize.x / 2 - 120, top - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });

    // Names the popup fields that belong to one kind, as pointers to members, so the loop below
    // can build the three kinds with the same code.
    struct KindWidgets {
        const char* name;
        engine::Ref<engine::ui::Image> UIPopupEnchant::*image;
        engine::Ref<Text> UIPopupEnchant::*rank;
        engine::Ref<engine::ui::Image> UIPopupEnchant::*line;
        engine::Ref<engine::ui::Image> UIPopupEnchant::*tabImage;
        engine::Ref<SceneObject> UIPopupEnchant::*frame;
        engine::Ref<SceneObject> UIPopupEnchant::*redDot;
        const char* label;
    };
    // The position in this table is the number passed to OnTabButtonClicked, so reordering the
    // entries changes what a tab click means to the popup.
    const KindWidgets kinds[] = {
        {"Weapon", &UIPopupEnchant::_weaponImage, &UIPopupEnchant::_weaponRankText, &UIPopupEnchant::_lineToWeaponImage,
         &UIPopupEnchant::_weaponTabButtonImage, &UIPopupEnchant::_weaponSelectedFrame, &UIPopupEnchant::_weaponRedDot, "tab_weapon"},
        {"Class", &UIPopupEnchant::_classImage, &UIPopupEnchant::_classRankText, &UIPopupEnchant::_lineToClassImage,
         &UIPopupEnchant::_classTabButtonImage, &UIPopupEnchant::_classSelectedFrame, &UIPopupEnchant::_classRedDot, "tab_class"},
        {"Mercenary", &UIPopupEnchant::_mercenaryImage, &UIPopupEnchant::_mercenaryRankText, &UIPopupEnchant::_lineToMercenaryImage,
         &UIPopupEnchant::_mercenaryTabButtonImage, &UIPopupEnchant::_mercenarySelectedFrame, &UIPopupEnchant::_mercenaryRedDot,
         "tab_mercenary"},
    };
    for (int k = 0; k < 3; ++k) {
        const KindWidgets& kind = kinds[k];
        const float x = kLeftX + (static_cast<float>(k) - 1) * kKindStep;
        engine::ui::Image& picture = Fill(Box(std::string(kind.name) + " Image", o, {130, 130}, {x, 320}), engine::Color::white());
        picture.raycastTarget = false;
        popup.*kind.image = RefTo(picture);
        popup.*kind.rank = RefTo(Caption(std::string(kind.name) + " Rank Text", o, {180, 32}, {x, 235}, 24));
        engine::ui::Image& line = Fill(Box(std::string(kind.name) + " Line", o, {150, 8}, {x, 210}), engine::Color::white());
        line.raycastTarget = false;
        popup.*kind.line = RefTo(line);
        // Created before the tab button so that it lies behind it. It is 196 x 86 against the
        // button's 180 x 70, so a rim of 8 shows on every side.
        RectTransform& frame = Box(std::string(kind.name) + " Selected Frame", o, {196, 86}, {x, 150});
        Fill(frame, {1, 0.85f, 0.3f, 1}).raycastTarget = false;
        popup.*kind.frame = RefTo(frame.gameObject());
        Text* label = nullptr;
        Button& tab = KeptButton(std::string(kind.name) + " Tab Button", o, {x, 150}, {180, 70}, label, 28);
        label->SetText(UiText(kind.label));
        // The image is looked up on the button's own object and dereferenced at once, so the
        // object KeptButton returns must carry an Image.
        popup.*kind.tabImage = RefTo(*tab.gameObject().GetComponent<engine::ui::Image>());
        tab.onClick.AddListener(popup, [&popup, k] { popup.OnTabButtonClicked(k); });
        popup.*kind.redDot = RedDot(tab.gameObject(), {180, 70});
    }
    // Lies over the third picture: -450 + 200 = -250 is the x the loop gives to index 2. If the
    // mercenary entry or the picture's size changes, this box has to follow.
    RectTransform& lock = Box("Mercenary Lock", o, {130, 130}, {kLeftX + kKindStep, 320});
    Fill(lock, {0, 0, 0, 0.6f}).raycastTarget = false;
    Caption("Text", &lock.gameObject(), {130, 40}, {}, 26).SetText("LOCK");
    popup._mercenaryLock = RefTo(lock.gameObject());

    // the owned scrolls of the shown kind
    RectTransform& gridContent = gear::VerticalScroll("Scroll Grid", o, {600, 520}, {kLeftX, -200});
    // The scroll call returns the content, whose parent is the scroll view. The adapter belongs on
    // the view, hence the step up to the parent.
    auto& grid = gridContent.gameObject().parent()->AddComponent<GridViewAdapter>();
    grid.cellSize = kScrollCell;
    grid.cellSpacing = 0;
    popup._gridViewAdapter = RefTo(grid);
    popup._gridItemPrefab = RefTo(engine::ui::Prototype::Make("Scroll Cell", BuildScrollCell, o));

    // the confirmed group of the kind, then the selected scroll
    const float rightX = 420;
    // The right half hangs on rightX. This picture covers x 45 to 135 and the texts beside it, 560
    // wide around 480, start at 200. The selected scroll below repeats the same columns.
    engine::ui::Image& current = Fill(Box("Current Scroll Image", o, {90, 90}, {rightX - 330, 340}), engine::Color::white());
    current.raycastTarget = false;
    popup._currentScrollImage = RefTo(current);
    popup._currentEnchantTitleText = RefTo(Caption("Current Enchant Title Text", o, {560, 44}, {rightX + 60, 370}, 28));
    // Rich text is switched on for the titles, so markup in them is applied and not printed; the
    // option texts keep their default.
    popup._currentEnchantTitleText->richText = true;
    popup._currentEnchantOptionText = RefTo(Caption("Current Enchant Option Text", o, {560, 150}, {rightX + 60, 250}, 24));
    engine::ui::Image& selected = Fill(Box("Selected Scroll Image", o, {90, 90}, {rightX - 330, 110}), engine::Color::white());
    selected.raycastTarget = false;
    popup._selectedScrollImage = RefTo(selected);
    popup._selectedEnchantTitleText = RefTo(Caption("Selected Enchant Title Text", o, {560, 44}, {rightX + 60, 130}, 28));
    popup._selectedEnchantTitleText->richText = true;
    popup._selectedEnchantOptionText = RefTo(Caption("Selected Enchant Option Text", o, {560, 40}, {rightX + 60, 80}, 26));
    popup._enchantRateText = RefTo(Caption("Enchant Rate Text", o, {300, 44}, {rightX - 150, 20}, 30));
    popup._enchantCostText = RefTo(Caption("Enchant Cost Text", o, {260, 44}, {rightX + 200, 20}, 28));
    // Shared by the labelled buttons below. Each KeptButton call points it at a new text, so
    // SetText must come before the next of these calls.
    Text* label = nullptr;
    KeptButton("Enchant Button", o, {rightX, -90}, {320, 90}, label, 34)
        .onClick.AddListener(popup, [&popup] { popup.OnEnchantButtonClicked(); });
    label->SetText(UiText("button_enchant"));

    RectTransform& dropRect = Box("Rank Dropdown", o, {300, 70}, {rightX - 130, -220});
    Fill(dropRect, kButton);
    auto& dropdown = dropRect.gameObject().AddComponent<engine::ui::Dropdown>();
    // The dropdown writes its current choice into this caption, so the text is left empty here.
    dropdown.captionText = RefTo(Caption("Label", &dropRect.gameObject(), {280, 70}, {}, 26));
    popup._rankDropdown = RefTo(dropdown);
    KeptButton("Merge Button", o, {rightX + 150, -220}, {220, 70}, label, 30)
        .onClick.AddListener(popup, [&popup] { popup.OnMergeButtonClicked(); });
    label->SetText(UiText("button_scroll_merge"));
    // This button and the next share one handler, which tells them apart by the number 1 or 2; the
    // buff button has a handler of its own.
    TextButton("Total Info Button", o, {rightX + 330, -220}, "?", {80, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(1); });
    TextButton("Stat Probability Info Button", o, {rightX - 300, -340}, "%", {100, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(2); });
    TextButton("Buff Info Button", o, {rightX - 140, -340}, "+", {100, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnBuffInfoButton(); });
    Button& successOdds = KeptButton("Success Chance Link Button", o, {rightX + 50, -340}, {160, 70}, label, 26);
    successOdds.onClick.AddListener(popup, [&popup] { popup.OnSuccessChanceInfoLinkButtonClicked(); });
    label->SetText(UiText("button_probability"));
    // The popup keeps the link's object and not the button, so the whole link can be switched on
    // or off. The option link below is kept in the same way.
    popup._successChanceLinkButton = engine::Ref<SceneObject>(successOdds.gameObject());
    Button& optionOdds = KeptButton("Option Chance Link Button", o, {rightX + 240, -340}, {160, 70}, label, 26);
    optionOdds.onClick.AddListener(popup, [&popup] { popup.OnOptionChanceInfoLinkButtonClicked(); });
    label->SetText(UiText("button_probability"));
    popup._optionChanceLinkButton = engine::Ref<SceneObject>(optionOdds.gameObject());
    o->SetActive(false);
    return popup;
}

// Makes the popup that compares the confirmed enchant with the new candidate. No close button is
// added here; the choice is made with confirm or cancel.
UIPopupEnchantConfirm& BuildEnchantConfirm(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupEnchantConfirm>(canvas, "Enchant Confirm Popup", kConfirmSize);
    SceneObject* o = &popup.gameObject();
    // Holds what differs between the two halves: the x offset, the name and the popup fields. The
    // rest of the layout is shared.
    struct Side {
        float x;
        const char* name;
        engine::Ref<engine::ui::Image> UIPopupEnchantConfirm::*image;
        engine::Ref<Text> UIPopupEnchantConfirm::*title;
        engine::Ref<Text> UIPopupEnchantConfirm::*options;
        engine::Ref<Text> UIPopupEnchantConfirm::*info;
    };
    // Boxes 640 wide at -340 and 340 leave 40 between them and 40 to the panel's edges, which are
    // at -700 and 700.
    const Side sides[] = {
        {-340, "Current", &UIPopupEnchantConfirm::_currentScrollImage, &UIPopupEnchantConfirm::_currentEnchantTitleText,
         &UIPopupEnchantConfirm::_currentEnchantOptionText, &UIPopupEnchantConfirm::_currentEnchantInfoText},
        {340, "Selected", &UIPopupEnchantConfirm::_selectedScrollImage, &UIPopupEnchantConfirm::_selectedEnchantTitleText,
         &UIPopupEnchantConfirm::_selectedEnchantOptionText, &UIPopupEnchantConfirm::_selectedEnchantInfoText},
    };
    for (const Side& side : sides) {
        RectTransform& box = Box(std::string(side.name) + " Side", o, {640, 560}, {side.x, 60});
        Fill(box, {0.18f, 0.18f, 0.24f, 1}).raycastTarget = false;
        SceneObject* b = &box.gameObject();
        engine::ui::Image& image = Fill(Box("Scroll Image", b, {100, 100}, {0, 200}), engine::Color::white());
        image.raycastTarget = false;
        popup.*side.image = RefTo(image);
        popup.*side.title = RefTo(Caption("Title Text", b, {600, 44}, {0, 120}, 28));
        (popup.*side.title)->richText = true;
        popup.*side.options = RefTo(Caption("Option Text", b, {600, 220}, {0, -20}, 24));
        popup.*side.info = RefTo(Caption("Info Text", b, {600, 50}, {0, -220}, 28));
    }
    Text* label = nullptr;
    // Confirm stands under the candidate and cancel under the confirmed side, so the place of a
    // button matches the side it stands for.
    KeptButton("Confirm Button", o, {180, -320}, {300, 90}, label, 34)
        .onClick.AddListener(popup, [&popup] { popup.OnConfirmButtonClicked(); });
    label->SetText(UiText("button_confirm"));
    KeptButton("Cancel Button", o, {-180, -320}, {300, 90}, label, 34)
        .onClick.AddListener(popup, [&popup] { popup.OnCancelButtonClicked(); });
    label->SetText(UiText("button_cancel"));
    o->SetActive(false);
    return popup;
}

// The cooldown test comes first, so a tap that is too early changes nothing, not even the content
// at the top right. A tap that passes opens the popup on the weapon tab, whichever tab was used
// last.
void OnEquipmentButtonClicked(UIViewMain& view) {
    if (view.BlockButtonIfCoolNotPassed()) return;
    view.HideRightTopContent();
    OutgameGearScreens::ShowEquipmentPopup(static_cast<int32_t>(Tab::WEAPON));
}

} // namespace

// Builds the popups before it touches the main view, so the references are set by the time a
// button can open one. It should run once per view: another call would build new popups and add a
// second listener to each button.
void BuildGearScreens(OutgameController&, SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameGearScreens::uiPopupEquipment = RefTo(BuildEquipment(popupCanvas));
    OutgameGearScreens::uiPopupEcho = RefTo(BuildEcho(popupCanvas));
    OutgameGearScreens::uiPopupEnchant = RefTo(BuildEnchant(popupCanvas));
    OutgameGearScreens::uiPopupEnchantConfirm = RefTo(BuildEnchantConfirm(popupCanvas));
    SceneObject& canvas = mainView.gameObject();
    // The button is found by its path in the view's tree. If the object or its Button component is
    // absent, the wiring is skipped without an error, so a renamed object leaves its button
    // without this action.
    if (SceneObject* echoButton = canvas.FindChild("More Menu Group/Echo Button"))
        if (auto* button = echoButton->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] {
                // the arena's stamp drops the tap but is not renewed by it
                if (UIViewMain::BlockIfWithin500(mainView.lastArenaClickTimeStampMilliseconds, false)) return;
                // The setting is read at the time of the tap, not when the screen is built, so the
                // latest values decide. Without a setting the tap does nothing.
                const SettingModel* setting = ServerNetworkManager::LiveSetting();
                if (!setting || !OutgameControllerSideModes::FeatureOpen(setting->IsEchoOpen, setting->EchoOpenStageProgress))
                    return;
                OutgameGearScreens::ShowEchoPopup();
            });
    if (SceneObject* enchantButton = canvas.FindChild("More Menu Group/Enchant Button"))
        if (auto* button = enchantButton->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] {
                // This uses the view's general cooldown, unlike the echo button above, which
                // checks the arena's time stamp.
                if (mainView.BlockButtonIfCoolNotPassed()) return;
                const SettingModel* setting = ServerNetworkManager::LiveSetting();
                // The first argument is a plain true because no on/off setting is consulted here;
                // the stage progress decides alone. The echo button passes a flag from the setting
                // as well.
                if (!setting || !OutgameControllerSideModes::FeatureOpen(true, setting->ScrollEnchantOpenStageProgress)) return;
                OutgameGearScreens::ShowEnchantPopup();
            });
    // The equipment button has no setting or stage test, so its cooldown is the one condition for
    // opening.
    if (SceneObject* gearButton = canvas.FindChild("Equipment Button"))
        if (auto* button = gearButton->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] { OnEquipmentButtonClicked(mainView); });
}

} // namespace game
