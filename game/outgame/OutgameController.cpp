/*
 * Runs the frame around the main scene's screens: the popup stack, the back key, the overlays,
 * toasts and network alerts. Popups register themselves or are registered through PushPopupInStack
 * and leave through PopPopupInStack; the back key and RemoveAllPopupInStack work from the newest
 * live entry. A second list holds the popups that forbid multi-touch, and the engine's switch
 * follows whether it is empty. Popups and views are held through Refs that may have gone null, so
 * each use tests them first.
 */
#include "game/outgame/OutgameController.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "game/model/NetWorkErrorCode.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/popup/UIPopupAdsReward.h"
#include "game/ui/popup/UIPopupCurrency.h"
#include "game/ui/popup/UIPopupGenericInfo.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewPowerSaving.h"

namespace game {

namespace {

constexpr std::string_view kChatPopupClass = "UIPopupChat";
constexpr const char* kFadeCanvas = "Fade Canvas";
constexpr const char* kLoadingCanvas = "Loading Canvas";

bool NameContainsAny(const std::string& name, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return name.find(part) != std::string::npos; });
}

bool Holds(const std::vector<engine::Ref<UIPopup>>& list, const UIPopup* popup) {
    return std::any_of(list.begin(), list.end(), [popup](const auto& r) { return r.get() == popup; });
}

} // namespace

void OutgameController::Awake() {
    // Instance() answers from here on, before Start runs. The event subscription made next is
    // undone in OnDestroy.
    instance_ = engine::Ref<OutgameController>(this);
    SubscribeApplicationEvents();
    if (ApplicationEx::platform() == APP_PLATFORM::Windows) engine::ui::Screen::SetFullScreen(true);
}

void OutgameController::Start() {
    SetResolution();
    MonoSingletonManger::ListDestory();
    // The sign-in screens are connected before GameStart can begin the chain. The flag
    // runSignInChain must be set before Start, since it is read only here.
    ConnectSignInScreens();
    if (runSignInChain) GameStart();
}

void OutgameController::OnDestroy() {
    engine::ApplicationEvents::Unsubscribe(applicationEvents_);
    // The reference is cleared only if it still points here, so a controller that woke up in the
    // meantime keeps its place.
    if (instance_.get() == this) instance_.reset();
}

void OutgameController::SetResolution() {
    using engine::ui::Screen;
    Screen::SetOrientation(engine::ui::ScreenOrientation::AutoRotation);
    Screen::autorotateToPortrait = false;
    Screen::autorotateToPortraitUpsideDown = false;
    Screen::autorotateToLandscapeLeft = true;
    Screen::autorotateToLandscapeRight = true;
    if (ApplicationEx::platform() != APP_PLATFORM::Windows) return;
    // the PC edition's window keeps the reference width and the screen's shape
    if (Screen::fullScreen()) {
        Screen::SetResolution(1920, 1080, true);
    } else {
        // The cast keeps the division from being done in whole numbers. A 1280 by 800 window gives
        // 0.625 * 1920 = 1200, so it becomes 1920 by 1200.
        const double height = static_cast<double>(Screen::height()) / Screen::width() * 1920;
        Screen::SetResolution(1920, TruncateToInt32(height), false);
    }
}

void OutgameController::Update() {
    if (isClosing) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

// The cases run from the topmost layer down and each key press does at most one thing: the fade,
// the loading overlay, the newest popup, the more menu, then the quit question.
void OutgameController::OnBackKey() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowCanvas(kFadeCanvas)) {
        UIPopup* top = TopPopup();
        if (!top) return;
        const std::string& name = top->gameObject().name();
        // Names are matched by substring, so an object name with something added still counts. The
        // first group closes, the second leads to the quit question drawn over the fade, and any
        // other popup ignores the key.
        if (NameContainsAny(name, {"Alert 2 Popup", "Alert 1 Popup", "Email Make Popup", "Email Password Find Popup"}))
            top->Close();
        else if (NameContainsAny(name, {"Terms And Privacy", "Select Auth Method Popup", "Email Login Popup"}))
            AskQuit(true);
        return;
    }
    // While a request is loading the key is swallowed, so nothing beneath the overlay closes.
    if (ui && ui->IsShowCanvas(kLoadingCanvas)) return;
    if (UIPopup* top = TopPopup()) {
        top->Close();
        return;
    }
    if (UIViewMain* main = UIViewMain::Instance(); main && main->moreMenuGroup && main->moreMenuGroup->activeInHierarchy()) {
        main->OnMoreMenuCloseButtonClicked();
        return;
    }
    AskQuit(false);
}

