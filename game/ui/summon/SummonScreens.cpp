/*
 * Builds the four summon popups in code and connects their parts to the fields and handlers of the
 * popup classes. BuildSummonScreens is the entry: it runs the four popup builders, stores the
 * results in OutgameSummon and adds the button that opens the first screen. Each popup builder
 * lays out boxes, hands references to the popup or its rows, attaches the click handlers and
 * leaves the popup inactive. Result cards and odds rows are not created during this pass; their
 * builder functions are handed to the popups instead. Several tables are read by index side by
 * side, so their orders must stay in step.
 */
#include "game/ui/summon/SummonScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameSummon.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/summon/ListItemSummon.h"
#include "game/ui/summon/ListItemSummonResult.h"
#include "game/ui/summon/UIPopupGachaInfo.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/summon/UIPopupSummonLevelInfo.h"
#include "game/ui/summon/UIPopupSummonResult.h"

namespace game {

using namespace layout;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// summon screen (1600 x 940): title and close at the top; the four tab buttons under it; each tab's rows
//   (1480 x 200, top down) with the name and level at the left, the experience bar with its text, the
//   info buttons (LEVEL, ODDS, and NOTICE on the relic rows), the one-pull and eleven-pull buttons with
//   their prices at the right, and the lock cover over the whole row
// result screen (1600 x 940): title; the card grid (six columns of 200 x 250) in a 1400 x 560 view; the
//   grade dropdown, the consecutive toggle and skip; the 1, 11 and 55 repeat buttons with their prices
//   and the confirm button
// level screen (1100 x 760): five sections (level over progress) and the description; close
// odds screen (1100 x 820): the title between the previous and next level buttons, the rows (1000 x 70,
//   name left, chance right) in a scroll view; close
constexpr Vector2 kSummonSize{1600, 940};
constexpr Vector2 kSummonRowSize{1480, 200};
// Centre of the first row within its tab. Rows step down by 220 (200 plus a gap of 20), so three
// rows sit at 230, 10 and -210 and reach from 330 to -310, inside the tab's 680 height. A fourth
// would not fit.
constexpr float kSummonRowTop = 230;
constexpr Vector2 kTabSize{300, 80};
constexpr Vector2 kSummonButtonSize{240, 110};
constexpr Vector2 kInfoButtonSize{150, 64};
constexpr Vector2 kResultSize{1600, 940};
constexpr Vector2 kCardSize{200, 250};
constexpr Vector2 kCardSpacing{20, 20};
// Six columns take 6 x 200 + 5 x 20 = 1300, which fits the 1400 wide view; a seventh would need
// 1520.
constexpr int kCardColumns = 6;
constexpr Vector2 kResultViewSize{1400, 560};
constexpr Vector2 kRepeatButtonSize{240, 110};
constexpr Vector2 kLevelInfoSize{1100, 760};
constexpr Vector2 kGachaInfoSize{1100, 820};
constexpr Vector2 kGachaRowSize{1000, 70};
constexpr Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr Color kCover{0, 0, 0, 0.7f};
// The blue of 0.7 is the upper bound of the card's ColourRoutine, whose first step goes down.
constexpr Color kGlow{1, 0.9f, 0.7f, 0.6f};

// An empty price leaves the label's text alone. The kinds with empty prices are the same ones
// whose labels BuildSummonRow hands to the row, so a new kind needs either a text here or a case
// in that switch.
struct RowSpec {
    SummonType type;
    const char* one;    // the price label of the layout, for the kinds whose prices code does not set
    const char* eleven;
};
// tab 0 gear, tab 1 relics, tab 2 companions, tab 3 the backend's summons
const std::vector<RowSpec> kTabs[] = {
    {{SummonType::WEAPON, "10", "100"}, {SummonType::CLASS, "10", "100"}, {SummonType::PET, "30", "300"}},
    {{SummonType::RELIC, "100", "1,000"}, {SummonType::LEGEMDARY_RELIC, "200", "2,000"}},
    {{SummonType::MERCENARY, "50", "500"}, {SummonType::ECHO, "", ""}},
    {{SummonType::AURA, "", ""}, {SummonType::RUNE, "", ""}, {SummonType::ORB, "", ""}},
};
// Indexed together with kTabs and the list array in BuildSummon; the three must keep the same
// order and length.
const char* const kTabLabels[] = {"GEAR", "RELIC", "COMPANION", "SPECIAL"};

// A button with a caption over its price; `price` receives the price label.
Button& PriceButton(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size, const std::string& caption,
                    Text*& price) {
    Text* label = nullptr;
    Button& button = LabelledButton(name, parent, position, label, size);
    label->fontSize = 30;
    label->SetText(caption);
    // The caption moves into the upper half and the price takes the lower. For a 240 x 110 button
    // both are 220 x 55, centred at +27.5 and -27.5.
    auto* rect = label->gameObject().GetComponent<RectTransform>();
    rect->sizeDelta = {size.x - 20, size.y / 2};
    rect->anchoredPosition = {0, size.y / 4};
    price = &Caption("Price Text", &button.gameObject(), {size.x - 20, size.y / 2}, {0, -size.y / 4}, 28);
    return button;
}

// Builds the row of one kind and fills in the references ListItemSummon works with. Parts that a
// kind lacks keep an empty reference, which the row has to allow for. The index only sets the
// height at which the row stands.
ListItemSummon& BuildSummonRow(SceneObject& parent, const RowSpec& spec, int index) {
    RectTransform& box = Box(std::string(EnumName(spec.type)) + " Row", &parent, kSummonRowSize,
                             {0, kSummonRowTop - static_cast<float>(index) * (kSummonRowSize.y + 20)});
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    ListItemSummon& row = o->AddComponent<ListItemSummon>();
    row.summonType = spec.type;
    row.summonNameText = RefTo(Caption("Summon Name Text", o, {560, 60}, {-430, 55}, 40, TextAnchor::MiddleLeft));
    row.summonLevelInfoText = RefTo(Caption("Summon Level Info Text", o, {560, 50}, {-430, 0}, 30, TextAnchor::MiddleLeft));
    RectTransform& bar = Box("Summon Exp Slider", o, {560, 36}, {-430, -55});
    Fill(bar, kDim).raycastTarget = false;
    engine::ui::Slider& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    // The fill starts with no width at the bar's left edge and spans its full height. The pivot is
    // on the left so that the fill widens to the right instead of from its middle.
    RectTransform& fill = Box("Fill", &bar.gameObject(), {560, 36});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    fill.sizeDelta = {0, 0};
    Fill(fill, kButton).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    // The bar only displays progress; a drag on it must not change the value.
    slider.SetInteractable(false);
    row.summonExpSlider = RefTo(slider);
    row.summonExpInfoText = RefTo(Caption("Summon Exp Info Text", &bar.gameObject(), {540, 36}, {}, 26));
    // Kinds that have a summon level. Auras, runes and both relic kinds have none, so their bar is
    // built but hidden, which keeps the slider and text references valid on those rows too.
    const bool levelled = spec.type == SummonType::WEAPON || spec.type == SummonType::CLASS || spec.type == SummonType::PET ||
                          spec.type == SummonType::MERCENARY || spec.type == SummonType::ECHO || spec.type == SummonType::ORB;
    bar.gameObject().SetActive(levelled);

    // info buttons
    const float infoX = 45;
    // Pets have a bar but no LEVEL button: the level screen built below has no section for them.
    // LEVEL and NOTICE share the place at x = -40, which works because no relic kind is levelled;
    // a kind given both would stack them.
    if (levelled && spec.type != SummonType::PET) {
        TextButton("Summon Info Button", o, {infoX - 85, 0}, "LEVEL", kInfoButtonSize)
            .onClick.AddListener(row, [&row] { row.OnSummonInfoButtonClicked(); });
    }
    TextButton("Summon Chance Info Button", o, {infoX + 85, 0}, "ODDS", kInfoButtonSize)
        .onClick.AddListener(row, [&row] { row.OnSummonChanceInfoButtonClicked(); });
    if (spec.type == SummonType::RELIC || spec.type == SummonType::LEGEMDARY_RELIC)
        TextButton("Summon Beware Info Button", o, {infoX - 85, 0}, "NOTICE", kInfoButtonSize)
            .onClick.AddListener(row, [&row] { row.OnSummonBewareInfoButtonClicked(); });
    // Looks the buttons up by name because no row has all three, hence the null test. The names
    // must match those used above, or the label silently keeps its default size.
    for (const char* name : {"Summon Info Button", "Summon Chance Info Button", "Summon Beware Info Button"})
        if (SceneObject* button = o->FindChild(name))
            if (SceneObject* label = button->FindChild("Text")) label->GetComponent<Text>()->fontSize = 30;

    // the pulls, with their prices
    Text* price = nullptr;
    // `price` is an output that each PriceButton call overwrites, so the first label has to be put
    // aside before the second button is built.
    Button& one = PriceButton("Summon 1 Button", o, {350, 0}, kSummonButtonSize, "x1", price);
    one.onClick.AddListener(row, [&row] { row.OnSummon1Clicked(); });
    row.summon1Button = RefTo(one);
    // Tests the first character, so an empty string skips the call and the pointer itself must not
    // be null.
    if (*spec.one) price->SetText(spec.one);
    Text* oneLabel = price;
    Button& eleven = PriceButton("Summon 11 Button", o, {610, 0}, kSummonButtonSize, "x11", price);
    eleven.onClick.AddListener(row, [&row] { row.OnSummon11Clicked(); });
    row.summon11Button = RefTo(eleven);
    if (*spec.eleven) price->SetText(spec.eleven);
    Text* elevenLabel = price;
    // Decides which price fields of the row reach the labels. Runes fill the summon price pair,
    // echoes the priceFor pair, and auras and orbs both. In that last case two fields name one
    // label, so a text written through either replaces the other's. The remaining kinds keep the
    // fixed prices from kTabs and get no reference.
    switch (spec.type) {
    case SummonType::RUNE:
        row.summon1PriceText = RefTo(*oneLabel);
        row.summon11PriceText = RefTo(*elevenLabel);
        break;
    case SummonType::AURA:
    case SummonType::ORB:
        row.summon1PriceText = row.priceFor1Text = RefTo(*oneLabel);
        row.summon11PriceText = row.priceFor11Text = RefTo(*elevenLabel);
        break;
    case SummonType::ECHO:
        row.priceFor1Text = RefTo(*oneLabel);
        row.priceFor11Text = RefTo(*elevenLabel);
        break;
    default: break;
    }

    // Added last, as big as the row, and its fill keeps its raycast target, unlike the decorative
    // bars. The cover therefore lies over the buttons and takes the taps while it is shown. It
    // starts hidden and is switched through `lockPanel`.
    RectTransform& lock = Box("Lock Panel", o, kSummonRowSize);
    Fill(lock, kCover);
    row.lockText = RefTo(Caption("Lock Text", &lock.gameObject(), {1400, 80}, {}, 40));
    row.lockPanel = RefTo(lock.gameObject());
    lock.gameObject().SetActive(false);
    return row;
}

// Builds the main summon popup. One pass per tab creates the tab button, the content box and the
// rows of that tab.
UIPopupSummon2& BuildSummon(SceneObject& canvas) {
    UIPopupSummon2& popup = PopupRoot<UIPopupSummon2>(canvas, "Summon Popup", kSummonSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kSummonSize.y / 2 - 50}, 48).SetText("SUMMON");
    CloseButton(popup, {kSummonSize.x / 2 - 130, kSummonSize.y / 2 - 50}, UiText("button_common_close"));

