/*
 * Builds the rune screen and the automatic-merge dialog part by part, and connects the main view's
 * rune button to them. BuildRuneScreens stores both popups in static references of
 * OutgameRuneScreens, whose ShowRunePopup the button's handler calls once its checks pass. The
 * builders only fill the public fields of the popup, row and slot components and bind their
 * buttons; what a tap does is decided in those components. The tab number, 0 to 3, ties labels,
 * pages, lists, dropdowns and row templates together, so a new tab order has to be carried through
 * all of them.
 */
#include "game/ui/rune/RuneScreens.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/rune/ListItemRune.h"
#include "game/ui/rune/UIPopupAutoMerge.h"
#include "game/ui/rune/UIPopupRune.h"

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
// rune screen (1700 x 1000): title with the odds link at the left, the info and close buttons at the
//   right; the four tab buttons under it; the shown tab's page (1640 x 780) below:
//   - every page: the owned-bonus line over the rune list at the left (900 x 680, rows of 880 x 130), the
//     rank filter at the top of the right column;
//   - equipment: the six slots (3 x 2) and the save button;
//   - merge: the five merge slots in a row, the success-rate line, the description, merge and auto-merge;
//   - upgrade / convert: the picked rune's picture, name and level, rank, stat, the chance line (upgrade),
//     the price and the action button
// list row: icon with the rank above and the copies below it; name and level; the action button at the
//   right (equip or the equipped mark, add, select or the selected mark)
// auto-merge dialog (1200 x 800): title; the scrolling log (1100 x 500); OK and cancel; close
constexpr Vector2 kPopupSize{1700, 1000};
// Positions count from the parent's centre with y upward, so half the height, 500, is the popup's
// top edge.
constexpr float kTop = kPopupSize.y / 2;
constexpr Vector2 kTabSize{300, 80};
constexpr float kTabStep = 320;
constexpr float kTabY = kTop - 130;
constexpr Vector2 kPageSize{1640, 780};
// Centred at -90 with a height of 780, a page spans y 300 to -480: 30 below the tab buttons, which
// end at 330, and 20 above the popup's lower edge at -500.
constexpr float kPageY = -90;
// Parts of a page are placed relative to the page, so their top edge is 390, not the 300 it has in
// the popup.
constexpr float kPageTop = kPageSize.y / 2;
constexpr Vector2 kListSize{900, 680};
constexpr Vector2 kListPosition{-350, -40};
constexpr Vector2 kRowSize{880, 130};
// The list covers x -800 to 100 in the page and the right column 140 to 800, which leaves a gap of
// 40 between them. Widening either one has to respect the other.
constexpr float kRightX = 470;
constexpr float kRightWidth = 660;
constexpr Vector2 kSlotSize{200, 200};
constexpr float kSlotStep = 220;
constexpr Vector2 kMergeSlotSize{120, 150};
// Five slots of 120 at this step cover x 146 to 794 and just fit the right column; a sixth would
// not.
constexpr float kMergeSlotStep = 132;
constexpr Vector2 kActionSize{300, 80};
constexpr Vector2 kDialogSize{1200, 800};
constexpr engine::Color kRowColor{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kMarkColor{0.3f, 0.5f, 0.3f, 1};

// Text keys in tab order, turned into the player's text by UiText; the names below only go into
// the names of scene objects.
const char* const kTabLabels[UIPopupRune::kTabCount] = {"tab_rune_equipment", "tab_rune_merge", "tab_rune_upgrade", "tab_rune_convert"};
const char* const kTabNames[UIPopupRune::kTabCount] = {"Equipment", "Merge", "Upgrade", "Convert"};

// A marked box in place of a button ("equipped", "selected").
engine::Ref<SceneObject> Mark(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position, const std::string& text) {
    // Size comes before position here, as in Box and Caption, while CaptionedButton takes the
    // position first. Both are Vector2, so a swapped pair still compiles and shows up only as a
    // misplaced part.
    RectTransform& box = Box(name, parent, size, position);
    // The fill takes no pointer hits, so the mark does not act like the button whose place it
    // takes.
    Fill(box, kMarkColor).raycastTarget = false;
    Caption("Text", &box.gameObject(), size, {}, 24).SetText(text);
    return RefTo(box.gameObject());
}

// The part every list row shares: the row's box, its icon, rank, copies, name and level.
void RowCommon(RectTransform& root, ListItemRuneBase& row) {
    // The row component must already be on the root: this fills only the fields of the shared
    // base, and each row builder adds its own button afterwards.
    root.sizeDelta = kRowSize;
    Fill(root, kRowColor);
    SceneObject* o = &root.gameObject();
    row.runeIcon = RefTo(Picture("Rune Icon", o, {90, 90}, {-380, 4}));
    // The rank text spans y 40 to 64 and the copies text mirrors it, while the row ends at 65 and
    // -65. Both slightly overlap the box of the 90-unit icon, and moving them further out would
    // cross the row's edge.
    row.rankInfoText = RefTo(Caption("Rank Info Text", o, {120, 24}, {-380, 52}, 18));
    row.countInfoText = RefTo(Caption("Count Info Text", o, {120, 24}, {-380, -52}, 18));
    row.runeNameAndLevelText = RefTo(Caption("Rune Name And Level Text", o, {400, 100}, {-90, 0}, 24, TextAnchor::MiddleLeft));
}

// The button covers x 220 to 420 of a row that ends at 440, and the name text stops at 110, so a
// wider button has about 110 units to grow to the left.
constexpr Vector2 kRowButton{200, 80};
constexpr Vector2 kRowButtonPosition{320, 0};

void BuildEquipRow(RectTransform& root) {
    auto& row = root.gameObject().AddComponent<ListItemRune>();
    RowCommon(root, row);
    SceneObject* o = &root.gameObject();
    row.equipButton = RefTo(CaptionedButton("Equip Button", o, kRowButtonPosition, kRowButton, UiText("button_equip"), 26));
    row.equipButton->onClick.AddListener(row, [&row] { row.OnEquipButtonClicked(); });
    // Same size and place as the equip button, so the two lie on each other whenever both are
    // active.
    row.equipedButton = Mark("Equiped Button", o, kRowButton, kRowButtonPosition, UiText("button_equiped"));
}

void BuildMergeRow(RectTransform& root) {
    auto& row = root.gameObject().AddComponent<ListItemRuneMerge>();
    RowCommon(root, row);
    Button& add = CaptionedButton("Add Button", &root.gameObject(), kRowButtonPosition, kRowButton, UiText("button_rune_add"), 26);
    row.addButton = RefTo(add);
    // a tap adds one on release, a hold one every tenth of a second
    auto& trigger = add.gameObject().AddComponent<engine::ui::EventTrigger>();
    // Press and release are bound separately and there is no onClick: the row needs both moments
    // to tell a tap from a hold, and without the release nothing bound here would end a hold.
    trigger.pointerDown.AddListener(row, [&row](const engine::ui::PointerEventData&) { row.OnPointerDown(); });
    trigger.pointerUp.AddListener(row, [&row](const engine::ui::PointerEventData&) { row.OnPointerUp(); });
}

// Serves the upgrade and convert lists. Row has to derive from ListItemRuneBase and offer
// selectButton, selectedButton and OnSelectButtonClicked.
template <class Row> void BuildSelectRow(RectTransform& root) {
    auto& row = root.gameObject().AddComponent<Row>();
    RowCommon(root, row);
    SceneObject* o = &root.gameObject();
    row.selectButton = RefTo(CaptionedButton("Select Button", o, kRowButtonPosition, kRowButton, UiText("button_select"), 26));
    row.selectButton->onClick.AddListener(row, [&row] { row.OnSelectButtonClicked(); });
    row.selectedButton = Mark("Selected Button", o, kRowButton, kRowButtonPosition, UiText("button_selected"));
}

ListItemRuneSlot& BuildEquipSlot(SceneObject& page, int i) {
    // The remainder picks the column and the quotient the row, three slots to a row. Slot 4 gives
    // column offset 0 and row 1, so it sits at x 470, y 170 - 220 = -50.
    const Vector2 at{kRightX + static_cast<float>(i % 3 - 1) * kSlotStep, 170 - static_cast<float>(i / 3) * kSlotStep};
    RectTransform& box = Box("Rune Slot " + std::to_string(i), &page, kSlotSize, at);
    Fill(box, kRowColor);
    SceneObject* o = &box.gameObject();
    auto& slot = o->AddComponent<ListItemRuneSlot>();
    // Shifted 25 to the left so that the text, x -95 to 45, stays clear of the remove button,
    // which begins at 55.
    slot.rankInfoText = RefTo(Caption("Rank Info Text", o, {140, 28}, {-25, 78}, 20));
    slot.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {80, 80}, {0, 20}));
    slot.levelText = RefTo(Caption("Level Text", o, {190, 28}, {0, -40}, 20));
    slot.targetRuneStatValueText = RefTo(Caption("Stat Value Text", o, {190, 28}, {0, -72}, 18));
    slot.removeButton = RefTo(TextButton("Remove Button", o, {75, 75}, "x", {40, 40}));
    slot.removeButton->onClick.AddListener(slot, [&slot] { slot.OnRemoveButtonClick(); });
    // The cover is as large as the slot and the lock text is its child, so switching the cover on
    // or off takes the text with it.
    RectTransform& lock = Box("Lock Cover", o, kSlotSize);
    Fill(lock, {0, 0, 0, 0.6f});
    slot.lockText = RefTo(Caption("Lock Text", &lock.gameObject(), {190, 120}, {}, 22));
    slot.lockCover = RefTo(lock.gameObject());
    return slot;
}

