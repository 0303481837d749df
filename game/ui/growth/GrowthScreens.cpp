/*
 * Builds the upgrade, achievement and stat breakdown popups in code, object by object, and fills
 * in the widget references their components work with. BuildGrowthScreens runs the three builders,
 * stores each popup in OutgameGrowthScreens and then connects the main screen's buttons, whose
 * handlers reach a popup through that shared holder instead of a captured reference. The upgrade
 * rows share BuildRowParts, and each row type then takes over the widget references it needs.
 * Listeners capture their popup or row by reference, so that component has to be added before its
 * widgets are built. Each popup is left inactive until an opener shows it.
 */
#include "game/ui/growth/GrowthScreens.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/growth/ListItemSkill.h"
#include "game/ui/growth/ListItemStat.h"
#include "game/ui/growth/UIPopupAchievement.h"
#include "game/ui/growth/UIPopupStatInfo.h"
#include "game/ui/growth/UIPopupUpgrade.h"
#include "engine/ui/Slider.h"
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
// upgrade screen (1700 x 800, its top under the main screen's gold and currency boxes): title, the gold
//   held and close along the top; the five tab buttons with their red dots; the tab's page (1640 x 560):
//   the stat rows in a scroll view, the other tabs' rows in a column; along the bottom the mercenary-skill
//   header with its information button (tab 4) and the odds button (tabs 2 and 4)
// achievements (1700 x 900): title, claim-all and close along the top; the grid (1640 x 720) of twelve
//   cells, 4 columns by 3 rows: name, progress text over the bar, the gem reward and the claim button
// stat breakdown (1600 x 900): title and close; two columns of rows (760 x 78), each its text and the
//   information button
// upgrade row (1600 wide): icon; name and level over the value; the success rate (extra and mercenary
//   skills); the buy button with the price (and its currency icon) over the button text; the lock cover
//   with its text over the whole row
constexpr Vector2 kUpgradeSize{1700, 800};
// Shifts the whole popup down by 90, so its top edge lies 400 - 90 = 310 above the anchor instead
// of 400.
constexpr float kUpgradeY = -90;
// The lines are heights from the popup's centre. Half of 800 is 400, so a title 64 high at 345
// reaches up to 377 and stays inside the frame.
constexpr float kTopLine = 345;
constexpr float kTabLine = 265;
constexpr Vector2 kTabSize{310, 70};
// Tab width 310 plus a gap of 15. Five tabs have their centres at -650 to 650, and the outer edges
// at 805 stay inside the popup's half width of 850.
constexpr float kTabStep = 325;
constexpr Vector2 kPageSize{1640, 560};
// A page 560 high centred here spans 220 down to -340, just under the tab buttons, whose lower
// edge is at 265 - 35 = 230.
constexpr float kPageY = -60;
constexpr float kBottomLine = -365;
// Leaves 20 free on either side of a row in the 1640-wide page.
constexpr float kRowWidth = 1600;
constexpr float kStatRowHeight = 100;
constexpr float kRowSpacing = 6;
constexpr Vector2 kBuyButtonSize{320, 84};
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kCover{0, 0, 0, 0.65f};
constexpr engine::Color kRedDot{0.9f, 0.1f, 0.1f, 1};
// Indexed by tab number, so the order has to match the tab ids of UIPopupUpgrade. If TAB_COUNT
// grows without a new key here, the code still compiles and the last entry is a null pointer.
constexpr const char* kTabKeys[UIPopupUpgrade::TAB_COUNT] = {"upgrade_tab_stat", "upgrade_tab_basic_attack",
                                                            "upgrade_tab_skill", "upgrade_tab_enchant_skill",
                                                            "upgrade_tab_mercenary_skill"};