    UITab& tab = o->AddComponent<UITab>();
    tab.selectedColor = kButton;
    tab.unSelectedColor = Color{0.4f, 0.4f, 0.45f, 1};
    popup.uiTab = RefTo(tab);
    // Entry i receives the rows of kTabs[i], so echoes land in summonMercenary next to the
    // mercenaries, and runes and orbs in summonAura. Reordering one array without the other would
    // file rows under the wrong list.
    std::vector<engine::Ref<ListItemSummon>>* lists[] = {&popup.summonItems, &popup.summonRelic, &popup.summonMercenary,
                                                         &popup.summonAura};
    for (int i = 0; i < 4; ++i) {
        // Centres the four tabs around the middle: with a step of 320 they stand at -480, -160,
        // 160 and 480.
        const float x = (static_cast<float>(i) - 1.5f) * (kTabSize.x + 20);
        Text* label = nullptr;
        Button& button = LabelledButton(std::string("Tab ") + std::to_string(i) + " Button", o, {x, 340}, label, kTabSize);
        label->SetText(kTabLabels[i]);
        label->fontSize = 34;
        // The index is captured by value because the loop variable changes and then ends; the
        // popup is captured by reference and must outlive the button.
        button.onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        // Button and content are pushed in the same pass, so equal positions in the two UITab
        // lists belong to one tab.
        tab.tabButtons.push_back({RefTo(*button.gameObject().GetComponent<engine::ui::Image>()), RefTo(*label), {}});
        // The four content boxes lie on the same spot, so no more than one of them may be visible
        // at a time.
        RectTransform& content = Box(std::string("Tab ") + std::to_string(i) + " Rows", o, {kSummonRowSize.x, 680}, {0, -90});
        tab.tabContents.push_back(RefTo(content.gameObject()));
        int index = 0;
        for (const RowSpec& spec : kTabs[i]) lists[i]->push_back(RefTo(BuildSummonRow(content.gameObject(), spec, index++)));
    }
    o->SetActive(false);
    return popup;
}

