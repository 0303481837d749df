/*
 * Builds the naming title popup and the guide mission widget in code and wires them to the main
 * screen. BuildTitleScreens is the entry: it stores the popup in OutgameTitleScreens, hooks the
 * controller's change callback and the main screen's title button to it, then turns the guide
 * button into the widget. Tabs and rows are not created here; the popup receives BuildTab and
 * BuildRow as factories to call with a parent. The builders only create objects and fill in
 * references, and the components' own code sets the live values.
 */
#include "game/ui/titles/TitleScreens.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/live/TitleNamingController.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/gear/GearRowLayout.h"
#include "game/ui/main/UIViewGuideMission.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/ListItemRewardIcon.h"
#include "game/ui/titles/ListItemNamingTitle.h"
#include "game/ui/titles/UIPopupNamingTitle.h"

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
// title screen (1600 x 880): title, the earned count, claim-all and close along the top; the group tabs
//   (240 x 64 each, from the left) under them; the list of titles (1540 x 640) in a scroll view
// title row (1500 x 120): the title's name over its condition at the left; the gauge (360 x 26) with its
//   text in the middle; the reward icon with its count and name; the receive, wear and take-off
//   buttons (200 x 70) at the right, one shown at a time
// guide widget (the main screen's guide button, 320 x 130, right of the hold button): the mission's title, the gauge with its
//   text, the gem reward; the highlight behind them once the mission is clear
constexpr Vector2 kPopupSize{1600, 880};
// Positions count from the middle of the parent. The popup's top edge is at 440, so this line lies
// 55 below it.
constexpr float kTopLine = 385;
constexpr float kTabLine = 300;
constexpr Vector2 kTabSize{240, 64};
// Tab width plus a gap of 10.
constexpr float kTabStep = 250;
constexpr Vector2 kListSize{1540, 640};
// The list reaches from 260 down to -380. The tabs end at 300 - 32 = 268, which leaves a gap of 8;
// a change to either height has to keep them apart.
constexpr float kListY = -60;
constexpr Vector2 kRowSize{1500, 120};
constexpr Vector2 kRowButton{200, 70};
constexpr Vector2 kGuideSize{320, 130};
constexpr Vector2 kGuidePosition{-520, -160};
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kGaugeBack{0.08f, 0.08f, 0.1f, 1};
constexpr engine::Color kGaugeFill{0.3f, 0.75f, 0.35f, 1};
constexpr engine::Color kRedDot{0.9f, 0.1f, 0.1f, 1};

/// A gauge: its back, and the fill scaled across from the left edge.
RectTransform& Gauge(SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& back = Box("Gauge", parent, size, position);
    Fill(back, kGaugeBack).raycastTarget = false;
    // The fill is built at full width with its pivot on the left edge, so scaling x shortens it
    // towards the left. ListItemNamingTitle::Update sets that scale; with a centred pivot the bar
    // would shrink from both ends.
    RectTransform& fill = Box("Gauge Fill", &back.gameObject(), size);
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {-size.x / 2, 0};
    Fill(fill, kGaugeFill).raycastTarget = false;
    return fill;
}

UITabButton& BuildTab(SceneObject& parent) {
    // The place follows from the tabs already under the parent, so the count must be taken before
    // the new button is added. The first tab is at -800 + 20 + 120 = -660, the second at -410. Any
    // other child of the parent would shift the tabs.
    const float x = -kPopupSize.x / 2 + 20 + kTabSize.x / 2 + kTabStep * static_cast<float>(parent.childCount());
    Text* label = nullptr;
    // LabelledButton hands the label back through the reference argument, which is why it can be
    // used right after the call.
    Button& button = LabelledButton("Tab", &parent, {x, 0}, label, kTabSize);
    label->fontSize = 26;
    label->raycastTarget = false;
    SceneObject* o = &button.gameObject();
    auto& tab = o->AddComponent<UITabButton>();
    tab.background = RefTo(*o->GetComponent<engine::ui::Image>());
    tab.text = RefTo(*label);
    // The dot sits 14 in from the tab's top right corner, at (106, 18), and stays hidden until
    // something switches it on through RedDot.
    RectTransform& dot = Box("Red Dot", o, {24, 24}, {kTabSize.x / 2 - 14, kTabSize.y / 2 - 14});
    Fill(dot, kRedDot).raycastTarget = false;
    dot.gameObject().SetActive(false);
    tab.RedDot = RefTo(*dot.gameObject().GetComponent<engine::ui::Image>());
    return tab;
}

