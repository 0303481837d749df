/*
 * Builds the reward popups in code, hands them to an OutgameRewards component and connects the
 * main screen's buttons to that component's flows. BuildRewardScreens is the entry: the component
 * is added first, because the popups are stored in its fields, and the taps are connected last.
 * Each builder lays out one popup, stores references to the parts the popup updates later and
 * leaves it inactive. A tap passes through a click guard in OnTap before it reaches a flow, and
 * the buff buttons choose between a free grant, gems and an advert.
 */
#include "game/ui/reward/RewardScreens.h"

#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GuideMissionController.h"
#include "game/model/BuffManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/MiniTutorialController.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/UIPopupAttendanceEvent.h"
#include "game/ui/reward/UIPopupGrowthSupport2.h"
#include "game/ui/reward/UIPopupGrowthSupportPurchase.h"
#include "game/ui/reward/UIPopupNewDailyReward.h"
#include "game/ui/reward/UIPopupPlaytimeReward.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/reward/UIPopupRestReward.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// calendar: title, the days in a grid, the countdown, OK            1400 x 760
// playtime: title, today's minutes, the rows, claim and OK          1000 x 820
// supply box: title, gold, minutes against the day's 1440, OK or advert  1000 x 600
// received rewards: title, the rows, OK                              900 x 700

constexpr engine::Vector2 kCalendarSize{1400, 760};

// Shared by the four calendar classes, so each Popup type must offer originalSize,
// dailyRewardListParentTransform, _dailyRewardList and nextRewardTimeText. It returns the concrete
// type, which lets AddNewbiePurchaseArea go on with the same object. The day cells are not made
// here; the popup gets just their parent and grid.
template <class Popup> Popup& BuildCalendar(SceneObject& canvas, const char* name, const char* title) {
    auto& popup = PopupRoot<Popup>(canvas, name, kCalendarSize);
    SceneObject* o = &popup.gameObject();
    popup.originalSize = kCalendarSize;
    Label("Title Text", o, {1000, 80}, {0, 320}, 44).SetText(title);
    RectTransform& days = Box("Days", o, {1300, 470}, {0, 40});
    auto& grid = days.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = {170, 220};
    grid.spacing = {10, 10};
    grid.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    // Seven columns take 7 x 170 + 6 x 10 = 1250 of the box's 1300 units, and two rows take 2 x
    // 220 + 10 = 450 of its 470. Changing the cell size or spacing means checking both sums again.
    grid.constraintCount = 7;
    popup.dailyRewardListParentTransform = RefTo(days);
    popup._dailyRewardList = RefTo(grid);
    popup.nextRewardTimeText = RefTo(Label("Next Reward Time Text", o, {800, 50}, {0, -230}, 32));
    CloseButton(popup, {0, -320}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

// The newbie calendar's purchase area along its bottom: the VIP line at the left with the refund link over
// it, the buy button (its label and the store price on two lines) at the right.
UIPopupNewbiePackageDailyReward& AddNewbiePurchaseArea(UIPopupNewbiePackageDailyReward& popup) {
    // Expects a popup that BuildCalendar has already laid out, since it places its parts around
    // that OK button at x 0. The buy button covers x 270 to 630, inside the popup's half width of
    // 700.
    SceneObject* o = &popup.gameObject();
    popup._vipText = RefTo(Label("VIP Text", o, {300, 50}, {-470, -320}, 32));
    Text* buyLabel = nullptr;
    Button& buy = LabelledButton("Purchase Button", o, {450, -320}, buyLabel, {360, 96});
    buyLabel->fontSize = 28;
    // The handler holds a plain reference to the popup, as the other popup buttons here do, so it
    // may run only while the popup exists.
    buy.onClick.AddListener(popup, [&popup] { popup.OnPurchaseButtonClicked(); });
    popup._purchaseButton = RefTo(buy);
    popup._buyButtonText = RefTo(*buyLabel);
    Button& refund = TextButton("Refund Policy Button", o, {-560, -230}, UiText("shop_refund_policy_link"), {220, 50});
    refund.onClick.AddListener(popup, [&popup] { popup.OnRefundLink(); });
    popup.refundObj = engine::Ref<SceneObject>(refund.gameObject());
    // Starts hidden even when the popup is activated; refundObj is the handle for showing it.
    refund.gameObject().SetActive(false);
    return popup;
}

UIPopupPlaytimeReward& BuildPlaytime(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupPlaytimeReward>(canvas, "Playtime Reward Popup", {1000, 820});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 80}, {0, 360}, 44).SetText("PLAYTIME");
    popup._playtimeText = RefTo(Label("Playtime Text", o, {800, 50}, {0, 290}, 32));
    RectTransform& rows = Box("Rows", o, {780, 480}, {0, 20});
    // The layout group places the rows, so whatever fills _listParent need not set their
    // positions.
    auto& column = rows.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 8;
    popup._listParent = RefTo(rows);
    Button& receive = TextButton("Receive Button", o, {-170, -340}, "CLAIM");
    receive.onClick.AddListener(popup, [&popup] { popup.OnReceivePlaytimeRewardClicked(); });
    popup._receiveButton = RefTo(receive);
    CloseButton(popup, {170, -340}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

UIPopupRestReward& BuildRest(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupRestReward>(canvas, "Rest Reward Popup", {1000, 600});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 80}, {0, 240}, 44).SetText("SUPPLY BOX");
    popup.goldRewardInfoText = RefTo(Label("Gold Reward Info Text", o, {900, 110}, {0, 130}, 34));
    popup.totalRestTimeInfoText = RefTo(Label("Total Rest Time Info Text", o, {900, 50}, {0, 40}, 30));
    RectTransform& bar = Box("Reward Slider", o, {800, 30}, {0, -20});
    Fill(bar, {0.25f, 0.25f, 0.3f, 1});
    // The fill has the full size of its bar and is cut horizontally by its fill type, so progress
    // is shown through the image's fill and not by resizing it.
    engine::ui::Image& fill = Fill(Box("Fill", &bar.gameObject(), {800, 30}), {0.95f, 0.75f, 0.2f, 1});
    fill.type = engine::ui::Image::Type::Filled;
    fill.fillMethod = engine::ui::Image::FillMethod::Horizontal;
    popup.rewardSlider = RefTo(fill);
    popup.maxRestTimeInfoText = RefTo(Label("Max Rest Time Info Text", o, {900, 50}, {0, -70}, 28));
    Button& ok = TextButton("Ok Button", o, {-180, -200}, UiText("button_common_ok"));
    ok.onClick.AddListener(popup, [&popup] { popup.OnOkButtonClicked(); });
    Button& advert = TextButton("Double Reward Button", o, {180, -200}, "AD x3");
    advert.onClick.AddListener(popup, [&popup] { popup.OnDoubleRewardButtonClicked(); });
    popup.doubleRewardButton = engine::Ref<SceneObject>(advert.gameObject());
    // This button spans x -330 to 330, the same strip as the short OK and the advert button
    // together, so it stands in for the pair. Both OK buttons run the same handler. The popup
    // receives handles to the advert button and to this one, to switch between the two looks.
    Button& longOk = TextButton("Long Ok Button", o, {0, -200}, UiText("button_common_ok"), {660, 96});
    longOk.onClick.AddListener(popup, [&popup] { popup.OnOkButtonClicked(); });
    popup.longOkButton = engine::Ref<SceneObject>(longOk.gameObject());
    o->SetActive(false);
    return popup;
}