void OutgameController::AskQuit(bool isOverFade) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The alert may outlive the scene, so its callback holds a Ref and does nothing once the
    // controller is gone.
    engine::Ref<OutgameController> self(this);
    ui->ShowAlertLocalized(
        "message_quit_check",
        [self] {
            if (OutgameController* c = self.get()) c->OnQuit();
        },
        [] {}, isOverFade, true);
}

void OutgameController::OnQuit() {
    // Set before the quit request so that Update ignores further back keys while the application
    // is ending.
    isClosing = true;
    engine::Application::Quit();
}

// Drops the entries whose popup no longer exists, from both lists.
void OutgameController::Prune() {
    std::erase_if(openedPopupStack, [](const auto& r) { return !r; });
    std::erase_if(openedNotMultiTouchPopupStack, [](const auto& r) { return !r; });
}

void OutgameController::PushPopupInStack(UIPopup* popup) {
    if (!popup) return;
    Prune();
    // A popup already in the stack keeps its position; RaisePopupInStack is what moves it to the
    // top.
    if (!Holds(openedPopupStack, popup)) openedPopupStack.emplace_back(popup);
    // Every popup but the chat keeps multi-touch off and the battle's input still while it is open.
    if (popup->ClassName() != kChatPopupClass && !Holds(openedNotMultiTouchPopupStack, popup)) {
        openedNotMultiTouchPopupStack.emplace_back(popup);
        engine::Input::SetMultiTouchEnabled(false);
    }
}

// Only the order of the main stack changes. The multi-touch list is left alone, since only its
// membership matters.
void OutgameController::RaisePopupInStack(UIPopup* popup) {
    if (!popup || !Holds(openedPopupStack, popup)) return;
    std::erase_if(openedPopupStack, [popup](const auto& r) { return r.get() == popup; });
    openedPopupStack.emplace_back(popup);
}

// Multi-touch returns only when the last popup that forbids it has gone: with two such popups
// open, closing one changes nothing. Dead entries are dropped in the same pass, so a destroyed
// popup cannot keep it off. A null popup just removes the dead entries.
void OutgameController::PopPopupInStack(UIPopup* popup) {
    std::erase_if(openedPopupStack, [popup](const auto& r) { return !r || r.get() == popup; });
    std::erase_if(openedNotMultiTouchPopupStack, [popup](const auto& r) { return !r || r.get() == popup; });
    if (openedNotMultiTouchPopupStack.empty()) engine::Input::SetMultiTouchEnabled(true);
}

bool OutgameController::IsNotUseMultiPopupView() const {
    // Live entries are counted, not the list's size, because a destroyed popup stays in the list
    // until the next push or pop.
    return std::any_of(openedNotMultiTouchPopupStack.begin(), openedNotMultiTouchPopupStack.end(),
                       [](const auto& r) { return static_cast<bool>(r); });
}

void OutgameController::RemoveAllPopupInStack() {
    // The number of passes is fixed beforehand, so the loop ends even when the top entry stays.
    // With shop, chat and info stacked in that order, info closes, then the chat is on top for the
    // remaining passes and shop stays open beneath it.
    const size_t passes = openedPopupStack.size();
    for (size_t i = 0; i < passes; ++i) {
        UIPopup* top = TopPopup();
        if (!top) return;
        UIPopup* chat = uiPopupChat.get();
        if (chat && top->gameObject().name() == chat->gameObject().name()) continue;
        top->Close();
    }
}

int OutgameController::OpenedPopupStackCount() const {
    return static_cast<int>(std::count_if(openedPopupStack.begin(), openedPopupStack.end(),
                                          [](const auto& r) { return static_cast<bool>(r); }));
}

UIPopup* OutgameController::TopPopup() const {
    // Dead entries are skipped, so the back key reaches the newest popup that still exists.
    for (auto it = openedPopupStack.rbegin(); it != openedPopupStack.rend(); ++it)
        if (UIPopup* p = it->get()) return p;
    return nullptr;
}

void OutgameController::ShowLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowCanvas(kLoadingCanvas);
}

void OutgameController::HideLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->HideCanvas(kLoadingCanvas);
}