// Puts a hidden dot in the button's upper right corner. For a 310 x 70 tab the centre is (141,
// 21), which keeps the 26-wide dot one unit inside both edges.
engine::Ref<SceneObject> RedDot(SceneObject& button, Vector2 size) {
    RectTransform& rect = Box("Red Dot", &button, {26, 26}, {size.x / 2 - 14, size.y / 2 - 14});
    // The dot lies on the tab button and must not take the tap meant for it.
    Fill(rect, kRedDot).raycastTarget = false;
    rect.gameObject().SetActive(false);
    return ObjectOf(rect);
}

/// The widgets of one upgrade row of `height`; the row's press and release go to `down` and `up`.
struct RowParts {
    // The inner box named "Row", not the holder above it that carries the row component.
    SceneObject* row = nullptr;
    UpgradeRowWidgets w;
    // The object of the buy button, kept so that callers can parent price icons to it or fetch its
    // Image.
    SceneObject* button = nullptr;
};

// Works for any Row type that has OnPointerDown and OnPointerUp. `row` has to be the component
// already attached to the holder, since the trigger listeners below keep a reference to it after
// this function returns.
template <class Row> RowParts BuildRowParts(SceneObject& parent, const std::string& name, float height, Row& row) {
    RectTransform& box = Box(name, &parent, {kRowWidth, height});
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    RowParts parts;
    parts.row = o;
    engine::ui::Image& icon = Fill(Box("Icon", o, {64, 64}, {-kRowWidth / 2 + 50, 0}), engine::Color{0.5f, 0.6f, 0.8f, 1});
    icon.raycastTarget = false;
    parts.w.skillIcon = RefTo(icon);
    parts.w.skillNameAndLevelText = RefTo(Caption("Name And Level Text", o, {760, 38}, {-310, 18}, 26, TextAnchor::MiddleLeft));
    parts.w.skillValueText = RefTo(Caption("Value Text", o, {760, 34}, {-310, -20}, 22, TextAnchor::MiddleLeft));
    // Low rows get a lower button with 6 free above and below: a height of 76 gives 64 and 86
    // gives 74, while 100 would allow 88 and is held at 84.
    const Vector2 buttonSize{kBuyButtonSize.x, std::min(kBuyButtonSize.y, height - 12)};
    RectTransform& buttonBox = Box("Upgrade Button", o, buttonSize, {kRowWidth / 2 - buttonSize.x / 2 - 20, 0});
    engine::ui::Image& back = Fill(buttonBox, kButton);
    Button& button = buttonBox.gameObject().AddComponent<Button>();
    button.targetGraphic = engine::Ref<engine::ui::Graphic>(back);
    parts.button = &buttonBox.gameObject();
    parts.w.upgradeButton = RefTo(button);
    parts.w.requireText = RefTo(Caption("Require Text", parts.button, {240, 34}, {30, 16}, 24));
    parts.w.upgradeButtonText = RefTo(Caption("Button Text", parts.button, {300, 30}, {0, -20}, 20));
    // Buying is driven by press and release so that holding the button can go on buying. The
    // Button gets no click listener here; it supplies the look and the interactable state.
    auto& trigger = buttonBox.gameObject().AddComponent<engine::ui::EventTrigger>();
    trigger.pointerDown.AddListener(row, [&row](const engine::ui::PointerEventData&) { row.OnPointerDown(); });
    trigger.pointerUp.AddListener(row, [&row](const engine::ui::PointerEventData&) { row.OnPointerUp(); });
    // the lock cover takes the row's touches while it shows
    RectTransform& lock = Box("Lock Panel", o, {kRowWidth, height});
    Fill(lock, kCover);
    parts.w.lockText = RefTo(Caption("Lock Text", &lock.gameObject(), {1000, 40}, {}, 26));
    // Hidden until the row's own update finds the record locked.
    lock.gameObject().SetActive(false);
    parts.w.lockPanel = ObjectOf(lock);
    return parts;
}