// Creates one empty card with no item bound. ListItemSummonResult::UpdateEntity has to follow
// before the card is shown, since it sets the texts, the thumbnail and the tags.
ListItemSummonResult& BuildCard(SceneObject& parent) {
    RectTransform& box = Box("Summon Result Card", &parent, kCardSize);
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    ListItemSummonResult& card = o->AddComponent<ListItemSummonResult>();
    // The glow is the first child and fills the card, so the later parts lie over it. It stays
    // hidden until Reveal finds the card flagged as the selected grade.
    RectTransform& glow = Box("Selected Rank Effect", o, kCardSize);
    engine::ui::Image& glowImage = Fill(glow, kGlow);
    glowImage.raycastTarget = false;
    card._selectedRankEffect = RefTo(glowImage);
    glow.gameObject().SetActive(false);
    RectTransform& white = Box("White Effect", o, {kCardSize.x - 8, kCardSize.y - 8});
    Fill(white, Color{1, 1, 1, 0.35f}).raycastTarget = false;
    card.whiteEffect = RefTo(white.gameObject());
    // the top strip holds NEW and the copies, clear of the face under it; the name and grade below
    RectTransform& thumb = Box("Thumbnail Image", o, {110, 110}, {0, 22});
    engine::ui::Image& thumbImage = Fill(thumb, Color::white());
    thumbImage.raycastTarget = false;
    card.thumbnailImage = RefTo(thumbImage);
    card.backImageList = {std::nullopt, std::nullopt}; // the card backs are art the game does not have yet
    card.itemNameText = RefTo(Caption("Item Name Text", o, {190, 34}, {0, -60}, 22));
    card.rankInfoText = RefTo(Caption("Rank Info Text", o, {190, 30}, {0, -96}, 22));
    // The count and the NEW tag share the top strip: each is 90 wide, centred at +50 and -50,
    // which leaves a gap of 10. Their lower edge at 82 stays above the thumbnail's upper edge at
    // 77.
    card._countText = RefTo(Caption("Count Text", o, {90, 36}, {50, 100}, 26, TextAnchor::MiddleRight));
    RectTransform& tag = Box("New Tag", o, {90, 36}, {-50, 100});
    Fill(tag, Color{0.9f, 0.2f, 0.2f, 1}).raycastTarget = false;
    Caption("Text", &tag.gameObject(), {90, 36}, {}, 26).SetText("NEW");
    card.newTag = RefTo(tag.gameObject());
    return card;
}