ListItemNamingTitle& BuildRow(SceneObject& list) {
    RectTransform& box = Box("Naming Title Row", &list, kRowSize);
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemNamingTitle>();
    const float half = kRowSize.x / 2;
    // Both captions are 520 wide and centred at -750 + 280 = -470, so their left edge is 20 inside
    // the row.
    row._namingTitle = RefTo(Caption("Title Text", o, {520, 44}, {-half + 280, 24}, 30, TextAnchor::MiddleLeft));
    row._titleInfo = RefTo(Caption("Condition Text", o, {520, 36}, {-half + 280, -24}, 22, TextAnchor::MiddleLeft));
    // Gauge returns the fill and not its back, since the fill is the part the row scales.
    row._gaugeImage = RefTo(Gauge(o, {360, 26}, {-60, -16}));
    row._gaugeText = RefTo(Caption("Gauge Text", o, {360, 34}, {-60, 22}, 22));
    RectTransform& reward = Box("Reward Icon", o, {230, 104}, {290, 0});
    // The group sits on the box that holds the icon, count and name, so one alpha value dims all
    // of them when the title is complete.
    auto& group = reward.gameObject().AddComponent<engine::ui::CanvasGroup>();
    row._rewardIconGroup = RefTo(group);
    RectTransform& back = Box("Icon Background", &reward.gameObject(), {64, 64}, {-70, 8});
    Fill(back, engine::Color{0.3f, 0.32f, 0.42f, 1}).raycastTarget = false;
    auto& icon = reward.gameObject().AddComponent<ListItemRewardIcon>();
    icon.itemIconBackground = engine::Ref<SceneObject>(back.gameObject());
    icon.itemIcon = RefTo(Fill(Box("Icon", &back.gameObject(), {52, 52}), engine::Color{0.4f, 0.8f, 1, 1}));
    icon.itemIcon->raycastTarget = false;
    icon.itemList = {"Currency/gem", "", "Currency/guild_token", "Currency/feather", "Currency/rune_dust",
                     "Currency/enhance_stone", "Currency/latent_ability_stone", "Currency/echo_stone"};
    icon.itemCountText = RefTo(Caption("Count Text", &reward.gameObject(), {130, 40}, {40, 8}, 26, TextAnchor::MiddleLeft));
    icon.itemNameText = RefTo(Caption("Name Text", &reward.gameObject(), {220, 30}, {0, -38}, 20));
    row._rewardIcon = RefTo(icon);
    // All three buttons share this spot, 630 from the middle, which leaves 20 to the row's right
    // edge. UpdateEntity_Button keeps one visible, so showing two would stack them.
    const Vector2 at{half - kRowButton.x / 2 - 20, 0};
    Button& receive = TextButton("Receive Button", o, at, UiText("button_get_reward"), kRowButton);
    // The listeners capture the row by reference and are registered with the row as owner; they
    // must not run once it is gone.
    receive.onClick.AddListener(row, [&row] { row.OnClick_ReceiveButton(); });
    row._receiveButton = RefTo(receive);
    Button& equip = TextButton("Equip Button", o, at, UiText("button_equip"), kRowButton);
    equip.onClick.AddListener(row, [&row] { row.OnClick_EquipButton(); });
    // Equip and unequip start hidden, so an unbound row shows the receive button alone.
    equip.gameObject().SetActive(false);
    row._equipButton = RefTo(equip);
    Button& unequip = TextButton("Unequip Button", o, at, UiText("button_unequip"), kRowButton);
    unequip.onClick.AddListener(row, [&row] { row.OnClick_UnequipButton(); });
    unequip.gameObject().SetActive(false);
    row._unequipButton = RefTo(unequip);
    for (Button* b : {&receive, &equip, &unequip})
        if (Text* label = b->gameObject().GetComponentInChildren<Text>()) label->fontSize = 28;
    return row;
}