ListItemRuneMergeSlot& BuildMergeSlot(SceneObject& page, int i) {
    // Subtracting 2 puts the middle one of five slots on the column's centre: slot 0 lands at 470
    // - 264 = 206 and slot 4 at 734. Another number of slots needs another offset.
    const Vector2 at{kRightX + static_cast<float>(i - 2) * kMergeSlotStep, 220};
    RectTransform& box = Box("Merge Slot " + std::to_string(i), &page, kMergeSlotSize, at);
    Fill(box, kRowColor);
    SceneObject* o = &box.gameObject();
    auto& slot = o->AddComponent<ListItemRuneMergeSlot>();
    slot.rankInfoText = RefTo(Caption("Rank Info Text", o, {112, 26}, {0, 56}, 18));
    slot.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {76, 76}, {0, 2}));
    slot.removeButton = RefTo(TextButton("Remove Button", o, {0, -54}, "x", {40, 36}));
    slot.removeButton->onClick.AddListener(slot, [&slot] { slot.OnRemoveButtonClick(); });
    return slot;
}

// The picked rune's pane of the upgrade and convert pages.
struct Pane {
    // Each member points to one of the popup's own reference fields, which BuildPane writes
    // through, so none may be null. Name, rank and stat share a type, so only their order in the
    // braces at the call decides which text lands in which field.
    engine::Ref<Text>* name;
    engine::Ref<Text>* rank;
    engine::Ref<engine::ui::Image>* icon;
    engine::Ref<Text>* stat;
};