// Builds the result popup with an empty grid. The cards are made later through `cardTemplate`.
UIPopupSummonResult& BuildResult(SceneObject& canvas) {
    UIPopupSummonResult& popup = PopupRoot<UIPopupSummonResult>(canvas, "Summon Result Popup", kResultSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kResultSize.y / 2 - 50}, 48).SetText("SUMMON RESULT");

    // the grid in its view; the blocker keeps the view from scrolling while cards turn
    RectTransform& view = Box("Scroll Viewport", o, kResultViewSize, {0, 70});
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    engine::ui::ScrollRect& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.horizontal = false;
    popup._scrollViewport = RefTo(view);
    // the view's own size; what the cards need beyond it is added as they come
    RectTransform& content = Box("Summon Result", &view.gameObject(), kResultViewSize);
    content.StretchToParent();
    scroll.content = RefTo(content);
    engine::ui::GridLayoutGroup& grid = content.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = kCardSize;
    grid.spacing = kCardSpacing;
    // A fixed column count keeps six cards to a row and lets the grid grow downward, the one
    // direction in which the view scrolls.
    grid.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kCardColumns;
    grid.childAlignment = TextAnchor::UpperCenter;
    // The padding is copied, changed and assigned back as a whole, so the left and right values
    // stay as they were.
    engine::ui::RectOffset padding = grid.padding;
    padding.top = padding.bottom = 10;
    grid.padding = padding;
    popup._summonResult = RefTo(content);
    popup._gridLayoutGroup = RefTo(grid);
    // Hands over the function, not a finished card: each call with a parent adds a new card under
    // it.
    popup.cardTemplate = BuildCard;
    // Has the same place and size as the view and is added after it, so it lies on top. The fill
    // is fully transparent but still a raycast target, which is what lets it catch the taps. It
    // starts active and is reached through `_scrollDefence`.
    RectTransform& defence = Box("Scroll Defence", o, kResultViewSize, {0, 70});
    Fill(defence, Color{0, 0, 0, 0});
    popup._scrollDefence = RefTo(defence.gameObject());
    // a tap on the cards turns them all
    defence.gameObject().AddComponent<Button>().onClick.AddListener(popup, [&popup] { popup.OnSkipButtonClicked(); });

    // the options: grade, consecutive summon, skip
    RectTransform& dropBox = Box("Rank Dropdown", o, {280, 70}, {-620, -280});
    Fill(dropBox, kButton);
    engine::ui::Dropdown& dropdown = dropBox.gameObject().AddComponent<engine::ui::Dropdown>();
    // One text serves two owners: the dropdown writes its choice to it as captionText, and the
    // popup holds it as `_selectRank`.
    Text& caption = Caption("Select Rank", &dropBox.gameObject(), {260, 70}, {}, 26);
    dropdown.captionText = RefTo(caption);
    popup._rankDropdown = RefTo(dropdown);
    popup._selectRank = RefTo(caption);
    // The whole 280 x 70 box is the button. The check box and its mark are no raycast targets, so
    // a tap on them still reaches the toggle. The mark starts hidden, which shows the option as
    // off.
    RectTransform& toggle = Box("Consecutive Summon", o, {280, 70}, {-320, -280});
    Fill(toggle, kRow);
    toggle.gameObject().AddComponent<Button>().onClick.AddListener(popup, [&popup] { popup.OnClickConsecutiveSummon(); });
    RectTransform& box = Box("Check Box", &toggle.gameObject(), {50, 50}, {-105, 0});
    Fill(box, Color::white()).raycastTarget = false;
    RectTransform& check = Box("Check Image", &box.gameObject(), {36, 36});
    Fill(check, kButton).raycastTarget = false;
    check.gameObject().SetActive(false);
    popup._checkImage = RefTo(check.gameObject());
    Caption("Label", &toggle.gameObject(), {190, 70}, {35, 0}, 26, TextAnchor::MiddleLeft).SetText("AUTO SUMMON");
    popup._consecutiveSummon = RefTo(toggle);
    // Uses the same handler as a tap on the cards.
    TextButton("Skip Button", o, {620, -280}, "SKIP", {200, 70}).onClick.AddListener(popup, [&popup] { popup.OnSkipButtonClicked(); });

    // the repeats and the confirm
    Text* price = nullptr;
    // The centres are 260 apart, which is the button width of 240 plus a gap of 20.
    const std::pair<int, Vector2> repeats[] = {{1, {-560, -395}}, {11, {-300, -395}}, {55, {-40, -395}}};
    for (const auto& [count, position] : repeats) {
        Button& button = PriceButton("Summon " + std::to_string(count) + " Button", o, position, kRepeatButtonSize,
                                     "x" + std::to_string(count), price);
        // A plain copy for the lambda: `count` refers into the local `repeats` array, which is
        // gone when a click arrives, and a structured binding cannot be captured before C++20.
        const int n = count;
        // The choices below treat a count other than 1 and 11 as 55. A further repeat size
        // therefore needs fields and a branch of its own, or it would replace the references of
        // the 55 button.
        button.onClick.AddListener(popup, [&popup, n] { popup.OnSummonButtonClicked(n); });
        (n == 1 ? popup._summon1Button : n == 11 ? popup._summon11Button : popup._summon55Button) = RefTo(button);
        (n == 1 ? popup._summon1PriceText : n == 11 ? popup._summon11PriceText : popup._summon55PriceText) = RefTo(*price);
    }
    Button& confirm = TextButton("Confirm Button", o, {580, -395}, UiText("button_common_ok"), {280, 110});
    confirm.onClick.AddListener(popup, [&popup] { popup.Close(); });
    popup._confirmButton = RefTo(confirm);
    o->SetActive(false);
    return popup;
}

