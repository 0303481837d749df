/*
 * Runs the daily reward calendars. Opening one copies the day table of its kind, starts the
 * countdown if no ticket is waiting, and rebuilds a row per day. The kind in _type selects the
 * table, the claimed counter and the tickets, so it must be set before the popup opens. When the
 * countdown runs out the popup asks for fresh data, then restarts the countdown and refreshes. The
 * newbie calendar adds its purchase area on top of the shared refresh and keeps unreceived days
 * locked until its package is bought.
 */
#include "game/ui/reward/UIPopupNewDailyReward.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/CatalogModel.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/OptionManager.h"
#include "game/shell/Format.h"
#include "game/shell/Timer.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr engine::Vector2 kDaySize{170, 220};
constexpr engine::Color kDay{0.2f, 0.22f, 0.3f, 1};
constexpr engine::Color kReceived{0, 0, 0, 0.6f};
constexpr engine::Color kLocked{0.1f, 0.1f, 0.1f, 0.45f};
constexpr engine::Color kOutline{0.95f, 0.8f, 0.2f, 0.35f};

engine::Ref<Text> RefOf(Text& text) { return engine::Ref<Text>(text); }

// One day: its number, the item and its count, the claim button, the received and locked covers.
ListItemDailyReward& BuildDay(SceneObject* parent) {
    RectTransform& root = Box("Daily Reward Item", parent, kDaySize);
    Fill(root, kDay);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemDailyReward>();
    RectTransform& outline = Box("Outline", o, kDaySize);
    // The outline and the two covers are as large as the day itself, and the covers are built
    // after the button, so none of them may catch the taps meant for it.
    Fill(outline, kOutline).raycastTarget = false;
    row.outlineObject = engine::Ref<SceneObject>(outline.gameObject());
    row.indexText = RefOf(Label("Index Text", o, {160, 40}, {0, 85}, 30));
    row.itemIdText = RefOf(Label("Item Text", o, {160, 60}, {0, 20}, 24));
    row.itemCountText = RefOf(Label("Count Text", o, {160, 40}, {0, -30}, 28));
    Button& get = TextButton("Get Button", o, {0, -85}, UiText("button_common_ok"), {150, 44});
    get.onClick.AddListener(row, [&row] { row.OnDailyRewardClicked(); });
    row.getButton = engine::Ref<Button>(get);
    RectTransform& received = Box("Received Panel", o, kDaySize);
    Fill(received, kReceived).raycastTarget = false;
    Label("Text", &received.gameObject(), {160, 40}, {}, 28).SetText("✓");
    row.blockPanelReceived = engine::Ref<SceneObject>(received.gameObject());
    RectTransform& locked = Box("Locked Panel", o, kDaySize);
    Fill(locked, kLocked).raycastTarget = false;
    row.blockPanelLocked = engine::Ref<SceneObject>(locked.gameObject());
    return row;
}

void Show(const engine::Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->SetActive(shown);
}

} // namespace

// --- a day -----------------------------------------------------------------------------------------

int64_t ListItemDailyReward::HighlightThreshold(DailyRewardType type, const std::string& itemId, int32_t highlightValue) {
    switch (type) {
    // The factor raises the bar by a third and the cast drops the fraction: a highlight value of
    // 100 gives 133.
    case DailyRewardType::NewUser: return static_cast<int64_t>(highlightValue * 1.3333);
    case DailyRewardType::Special:
        // Special days are highlighted by item, not by count: a costume passes with any count from
        // 0 up, while for other items the bar is the largest 32-bit number.
        return itemId.find("Costume_") != std::string::npos ? 0 : std::numeric_limits<int32_t>::max();
    default: return highlightValue;
    }
}

void ListItemDailyReward::UpdateEntity(DailyRewardType type, int32_t index, const DailyRewardModel& day, bool isReceived,
                                       bool isLocked) {
    _type = type;
    // Both covers are hidden first, and at most one comes back below. Received wins over locked,
    // so a received day shows its check mark even when the whole calendar is locked.
    Show(blockPanelReceived, false);
    Show(blockPanelLocked, false);
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    Show(outlineObject, day.ItemCount >= HighlightThreshold(type, day.ItemId, setting ? setting->DailyRewardHighlightValue : 0));
    if (Button* button = getButton.get()) button->SetInteractable(!isReceived && !isLocked);
    if (isReceived) Show(blockPanelReceived, true);
    else if (isLocked) Show(blockPanelLocked, true);
    // Without the item sprites the day names its item.
    const std::string name = TableText(LanguageDataType::ENTITY, day.ItemId);
    SetLabel(itemIdText, name.empty() ? day.ItemId : name);
    SetLabel(indexText, std::to_string(index));
    SetLabel(itemCountText, std::to_string(day.ItemCount));
}

void ListItemDailyReward::OnDailyRewardClicked() {
    const double now = UIViewMain::NowMilliseconds();
    if (now - lastClickTimeStampMilliseconds < 500) return;
    lastClickTimeStampMilliseconds = now;
    // The request carries only the calendar's kind, not the day that was tapped.
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->RequestDailyReward(static_cast<int>(_type));
}