/// A currency icon before the price on a row's button.
engine::Ref<SceneObject> PriceIcon(SceneObject* button, const char* name, float y = 16) {
    // The icon covers -137 to -103 on the button. The price text, 240 wide, starts at -90 when
    // centred at 30 and at -100 when centred at 20, so the two never overlap. The default height
    // of 16 matches the price line above the button text.
    RectTransform& icon = Box(name, button, {34, 34}, {-120, y});
    Fill(icon, engine::Color::white()).raycastTarget = false;
    return ObjectOf(icon);
}

/// The success-rate box of the rows whose levels may fail.
void ChanceBox(SceneObject* row, engine::Ref<SceneObject>& box, engine::Ref<Text>& text) {
    // Fits between the value text, which ends at 70, and the buy button, which starts at 460: the
    // box covers 170 to 430. It is created after the lock cover and is not beneath it in the row,
    // so a row that can be locked has to hide the box itself.
    RectTransform& rect = Box("Upgrade Chance Info", row, {260, 44}, {300, 0});
    Fill(rect, engine::Color{0.1f, 0.1f, 0.14f, 1}).raycastTarget = false;
    text = RefTo(Caption("Upgrade Chance Text", &rect.gameObject(), {250, 40}, {}, 22));
    box = ObjectOf(rect);
}

// The holder is what the list's layout group places; the visible box lies inside it. This row type
// has its own named fields instead of a `widgets` member, so the references are copied one by one.
ListItemStat& BuildStatRow(SceneObject& list, int index) {
    RectTransform& holder = Box("Stat Row " + std::to_string(index), &list, {kRowWidth, kStatRowHeight});
    // Comes before BuildRowParts, whose listeners need the finished component.
    ListItemStat& row = holder.gameObject().AddComponent<ListItemStat>();
    RowParts parts = BuildRowParts(holder.gameObject(), "Row", kStatRowHeight, row);
    row.statIcon = parts.w.skillIcon;
    row.statNameAndLevelText = parts.w.skillNameAndLevelText;
    row.statValueText = parts.w.skillValueText;
    row.requireGoldText = parts.w.requireText;
    // These rows show only a price on the button, so it moves from the upper line to the middle,
    // level with the gold icon placed at height 0.
    row.requireGoldText->rectTransform()->anchoredPosition = {20, 0};
    row.requireGoldText->fontSize = 28;
    PriceIcon(parts.button, "Gold Icon", 0);
    // The text object is still created by the shared builder, and hiding it keeps it from showing
    // under the centred price.
    parts.w.upgradeButtonText->gameObject().SetActive(false);
    row.upgradeButton = parts.w.upgradeButton;
    row.lockPanel = parts.w.lockPanel;
    row.lockText = parts.w.lockText;
    return row;
}

// Same construction as a stat row, but the height is the caller's choice because this page does
// not scroll and all its rows have to fit.
ListItemBasicAttackStat& BuildBasicAttackRow(SceneObject& list, int index, float height) {
    RectTransform& holder = Box("Basic Attack Row " + std::to_string(index), &list, {kRowWidth, height});
    auto& row = holder.gameObject().AddComponent<ListItemBasicAttackStat>();
    RowParts parts = BuildRowParts(holder.gameObject(), "Row", height, row);
    row._statIcon = parts.w.skillIcon;
    row._statNameAndLevelText = parts.w.skillNameAndLevelText;
    row._statValueText = parts.w.skillValueText;
    row._requireGoldText = parts.w.requireText;
    row._requireGoldText->rectTransform()->anchoredPosition = {20, 0};
    PriceIcon(parts.button, "Gold Icon", 0);
    parts.w.upgradeButtonText->gameObject().SetActive(false);
    row._upgradeButton = parts.w.upgradeButton;
    row._lockPanel = parts.w.lockPanel;
    row._lockText = parts.w.lockText;
    return row;
}

// For row types that keep their references in a `widgets` member. Pass `out` when the caller has
// to add more to the row or its button, since those two objects are not part of `widgets`.
template <class Row> Row& BuildSkillRow(SceneObject& list, const std::string& name, float height, RowParts* out = nullptr) {
    RectTransform& holder = Box(name, &list, {kRowWidth, height});
    Row& row = holder.gameObject().AddComponent<Row>();
    RowParts parts = BuildRowParts(holder.gameObject(), "Row", height, row);
    row.widgets = parts.w;
    if (out) *out = parts;
    return row;
}