UIPopupReceivedReward& BuildReceived(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupReceivedReward>(canvas, "Received Reward Popup", {900, 700});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 80}, {0, 290}, 44).SetText("REWARD");
    RectTransform& rows = Box("Rows", o, {720, 420}, {0, 20});
    auto& column = rows.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 6;
    popup.listParentTransform = RefTo(rows);
    CloseButton(popup, {0, -280}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

UIPopupGrowthSupport2& BuildGrowthSupport(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupGrowthSupport2>(canvas, "Growth Support Popup", {1200, 900});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 400}, 44).SetText("GROWTH SUPPORT");
    Text* label = nullptr;
    // Tab centres fall at x -450, -150, 150 and 450; with a width of 260 that leaves gaps of 40.
    // The index t is captured by value because the loop variable is gone when a tab is tapped.
    for (int t = 0; t < 4; ++t) {
        Button& tab = LabelledButton("Tab " + std::to_string(t + 1), o, {-450.0f + 300.0f * static_cast<float>(t), 320}, label, {260, 70});
        tab.onClick.AddListener(popup, [&popup, t] { popup.OnTab(t); });
        popup._tabButtons.emplace_back(tab);
    }
    // The arrays count packages from 0, while OnBuyButtonClicked takes 1 or 2, hence i + 1. The
    // two columns are centred at x 110 and 370.
    for (int i = 0; i < 2; ++i) {
        const float x = 110.0f + 260.0f * static_cast<float>(i);
        popup.GrowthSupportPackageTitles[static_cast<size_t>(i)] =
            RefTo(Label("Package Title " + std::to_string(i + 1), o, {250, 50}, {x, 250}, 26));
        // shown while the package is not owned: its summary, then the store
        Button& buy = TextButton("Buy Button " + std::to_string(i + 1), o, {x, 205}, "BUY", {200, 40});
        buy.onClick.AddListener(popup, [&popup, i] { popup.OnBuyButtonClicked(i + 1); });
        popup.growthSupportPackageBuyButton[static_cast<size_t>(i)] = engine::Ref<SceneObject>(buy.gameObject());
    }
    // the rows scroll above the close button
    engine::ui::ScrollRect& rows = ScrollList("Rows", o, {1100, 500}, {0, -70}, 4);
    popup.growthSupportRewardListParentTransform = RefTo(*rows.content.get());
    CloseButton(popup, {0, -395}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

// A button of the main screen by its object's name, active or not.
Button* FindButton(SceneObject& root, std::string_view name) {
    // Searches depth first and returns the first match, so names should be unique under the root.
    // An object with the right name but no Button ends the search of its own branch, and its
    // siblings are still tried.
    if (root.name() == name) return root.GetComponent<Button>();
    for (const auto& child : root.children())
        if (Button* found = FindButton(*child, name)) return found;
    return nullptr;
}

// A main-screen button to one flow, behind the shared 150-ms guard or, with `stamp`, behind that 500-ms
// stamp of its own.
void OnTap(UIViewMain& view, std::string_view name, OutgameRewards& rewards, std::function<void(OutgameRewards&)> action,
           double UIViewMain::*stamp = nullptr) {
    Button* button = FindButton(view.gameObject(), name);
    // A main screen without this button is accepted: the flow simply gets no tap.
    if (!button) return;
    // The flows are held through a Ref and looked up again at each tap, so a tap after they are
    // gone does nothing.
    engine::Ref<OutgameRewards> target(rewards);
    button->onClick.AddListener(view, [&view, target, action, stamp] {
        // The guard comes first, so a blocked tap never reaches the action. The pointer to member
        // selects which stamp of the view is used; null means the shared guard.
        if (stamp ? UIViewMain::BlockIfWithin500(view.*stamp) : view.BlockButtonIfCoolNotPassed()) return;
        if (OutgameRewards* live = target.get()) action(*live);
    });
}

// Where no advert is offered (the Android edition played on a PC) a buff is bought for gems after a
// question; too few gems are told and nothing is spent.
void BuyBuffWithGems(BuffType type) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // The price falls back to 10 gems while no settings are loaded.
    const int32_t cost = setting ? setting->BuffBuyCostValue : 10;
    const BuffManager* buffs = BuffManager::Instance();
    // The duration is divided by 60 for the text, so 900 would read as 15 minutes; without a buff
    // manager it reads 0.
    const float minutes = buffs ? buffs->AutoEnableDuration() / 60.0f : 0.0f;
    const char* key = type == BuffType::ATK ? "message_buff_gpg_atk" : type == BuffType::GOLD ? "message_buff_gpg_gold" : "message_buff_gpg_speed";
    // All three texts take the same arguments in the same order: {0} the price, {1} the minutes,
    // {2} the buff's value. A new buff type needs its own value getter here as well as its own
    // key.
    const std::string question =
        type == BuffType::SPEED ? Format(UiText(key), cost, minutes, BuffManager::GetSpeedBuffValue(1, false))
                                : Format(UiText(key), cost, minutes,
                                         type == BuffType::ATK ? BuffManager::GetAttackBuffValue(1, false)
                                                               : BuffManager::GetGoldBuffValue(1, false));
    // The answer comes later, so the server manager and the user are looked up again and the
    // balance is checked at that moment. The price is captured instead, so the player pays what
    // the question named. With a price of 10, a total of 9 gems gives the alert and 10 goes
    // through.
    ui->ShowAlert(question, [type, cost] {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        UserModel* user = ServerNetworkManager::LiveUser();
        if (!live || !user) return;
        if (live->TotalGem() < cost) {
            if (UIManager* alerts = UIManager::Instance()) alerts->ShowAlert(TableText(LanguageDataType::NetError, "NOT_ENOUGH_GEM"));
            return;
        }
        outgame::SpendGems(*live, *user, cost);
        // Grants the buff by the same finishing call that the guide mission's free buff uses.
        if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->ShowBuffAds_Finish(type);
    }, [] {});
}

} // namespace

