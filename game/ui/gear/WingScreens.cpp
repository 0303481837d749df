/*
 * Builds the wing, costume and accessory popups as trees of scene objects and connects them to the
 * main screen's more menu. Each popup builder stores references to the parts its screen updates
 * later, routes presses to the screen's methods and leaves the root inactive. BuildWingScreens
 * runs the three builders, publishes the results through OutgameWingScreens, then adds the menu
 * listeners that open them. List rows and grid cells are handed over as builder functions, because
 * their number is not fixed here. Where several panels or buttons share one place, their active
 * flags decide which one is seen.
 */
#include "game/ui/gear/WingScreens.h"

#include <string>

#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowLayout.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupCostume.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/list/GridViewAdapter.h"
#include "engine/ui/Prototype.h"
#include "game/ui/main/UIViewMain.h"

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
// wing (1700 x 1000): title, close at the top right; the owned-stat totals under the title; left: the
//   wing rows (420 x 700, rows of 400 x 110: icon, name, worn mark, not-owned cover); right (1150 x 700),
//   one of: the locked wing (picture, name, price with its icon, buy or event shop), the owned wing
//   (picture, name, equip or the worn mark, five stat rows with lock, unlock and info, the held reset
//   button with its price), the closed body (its rule, price, unlock) or the open body (level, chance,
//   the two bonuses, price, the held upgrade button); along the bottom the wing-visual switch, the body
//   and wings views, the info button and the odds link
constexpr Vector2 kWingSize{1700, 1000};
// Positions are measured from the popup's centre with y upwards, so the top edge lies at half the
// height: 1000 / 2 = 500, and the title at kWingTop - 50 sits at 450.
constexpr float kWingTop = kWingSize.y / 2;
constexpr Vector2 kWingListSize{420, 700};
// With a width of 420 the list spans x from -830 to -410. The right-hand panel starts at 230 - 575
// = -345, which leaves 65 units between them; widening either one eats into that gap.
constexpr Vector2 kWingListPosition{-620, -10};
constexpr Vector2 kWingRowSize{400, 110};
constexpr Vector2 kRightSize{1150, 700};
// A height of 700 around -20 ends at -370, and the bottom buttons reach up to -400, so a taller
// panel would soon run into them.
constexpr Vector2 kRightPosition{230, -20};
constexpr Vector2 kStatRowSize{700, 70};
constexpr float kStatRowX = 150;
// The first row's centre, relative to the panel. With a step of 80 the five rows sit at 260, 180,
// 100, 20 and -60, and as each is 70 high there are 10 units between them.
constexpr float kStatRowTop = 260;
constexpr float kStatRowStep = 80;
// -500 + 60 = -440; the 80-high buttons then span -480 to -400 and stay inside the popup.
constexpr float kWingBottomY = -kWingTop + 60;
constexpr Vector2 kBottomButton{240, 80};

// costume (1700 x 1000): title, close; the body and weapon tabs with their red dots; left: the tab's
//   costumes as a grid (640 x 660, cells of 200 x 210: thumbnail, name, rating and buff icon or the
//   never-rolled mark, purchase line, lock cover, selected frame, red dot); middle: the hero's preview;
//   right: the selection's name, base buff, extra buff (under its lock cover), the cap of a kind, the held
//   reroll button with its cost, and one place for buy, package, event, equip or unequip; along the bottom
//   the odds link, the rating odds and the buff summary
constexpr Vector2 kCostumeSize{1700, 1000};
constexpr float kCostumeTop = kCostumeSize.y / 2;
constexpr Vector2 kCostumeCell{200, 210};
// Centre of the right-hand column. Its widest captions are 520, so they span 300 to 820 and stay
// within the popup's half width of 850.
constexpr float kDetailX = 560;
constexpr Vector2 kDetailButton{320, 80};
// costume row (1100 x 170): thumbnail with its name plate, name, base and extra buff, held reroll with its
//   cost, equip or the worn mark, the purchase line; a lock cover over the extra buff
constexpr Vector2 kCostumeRowSize{1100, 170};
// accessories (1500 x 950): title, close; the four tabs with their open-level texts; left: the accessory,
//   its level and the strip of 30 level points; right: the options; the +1 and +5 buttons with their sky
//   stone and gem prices; the enhancement chances along the bottom
constexpr Vector2 kAccessorySize{1500, 950};
constexpr float kAccessoryTop = kAccessorySize.y / 2;
const engine::Color kRow{0.18f, 0.18f, 0.24f, 1};
// Black at 60 percent, so the row under the cover stays readable. The costume covers use their
// own, lighter 45 percent.
const engine::Color kCover{0, 0, 0, 0.6f};

/// Press and release of a held button go to the screen's pointer handlers, not to its click.
template <class Down, class Up> void Held(Button& button, engine::Behaviour& owner, Down down, Up up) {
    // The trigger is added to the button's own object and the button's onClick is left without a
    // listener, so one press does not act twice. Both callbacks are copied into the listeners,
    // which lets callers pass temporary lambdas; what those lambdas capture by reference, the
    // popup or row, still has to outlive the button.
    auto& trigger = button.gameObject().AddComponent<engine::ui::EventTrigger>();
    trigger.pointerDown.AddListener(owner, [down](const engine::ui::PointerEventData&) { down(); });
    trigger.pointerUp.AddListener(owner, [up](const engine::ui::PointerEventData&) { up(); });
}