/// A page's column of rows, top down.
SceneObject& Column(SceneObject* page, float spacing) {
    // The column is as large as the page and has no scroll view, so the rows and their gaps have
    // to stay within 560.
    RectTransform& column = Box("Rows", page, kPageSize);
    auto& layout = column.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.childAlignment = TextAnchor::UpperCenter;
    return column.gameObject();
}

UIPopupUpgrade& BuildUpgrade(SceneObject& canvas) {
    UIPopupUpgrade& popup = PopupRoot<UIPopupUpgrade>(canvas, "Upgrade Popup", kUpgradeSize);
    SceneObject* o = &popup.gameObject();
    // Overrides the position given by PopupRoot, which is called with a size only.
    o->GetComponent<RectTransform>()->anchoredPosition = {0, kUpgradeY};
    const float half = kUpgradeSize.x / 2;
    Caption("Title Text", o, {500, 64}, {0, kTopLine}, 40).SetText(UiText("title_upgrade"));
    RectTransform& gold = Box("Gold Amount", o, {420, 56}, {-half + 250, kTopLine});
    Fill(gold, kRow).raycastTarget = false;
    Fill(Box("Gold Icon", &gold.gameObject(), {40, 40}, {-180, 0}), engine::Color{1, 0.8f, 0.2f, 1}).raycastTarget = false;
    popup.goldText = RefTo(Caption("Gold Text", &gold.gameObject(), {340, 50}, {30, 0}, 30, TextAnchor::MiddleRight));
    TextButton("Close Button", o, {half - 130, kTopLine}, UiText("button_common_close"), {220, 64})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });

    // the tabs and their pages
    auto& tab = o->AddComponent<UITab>();
    tab.selectedColor = kButton;
    tab.unSelectedColor = engine::Color{0.35f, 0.35f, 0.42f, 1};
    popup.uiTab = RefTo(tab);
    // Pointers to members in tab order, so the loop below can store each dot in the popup field of
    // its tab. A new tab needs an entry here as well as in kTabKeys.
    engine::Ref<SceneObject> UIPopupUpgrade::*dots[] = {&UIPopupUpgrade::statRedDot, &UIPopupUpgrade::baseAttackStatReddot,
                                                       &UIPopupUpgrade::skillRedDot, &UIPopupUpgrade::enchantSkillReddot,
                                                       &UIPopupUpgrade::mercenarySkillReddot};
    RectTransform& pages = Box("Pages", o, kPageSize, {0, kPageY});
    std::vector<SceneObject*> page;
    for (int i = 0; i < UIPopupUpgrade::TAB_COUNT; ++i) {
        Text* label = nullptr;
        // Subtracting 2 centres five tabs: index 0 gives -650, index 2 gives 0 and index 4 gives
        // 650. With another tab count the 2 has to change.
        const float x = (static_cast<float>(i) - 2) * kTabStep;
        Button& button = LabelledButton(std::string("Tab Button ") + std::to_string(i), o, {x, kTabLine}, label, kTabSize);
        label->fontSize = 26;
        label->SetText(UiText(kTabKeys[i]));
        // `i` is captured by value, because each handler needs the number its tab had in this pass
        // of the loop.
        button.onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        // Buttons, dots, contents and `page` are all filled in the same pass, so one index means
        // the same tab in each of them.
        tab.tabButtons.push_back({RefTo(*button.gameObject().GetComponent<engine::ui::Image>()), RefTo(*label), {}});
        popup.*dots[i] = RedDot(button.gameObject(), kTabSize);
        RectTransform& content = Box(std::string("Page ") + std::to_string(i), &pages.gameObject(), kPageSize);
        tab.tabContents.emplace_back(content.gameObject());
        page.push_back(&content.gameObject());
    }

    // tab 0: the stat rows in a scroll view
    RectTransform& view = Box("Stat Scroll View", page[0], kPageSize);
    TakePointer(view);
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    // Cuts off the rows that lie outside the view while the list is scrolled.
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    RectTransform& list = Box("Stat List", &view.gameObject(), kPageSize);
    // Anchored along the view's top edge with the pivot at the top, so the list takes the view's
    // width and any extra height grows downwards. The first row is then the one seen at the start.
    list.anchorMin = {0, 1};
    list.anchorMax = {1, 1};
    list.pivot = {0.5f, 1};
    // Width 0 means no difference from the anchored width. The height allows 106 for each row and
    // is only a starting value, since the fitter below sizes the list from its layout.
    list.sizeDelta = {0, (kStatRowHeight + kRowSpacing) * ListItemStat::kRowCount};
    auto& statLayout = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    statLayout.spacing = kRowSpacing;
    statLayout.childAlignment = TextAnchor::UpperCenter;
    auto& fitter = list.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RefTo(list);
    scroll.horizontal = false;
    popup.statRect = RefTo(scroll);
    popup.statList = RefTo(list);
    // Rows are added in index order, so a place in statInfoList is also the row's number.
    for (int i = 0; i < ListItemStat::kRowCount; ++i) popup.statInfoList.push_back(RefTo(BuildStatRow(list.gameObject(), i)));

    // tab 1: the seven basic-attack tiers
    SceneObject& basic = Column(page[1], 4);
    // Seven rows of 76 with six gaps of 4 take 556 of the page's 560, so another row or a larger
    // gap would run over the edge.
    for (int i = 0; i < ListItemBasicAttackStat::kRowCount; ++i)
        popup.basicAttackStatInfoList.push_back(RefTo(BuildBasicAttackRow(basic, i, 76)));

    // tab 2: each skill with its extra skill under it
    SceneObject& skills = Column(page[2], 6);
    // Skill and extra skill alternate on screen but go into separate lists, so index i in both
    // lists belongs to the same pair. Six rows of 86 with five gaps of 6 take 546 of 560.
    for (int i = 0; i < 3; ++i) {
        popup.skillInfoList.push_back(RefTo(BuildSkillRow<ListItemSkill>(skills, "Skill Row " + std::to_string(i), 86)));
        RowParts parts;
        auto& ex = BuildSkillRow<ListItemSkillEx>(skills, "Skill Ex Row " + std::to_string(i), 86, &parts);
        // Both icons sit on the same spot. The row's UpdateEntity hides both and then shows the
        // one that fits the price, if there is one.
        ex.CostIcon = PriceIcon(parts.button, "Gold Icon");
        ex.EnhanceStoneIcon = PriceIcon(parts.button, "Enhance Stone Icon");
        ChanceBox(parts.row, ex._upgradeChanceInfo, ex._upgradeChanceText);
        popup.skillExInfoList.push_back(RefTo(ex));
    }

    // tab 3: the enchant skills
    SceneObject& enchant = Column(page[3], 6);
    for (int i = 0; i < 3; ++i)
        popup.enchantSkillInfoList.push_back(
            RefTo(BuildSkillRow<ListItemEnchantSkill>(enchant, "Enchant Skill Row " + std::to_string(i), 100)));

    // tab 4: the mercenary skills
    SceneObject& mercenary = Column(page[4], 6);
    // Three rows of 100 with two gaps of 6 need 312, so this page has room to spare.
    for (int i = 0; i < 3; ++i) {
        RowParts parts;
        auto& row = BuildSkillRow<ListItemMercenarySkill>(mercenary, "Mercenary Skill Row " + std::to_string(i), 100, &parts);
        // Gem and heart icon share one place, and the row shows one or the other depending on
        // whether its next step is a level expansion.
        row._costIcon = PriceIcon(parts.button, "Gem Icon");
        row._heartIcon = PriceIcon(parts.button, "Heart Icon");
        // The button's background, whose sprite the row swaps between the normal level-up and the
        // level expansion.
        row._upgradeButtonImg = RefTo(*parts.button->GetComponent<engine::ui::Image>());
        ChanceBox(parts.row, row._upgradeChanceInfo, row._upgradeChanceText);
        popup.mercenarySkillInfoList.push_back(RefTo(row));
    }

    // along the bottom
    RectTransform& headline = Box("Mercenary Skill Info Headline", o, {900, 56}, {-300, kBottomLine});
    Fill(headline, kRow).raycastTarget = false;
    Caption("Headline Text", &headline.gameObject(), {700, 50}, {-90, 0}, 26, TextAnchor::MiddleLeft)
        .SetText(UiText("title_mercenary_skill"));
    TextButton("Mercenary Skill Info Button", &headline.gameObject(), {370, 0}, "INFO", {140, 48})
        .onClick.AddListener(popup, [&popup] { popup.OnMercenarySkillInfoButtonClicked(); });
    // The popup gets the bar and the odds button as objects because they lie outside the pages and
    // do not switch along with them.
    popup.mercenarySkillInfoHeadline = ObjectOf(headline);
    Button& odds = TextButton("Chance Info Button", o, {half - 150, kBottomLine}, "ODDS", {220, 56});
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    popup.chanceInfoButton = engine::Ref<SceneObject>(odds.gameObject());
    // Switched off only after the whole tree and its references are complete.
    o->SetActive(false);
    return popup;
}