// Both pages get the same four parts at the same places; the popup's separate sets of fields keep
// the rune picked for upgrading apart from the one picked for converting.
void BuildPane(SceneObject& page, const Pane& pane) {
    *pane.icon = RefTo(Picture("Target Rune Icon", &page, {120, 120}, {kRightX, 200}));
    *pane.name = RefTo(Caption("Target Rune Name And Level Text", &page, {kRightWidth, 44}, {kRightX, 110}, 30));
    *pane.rank = RefTo(Caption("Target Rune Rank Text", &page, {kRightWidth, 36}, {kRightX, 62}, 26));
    *pane.stat = RefTo(Caption("Target Rune Stat Value Text", &page, {kRightWidth, 36}, {kRightX, 18}, 26));
}

// The tab number is copied into the listener, while the popup is held by reference. That holds
// because the dropdown sits inside the popup's own object tree. Only the caption and the listener
// are set up here; no options are added.
engine::ui::Dropdown& RankDropdown(SceneObject& page, UIPopupRune& popup, int tab) {
    RectTransform& rect = Box("Rank Dropdown", &page, {300, 60}, {kRightX, kPageTop - 40});
    Fill(rect, kButton);
    auto& dropdown = rect.gameObject().AddComponent<engine::ui::Dropdown>();
    dropdown.captionText = RefTo(Caption("Label", &rect.gameObject(), {280, 60}, {}, 26));
    dropdown.onValueChanged.AddListener(popup, [&popup, tab](int index) {
        switch (tab) {
        case 0: popup.OnSlotDropDown(index); break;
        case 1: popup.OnMergeDropDown(index); break;
        case 2: popup.OnUpgradeDropDown(index); break;
        // Takes the convert tab, number 3, and any other number, so a fifth tab would need a case
        // of its own.
        default: popup.OnConvertDropDown(index); break;
        }
    });
    return dropdown;
}