// Call it once the main view has its buttons, because OnTap searches for them by name right away.
// The returned component belongs to the controller's object.
OutgameRewards& BuildRewardScreens(SceneObject& controllerObject, SceneObject& popupCanvas, UIViewMain& mainView) {
    auto& rewards = controllerObject.AddComponent<OutgameRewards>();
    // The slot number is the calendar's type: the button table further down passes the same 0 to 3
    // to ShowDailyRewardPopup, so the two must be changed together.
    rewards.dailyRewardPopups[0] =
        engine::Ref<UIPopupNewDailyReward>(BuildCalendar<UIPopupDailyReward>(popupCanvas, "Daily Reward Popup", "DAILY REWARD"));
    rewards.dailyRewardPopups[1] =
        engine::Ref<UIPopupNewDailyReward>(BuildCalendar<UIPopupNewDailyReward>(popupCanvas, "New Daily Reward Popup", "NEW USER"));
    rewards.dailyRewardPopups[2] = engine::Ref<UIPopupNewDailyReward>(
        BuildCalendar<UIPopupSpecialDailyReward>(popupCanvas, "Special Daily Reward Popup", "SPECIAL"));
    rewards.dailyRewardPopups[3] = engine::Ref<UIPopupNewDailyReward>(
        AddNewbiePurchaseArea(BuildCalendar<UIPopupNewbiePackageDailyReward>(popupCanvas, "Newbie Package Daily Reward Popup", "NEWBIE PACKAGE")));
    rewards.uIPopupPlaytimeReward = RefTo(BuildPlaytime(popupCanvas));
    rewards.uiPopupRestReward = RefTo(BuildRest(popupCanvas));
    rewards.uiPopupReceivedReward = RefTo(BuildReceived(popupCanvas));
    engine::Ref<UIPopupGrowthSupport2> growth(BuildGrowthSupport(popupCanvas));
    // The flows reach this screen through a callback instead of a popup field. A popup that is
    // already showing is refreshed in place, so that it is not opened a second time.
    rewards.openGrowthSupportScreen = [growth] {
        if (UIPopupGrowthSupport2* popup = growth.get()) {
            if (popup->gameObject().activeSelf()) popup->Refresh();
            else popup->Open();
        }
    };

    rewards.uiPopupGrowthSupportPurchase = RefTo(BuildUIPopupGrowthSupportPurchase(popupCanvas));
    engine::Ref<UIPopupAttendanceEvent> attendance(BuildUIPopupAttendanceEvent(popupCanvas));
    // The callback is handed on to the popup, which runs it from its Close.
    rewards.openAttendanceScreen = [attendance](std::function<void()> onClose) {
        if (UIPopupAttendanceEvent* popup = attendance.get()) popup->OpenWithValues(std::move(onClose));
    };

    const std::pair<const char*, int> calendars[] = {{"Daily Reward Button", 0},
                                                     {"New User Daily Reward Button", 1},
                                                     {"Special Daily Reward Button", 2},
                                                     {"Newbie Package Button", 3}};
    for (const auto& calendar : calendars) {
        // Copied into a local so that each button's handler keeps its own number after the loop
        // has ended.
        const int type = calendar.second;
        OnTap(mainView, calendar.first, rewards, [type](OutgameRewards& r) { r.ShowDailyRewardPopup(type); });
    }
    OnTap(mainView, "Attendance Event Button", rewards, [](OutgameRewards& r) { r.ShowAttendancePopup(); });
    OnTap(mainView, "Growth Support Button", rewards, [](OutgameRewards& r) { r.ShowGrowthSupportPopup(); });
    OnTap(mainView, "Playtime Reward Button", rewards, [](OutgameRewards& r) { r.ShowPlaytimeRewardPopup(); });
    // This button has a stamp of its own, so a tap on another reward button does not use up its
    // guard, nor the other way round.
    OnTap(mainView, "Free Coin Button", rewards, [](OutgameRewards& r) { r.ShowFreeGemPopup(); },
          &UIViewMain::lastFreeGemClickTimeStampMilliseconds);
    const std::pair<const char*, BuffType> buffs[] = {
        {"Atk Buff Button", BuffType::ATK}, {"Gold Buff Button", BuffType::GOLD}, {"Speed Buff Button", BuffType::SPEED}};
    for (const auto& buff : buffs) {
        const BuffType type = buff.second;
        OnTap(mainView, buff.first, rewards, [type](OutgameRewards& r) {
            // the guide's buff mission counts the tap and gives that buff without an advert or a price
            if (GuideMissionController::HasInstance() &&
                GuideMissionController::Instance()->UpdateMissionCount(GuideMissionType::BUFF, type, 1))
                r.ShowBuffAds_Finish(type);
            else if (CommonUtil::isAndroidGPG()) BuyBuffWithGems(type);
            else r.ShowBuffAdsPopup(type);
            // a buff button used once: its hint stops and never comes back
            engine::Prefs::SetInt(MiniTutorialController::kBuffEverKey, 1);
            // The stored key keeps the fact beyond this session; the flag tells a tutorial that is
            // running now.
            if (MiniTutorialController* tutorial = MiniTutorialController::Instance()) tutorial->NeedTutorial2Stop = true;
        });
    }
    return rewards;
}

} // namespace game