constexpr Vector2 kAchievementSize{1700, 900};
constexpr Vector2 kAchievementGrid{1640, 720};
constexpr Vector2 kStatInfoSize{1600, 900};
constexpr Vector2 kStatInfoRow{760, 78};
// The order here is the order on screen: the first nine entries fill the left column and the other
// eight the right one.
constexpr StatInfoType kStatInfoRows[] = {
    StatInfoType::ATTACK,          StatInfoType::CRITICAL_ATTACK,    StatInfoType::SUPER_CRITICAL_ATTACK,
    StatInfoType::ULTIMATE_ATTACK, StatInfoType::HYPER_ATTACK,       StatInfoType::EXCEED_ATTACK,
    StatInfoType::UNLIMITED_ATTACK, StatInfoType::ATTACK_SPEED,      StatInfoType::BERSERK_POINT,
    StatInfoType::BERSERK_RECHARGING, StatInfoType::BERSERK_TIME,    StatInfoType::GOLD_NORMAL,
    StatInfoType::GOLD_BERSERK,    StatInfoType::GOLD_PET,           StatInfoType::FARMING_KILL,
    StatInfoType::MONSTER_HP,      StatInfoType::BOSS_MONSTER_HP,
};

// Builds one cell of the pool. Four cells of 392 take 1568 of the grid's 1640 and three of 224
// take 672 of 720, which leaves 72 and 48 for gaps and margins.
ListItemAchievement& BuildAchievementCell(SceneObject& grid, int index) {
    // the screen sizes and places the cells when it opens; these are the sizes the texts are made for
    const Vector2 cell{392, 224};
    RectTransform& box = Box("Achievement " + std::to_string(index), &grid, cell);
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemAchievement>();
    row.achievementNameText = RefTo(Caption("Name Text", o, {360, 40}, {0, 80}, 26));
    row.achievementValueText = RefTo(Caption("Value Text", o, {360, 34}, {0, 36}, 22));
    RectTransform& bar = Box("Value Slider", o, {340, 24}, {0, 4});
    Fill(bar, engine::Color{0.08f, 0.08f, 0.1f, 1}).raycastTarget = false;
    auto& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider.SetInteractable(false);
    RectTransform& fill = Box("Fill", &bar.gameObject(), {340, 24});
    // The fill hangs on the bar's left edge at full bar height and starts with no width. It is
    // handed to the slider as fillRect, so its width is the slider's to set.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    fill.sizeDelta = {0, 0};
    Fill(fill, engine::Color{0.3f, 0.75f, 0.35f, 1}).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    row.achievementValueSlider = RefTo(slider);
    Fill(Box("Gem Icon", o, {32, 32}, {-150, -58}), engine::Color{0.4f, 0.8f, 1, 1}).raycastTarget = false;
    row.rewardGemText = RefTo(Caption("Reward Gem Text", o, {110, 36}, {-70, -58}, 24, TextAnchor::MiddleLeft));
    Button& get = TextButton("Get Button", o, {100, -58}, UiText("button_get_reward"), {170, 60});
    get.onClick.AddListener(row, [&row] { row.OnRequestRewardButtonClicked(); });
    row.getButton = RefTo(get);
    // The button's background is handed over as well as the button, so the row can change its
    // look.
    row.getButtonImage = RefTo(*get.gameObject().GetComponent<engine::ui::Image>());
    return row;
}