// Builds all sections up front and hides them; which of them are shown is left to the popup.
UIPopupSummonLevelInfo& BuildLevelInfo(SceneObject& canvas) {
    UIPopupSummonLevelInfo& popup = PopupRoot<UIPopupSummonLevelInfo>(canvas, "Summon Level Info Popup", kLevelInfoSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kLevelInfoSize.y / 2 - 50}, 44).SetText("SUMMON LEVEL");
    // Pairs each box name with a pointer to the popup member it fills, so that one loop can build
    // the five sections.
    const std::pair<const char*, UIPopupSummonLevelInfo::Section UIPopupSummonLevelInfo::*> sections[] = {
        {"Weapon Info", &UIPopupSummonLevelInfo::weaponInfo},     {"Class Info", &UIPopupSummonLevelInfo::classInfo},
        {"Mercenary Info", &UIPopupSummonLevelInfo::mercenaryInfo}, {"Echo Info", &UIPopupSummonLevelInfo::echoInfo},
        {"Orb Info", &UIPopupSummonLevelInfo::orbInfo}};
    // the kinds shown together share a place: weapon and class, mercenary and echo, orb alone
    const float ys[] = {220, 80, 220, 80, 220};
    // Position i of `ys` belongs to section i. Weapon, mercenary and orb all stand at 220, class
    // and echo at 80, so the sections start hidden and only one group may be shown at once.
    for (size_t i = 0; i < std::size(sections); ++i) {
        RectTransform& box = Box(sections[i].first, o, {1000, 120}, {0, ys[i]});
        Fill(box, kRow).raycastTarget = false;
        // Must be a reference: the assignments below have to reach the popup's own member, not a
        // copy.
        UIPopupSummonLevelInfo::Section& section = popup.*sections[i].second;
        section.info = RefTo(box.gameObject());
        section.levelText = RefTo(Caption("Level Text", &box.gameObject(), {960, 50}, {0, 28}, 34, TextAnchor::MiddleLeft));
        section.progressText = RefTo(Caption("Progress Text", &box.gameObject(), {960, 50}, {0, -28}, 28, TextAnchor::MiddleLeft));
        box.gameObject().SetActive(false);
    }
    // The text box reaches from -30 down to -210, clear of the lower section, whose bottom edge is
    // at 20.
    popup.summonInfoText = RefTo(Caption("Summon Info Text", o, {1000, 180}, {0, -120}, 28, TextAnchor::UpperLeft));
    CloseButton(popup, {0, -kLevelInfoSize.y / 2 + 60}, UiText("button_common_close"));
    o->SetActive(false);
    return popup;
}