// --- the calendar --------------------------------------------------------------------------------------

void UIPopupNewDailyReward::Awake() {
    // Refresh works out the width from this original size each time, so repeated refreshes do not
    // add up.
    if (auto* rect = GetComponent<RectTransform>()) originalSize = rect->sizeDelta;
}

void UIPopupNewDailyReward::OpenWithValues() {
    UIPopup::Open();
    OpenWithValuesAfter();
}

int32_t UIPopupNewDailyReward::SecondsToMidnight() {
    using namespace std::chrono;
    const UtcTime now = Timer::NowUTC();
    // Rounds down to today's midnight and adds a day, so exactly at midnight the result is a full
    // 86400 seconds. In the last fraction of a second before it the result is 0.
    const auto midnight = floor<days>(now) + days{1};
    return static_cast<int32_t>(floor<seconds>(midnight - now).count());
}

// Counts down only while no ticket is left. With a ticket waiting a day can be claimed now, so the
// text is cleared and the timer stays off.
void UIPopupNewDailyReward::StartCountdown() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    const int32_t tickets = inventory ? inventory->DailyRewardTicket[static_cast<size_t>(_type)] : 0;
    if (tickets <= 0) {
        nextRewardLeftTime = SecondsToMidnight();
        needUpdateNextRewardTimeCoolDown = true;
        SetLabel(nextRewardTimeText, TimeFormatConverter(nextRewardLeftTime));
    } else {
        nextRewardLeftTime = 0;
        needUpdateNextRewardTimeCoolDown = false;
        SetLabel(nextRewardTimeText, "");
    }
    nextRewardTimeCoolDownPassed = 0;
}

// Reloads the days without opening the popup again. The list is cleared first, so a kind without a
// table shows no days, not the old ones.
void UIPopupNewDailyReward::OpenWithValuesAfter() {
    DailyRewardList.clear();
    if (const ServerNetworkManager* backend = ServerNetworkManager::Instance())
        if (const auto& table = backend->DailyRewardTable()[static_cast<size_t>(_type)]) DailyRewardList = table->DailyRewardList;
    StartCountdown();
    Refresh();
}

std::string UIPopupNewDailyReward::TimeFormatConverter(int32_t t) {
    // Whole units, rounded down: 7300 seconds show as 2 hours, 3599 as 59 minutes, and 59 already
    // as soon.
    if (t >= 3600) return Format(UiText("time_hours"), t / 3600);
    if (t % 3600 < 60) return UiText("time_get_soon");
    return Format(UiText("time_mins"), (t % 3600) / 60);
}

void UIPopupNewDailyReward::Update() {
    if (needUpdateNextRewardTimeCoolDown) UpdateNextRewardTimeCoolDown();
}

void UIPopupNewDailyReward::UpdateNextRewardTimeCoolDown() {
    nextRewardTimeCoolDownPassed += engine::Time::deltaTime();
    // Frame times add up until a full second has passed, so the label changes at most once a
    // second. A long frame can take off several seconds at once: 2.4 passed takes off 2.
    if (nextRewardTimeCoolDownPassed < 1) return;
    nextRewardLeftTime -= static_cast<int32_t>(std::floor(nextRewardTimeCoolDownPassed));
    nextRewardTimeCoolDownPassed = 0;
    if (nextRewardLeftTime > 0) {
        SetLabel(nextRewardTimeText, TimeFormatConverter(nextRewardLeftTime));
        return;
    }
    // Cleared before the request, or Update would send another one on later frames while the
    // answer is pending. StartCountdown turns it on again if there is still no ticket.
    needUpdateNextRewardTimeCoolDown = false;
    OutgameRewards* rewards = OutgameRewards::Instance();
    if (!rewards) return;
    // The answer may come after the popup is gone, so the callback holds a reference and checks it
    // instead of capturing this.
    engine::Ref<UIPopupNewDailyReward> self(*this);
    rewards->RefreshDailyRewardPopup(static_cast<int>(_type), [self] {
        if (UIPopupNewDailyReward* live = self.get()) {
            live->StartCountdown();
            live->Refresh();
        }
    });
}

UIPopupNewDailyReward::DayState UIPopupNewDailyReward::StateOfDay(int32_t i, int32_t c, int32_t tickets, bool allLocked) {
    // The counter c is the zero-based index of the last received day, -1 for none. With c = 2,
    // days 1 to 3 are received, day 4 can be claimed if there is a ticket, and day 5 onwards is
    // locked.
    if (i - 1 <= c) return {true, allLocked};
    if (i - 1 <= c + 1 && !allLocked) return {false, tickets < 1};
    return {false, true};
}