UIPopupAchievement& BuildAchievement(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupAchievement>(canvas, "Achievement Popup", kAchievementSize);
    SceneObject* o = &popup.gameObject();
    const float half = kAchievementSize.x / 2, top = kAchievementSize.y / 2 - 50;
    Caption("Title Text", o, {600, 64}, {0, top}, 40).SetText(UiText("title_achievement"));
    Button& all = TextButton("Get All Button", o, {-half + 180, top}, UiText("button_get_all_reward"), {300, 64});
    all.onClick.AddListener(popup, [&popup] { popup.GetAllAchiveReward(); });
    popup.getAllAchiveRewardBtn = RefTo(all);
    // Kept next to the button reference for the same reason as in the cells.
    popup.getAllAchiveRewardBtnImg = RefTo(*all.gameObject().GetComponent<engine::ui::Image>());
    TextButton("Close Button", o, {half - 130, top}, UiText("button_common_close"), {220, 64})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    RectTransform& grid = Box("Achievement List", o, kAchievementGrid, {0, -40});
    popup.achievementListParentTransform = RefTo(grid);
    popup.grid = {8, 8, 8, 8, 12, 12};
    // A fixed set of twelve cells, made once and kept by the popup in index order.
    for (int i = 0; i < 12; ++i) popup.listItemAchievementList.push_back(RefTo(BuildAchievementCell(grid.gameObject(), i)));
    o->SetActive(false);
    return popup;
}