// Creates one blank odds row. The name box spans -490 to 210 and the chance box 230 to 490, so a
// long name has 700 units before it meets the chance.
ListItemGachaInfo& BuildGachaRow(SceneObject& parent) {
    RectTransform& box = Box("Gacha Info Row", &parent, kGachaRowSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    ListItemGachaInfo& row = o->AddComponent<ListItemGachaInfo>();
    row.itemNameAndGrade = RefTo(Caption("Item Name And Grade", o, {700, 60}, {-140, 0}, 28, TextAnchor::MiddleLeft));
    row.itemNameAndGrade->richText = true; // the costume ratings carry colour and size tags
    row.gachaChance = RefTo(Caption("Gacha Chance", o, {260, 60}, {360, 0}, 28, TextAnchor::MiddleRight));
    return row;
}

} // namespace

// The only single-popup builder outside the unnamed namespace, so other source files can link to
// it. The popup comes back inactive and is not registered; BuildSummonScreens does that for its
// own call.
UIPopupGachaInfo& BuildUIPopupGachaInfo(SceneObject& canvas) {
    UIPopupGachaInfo& popup = PopupRoot<UIPopupGachaInfo>(canvas, "Gacha Info Popup", kGachaInfoSize);
    SceneObject* o = &popup.gameObject();
    popup.gachaNameText = RefTo(Caption("Gacha Name Text", o, {640, 70}, {0, kGachaInfoSize.y / 2 - 60}, 40));
    Button& prev = TextButton("Prev Button", o, {-420, kGachaInfoSize.y / 2 - 60}, "<", {120, 70});
    prev.onClick.AddListener(popup, [&popup] { popup.OnPrevButtonClicked(); });
    // The popup holds the scene objects of the two arrows rather than their Button components, so
    // it can switch a whole arrow on or off.
    popup.prevButton = RefTo(prev.gameObject());
    Button& next = TextButton("Next Button", o, {420, kGachaInfoSize.y / 2 - 60}, ">", {120, 70});
    next.onClick.AddListener(popup, [&popup] { popup.OnNextButtonClicked(); });
    popup.nextButton = RefTo(next.gameObject());

    RectTransform& view = Box("Scroll View", o, {1000, 560}, {0, 0});
    engine::ui::ScrollRect& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    scroll.horizontal = false;
    RectTransform& content = Box("Content", &view.gameObject(), {1000, 560});
    // Anchored and pivoted at the top edge, so added height extends downward and the first row
    // stays at the top. With a width delta of 0 the content follows the view's width, and the
    // height starts at the view's own 560.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 560};
    auto& rows = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    rows.spacing = 6;
    scroll.content = RefTo(content);
    popup.listParentTransform = RefTo(content);
    // Called with a parent to make each row; the vertical layout then places it, which is why
    // BuildGachaRow gives no position.
    popup.listItemGachaInfo = BuildGachaRow;
    CloseButton(popup, {0, -kGachaInfoSize.y / 2 + 60}, UiText("button_common_close"));
    o->SetActive(false);
    return popup;
}