bool OutgameController::IsShowLoading() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsShowCanvas(kLoadingCanvas);
}

void OutgameController::ShowPowerSavingCanvas() {
    if (UIViewPowerSaving* view = uiViewPowerSaving.get()) view->ShowPowerSavingMode();
}

bool OutgameController::IsPowerSaving() const {
    const UIViewPowerSaving* view = uiViewPowerSaving.get();
    return view && view->IsOn();
}

void OutgameController::PowerSavingUpdateItemAlarm(GameItemType type, int32_t count, const std::string& id) {
    if (UIViewPowerSaving* view = uiViewPowerSaving.get()) view->UpdateItemAlarm(type, count, id);
}

void OutgameController::PowerSavingUpdateItemAlarm(GameItemType type, const BigInteger& amount) {
    if (UIViewPowerSaving* view = uiViewPowerSaving.get()) view->UpdateItemAlarm(type, amount);
}

void OutgameController::ShowToast(const std::string& text, bool isImportant) {
    if (UIPopupToast* toast = uiPopupToast.get()) toast->ShowToast(text, isImportant);
}

void OutgameController::ShowToastInOverFade(const std::string& text, bool isImportant) {
    if (UIPopupToast* toast = uiPopupToastInOverFade.get()) toast->ShowToast(text, isImportant);
}

void OutgameController::ShowCurrencyPopup() {
    if (UIPopupCurrency* popup = uiPopupCurrency.get()) popup->Open();
}

void OutgameController::ShowGenericInfo(const std::string& text) {
    if (UIPopupGenericInfo* popup = uiPopupGenericInfo.get()) popup->OpenWithValues(text);
}

void OutgameController::ShowPopupAdsRewardQuest(const std::string& titleKey, const std::string& contentKey,
                                                const std::string& acceptKey, std::function<void()> onAccept) {
    // An empty lookup result counts as missing, and the key itself is shown in its place.
    auto text = [](const std::string& key) {
        std::string found = UiText(key);
        return found.empty() ? key : found;
    };
    if (UIPopupAdsReward* popup = uiPopupAdsReward.get())
        popup->OpenWithValues(text(titleKey), text(contentKey), text(acceptKey), std::move(onAccept));
}

// Fractions are cut off, so 2.9 seconds reads as 2; stamps and comparisons all use this same
// scale.
int32_t OutgameController::NetworkSeconds() { return TruncateToInt32(engine::Time::realtimeSinceStartup()); }

bool OutgameController::IsNetworkCooldown(int32_t stamp, int32_t cooldownSeconds) {
    // The sum is made in 64 bits so that it cannot overflow. With a stamp of 100 and a cooldown of
    // 2, second 101 leaves 1 and is refused with a toast, while second 102 leaves 0 and may go.
    const int64_t left = static_cast<int64_t>(stamp) + cooldownSeconds - NetworkSeconds();
    if (left <= 0) return false;
    ShowToast(Format(UiText("network_cooldown"), left), true);
    return true;
}

std::string OutgameController::NetErrorMessage(int32_t errorCode) {
    const std::string netError = NetErrorText("NET_ERROR");
    switch (errorCode) {
    case static_cast<int32_t>(NetWorkErrorCode::NONE_ERROR): return netError + "(0)";
    case static_cast<int32_t>(NetWorkErrorCode::NOT_OPEN_CONTENT): return UiText("message_coming_soon");
    case static_cast<int32_t>(NetWorkErrorCode::ARENA_NOT_RESET_SEASON): {
        // The UI table is asked first and the network-error table only when that gives nothing.
        std::string text = UiText("message_arena_start_fail_NotResetSeason");
        return text.empty() ? NetErrorText("message_arena_start_fail_NotResetSeason") : text;
    }
    default: break;
    }
    std::string text;
    // The enumerator's own name is the key into the error table. A code the enum lacks, or one
    // without a text, falls back to the general message with the number in brackets, as in
    // "(12345)" after it.
    if (EnumDefines<NetWorkErrorCode>(errorCode))
        text = NetErrorText(EnumName(static_cast<NetWorkErrorCode>(errorCode)));
    if (text.empty()) text = netError + Format("({0})", errorCode);
    return text;
}

void OutgameController::MessageBoxNetError(int32_t errorCode) {
    // The overlay goes first, because OnBackKey ignores the key for as long as it is shown.
    HideLoading();
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorMessage(errorCode));
}

} // namespace game