UIPopupStatInfo& BuildStatInfo(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupStatInfo>(canvas, "Stat Info Popup", kStatInfoSize);
    SceneObject* o = &popup.gameObject();
    const float half = kStatInfoSize.x / 2, top = kStatInfoSize.y / 2 - 50;
    Caption("Title Text", o, {600, 64}, {0, top}, 40).SetText(UiText("title_stat_info"));
    TextButton("Close Button", o, {half - 130, top}, UiText("button_common_close"), {220, 64})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Seventeen rows do not fit in one column, so the tenth, index 9, starts again at the top on
    // the right.
    const int perColumn = 9;
    int index = 0;
    for (StatInfoType type : kStatInfoRows) {
        const float x = index < perColumn ? -400.0f : 400.0f;
        // With `top` at 400 the first row lies at 300 and each next one 84 lower. The ninth ends
        // up at 300 - 8 * 84 = -372, its lower edge at -411 and so inside the popup's -450.
        const float y = top - 100 - static_cast<float>(index % perColumn) * (kStatInfoRow.y + 6);
        RectTransform& box = Box("Stat Info " + EnumName(type), o, kStatInfoRow, {x, y});
        Fill(box, kRow);
        SceneObject* r = &box.gameObject();
        auto& row = r->AddComponent<ListItemStatInfo>();
        // Tells the row which stat it stands for; the rows are otherwise built alike.
        row.StatType = type;
        // The text covers -365 to 275 and the information button starts at 300, so a long text
        // does not run under it.
        row.statText = RefTo(Caption("Stat Text", r, {640, 70}, {-45, 0}, 24, TextAnchor::MiddleLeft));
        Button& info = TextButton("Info Button", r, {kStatInfoRow.x / 2 - 45, 0}, "?", {70, 60});
        info.onClick.AddListener(row, [&row] { row.OnInfoButtonClicked(); });
        row.infoButton = RefTo(info);
        popup.statInfoList.push_back(RefTo(row));
        ++index;
    }
    o->SetActive(false);
    return popup;
}