// Has to run before code that reaches the summon popups through OutgameSummon, since these four
// assignments are what fill its references. `mainView` is captured by reference in the click
// handler and must outlive the button.
void BuildSummonScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameSummon::uiPopupSummon2 = RefTo(BuildSummon(popupCanvas));
    OutgameSummon::uiPopupSummonResult = RefTo(BuildResult(popupCanvas));
    OutgameSummon::uiPopupSummonLevelInfo = RefTo(BuildLevelInfo(popupCanvas));
    OutgameSummon::uiPopupGachaInfo = RefTo(BuildUIPopupGachaInfo(popupCanvas));
    // the summon button above the bottom menus, left of the raid button: the 150-ms guard, the
    // right-top content hidden, then the screen on its first tab
    TextButton("Summon Button", &mainView.gameObject(), {-20, -390}, "SUMMON", {140, 90})
        .onClick.AddListener(mainView, [&mainView] {
            // The guard comes first so that a refused tap changes nothing: hiding the content
            // before it would leave the main view stripped with no summon screen opened.
            if (mainView.BlockButtonIfCoolNotPassed()) return;
            mainView.HideRightTopContent();
            OutgameSummon::ShowSummon2Popup(0);
        });
    // The label is found by name under the new button to reduce its font for the narrow 140 wide
    // box; if either lookup fails, the default size stays.
    if (SceneObject* button = mainView.gameObject().FindChild("Summon Button"))
        if (SceneObject* label = button->FindChild("Text")) label->GetComponent<Text>()->fontSize = 28;
}

} // namespace game