void UIPopupNewDailyReward::Refresh() {
    const int n = static_cast<int>(DailyRewardList.size());
    // The Daily calendar wraps after seven columns; the others put all their days in one row. An
    // empty list still gets one column, never zero.
    if (auto* grid = _dailyRewardList.get()) grid->constraintCount = _type == DailyRewardType::Daily ? 7 : std::max(n, 1);
    if (auto* rect = GetComponent<RectTransform>()) {
        engine::Vector2 size = originalSize;
        // Each day takes 180 of width and 1260 is seven of them, so a calendar of 7 days keeps its
        // original width and one of 5 is 360 narrower.
        if (_type != DailyRewardType::Daily) size.x = originalSize.x + static_cast<float>(n * 180 - 1260);
        rect->sizeDelta = size;
    }
    RectTransform* parent = dailyRewardListParentTransform.get();
    if (!parent) return;
    SceneObject& container = parent->gameObject();
    for (const auto& child : container.children())
        if (child->GetComponent<ListItemDailyReward>()) engine::Destroy(*child);
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // With no backend the counter is -1 and the tickets are 0, so no day shows as received and all
    // are locked.
    const int32_t claimed = backend ? backend->DailyRewardCount()[static_cast<size_t>(_type)] : -1;
    const int32_t tickets = backend && backend->Inventory() ? backend->Inventory()->DailyRewardTicket[static_cast<size_t>(_type)] : 0;
    const bool allLocked = AllLocked();
    for (int i = 1; i <= n; ++i) {
        const DayState state = StateOfDay(i, claimed, tickets, allLocked);
        BuildDay(&container).UpdateEntity(_type, i, DailyRewardList[static_cast<size_t>(i - 1)], state.received, state.locked);
    }
}

void UIPopupNewDailyReward::Close() {
    // A refused close leaves the main menu alone as well.
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshMenuGroup();
}

bool UIPopupNewbiePackageDailyReward::AllLocked() const {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Without a backend the purchase cannot be confirmed, so the days stay locked.
    if (!backend) return true;
    const auto& bought = backend->PurchasedLimitedPackageList();
    return std::find(bought.begin(), bought.end(), kNewbiePackage) == bought.end();
}

} // namespace game

namespace game {

void UIPopupNewbiePackageDailyReward::Refresh() {
    // The shared refresh must come first: it replaces the day rows, and the labels gathered below
    // have to belong to the new ones.
    UIPopupNewDailyReward::Refresh();
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const CatalogModel* catalog = backend ? backend->Catalog() : nullptr;
    const NormalPackageModel* package = nullptr;
    if (catalog)
        for (const NormalPackageModel& row : catalog->NormalPackageList)
            if (row.Id == NEWBIE_PACKAGE_NAME) package = &row;
    // the VIP line and the price come from the package's catalog row; without one neither shows
    if (engine::ui::Text* vip = _vipText.get()) {
        vip->gameObject().SetActive(package != nullptr);
        if (package) vip->SetText(UiText("vip_point") + " +" + std::to_string(package->VIPReward));
    }
    // Old references point at rows that were just replaced. Rows marked as destroyed are skipped
    // while collecting, so position p in both lists is day p + 1.
    dayTexts.clear();
    nameTexts.clear();
    if (RectTransform* parent = dailyRewardListParentTransform.get())
        for (const auto& child : parent->gameObject().children())
            if (!child->IsDestroyed())
                if (auto* row = child->GetComponent<ListItemDailyReward>()) {
                    dayTexts.push_back(row->indexText);
                    nameTexts.push_back(row->itemIdText);
                }
    const int32_t claimed = backend ? backend->DailyRewardCount()[static_cast<size_t>(_type)] : -1;
    for (size_t p = 0; p < dayTexts.size(); ++p) {
        // Same rule as StateOfDay: with claimed 2, positions 0 to 2, which are days 1 to 3, get
        // the received colour.
        const engine::Color colour = static_cast<int32_t>(p) <= claimed ? receivedColor : normalColor;
        for (const auto* texts : {&dayTexts, &nameTexts})
            if (engine::ui::Text* text = (*texts)[p].get()) text->color = colour;
    }
    const bool bought = !AllLocked();
    // True only when the catalog row was found and has a price, so the label below can read the
    // price from package.
    const bool priced = package && !package->RealMoneyPrice.empty();
    if (Button* purchase = _purchaseButton.get()) {
        purchase->gameObject().SetActive(!bought && priced);
        // Makes the button usable again after OnPurchaseButtonClicked disabled it, for instance
        // when a purchase did not go through.
        purchase->SetInteractable(true);
    }
    if (!bought && priced) SetLabel(_buyButtonText, UiText("bundle_package_basic_newbie_buybuttontext") + "\n" + package->RealMoneyPrice);
    OptionManager* options = OptionManager::Instance();
    // The refund link is shown only while the game's language is Korean; without an OptionManager
    // it is hidden.
    if (SceneObject* refund = refundObj.get())
        refund->SetActive(options && options->Language() == OptionManager::LanguageModeType::ko);
}

void UIPopupNewbiePackageDailyReward::OnPurchaseButtonClicked() {
    // Disabled before the shop is called, so a second tap cannot start another purchase in the
    // meantime.
    if (Button* purchase = _purchaseButton.get()) purchase->SetInteractable(false);
    OutgameShop::PurchaseNormalPackage(NEWBIE_PACKAGE_NAME);
}

void UIPopupNewbiePackageDailyReward::OnRefundLink() {
    if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenRefundPolicyPage();
}

} // namespace game
