/*
 * Shows the attendance event's rewards as rows and sends a claim when a row's button is pressed.
 * OpenWithValues opens the popup, Refresh rebuilds the rows from the live event info, and each row
 * keeps its list position, which travels back through RequestEventReward to OutgameRewards. A
 * granted claim closes the popup, and Close then runs the callback given at opening. The row
 * template has to be registered before the first Refresh, which the builder does.
 */
#include "game/ui/reward/UIPopupAttendanceEvent.h"

#include <chrono>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
using namespace engine::ui;
using namespace layout;

// ---- layout --------------------------------------------------------------------------------------------
// popup 1100 x 860: the headline, the rows in a column (one per reward), OK
// row 1000 x 90: gem icon or item icon at the left, name, "x count", GET at the right
constexpr Vector2 kPopupSize{1100, 860};
constexpr Vector2 kRowSize{1000, 90};
constexpr engine::Color kRow{0.2f, 0.2f, 0.26f, 1};
constexpr int64_t kClaimGuardMs = 500;

SceneObject& BuildRow() {
    RectTransform& root = CreateUiObject("List Item Event Reward");
    root.sizeDelta = kRowSize;
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemEventReward>();
    // Both icons sit on the same spot, so UpdateEntity shows one and hides the other for the codes
    // it knows.
    row.rewardGemIcon = RefTo(Fill(Box("Reward Gem Icon", o, {70, 70}, {-440, 0}), engine::Color::white()));
    row.rewardIcon = RefTo(Fill(Box("Reward Icon", o, {70, 70}, {-440, 0}), engine::Color::white()));
    row.rewardName = RefTo(Label("Reward Name", o, {480, 60}, {-120, 0}, 30, TextAnchor::MiddleLeft));
    row.rewardCount = RefTo(Label("Reward Count", o, {160, 60}, {210, 0}, 30));
    Button& get = TextButton("Get Button", o, {400, 0}, "GET", {170, 70});
    get.onClick.AddListener(row, [&row] { row.OnGetButtonClicked(); });
    row.getButton = RefTo(get);
    return *o;
}

// The currencies a day may pay, by their code: each named and drawn as the gem row is, so that no row
// reads only "x 10".
struct AttendanceCurrency {
    const char* code;
    const char* nameKey;
    const char* sprite;
};
constexpr AttendanceCurrency kCurrencies[] = {
    {"GE", "button_tab_gem", "Currency/bundle_gem_01"},
    {"FE", "item_feather", "Currency/feather"},
    {"RD", "item_rune_dust", "Currency/rune_dust"},
    {"LA", "item_latent_ability_stone", "Currency/latent_ability_stone"},
};

// The match is exact, including case. The result points into the constant table and stays valid;
// null means the code is not a currency.
const AttendanceCurrency* CurrencyOf(const std::string& code) {
    for (const AttendanceCurrency& currency : kCurrencies)
        if (code == currency.code) return &currency;
    return nullptr;
}

// Used for the click guard alone; the question of which day it is goes by the server's clock in
// Refresh.
int64_t DeviceMilliseconds() { return static_cast<int64_t>(UIViewMain::NowMilliseconds()); }

} // namespace