// Serves as the popup's row template: it is called with the list content as parent and gives no
// position, because the content's layout group stacks the rows.
ListItemWing& BuildWingRow(SceneObject& parent) {
    RectTransform& root = Box("Wing Row", &parent, kWingRowSize);
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemWing>();
    row.wingIcon = RefTo(Picture("Wing Icon", o, {90, 90}, {-140, 0}));
    row.wingNameText = RefTo(Caption("Wing Name Text", o, {250, 50}, {50, -10}, 28, TextAnchor::MiddleLeft));
    RectTransform& worn = Box("Equipment Display", o, {110, 32}, {120, 34});
    Fill(worn, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &worn.gameObject(), {110, 32}, {}, 20).SetText(UiText("button_equiped"));
    row.equipmentDisplay = RefTo(worn.gameObject());
    // Added after the icon, name and worn mark so that it lies over them. It spans the whole row
    // but takes no pointer hits, so a wing that is not owned can still be tapped and selected.
    RectTransform& cover = Box("Lock Panel", o, kWingRowSize);
    Fill(cover, kCover).raycastTarget = false;
    row.lockPanel = RefTo(cover.gameObject());
    // The button sits on the row's root, which makes the full 400 x 110 area the tap target
    // instead of a single child.
    Button& tap = o->AddComponent<Button>();
    tap.onClick.AddListener(row, [&row] { row.OnButtonClicked(); });
    return row;
}

// Builds one stat line at height y inside the owned-wing panel. The type is stored on the row, so
// the same handlers serve all five lines and tell from it which stat they act on.
ListItemWingStat& BuildStatRow(SceneObject& parent, WingStatInfoType type, float y) {
    RectTransform& root = Box("Wing Stat " + std::to_string(static_cast<int>(type)), &parent, kStatRowSize, {kStatRowX, y});
    Fill(root, kRow).raycastTarget = false;
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemWingStat>();
    row.wingStatType = type;
    // Six colours in a fixed order: red, orange, purple, blue, green, white. An entry inserted at
    // the front would shift the place of those after it.
    row.rankColorList = {engine::Color{1, 0.3f, 0.3f, 1}, engine::Color{1, 0.65f, 0.2f, 1}, engine::Color{0.7f, 0.4f, 1, 1},
                         engine::Color{0.35f, 0.6f, 1, 1}, engine::Color{0.4f, 0.85f, 0.4f, 1}, engine::Color::white()};
    row.statText = RefTo(Caption("Stat Text", o, {440, 60}, {-110, 0}, 26, TextAnchor::MiddleLeft));
    CaptionedButton("Stat Lock Button", o, {200, 0}, {130, 56}, UiText("button_lock"), 22)
        .onClick.AddListener(row, [&row] { row.OnStatLockButtonClicked(); });
    CaptionedButton("Stat Info Button", o, {310, 0}, {60, 56}, "?", 26).onClick.AddListener(row, [&row] { row.OnStatInfoButtonClicked(); });
    // locked: the cover over the line and its lock button, with the unlock button on it
    RectTransform& cover = Box("Lock Panel", o, {610, kStatRowSize.y}, {-45, 0});
    // 610 wide around -45, the cover spans -350 to 260. The info button starts at 280, so it stays
    // clear and can be pressed while the line is locked.
    Fill(cover, kCover).raycastTarget = false;
    // The position is relative to the cover, whose centre is at -45: 245 - 45 = 200, exactly where
    // the lock button sits in the row. Both are 130 x 56, so while the cover is active the unlock
    // button takes the lock button's presses. Moving one means moving the other.
    CaptionedButton("Stat Unlock Button", &cover.gameObject(), {245, 0}, {130, 56}, UiText("button_unlock"), 22)
        .onClick.AddListener(row, [&row] { row.OnStatUnLockButtonClicked(); });
    row.lockPanel = RefTo(cover.gameObject());
    // Lines start without the cover. Switching this one object shows or hides the dimming and the
    // unlock button together.
    cover.gameObject().SetActive(false);
    return row;
}