UIPopupRune& BuildRune(SceneObject& canvas) {
    UIPopupRune& popup = PopupRoot<UIPopupRune>(canvas, "Rune Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {700, 70}, {0, kTop - 50}, 44).SetText(UiText("title_rune"));
    TextButton("Close Button", o, {kPopupSize.x / 2 - 120, kTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    TextButton("Info Button", o, {kPopupSize.x / 2 - 290, kTop - 50}, "?", {100, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    Button& odds = CaptionedButton("Chance Info Link Button", o, {-kPopupSize.x / 2 + 150, kTop - 50}, {240, 70},
                                   UiText("button_probability"), 26);
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    // The popup keeps the whole object rather than the Button, so the link can be shown or hidden
    // in one step.
    popup.chanceInfoLinkButton = RefTo(odds.gameObject());

    auto& tab = o->AddComponent<UITab>();
    tab.selectedColor = kButton;
    tab.unSelectedColor = engine::Color{0.35f, 0.35f, 0.42f, 1};
    popup.uiTab = RefTo(tab);
    // Remembers each page so that the parts belonging to a single tab can be added after the loop
    // has made the shared ones.
    std::array<SceneObject*, UIPopupRune::kTabCount> pages{};
    for (int t = 0; t < UIPopupRune::kTabCount; ++t) {
        Text* label = nullptr;
        // Subtracting 1.5 centres four tabs: x becomes -480, -160, 160 and 480.
        const float x = (static_cast<float>(t) - 1.5f) * kTabStep;
        Button& button = CaptionedButton(std::string(kTabNames[t]) + " Tab Button", o, {x, kTabY}, kTabSize, UiText(kTabLabels[t]), 30, &label);
        // The number is captured by value, since the loop variable is gone by the time a tap
        // arrives.
        button.onClick.AddListener(popup, [&popup, t] { popup.OnTabButtonClicked(t); });
        // The tab component gets the button's image and label. The image is looked up on the
        // button's own object and the label comes back through the last argument above, so
        // CaptionedButton has to provide both.
        tab.tabButtons.push_back({RefTo(*button.gameObject().GetComponent<engine::ui::Image>()), RefTo(*label), {}});
        RectTransform& page = Box(std::string(kTabNames[t]) + " Page", o, kPageSize, {0, kPageY});
        tab.tabContents.emplace_back(page.gameObject());
        pages[static_cast<size_t>(t)] = &page.gameObject();
        SceneObject& p = page.gameObject();
        // One entry is added per pass, so the position in this list equals the tab number, as it
        // does in tabButtons and tabContents.
        popup.runeOwnedInfoTextList.push_back(
            RefTo(Caption("Rune Owned Info Text", &p, {kListSize.x, 40}, {kListPosition.x, kPageTop - 40}, 26, TextAnchor::MiddleLeft)));
        engine::ui::ScrollRect& list = ScrollList(std::string(kTabNames[t]) + " List", &p, kListSize, kListPosition, 8);
        popup.listParents[static_cast<size_t>(t)] = list.content;
        popup.dropDowns[static_cast<size_t>(t)] = RefTo(RankDropdown(p, popup, t));
        // Every page starts hidden, and nothing in this builder selects a first tab.
        page.gameObject().SetActive(false);
    }
    // Template n belongs to list n of listParents. Each row type has its own component, so
    // exchanging two templates would put the wrong kind of row into a tab.
    popup.rowTemplates[0] = RefTo(engine::ui::Prototype::Make("Rune Row", BuildEquipRow, o));
    popup.rowTemplates[1] = RefTo(engine::ui::Prototype::Make("Rune Merge Row", BuildMergeRow, o));
    popup.rowTemplates[2] = RefTo(engine::ui::Prototype::Make("Rune Upgrade Row", BuildSelectRow<ListItemRuneUpgrade>, o));
    popup.rowTemplates[3] = RefTo(engine::ui::Prototype::Make("Rune Convert Row", BuildSelectRow<ListItemRuneConvert>, o));

    // equipment
    SceneObject& equip = *pages[0];
    // Slots are added in rising order, so the index in the list is also the slot's place in the
    // grid.
    for (int i = 0; i < UIPopupRune::kRuneSlots; ++i) popup.runeSlotList.push_back(RefTo(BuildEquipSlot(equip, i)));
    popup.slotSaveButton = RefTo(CaptionedButton("Slot Save Button", &equip, {kRightX, -300}, kActionSize, UiText("button_save"), 32));
    popup.slotSaveButton->onClick.AddListener(popup, [&popup] { popup.OnSaveRuneSlotButtonClicked(); });

    // merge
    SceneObject& merge = *pages[1];
    for (int i = 0; i < UIPopupRune::kMergeSlots; ++i) popup.runeMergeSlotList.push_back(RefTo(BuildMergeSlot(merge, i)));
    // The success-rate line is a box with its text inside. The popup holds both, so it can change
    // the text or hide the line as a whole.
    RectTransform& rate = Box("Merge Percentage Info", &merge, {kRightWidth, 44}, {kRightX, 100});
    popup.mergePercentageInfo = RefTo(rate.gameObject());
    popup.mergePercentageText = RefTo(Caption("Merge Percentage Text", &rate.gameObject(), {kRightWidth, 44}, {}, 28));
    popup.mergeInfoText = RefTo(Caption("Merge Info Text", &merge, {kRightWidth, 150}, {kRightX, -30}, 24));
    popup.mergeButton = RefTo(CaptionedButton("Merge Button", &merge, {kRightX - 160, -220}, {280, 80}, UiText("button_rune_merge"), 30));
    popup.mergeButton->onClick.AddListener(popup, [&popup] { popup.OnMergeButtonClicked(false); });
    CaptionedButton("Auto Merge Button", &merge, {kRightX + 160, -220}, {280, 80}, UiText("button_merge_auto"), 30)
        .onClick.AddListener(popup, [&popup] { popup.OnAutoMergeButtonClicked(); });

    // upgrade
    SceneObject& upgrade = *pages[2];
    // The order has to follow Pane: name, rank, icon, stat.
    BuildPane(upgrade, {&popup.targetRuneNameAndLevelText, &popup.targetRuneRankText, &popup.targetRuneIcon, &popup.targetRuneStatValueText});
    RectTransform& chance = Box("Upgrade Percentage Info", &upgrade, {kRightWidth, 40}, {kRightX, -30});
    popup.upgradePercentageInfo = RefTo(chance.gameObject());
    popup.upgradePercentageText = RefTo(Caption("Upgrade Percentage Text", &chance.gameObject(), {kRightWidth, 40}, {}, 26));
    popup.upgradePriceText = RefTo(Caption("Upgrade Price Text", &upgrade, {kRightWidth, 40}, {kRightX, -100}, 28));
    popup.upgradeButton = RefTo(CaptionedButton("Upgrade Button", &upgrade, {kRightX, -220}, kActionSize, UiText("button_item_upgrade"), 32));
    popup.upgradeButton->onClick.AddListener(popup, [&popup] { popup.OnUpgradeButtonClicked(); });

    // convert
    SceneObject& convert = *pages[3];
    BuildPane(convert, {&popup.convertTargetRuneNameAndLevelText, &popup.convertTargetRuneRankText, &popup.convertTargetRuneIcon,
                        &popup.convertTargetRuneStatValueText});
    // This page has no chance line, so the popup has no such field to fill here. Price and button
    // stand at the same coordinates as on the upgrade page; move them together to keep the two
    // pages alike.
    popup.convertPriceText = RefTo(Caption("Convert Price Text", &convert, {kRightWidth, 40}, {kRightX, -100}, 28));
    popup.convertButton = RefTo(CaptionedButton("Convert Button", &convert, {kRightX, -220}, kActionSize, UiText("button_rune_convert"), 32));
    popup.convertButton->onClick.AddListener(popup, [&popup] { popup.OnConvertButtonClicked(); });
    // Switched off only after everything is in place, so building the screen leaves nothing
    // visible.
    o->SetActive(false);
    return popup;
}

UIPopupAutoMerge& BuildAutoMerge(SceneObject& canvas) {
    UIPopupAutoMerge& popup = PopupRoot<UIPopupAutoMerge>(canvas, "Auto Merge Popup", kDialogSize);
    SceneObject* o = &popup.gameObject();
    const float top = kDialogSize.y / 2;
    popup.titleText = RefTo(Caption("Title Text", o, {800, 70}, {0, top - 60}, 40));
    TextButton("Close Button", o, {kDialogSize.x / 2 - 120, top - 60}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    // the log grows downward inside its view and scrolls
    const Vector2 viewSize{1100, 500};
    RectTransform& view = Box("Log View", o, viewSize, {0, 20});
    // The view's background has to take pointer hits for drags to reach the scroll view, because
    // the text above it is taken out of hit testing below.
    Fill(view, kRowColor).raycastTarget = true;
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.horizontal = false;
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    // The text object is itself the scrolled content, with no container between it and the view.
    Text& log = Label("Content Text", &view.gameObject(), {viewSize.x - 40, viewSize.y}, {}, 26, TextAnchor::UpperLeft);
    log.raycastTarget = false;
    RectTransform& content = *log.rectTransform();
    // Anchors and pivot on the view's upper edge make added height extend downward, and make
    // anchoredPosition.y = 0 mean scrolled to the top. FitLog and FocusTop both depend on this.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // With the anchors stretched across the view, the width is relative: 1100 - 40 = 1060. The
    // height stays an absolute value, which FitLog later replaces.
    content.sizeDelta = {-40, viewSize.y};
    content.anchoredPosition = {0, 0};
    scroll.content = RefTo(content);
    popup.contentText = RefTo(log);
    // Refers to the same object as contentText: one field is used to write the text, the other to
    // size and scroll it.
    popup.listParent = RefTo(content);
    popup.okButton = RefTo(CaptionedButton("Ok Button", o, {180, -320}, kActionSize, UiText("button_common_ok"), 32));
    popup.okButton->onClick.AddListener(popup, [&popup] { popup.OnOkButton(); });
    // The popup keeps no reference to this button, so cancel stays available while OK is being
    // hidden and shown.
    CaptionedButton("Cancel Button", o, {-180, -320}, kActionSize, UiText("button_cancel"), 32)
        .onClick.AddListener(popup, [&popup] { popup.OnCancelButton(); });
    o->SetActive(false);
    return popup;
}

// The main screen's button: the 150-ms guard, the open switch and the open stage, then the screen.
void OnRuneButtonClicked(UIViewMain& view) {
    // Comes first so that a blocked tap ends here, before any alert or screen can appear a second
    // time.
    if (view.BlockButtonIfCoolNotPassed()) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    UIManager* ui = UIManager::Instance();
    // Without live settings or user data neither condition below can be judged, so the tap ends
    // without a message.
    if (!setting || !user) return;
    if (!setting->IsRuneAndroidOpen) {
        if (ui) ui->ShowAlertLocalized("message_coming_soon");
        return;
    }
    // Reaching the stage exactly is enough: with an opening stage of 300, progress 299 gets the
    // alert and 300 opens the screen. The return stands outside the check for the UI manager, so
    // the screen stays shut even when no alert can be shown.
    if (user->StageProgress < setting->RuneOpenStageProgress) {
        if (ui) ui->ShowAlert(OutgameControllerSideModes::NeedStageProgressText(setting->RuneOpenStageProgress, setting->MaxStageInWorld));
        return;
    }
    view.HideRightTopContent();
    OutgameRuneScreens::ShowRunePopup();
}

} // namespace

// Meant to run once per main view: a second call would replace both references and add another
// click listener to the same button.
void BuildRuneScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameRuneScreens::uiPopupRune = RefTo(BuildRune(popupCanvas));
    OutgameRuneScreens::uIPopupAutoMergeRune = RefTo(BuildAutoMerge(popupCanvas));
    // The button is found by its path in the main view. If that path or the Button component is
    // absent, both screens still exist but this way of opening them is not connected, so renaming
    // either object has to be matched here.
    if (SceneObject* rune = mainView.gameObject().FindChild("More Menu Group/Rune Button"))
        if (auto* button = rune->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] { OnRuneButtonClicked(mainView); });
}

} // namespace game