UIPopupAttendanceEvent& BuildUIPopupAttendanceEvent(SceneObject& canvas) {
    // Refresh creates its rows by this key, so the factory has to be known before the popup is
    // opened.
    engine::Resources::RegisterTemplate(UIPopupAttendanceEvent::kRowTemplate, BuildRow);
    auto& popup = PopupRoot<UIPopupAttendanceEvent>(canvas, "Attendance Event Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    popup.onOffTime = 0.1f;
    popup.addBackground = true;
    popup._textHeadline = RefTo(Label("Headline Text", o, {1000, 80}, {0, 370}, 44));
    RectTransform& rows = Box("Rows", o, {1000, 640}, {0, 0});
    auto& column = rows.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 4;
    popup.eventRewardListParentTransform = RefTo(rows);
    Button& close = TextButton("Close Button", o, {0, -370}, UiText("button_common_ok"));
    close.onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// ---- the row -------------------------------------------------------------------------------------------

void ListItemEventReward::UpdateEntity(int32_t rewardIndex, const std::string& itemId, const std::string& itemCode,
                                       int32_t count, bool available) {
    // Kept for OnGetButtonClicked, which sends it as the claim's index.
    index = rewardIndex;
    auto show = [](const engine::Ref<Image>& image, bool on) {
        if (image) image->gameObject().SetActive(on);
    };
    if (const AttendanceCurrency* currency = CurrencyOf(itemCode)) {
        show(rewardGemIcon, true);
        if (rewardGemIcon) rewardGemIcon->SetSprite(currency->sprite);
        show(rewardIcon, false);
        // The name carries the amount too: a count of 10 reads "10" followed by the currency's
        // name, next to "x 10" in the count label.
        SetLabel(rewardName, Format("{0} {1}", count, UiText(currency->nameKey)));
    } else if (itemCode == "relic") {
        // relic ids end in their two-digit number; another ending keeps the designed icon and name
        const auto number = itemId.size() >= 2 ? ParseInt32(std::string_view(itemId).substr(itemId.size() - 2)) : std::nullopt;
        if (number) {
            show(rewardGemIcon, false);
            show(rewardIcon, true);
            const std::string n = Format("{0:D2}", *number);
            if (rewardIcon) rewardIcon->SetSprite("Thumbnails/Relic_" + n);
            SetLabel(rewardName, TableText(LanguageDataType::ENTITY, "relic_name_" + n));
        }
    }
    SetLabel(rewardCount, Format("x {0}", count));
    if (getButton) getButton->SetInteractable(available);
}

void ListItemEventReward::OnGetButtonClicked() {
    if (UIPopupAttendanceEvent* popup = UIPopupAttendanceEvent::Instance()) popup->RequestEventReward(index);
}

// ---- the popup -----------------------------------------------------------------------------------------

UIPopupAttendanceEvent* UIPopupAttendanceEvent::Instance() { return engine::FindObjectOfType<UIPopupAttendanceEvent>(true); }

// The comparison is strict: a last claim on day 19999 leaves day 20000 open, and a last claim on
// day 20000 closes it until day 20001.
bool UIPopupAttendanceEvent::IsClaimableToday(double lastAttendanceDay, int64_t todayUtcDay) {
    return lastAttendanceDay < static_cast<double>(todayUtcDay);
}

void UIPopupAttendanceEvent::Open() { Debug::LogWarning("UIPopupAttendanceEvent shouldn't be open without parameters"); }

void UIPopupAttendanceEvent::OpenWithValues(std::function<void()> close) {
    // Calls the base class by name, because this class's own Open only logs a warning.
    UIPopup::Open();
    Refresh();
    onClose = std::move(close);
}

void UIPopupAttendanceEvent::Refresh() {
    RectTransform* parent = eventRewardListParentTransform.get();
    if (!parent) return;
    // The old rows go first, so a repeated refresh does not add a second set. Without event info
    // the list therefore stays empty.
    for (ListItemEventReward* old : parent->gameObject().GetComponentsInChildren<ListItemEventReward>(true))
        engine::Destroy(old->gameObject());
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const AttendanceEventInfoModel* info = live ? live->attendanceEventInfo.get() : nullptr;
    if (!info) return;
    SetLabel(_textHeadline, UiText(info->TitleName));
    // The day by the server's clock, as the backend judges the claim: a device clock set wrong neither
    // opens a claim the backend refuses nor holds back one it would grant.
    const int64_t today = std::chrono::floor<std::chrono::days>(Timer::NowUTC()).time_since_epoch().count();
    const bool available = IsClaimableToday(live->lastAttendanceTimestampday, today);
    int32_t i = 0;
    for (const AttendanceEventRewardModel& reward : info->AttendanceEventRewardList) {
        SceneObject* object = engine::Resources::Instantiate(kRowTemplate, &parent->gameObject());
        ListItemEventReward* row = object ? object->GetComponent<ListItemEventReward>() : nullptr;
        // A template without its component would fail for the following rewards too, so the loop
        // stops here. The unusable object is destroyed, and it would otherwise remain in the list.
        if (!row) {
            Debug::LogError("UIPopupAttendanceEvent: the row template has no reward row");
            if (object) engine::Destroy(*object);
            return;
        }
        if (object->parent() != &parent->gameObject()) object->SetParent(&parent->gameObject(), false);
        // The position in the reward list becomes the row's index, so the list order must match
        // what the claim request expects.
        row->UpdateEntity(i++, reward.ItemId, reward.ItemCode, reward.ItemCount, available);
    }
}

void UIPopupAttendanceEvent::RequestEventReward(int32_t rewardIndex) {
    const int64_t now = DeviceMilliseconds();
    // A click at 1000 ms blocks one at 1400 and lets one at 1500 through. A blocked click leaves
    // the stamp alone, so repeated tapping does not lengthen the wait.
    if (now - lastRequestRewardClickTimeStampMilliseconds < kClaimGuardMs) return;
    lastRequestRewardClickTimeStampMilliseconds = now;
    OutgameRewards* rewards = OutgameRewards::Instance();
    if (!rewards) return;
    // The reply may arrive after the popup is gone, so the callback holds a Ref and checks it; the
    // thanks are shown either way.
    engine::Ref<UIPopupAttendanceEvent> self(*this);
    rewards->RequestAttendanceEventReward(rewardIndex, [self] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_thank_you");
        if (UIPopupAttendanceEvent* popup = self.get()) popup->Close();
    });
}

void UIPopupAttendanceEvent::Close() {
    UIPopup::Close();
    // Runs after the base class has closed the popup, so the callback may open another screen. The
    // test is needed because calling an empty std::function throws.
    if (onClose) onClose();
}

} // namespace game