// Creates the whole wing popup and fills the fields UIPopupWing works with. The four right-hand
// panels, locked wing, owned wing, closed body and open body, have the same size and place, so no
// two of them can be active without overlapping.
UIPopupWing& BuildWing(SceneObject& canvas) {
    UIPopupWing& popup = PopupRoot<UIPopupWing>(canvas, "Wing Popup", kWingSize);
    SceneObject* o = &popup.gameObject();
    // Fixed captions like this one are looked up once, while the popup is built, and no reference
    // to them is kept. Captions that change later are stored in a field instead.
    Caption("Title Text", o, {600, 70}, {0, kWingTop - 50}, 44).SetText(UiText("title_wing"));
    TextButton("Close Button", o, {kWingSize.x / 2 - 120, kWingTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    popup.atkBonusText = RefTo(Caption("Atk Bonus Text", o, {520, 44}, {-60, kWingTop - 125}, 28));
    popup.goldBonusText = RefTo(Caption("Gold Bonus Text", o, {520, 44}, {490, kWingTop - 125}, 28));

    // The returned box is the scrolling content, not the visible window; its parent carries the
    // ScrollRect.
    RectTransform& list = gear::VerticalScroll("Wing List", o, kWingListSize, kWingListPosition);
    auto& column = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 8;
    column.childAlignment = TextAnchor::UpperCenter;
    // Lets the content grow with its rows, which is what gives the scroll its range. Six rows need
    // 6 * 110 + 5 * 8 = 700 and just fill the window; a seventh makes 818 and the list scrolls.
    list.gameObject().AddComponent<engine::ui::ContentSizeFitter>().verticalFit =
        engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    popup.wingListParent = RefTo(list);
    // Read from the content's direct parent and dereferenced without a test, so no object may be
    // put between the scroll and its content.
    popup.wingListScroll = RefTo(*list.gameObject().parent()->GetComponent<engine::ui::ScrollRect>());
    // The function itself is stored, not a finished row; the popup calls it for the rows it needs.
    popup.wingRowTemplate = BuildWingRow;

    // the locked wing
    RectTransform& locked = Box("Lock Panel", o, kRightSize, kRightPosition);
    SceneObject* l = &locked.gameObject();
    popup.lockPanel = RefTo(*l);
    popup.lockedImage = RefTo(Picture("Wing Image", l, {220, 220}, {0, 190}));
    popup.lockedNameText = RefTo(Caption("Wing Name Text", l, {600, 60}, {0, 40}, 36));
    popup.priceIcon = RefTo(Picture("Price Icon", l, {50, 50}, {-120, -50}));
    popup.priceText = RefTo(Caption("Price Text", l, {220, 50}, {40, -50}, 32));
    popup.purchaseButton = RefTo(CaptionedButton("Purchase Button", l, {0, -160}, {300, 90}, UiText("button_buy"), 34));
    popup.purchaseButton->onClick.AddListener(popup, [&popup] { popup.OnPurchaseButtonClicked(); });
    // Same place and size as the purchase button, so the two are alternatives. This one starts
    // hidden; showing it means hiding the other.
    popup.eventShopButton = RefTo(CaptionedButton("Event Shop Button", l, {0, -160}, {300, 90}, UiText("button_event_shop"), 30));
    popup.eventShopButton->onClick.AddListener(popup, [&popup] { popup.OnEventShopOpen(); });
    popup.eventShopButton->gameObject().SetActive(false);

    // the owned wing
    RectTransform& owned = Box("Owned Panel", o, kRightSize, kRightPosition);
    SceneObject* w = &owned.gameObject();
    popup.ownedPanel = RefTo(*w);
    popup.ownedImage = RefTo(Picture("Wing Image", w, {150, 150}, {-440, 230}));
    popup.ownedNameText = RefTo(Caption("Wing Name Text", w, {360, 50}, {-440, 120}, 30));
    popup.equipButton = RefTo(CaptionedButton("Equip Button", w, {-440, 30}, {240, 80}, UiText("button_equip"), 30));
    popup.equipButton->onClick.AddListener(popup, [&popup] { popup.OnEquipmentButtonClicked(); });
    // Lies exactly where the equip button is, so the popup swaps the two according to whether the
    // wing is worn.
    RectTransform& worn = Box("Equiped Mark", w, {240, 80}, {-440, 30});
    Fill(worn, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &worn.gameObject(), {240, 80}, {}, 30).SetText(UiText("button_equiped"));
    popup.equipedMark = RefTo(worn.gameObject());
    // The order of this array is the order of the lines from top to bottom, and also their order
    // in wingStatInfoList.
    const WingStatInfoType types[] = {WingStatInfoType::ATTACK, WingStatInfoType::GOLD, WingStatInfoType::SKILL_1,
                                      WingStatInfoType::SKILL_2, WingStatInfoType::SKILL_3};
    // The count has to match the length of the array above. Line i is placed at 260 - 80 * i, so i
    // = 4 gives -60, and its lower edge at -95 leaves room for the reset button, which begins at
    // -155.
    for (int i = 0; i < 5; ++i)
        popup.wingStatInfoList.push_back(RefTo(BuildStatRow(*w, types[i], kStatRowTop - kStatRowStep * static_cast<float>(i))));
    Button& reset = CaptionedButton("Stat Reset Button", w, {kStatRowX, -200}, {320, 90}, UiText("button_wing_stat_reset"), 30);
    // The press calls the reset handler and the release tells the popup that the hold is over.
    // Both are needed, since without the release the popup would not learn that the finger was
    // lifted.
    Held(reset, popup, [&popup] { popup.OnStatResetButtonClicked(); }, [&popup] { popup.OnStatResetButtonUp(); });
    popup.resetButton = RefTo(reset);
    popup.resetPriceText = RefTo(Caption("Reset Price Text", w, {300, 44}, {kStatRowX, -275}, 28));

    // the wing body, closed and open
    RectTransform& closedBody = Box("Lock Body Content", o, kRightSize, kRightPosition);
    SceneObject* c = &closedBody.gameObject();
    popup.lockBodyContent = RefTo(*c);
    popup.bodyUnlockDescText = RefTo(Caption("Unlock Desc Text", c, {900, 120}, {0, 140}, 30));
    popup.bodyUnlockPriceText = RefTo(Caption("Unlock Price Text", c, {300, 50}, {0, 20}, 32));
    popup.bodyUnlockButton = RefTo(CaptionedButton("Unlock Body Button", c, {0, -100}, {300, 90}, UiText("button_wing_body_unlock"), 30));
    popup.bodyUnlockButton->onClick.AddListener(popup, [&popup] { popup.OnUlockWingBodyButtonClicked(); });
    closedBody.gameObject().SetActive(false);
    // Counterpart of the closed body. The popup shows this one once the body is unlocked, and it
    // too starts hidden.
    RectTransform& openBody = Box("Unlock Body Content", o, kRightSize, kRightPosition);
    SceneObject* b = &openBody.gameObject();
    popup.unlockBodyContent = RefTo(*b);
    popup.bodyLevelText = RefTo(Caption("Body Level Text", b, {700, 60}, {0, 230}, 38));
    popup.bodySuccessText = RefTo(Caption("Body Success Text", b, {700, 50}, {0, 160}, 30));
    popup.bodyEquipmentBonusText = RefTo(Caption("Body Equipment Bonus Text", b, {700, 50}, {0, 90}, 30));
    popup.bodyOwnedBonusText = RefTo(Caption("Body Owned Bonus Text", b, {700, 50}, {0, 30}, 30));
    popup.bodyUpgradePriceText = RefTo(Caption("Upgrade Price Text", b, {300, 50}, {0, -50}, 32));
    Button& upgrade = CaptionedButton("Upgrade Button", b, {0, -160}, {320, 90}, UiText("button_item_upgrade"), 32);
    // Wired like the reset button: press and release arrive separately, so the popup can tell how
    // long the upgrade is held.
    Held(upgrade, popup, [&popup] { popup.OnUpgradeButtonClicked(); }, [&popup] { popup.OnUpgradeButtonUp(); });
    popup.bodyUpgradeButton = RefTo(upgrade);
    openBody.gameObject().SetActive(false);

    // along the bottom
    Text* visualLabel = nullptr;
    // The caption starts empty because the popup writes it to fit the switch's state.
    // CaptionedButton fills visualLabel, so the call has to come before the label is dereferenced
    // below. Along the bottom the buttons keep 20 units between neighbours: this one ends at -250
    // + 120 = -130 and the next begins at 10 - 120 = -110.
    Button& visual = CaptionedButton("Visual Active Button", o, {-250, kWingBottomY}, kBottomButton, "", 24, &visualLabel);
    visual.onClick.AddListener(popup, [&popup] { popup.OnVisualActiveButtonClicked(); });
    popup.visualActiveButton = RefTo(visual);
    popup.visualActiveText = RefTo(*visualLabel);
    // The background image of the button itself, kept so that the popup can change the look of the
    // switch as well as its text. It relies on CaptionedButton putting an Image on the button's
    // own object.
    popup.visualActiveImage = RefTo(*visual.gameObject().GetComponent<engine::ui::Image>());
    // This button and the next call the refresh methods directly: they are the way to move between
    // the body view and the wings view.
    CaptionedButton("Wing Body Button", o, {10, kWingBottomY}, kBottomButton, UiText("button_wing_body"), 26)
        .onClick.AddListener(popup, [&popup] { popup.RefreshWingBody(); });
    CaptionedButton("Wings Button", o, {270, kWingBottomY}, kBottomButton, UiText("button_wings"), 26)
        .onClick.AddListener(popup, [&popup] { popup.RefreshWingInfo(); });
    CaptionedButton("Info Button", o, {460, kWingBottomY}, {100, 80}, "?", 32).onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    engine::ui::Button& odds = CaptionedButton("Chance Info Link Button", o, {660, kWingBottomY}, {260, 80}, UiText("button_probability"), 26);
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    // Kept as a scene object, not as a Button, because the popup has to show or hide it as a
    // whole.
    popup.chanceInfoLinkButton = engine::Ref<SceneObject>(odds.gameObject());
    // The root goes inactive last, after the children are built and wired; the popup appears when
    // its opener activates it.
    o->SetActive(false);
    return popup;
}


// ---- the costume screen --------------------------------------------------------------------------------

engine::Ref<SceneObject> RedDot(SceneObject& parent, Vector2 size) {
    // Puts the dot in the parent's top right corner. For a 200 x 210 cell the centre is (86, 91),
    // and with a half size of 13 the dot ends 1 unit inside both edges. The caller passes the
    // parent's size, so it has to follow when the parent is resized.
    RectTransform& dot = Box("Red Dot", &parent, {26, 26}, {size.x / 2 - 14, size.y / 2 - 14});
    Fill(dot, {0.9f, 0.1f, 0.1f, 1}).raycastTarget = false;
    dot.gameObject().SetActive(false);
    return RefTo(dot.gameObject());
}

// The purchase line of a costume not owned: one of package, gem price, event, the fourth event.
void BuildPurchaseLine(SceneObject& parent, CostumePurchaseButtons& line, Vector2 size, Vector2 position, int fontSize) {
    // The holder stays active while its four parts start hidden. The owner can therefore hide the
    // whole line through mainObject, or keep it and activate the one part that fits the costume.
    RectTransform& main = Box("Purchase Object", &parent, size, position);
    line.mainObject = RefTo(main.gameObject());
    // Makes one alternative. They all fill the same rectangle, so two active parts would print
    // over each other. The pair returns the object to switch and the text to write.
    auto part = [&](const char* name, const std::string& text) -> std::pair<engine::Ref<SceneObject>, Text*> {
        Text& label = Caption(name, &main.gameObject(), size, {}, fontSize);
        label.SetText(text);
        label.gameObject().SetActive(false);
        return {RefTo(label.gameObject()), &label};
    };
    // Package and gem keep their Text because the popup fills in a name or price. The two event
    // parts have a fixed caption, so for them just the object is kept.
    auto [package, packageText] = part("Package", "");
    line.package = package;
    line.packageText = RefTo(*packageText);
    auto [gem, gemText] = part("Gem", "");
    line.gem = gem;
    line.gemPriceText = RefTo(*gemText);
    line.eventButton = part("Event", UiText("button_event_shop")).first;
    line.event4th = part("Event 4th", UiText("button_event_shop")).first;
}

// Fills a root it is given instead of creating one, because Prototype::Make supplies the object.
// That is also why the size is set here and not by Box.
void BuildCostumeCell(RectTransform& root) {
    root.sizeDelta = kCostumeCell;
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& cell = o->AddComponent<ListItemCostumeNew>();
    cell._costumeImage = RefTo(Picture("Costume Image", o, {100, 100}, {0, 15}));
    // Rating text and buff icon hang under one object, so they are switched together. The question
    // mark below takes the rating's place for a costume whose buff was never rolled, so the cell
    // shows one or the other.
    RectTransform& buff = Box("Buff Option", o, {170, 30}, {0, 85});
    cell._buffOption = RefTo(buff.gameObject());
    cell._buffRankText = RefTo(Caption("Buff Rank Text", &buff.gameObject(), {80, 30}, {-40, 0}, 22));
    // Rich text makes colour markup in the rating take effect instead of being printed as
    // characters.
    cell._buffRankText->richText = true;
    cell._buffIcon = RefTo(Picture("Buff Icon", &buff.gameObject(), {30, 30}, {40, 0}));
    Text& unset = Caption("Buff Unset", o, {80, 30}, {-45, 85}, 22);
    unset.SetText("?");
    cell._buffUnset = RefTo(unset.gameObject());
    cell._costumeTitleText = RefTo(Caption("Costume Title Text", o, {190, 32}, {0, -55}, 20));
    BuildPurchaseLine(*o, cell._purchaseObject, {190, 30}, {0, -88}, 20);
    // Comes after the picture, texts and purchase line so that it dims them all; the selection
    // frame and the red dot are added later and stay bright above it.
    RectTransform& cover = Box("Lock Cover", o, kCostumeCell);
    Fill(cover, {0, 0, 0, 0.45f}).raycastTarget = false;
    cell._lockCover = RefTo(cover.gameObject());
    // Not an outline but a translucent yellow fill over the whole cell, which is why it has to let
    // pointer hits through to the cell.
    RectTransform& frame = Box("Selected Frame", o, kCostumeCell);
    Fill(frame, {1, 0.85f, 0.3f, 0.3f}).raycastTarget = false;
    frame.gameObject().SetActive(false);
    cell._selectedFrame = RefTo(frame.gameObject());
    cell._redDot = RedDot(*o, kCostumeCell);
    Button& tap = o->AddComponent<Button>();
    tap.onClick.AddListener(cell, [&cell] { cell.OnCostumeSelected(); });
}

// Creates the costume popup. The left side is a grid fed through an adapter, the right side a
// single set of detail fields that the popup rewrites for each selected costume.
UIPopupCostume& BuildCostume(SceneObject& canvas) {
    UIPopupCostume& popup = PopupRoot<UIPopupCostume>(canvas, "Costume Popup", kCostumeSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {600, 70}, {0, kCostumeTop - 50}, 44).SetText(UiText("title_costume"));
    TextButton("Close Button", o, {kCostumeSize.x / 2 - 120, kCostumeTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    const char* tabs[] = {"Body Tab Button", "Weapon Tab Button"};
    const char* labels[] = {"button_tab_class", "button_tab_weapon"};
    for (int t = 0; t < 2; ++t) {
        // Tab 0 is centred at x = -720 and tab 1 at -720 + 240 = -480; at 220 wide they are 20
        // apart.
        Button& tab = CaptionedButton(tabs[t], o, {-720 + 240.0f * static_cast<float>(t), kCostumeTop - 140}, {220, 70}, UiText(labels[t]), 28);
        // t is captured by value because the loop variable is gone by the time of a click. Tab 0
        // gets the body's red dot and tab 1 the weapon's, so the order of the names, the captions
        // and the index passed on has to stay the same.
        tab.onClick.AddListener(popup, [&popup, t] { popup.OnTabButtonClicked(t); });
        (t == 0 ? popup._costumeBodyRedDot : popup._costumeWeaponRedDot) = RedDot(tab.gameObject(), {220, 70});
    }
    RectTransform& grid = gear::VerticalScroll("Costume Grid", o, {640, 660}, {-500, -50});
    // The adapter goes on the scroll object, the content's parent, whereas _costumeView below
    // refers to the content. Three cells need 3 * 200 + 2 * 8 = 616 of the 640 width; a fourth
    // would not fit.
    auto& adapter = grid.gameObject().parent()->AddComponent<GridViewAdapter>();
    adapter.cellSize = kCostumeCell;
    adapter.cellSpacing = 8;
    popup._costumeBodyGrid = RefTo(adapter);
    popup._costumeView = RefTo(grid.gameObject());
    // The prototype is built from the cell's builder and kept under the popup, so it goes away
    // together with it.
    popup._costumeCellTemplate = RefTo(engine::ui::Prototype::Make("Costume Cell", BuildCostumeCell, o));
    // Left empty on purpose: it marks the place between grid and details, from -160 to 220, and is
    // the parent for the preview.
    RectTransform& preview = Box("Preview", o, {380, 600}, {30, -20});
    popup._previewParent = RefTo(preview.gameObject());

    popup._costumeTitleText = RefTo(Caption("Costume Title Text", o, {500, 56}, {kDetailX, 330}, 34));
    popup._baseBuffInfoText = RefTo(Caption("Base Buff Info Text", o, {520, 100}, {kDetailX, 240}, 24));
    popup._addBuffInfoText = RefTo(Caption("Add Buff Info Text", o, {520, 140}, {kDetailX, 100}, 24));
    popup._addBuffInfoText->richText = true;
    // Has the same rectangle as the extra buff text, so the two must be moved or resized together.
    // It dims just that text and leaves the base buff above it clear.
    RectTransform& cover = Box("Lock Cover", o, {520, 140}, {kDetailX, 100});
    Fill(cover, {0, 0, 0, 0.45f}).raycastTarget = false;
    popup._lockCover = RefTo(cover.gameObject());
    popup._addBuffLimitMaxCountInfoText = RefTo(Caption("Limit Info Text", o, {520, 40}, {kDetailX, 5}, 22));
    Button& reroll = CaptionedButton("Add Buff Button", o, {kDetailX, -80}, kDetailButton, UiText("button_costume_add_buff"), 28);
    // Held like the wing's upgrade button: the popup gets the start and the end of the press as
    // two calls.
    Held(reroll, popup, [&popup] { popup.OnAddBuffButtonDown(); }, [&popup] { popup.OnAddBuffButtonUp(); });
    popup._addBuffButton = RefTo(reroll);
    popup._addBuffCostSimbol = RefTo(Picture("Add Buff Cost Simbol", o, {40, 40}, {kDetailX - 80, -150}));
    popup._addBuffRefreshCostValue = RefTo(Caption("Add Buff Cost Value", o, {160, 40}, {kDetailX + 40, -150}, 26));
    // One height for the six buttons below. At 80 high they span -290 to -210, under the reroll
    // cost, which ends at -170.
    const float y = -250;
    popup._equipButton = RefTo(CaptionedButton("Equip Button", o, {kDetailX, y}, kDetailButton, UiText("button_equip"), 30));
    popup._equipButton->onClick.AddListener(popup, [&popup] { popup.OnEquipButtonClick(); });
    popup._unequipButton = RefTo(CaptionedButton("Unequip Button", o, {kDetailX, y}, kDetailButton, UiText("button_unequip"), 30));
    popup._unequipButton->onClick.AddListener(popup, [&popup] { popup.OnUnequipButtonClick(); });
    Text* label = nullptr;
    popup._purchaseWithGemButton = RefTo(CaptionedButton("Purchase With Gem Button", o, {kDetailX, y}, kDetailButton, "", 30, &label));
    // The same label pointer serves two buttons, and each CaptionedButton call given it overwrites
    // it. The reference has to be taken before the package button is created, or the gem price
    // would be written on the wrong button.
    popup._purchaseWithGemText = RefTo(*label);
    // Gem and event purchase end in one handler, so the handler has to find out from the selected
    // costume which of the two applies.
    popup._purchaseWithGemButton->onClick.AddListener(popup, [&popup] { popup.OnEventOrGemPurchaseClicked(); });
    popup._eventPurchaseButton = RefTo(CaptionedButton("Event Purchase Button", o, {kDetailX, y}, kDetailButton, UiText("button_event_shop"), 28));
    popup._eventPurchaseButton->onClick.AddListener(popup, [&popup] { popup.OnEventOrGemPurchaseClicked(); });
    popup._event4thButton = RefTo(CaptionedButton("Event 4th Button", o, {kDetailX, y}, kDetailButton, UiText("button_event_shop"), 28));
    popup._purchasePackageButton = RefTo(CaptionedButton("Purchase Package Button", o, {kDetailX, y}, kDetailButton, "", 24, &label));
    popup._purchasePackageText = RefTo(*label);
    popup._purchasePackageButton->onClick.AddListener(popup, [&popup] { popup.OnPurchasePackageClicked(); });
    // All six start hidden since they share one place; the popup then activates the one that fits
    // the selection. A further button at this place also belongs in this list, or it would lie
    // over the others from the start.
    for (const auto* button : {&popup._equipButton, &popup._unequipButton, &popup._purchaseWithGemButton, &popup._eventPurchaseButton,
                               &popup._event4thButton, &popup._purchasePackageButton})
        (*button)->gameObject().SetActive(false);

    const float bottom = -kCostumeTop + 60;
    engine::ui::Button& odds = CaptionedButton("Chance Info Link Button", o, {-300, bottom}, {260, 80}, UiText("button_probability"), 26);
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    popup._chanceInfoLinkButton = engine::Ref<SceneObject>(odds.gameObject());
    CaptionedButton("Add Buff Rating Button", o, {0, bottom}, {260, 80}, UiText("button_costume_rating"), 26)
        .onClick.AddListener(popup, [&popup] { popup.OnAddBuffRaingView(); });
    CaptionedButton("Buff Info Button", o, {300, bottom}, {260, 80}, UiText("button_costume_buff_info"), 26)
        .onClick.AddListener(popup, [&popup] { popup.OnBuffInfoButton(); });
    o->SetActive(false);
    return popup;
}

// ---- the accessories screen -----------------------------------------------------------------------------

ListItemAccessoryStatus& BuildAccessoryStatus(SceneObject& parent) {
    // Builds one option line. It has no position of its own because the layout group of Status
    // Info Contents stacks the lines.
    RectTransform& root = Box("Accessory Status", &parent, {600, 56});
    Fill(root, kRow).raycastTarget = false;
    auto& row = root.gameObject().AddComponent<ListItemAccessoryStatus>();
    row._icon = RefTo(Picture("Icon", &root.gameObject(), {40, 40}, {-270, 0}));
    row._statusInfo = RefTo(Caption("Status Info", &root.gameObject(), {500, 50}, {30, 0}, 26, TextAnchor::MiddleLeft));
    return row;
}

// Creates the accessory popup. One set of picture, level, points and options serves the four
// accessories, and the popup refills it when the tab changes.
UIPopupAccessories& BuildAccessories(SceneObject& canvas) {
    UIPopupAccessories& popup = PopupRoot<UIPopupAccessories>(canvas, "Accessory Popup", kAccessorySize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {600, 70}, {0, kAccessoryTop - 50}, 44).SetText(UiText("title_accessory"));
    TextButton("Close Button", o, {kAccessorySize.x / 2 - 120, kAccessoryTop - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    // the tab objects are named after the accessories; child 1 of each is its open-level text
    const char* tabs[] = {"Necklace_01", "Bracelet_01", "Earring_01", "Ring_01"};
    for (int t = 0; t < 4; ++t) {
        Text* label = nullptr;
        // Tabs are 280 wide at -480, -160, 160 and 480, so 40 apart. The object name doubles as
        // part of the text key: Ring_01 is captioned with Accessory_Ring_01. Renaming a tab
        // changes its caption lookup as well.
        Button& tab = CaptionedButton(tabs[t], o, {-480 + 320.0f * static_cast<float>(t), kAccessoryTop - 150}, {280, 90},
                               UiText(std::string("Accessory_") + tabs[t]), 28, &label);
        // The caption is made lower and moved up to free the bottom of the 90-high tab: it now
        // spans -4 to 40, and the open-level text below it -41 to -11.
        label->rectTransform()->sizeDelta = {270, 44};
        label->rectTransform()->anchoredPosition = {0, 18};
        // Has to be the first child added after the caption, because it is found by its index.
        // Another child put in before it would take place 1.
        Caption("Open Level Text", &tab.gameObject(), {270, 30}, {0, -26}, 18);
        tab.onClick.AddListener(popup, [&popup, t] { popup.OnTabButtonClicked(t); });
        // Pushed in loop order, so the position in _tabList equals the index that the click passes
        // to OnTabButtonClicked.
        popup._tabList.push_back(RefTo(tab.gameObject()));
    }
    popup._selectedAccessoryImage = RefTo(Picture("Selected Accessory Image", o, {220, 220}, {-420, 70}));
    // the level-up's glow and burst, behind the accessory's place
    auto effect = [o](const char* name, float seconds, bool loop) {
        // Uses the size and position of the accessory picture, so the effect is centred on it.
        // Moving the picture means changing this line too.
        engine::ParticleSystem& particles = Box(name, o, {220, 220}, {-420, 70}).gameObject().AddComponent<engine::ParticleSystem>();
        particles.duration = seconds;
        particles.loop = loop;
        return RefTo(particles);
    };
    // The first effect repeats its one-second cycle until it is stopped; the second plays once and
    // ends after 0.6 seconds by itself.
    popup._upgradeEffect_01 = effect("Upgrade Effect 01", 1.0f, true);
    popup._upgradeEffect_02 = effect("Upgrade Effect 02", 0.6f, false);
    popup._accessoryLv = RefTo(Caption("Accessory Lv", o, {240, 50}, {-420, -75}, 34));
    RectTransform& strip = Box("Upgrade Point", o, {300, 90}, {-420, -160});
    for (int i = 0; i < UIPopupAccessories::kPoints; ++i) {
        // Every third point is larger and golden: i = 2 gives point 3, i = 5 point 6, up to i =
        // 29, point 30. The + 1 is needed because i counts from zero; without it the very first
        // point would be a big one.
        const bool big = (i + 1) % 3 == 0;
        const float size = big ? 24.0f : 18.0f;
        RectTransform& point = Box("Point " + std::to_string(i + 1), &strip.gameObject(), {size, size},
                                   {-135 + 30.0f * static_cast<float>(i % 10), 30 - 30.0f * static_cast<float>(i / 10)});
        Fill(point, big ? engine::Color{1, 0.8f, 0.3f, 1} : engine::Color{0.9f, 0.9f, 0.9f, 1}).raycastTarget = false;
        // Point n is stored at index n - 1, so the popup can light the points by counting from the
        // front.
        popup._upgradePoint.push_back(RefTo(point.gameObject()));
    }
    RectTransform& status = Box("Status Info Contents", o, {600, 260}, {300, 100});
    // Stacks the option lines from the top. Four lines need 4 * 56 + 3 * 8 = 248 of the 260
    // height; a fifth would reach past the box, which does not scroll.
    auto& column = status.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 8;
    column.childAlignment = TextAnchor::UpperCenter;
    popup._statusInfoContents = RefTo(status);
    popup._listItemAccessoryStatus = BuildAccessoryStatus;
    // Builds one level-up button for count levels and returns its reference. The two price
    // references are filled in through the parameters. title is null when the caption is final, as
    // for +1; for +5 the caption stays empty and its Text goes to the popup.
    auto levelUp = [&](const char* name, float x, int count, engine::Ref<Text>& sky, engine::Ref<Text>& gem, engine::Ref<Text>* title) {
        Text* label = nullptr;
        Button& button = CaptionedButton(name, o, {x, -170}, {300, 120}, count == 1 ? "+1 " + UiText("button_item_upgrade") : "", 26, &label);
        // The caption moves to the upper part of the 120-high button so that the two price lines
        // fit beneath it, at -8 and -40.
        label->rectTransform()->sizeDelta = {290, 40};
        label->rectTransform()->anchoredPosition = {0, 32};
        if (title) *title = RefTo(*label);
        // each price beside the name of its currency: item 1 is always sky stones, item 2 gems
        Caption("Sky Stone Label", &button.gameObject(), {160, 30}, {-72, -8}, 22, TextAnchor::MiddleRight)
            .SetText(UiText("Currency_15"));
        sky = RefTo(Caption("Sky Stone Price", &button.gameObject(), {120, 30}, {82, -8}, 22, TextAnchor::MiddleLeft));
        Caption("Gem Label", &button.gameObject(), {160, 30}, {-72, -40}, 22, TextAnchor::MiddleRight)
            .SetText(UiText("Currency_02"));
        gem = RefTo(Caption("Gem Price", &button.gameObject(), {120, 30}, {82, -40}, 22, TextAnchor::MiddleLeft));
        // count is copied because this parameter ends when levelUp returns, long before a click.
        // popup still refers to the component itself, not to a local.
        button.onClick.AddListener(popup, [&popup, count] { popup.OnLevelUpButtonClicked(count); });
        return RefTo(button);
    };
    popup._upgrade1LvButton = levelUp("Upgrade 1 Lv Button", 140, 1, popup._skyStone1LvPrice, popup._gem1LvPrice, nullptr);
    popup._upgrade5LvButton = levelUp("Upgrade 5 Lv Button", 460, 5, popup._skyStone5LvPrice, popup._gem5LvPrice, &popup._Level5UpText);
    popup._probabilityColors = {engine::Color{0.8f, 0.8f, 0.8f, 1}, engine::Color{0.4f, 0.8f, 1, 1}, engine::Color{0.8f, 0.5f, 1, 1},
                                engine::Color{1, 0.7f, 0.2f, 1}};
    popup._probabilityInfo = RefTo(Caption("Probability Info", o, {1300, 44}, {0, -kAccessoryTop + 70}, 24));
    // Rich text lets this single line show the chances in different colours.
    popup._probabilityInfo->richText = true;
    o->SetActive(false);
    return popup;
}

/// A button of the main screen's more menu, placed by its grid; nothing when the menu is missing.
Button* MoreMenuButton(UIViewMain& mainView, const std::string& name, const std::string& label) {
    // The menu is looked up by object name, so renaming it in the main screen means that no button
    // is made here. Callers have to test the result for null before adding a listener.
    SceneObject* more = mainView.gameObject().FindChild("More Menu Group");
    if (!more) return nullptr;
    Button& button = TextButton(name, more, {}, label, {150, 90});
    // The smaller size is optional: without a child named Text the button keeps its default font.
    // If the child exists, it must carry a Text component.
    if (SceneObject* text = button.gameObject().FindChild("Text")) text->GetComponent<Text>()->fontSize = 24;
    return &button;
}

} // namespace

// Builds one full-width costume row for lists outside the costume popup's grid. Presses go to the
// row component itself, so the row works without a reference to the popup.
ListItemCostume& BuildListItemCostume(SceneObject& parent) {
    RectTransform& root = Box("Costume Row", &parent, kCostumeRowSize);
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemCostume>();
    row._thumbnailImage = RefTo(Picture("Thumbnail Image", o, {120, 120}, {-470, 10}));
    row._itemNameText = RefTo(Caption("Item Name Text", o, {200, 34}, {-470, -65}, 22));
    row._baseBuffInfoText = RefTo(Caption("Base Buff Info Text", o, {330, 80}, {-190, 30}, 22));
    row._addBuffInfoText = RefTo(Caption("Add Buff Info Text", o, {330, 80}, {-190, -40}, 20));
    row._addBuffInfoText->richText = true;
    // Same rectangle as the extra buff text above it, so that just this part of the row is dimmed;
    // change both together.
    RectTransform& cover = Box("Lock Cover", o, {330, 80}, {-190, -40});
    Fill(cover, {0, 0, 0, 0.45f}).raycastTarget = false;
    row._lockCover = RefTo(cover.gameObject());
    Button& reroll = CaptionedButton("Add Buff Refresh Button", o, {120, 20}, {220, 80}, UiText("button_costume_add_buff"), 24);
    Held(reroll, row, [&row] { row.OnAddButtonDown(); }, [&row] { row.OnAddButtonUp(); });
    row._addBuffRefreshButton = RefTo(reroll);
    row._addBuffCostSimbol = RefTo(Picture("Add Buff Cost Simbol", o, {34, 34}, {60, -50}));
    row._addBuffRefreshCostValue = RefTo(Caption("Add Buff Refresh Cost Value", o, {120, 34}, {140, -50}, 22));
    row._equipButton = RefTo(CaptionedButton("Equip Button", o, {390, 20}, {220, 80}, UiText("button_equip"), 26));
    row._equipButton->onClick.AddListener(row, [&row] { row.OnEquipButton(); });
    // Shares the equip button's place, so the row shows one of them at a time. It is a button as
    // well and has its own handler.
    row._equipedButton = RefTo(CaptionedButton("Equiped Button", o, {390, 20}, {220, 80}, UiText("button_equiped"), 26));
    row._equipedButton->onClick.AddListener(row, [&row] { row.OnEquipedButton(); });
    // Carries no caption of its own, because the purchase line is built inside it. It spans -75 to
    // -25, just under the equip button's lower edge at -20, so the two can be visible together.
    row._buyButton = RefTo(CaptionedButton("Buy Button", o, {390, -50}, {220, 50}, "", 20));
    row._buyButton->onClick.AddListener(row, [&row] { row.BuyButton(); });
    // As a child of the buy button the line disappears with it; 210 x 44 leaves a small border
    // inside the 220 x 50 button.
    BuildPurchaseLine(row._buyButton->gameObject(), row._buyButtonObject, {210, 44}, {}, 20);
    return row;
}

// Sets up the three popups and their entries in the more menu. It is meant to run once per scene:
// a second run would create new popups, replace the shared references and add a second listener to
// the costume button.
void BuildWingScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    // The references are set before the menu listeners are added, so a press cannot reach an
    // opener while its popup is still unbuilt.
    OutgameWingScreens::uiPopupWing = RefTo(BuildWing(popupCanvas));
    OutgameWingScreens::uiPopupCostume = RefTo(BuildCostume(popupCanvas));
    OutgameWingScreens::uiPopupAccessory = RefTo(BuildAccessories(popupCanvas));
    // the costume button of the more menu: the 150-ms guard, then the opener
    if (SceneObject* costume = mainView.gameObject().FindChild("More Menu Group/Costume Button"))
        if (auto* button = costume->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] {
                // A true result means that the press came too soon after the last one, and it is
                // dropped without any message. The costume entry has no further condition, unlike
                // the two below.
                if (mainView.BlockButtonIfCoolNotPassed()) return;
                OutgameWingScreens::ShowCostumePopup();
            });
    // The costume button already exists and is just looked up, whereas this one is created here.
    // Its label is a plain string, not a text key.
    if (Button* accessory = MoreMenuButton(mainView, "Accessory Button", "ACCESSORY"))
        accessory->onClick.AddListener(mainView, [&mainView] {
            if (mainView.BlockButtonIfCoolNotPassed()) return;
            // Read at the press and not while building, so the decision follows the settings as
            // they are at that moment. Without settings the press does nothing.
            const SettingModel* setting = ServerNetworkManager::LiveSetting();
            // The null test has to come first, as the short circuit keeps the two fields from
            // being read through a null pointer. The switch and the required stage are then judged
            // together by FeatureOpen.
            if (!setting || !OutgameControllerSideModes::FeatureOpen(setting->IsAccessoryOpen, setting->AccessoryOpenStageProgress))
                return;
            OutgameWingScreens::ShowAccessoryPopup();
        });
    // the wing button of the more menu: the 150-ms guard, the switch and the stage, the right-top content
    // hidden, then the opener
    if (Button* wing = MoreMenuButton(mainView, "Wing Button", "WING"))
        wing->onClick.AddListener(mainView, [&mainView] {
            if (mainView.BlockButtonIfCoolNotPassed()) return;
            const SettingModel* setting = ServerNetworkManager::LiveSetting();
            if (!setting || !OutgameControllerSideModes::FeatureOpen(setting->IsWingAndroidOpen, setting->WingOpenStageProgress))
                return;
            // Comes after the checks on purpose: hidden any earlier, the right-top content would
            // vanish from the main screen even when the press is refused and no popup opens.
            mainView.HideRightTopContent();
            OutgameWingScreens::ShowWingPopup();
        });
}

} // namespace game