/// The main screen's button of that name gets its tap handler: the 150-ms guard, then the opener.
template <class Open> void OnMainButton(UIViewMain& view, const char* name, bool hideRightTop, Open open) {
    // Looks the button up by object name, so renaming it on the main screen cuts the connection
    // without a compile error.
    SceneObject* button = view.gameObject().FindChild(name);
    Button* widget = button ? button->GetComponent<Button>() : nullptr;
    // A missing object, or one without a Button, is skipped, and the other buttons are still
    // connected.
    if (!widget) return;
    widget->onClick.AddListener(view, [&view, hideRightTop, open] {
        // The guard comes first, so a tap it refuses neither hides the right top content nor opens
        // anything.
        if (view.BlockButtonIfCoolNotPassed()) return;
        if (hideRightTop) view.HideRightTopContent();
        open();
    });
}

} // namespace

// ---- the openers ---------------------------------------------------------------------------------------

void OutgameGrowthScreens::ShowUpgradePopup(int32_t tabId) {
    // Does nothing while no upgrade popup is registered or after it is gone.
    if (UIPopupUpgrade* popup = uiPopupUpgrade.get()) popup->OpenWithValues(tabId);
}

void OutgameGrowthScreens::CloseUnderShop() {
    // Only an upgrade popup that is really on screen gets closed; a built but inactive one is left
    // alone.
    if (UIPopupUpgrade* popup = uiPopupUpgrade.get(); popup && popup->gameObject().activeInHierarchy())
        popup->CloseWithOutShowRightTopContent();
}

void BuildGrowthScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    // The popups are stored before any button is connected, so a handler finds them from the first
    // tap on.
    OutgameGrowthScreens::uiPopupUpgrade = RefTo(BuildUpgrade(popupCanvas));
    OutgameGrowthScreens::uiPopupAchievement = RefTo(BuildAchievement(popupCanvas));
    OutgameGrowthScreens::uiPopupStatInfo = RefTo(BuildStatInfo(popupCanvas));
    // The only one of the three openers that hides the main screen's right top content first.
    OnMainButton(mainView, "Upgrade Button", true, [] { OutgameGrowthScreens::ShowUpgradePopup(UIPopupUpgrade::STAT); });
    OnMainButton(mainView, "Achievement Button", false, [] { OutgameGrowthScreens::ShowAchievementPopup(); });
    // the profile line is the player-information button
    SceneObject& view = mainView.gameObject();
    // Without a profile text there is nothing to lay the button over, and the stat breakdown gets
    // no opener here.
    if (engine::ui::Text* profile = mainView.profileNicknameText.get()) {
        RectTransform& line = *profile->rectTransform();
        // Copies size and position of the text, so the area that can be tapped matches the profile
        // line.
        RectTransform& button = Box("User Info Button", &view, line.sizeDelta, line.anchoredPosition);
        // Fully transparent: the button needs a graphic to be touched on but must not be seen.
        Fill(button, engine::Color{0, 0, 0, 0});
        // Takes over the text's place among the children, so the button does not stay last in
        // front of everything added before it.
        button.gameObject().SetSiblingIndex(profile->gameObject().GetSiblingIndex());
        button.gameObject().AddComponent<Button>();
        // The button has to carry its name and its Button component by now, since OnMainButton
        // searches for both.
        OnMainButton(mainView, "User Info Button", false, [] { OutgameGrowthScreens::ShowStatInfoPopup(); });
    }
}

} // namespace game