UIPopupNamingTitle& BuildNamingTitle(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupNamingTitle>(canvas, "Naming Title Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    const float half = kPopupSize.x / 2;
    Caption("Title Text", o, {400, 64}, {-half + 230, kTopLine}, 40).SetText(UiText("title_naming"));
    popup._completCount = RefTo(Caption("Complete Count Text", o, {360, 50}, {-140, kTopLine}, 28));
    // Centred at 380 and 260 wide, it ends at 510; the close button begins at 550, so a wider
    // label box has 40 to spare.
    Button& all = TextButton("All Receive Button", o, {half - 420, kTopLine}, UiText("button_get_all_reward"), {260, 64});
    all.onClick.AddListener(popup, [&popup] { popup.OnClick_AllReciveReward(); });
    popup._allReciveRewardButton = RefTo(all);
    TextButton("Close Button", o, {half - 140, kTopLine}, UiText("button_common_close"), {220, 64})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    RectTransform& tabs = Box("Tabs", o, {kPopupSize.x, kTabSize.y}, {0, kTabLine});
    popup.tabParent = engine::Ref<SceneObject>(tabs.gameObject());
    // A factory, not a finished tab: the popup calls it with a parent, and each call places its
    // tab after the existing ones.
    popup._tabButton = BuildTab;
    auto& strip = o->AddComponent<UITab>();
    strip.selectedColor = kButton;
    strip.unSelectedColor = engine::Color{0.35f, 0.35f, 0.42f, 1};
    popup._uiTab = RefTo(strip);
    RectTransform& content = gear::VerticalScroll("Naming Title List", o, kListSize, {0, kListY});
    // The layout group places the rows, so BuildRow gives them no position. Five rows of 120 with
    // gaps of 8 take 632 of the list's 640.
    auto& column = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 8;
    column.childAlignment = TextAnchor::UpperCenter;
    // Lets the content grow with its rows; without it the height would not follow their number and
    // the scroll range would be wrong.
    auto& fitter = content.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    popup.listParentTransform = RefTo(content);
    popup.listItemNamingTitle = BuildRow;
    // Hidden only after everything is wired; it stays so until it is opened.
    o->SetActive(false);
    return popup;
}

/// The guide button becomes the widget: title, gauge and reward over the highlight.
void BuildGuideWidget(UIViewMain& view) {
    SceneObject* button = view._guideMissionButton.get();
    // Without a guide button there is nothing to turn into the widget, and the main screen stays
    // as it is.
    if (!button) return;
    auto* rect = button->GetComponent<RectTransform>();
    rect->sizeDelta = kGuideSize;
    rect->anchoredPosition = kGuidePosition; // clear of the hold button on its left
    if (Text* label = button->GetComponentInChildren<Text>()) engine::Destroy(label->gameObject());
    // Created before the captions and the gauge so that it lies behind them, and hidden until a
    // mission is clear.
    RectTransform& highlight = Box("Mission Clear Effect", button, kGuideSize);
    auto& effect = Fill(highlight, engine::Color{1, 0.85f, 0.5f, 0.6f});
    effect.raycastTarget = false;
    highlight.gameObject().SetActive(false);
    auto& widget = button->AddComponent<UIViewGuideMission>();
    widget._missionClearEffect = RefTo(effect);
    widget._missionTitleText = RefTo(Caption("Mission Title Text", button, {300, 40}, {0, 38}, 24));
    RectTransform& gauge = Box("Mission Gauge", button, {220, 24}, {-40, -2});
    Fill(gauge, kGaugeBack).raycastTarget = false;
    auto& slider = gauge.gameObject().AddComponent<engine::ui::Slider>();
    // The slider only displays progress; taps are meant for the button around it.
    slider.SetInteractable(false);
    RectTransform& fill = Box("Fill", &gauge.gameObject(), {220, 24});
    // The fill spans the gauge's full height from its left edge and starts with no width,
    // overriding the size given to Box. The slider widens it through fillRect, unlike the title
    // rows, whose fill is scaled.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    fill.sizeDelta = {0, 0};
    Fill(fill, kGaugeFill).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    widget._missionGauge = RefTo(slider);
    widget._missionGaugeText = RefTo(Caption("Mission Gauge Text", button, {300, 32}, {0, -38}, 22));
    Fill(Box("Gem Icon", button, {28, 28}, {92, -2}), engine::Color{0.4f, 0.8f, 1, 1}).raycastTarget = false;
    widget._rewardAmount = RefTo(Caption("Reward Amount Text", button, {60, 30}, {130, -2}, 20, TextAnchor::MiddleLeft));
    Button* tap = button->GetComponent<Button>();
    widget._button = RefTo(*tap);
    // This listener is added to the button's existing ones. The cooldown test comes first, so a
    // quick second tap never reaches the mission code.
    tap->onClick.AddListener(widget, [&widget, &view] {
        if (view.BlockButtonIfCoolNotPassed()) return;
        widget.OnGuideMissionButtonClicked();
    });
}

} // namespace

void BuildTitleScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    // Stored before the callback and the button are set, as both go through OutgameTitleScreens.
    OutgameTitleScreens::uiPopupNamingTitle = RefTo(BuildNamingTitle(popupCanvas));
    TitleNamingController::onTitlesChanged = [] { OutgameTitleScreens::RefreshNamingTitle(); };
    if (SceneObject* title = mainView.TitleNamingButton.get())
        if (Button* button = title->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] {
                // Shares its time stamp with the other users of
                // lastArenaClickTimeStampMilliseconds, so a click on one of them also holds this
                // button back for a moment.
                if (UIViewMain::BlockIfWithin500(mainView.lastArenaClickTimeStampMilliseconds)) return;
                // The settings are read at each click, not while building, so a feature opened or
                // closed during play takes effect at once. Without settings the popup does not
                // open.
                const SettingModel* setting = ServerNetworkManager::LiveSetting();
                if (!setting || !OutgameControllerSideModes::FeatureOpen(setting->IsTitleNamingOpen, 0)) return;
                OutgameTitleScreens::ShowNamingTitle();
            });
    // Outside the conditions above: the widget is built even if the main screen has no title
    // button.
    BuildGuideWidget(mainView);
}

} // namespace game
