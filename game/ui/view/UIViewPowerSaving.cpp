/*
 * Builds the power-saving screen and runs it from opening to the last touch. The builder creates
 * the labels, icons and summary rows up front, with the rows hidden. ShowPowerSavingMode records
 * the chat connection and the camera's culling mask before it changes them, and
 * ClosePowerSavingMode restores from those records, so the two must stay in step. While the screen
 * is open, Update blinks the clock's separators, TimerRoutine rewrites its digits, and the
 * UpdateItemAlarm overloads bring up rows that AlignAlarms then centres. The isOn flag gates these
 * paths: touches and drop reports that arrive while it is false are ignored.
 */
#include "game/ui/view/UIViewPowerSaving.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/PostEffectVolume.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/view/ItemAlarm.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Black screen; the clock large in the middle, the release hint under it, battery and network in the top
// right corner, the drop summary in one centred row near the bottom; one touch area over everything.
namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

// The order is tied to UpdateBatteryInfo, which picks a picture by position; a reordered list
// would show the wrong state without any error.
const std::vector<std::string> kBatterySprites = {"PowerSaving/battery_charging", "PowerSaving/battery_low",
                                                  "PowerSaving/battery_full", "PowerSaving/battery_middle"};
const std::vector<std::string> kWifiSprites = {"PowerSaving/wifi_none", "PowerSaving/wifi_on"};
// One summary row for each item type the stage battle reports, in the order they are built.
constexpr GameItemType kAlarmTypes[] = {GameItemType::WEAPON, GameItemType::CLASS, GameItemType::MERCENARY,
                                        GameItemType::PET, GameItemType::GOLD, GameItemType::ENHANCE_STONE};
constexpr Vector2 kAlarmSize{220, 200};
constexpr float kAlarmY = -380;
constexpr float kClockY = 80;
// The two widths also set the spacing of the clock: neighbouring centres lie half of 170 + 60 =
// 115 apart, so the boxes touch without overlapping.
constexpr float kClockDigitWidth = 170;
constexpr float kClockSeparatorWidth = 60;

ui::RectTransform& Box(const std::string& name, SceneObject& parent, Vector2 size, Vector2 position) {
    ui::RectTransform& rect = ui::CreateUiObject(name, &parent);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

ui::Text& Label(const std::string& name, SceneObject& parent, Vector2 size, Vector2 position, int fontSize) {
    ui::Text& text = Box(name, parent, size, position).gameObject().AddComponent<ui::Text>();
    text.fontSize = fontSize;
    text.alignment = ui::TextAnchor::MiddleCenter;
    // Labels and icons do not take touches, so a tap on the clock or on a row still reaches the
    // backdrop's button and counts towards the release.
    text.raycastTarget = false;
    return text;
}

ui::Image& Icon(const std::string& name, SceneObject& parent, Vector2 size, Vector2 position) {
    ui::Image& image = Box(name, parent, size, position).gameObject().AddComponent<ui::Image>();
    image.raycastTarget = false;
    return image;
}

// The text key of what a summary row counts.
const char* KindKey(GameItemType type) {
    switch (type) {
    case GameItemType::WEAPON: return "tab_weapon";
    case GameItemType::CLASS: return "tab_class";
    case GameItemType::MERCENARY: return "tab_mercenary";
    case GameItemType::PET: return "stateInfo_Detail_Pet"; // a title_ key is shown in capitals
    case GameItemType::GOLD: return "item_gold";
    case GameItemType::ENHANCE_STONE: return "item_enhanceStone";
    default: return "";
    }
}

// The parts are stacked inside the 200-high box, which spans -100 to 100 around its centre: rank
// 66 to 98, picture -32 to 64, count -68 to -34, kind -98 to -70. A larger font or box for one of
// them has to take its room from the others.
ItemAlarm& BuildAlarm(SceneObject& parent, GameItemType type) {
    ui::RectTransform& rect = Box("Item Alarm " + std::string(EnumName(type)), parent, kAlarmSize, {0, kAlarmY});
    SceneObject& o = rect.gameObject();
    auto& alarm = o.AddComponent<ItemAlarm>();
    alarm.itemType = type;
    // top to bottom: the rank, the picture, the count, and what the row counts, so that a bare
    // "x1" under a placeholder still says what came in
    alarm.rankText = engine::Ref<ui::Text>(Label("Rank", o, {220, 32}, {0, 82}, 24));
    alarm.image = engine::Ref<ui::Image>(Icon("Icon", o, {96, 96}, {0, 16}));
    alarm.countText = engine::Ref<ui::Text>(Label("Count", o, {220, 34}, {0, -51}, 28));
    // ItemAlarm gets no reference to this label; ShowKind finds it again by the name "Kind", so
    // the two strings must match.
    Label("Kind", o, {220, 28}, {0, -84}, 22);
    // A row's active state doubles as the record that its type has been reported since the screen
    // opened. UpdateItemAlarm and AlignAlarms both read it, so a row has to start inactive.
    o.SetActive(false);
    return alarm;
}

// Names what the row counts, in the language of the moment it comes up.
void ShowKind(ItemAlarm& alarm) {
    // The text is looked up on each appearance rather than when the row is built, so a language
    // changed in between is picked up.
    if (SceneObject* kind = alarm.gameObject().FindChild("Kind"))
        if (auto* label = kind->GetComponent<ui::Text>()) label->SetText(UiText(KindKey(alarm.itemType)));
}

} // namespace

UIViewPowerSaving& BuildUIViewPowerSaving(SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewPowerSaving>();
    view.batterySpriteList = kBatterySprites;
    view.wifiSignalSpriteList = kWifiSprites;

    ui::RectTransform& back = ui::CreateUiObject("Backdrop", &canvas);
    back.StretchToParent();
    back.gameObject().AddComponent<ui::Image>().color = engine::Color{0, 0, 0, 1};
    // the whole screen takes the touches that count down to the release
    back.gameObject().AddComponent<ui::Button>().onClick.AddListener(view, [&view] { view.TouchScreen(); });

    // Centres of the five clock parts, symmetric about the middle: -230, -115, 0, 115 and 230.
    const float xs[5] = {-(kClockDigitWidth + kClockSeparatorWidth), -(kClockDigitWidth + kClockSeparatorWidth) / 2,
                         0, (kClockDigitWidth + kClockSeparatorWidth) / 2, kClockDigitWidth + kClockSeparatorWidth};
    const char* names[5] = {"Hours", "Separator 1", "Minutes", "Separator 2", "Seconds"};
    for (int i = 0; i < 5; ++i) {
        // Odd positions hold the colons. Their text is set here once; ShowTime writes only 0, 2
        // and 4, and Update fades 1 and 3.
        const bool separator = i % 2 == 1;
        ui::Text& label = Label(names[i], canvas, {separator ? kClockSeparatorWidth : kClockDigitWidth, 160},
                                {xs[i], kClockY}, 120);
        if (separator) label.SetText(":");
        view._timer[static_cast<size_t>(i)] = engine::Ref<ui::Text>(label);
    }
    view.closeInfoText = engine::Ref<ui::Text>(Label("Close Info Text", canvas, {1400, 60}, {0, -80}, 36));

    view.batteryInfoIcon = engine::Ref<ui::Image>(Icon("Battery Icon", canvas, {80, 40}, {780, 480}));
    view.batteryInfoText = engine::Ref<ui::Text>(Label("Battery Text", canvas, {120, 40}, {880, 480}, 28));
    view.wifiSignalInfoIcon = engine::Ref<ui::Image>(Icon("Wifi Icon", canvas, {48, 40}, {680, 480}));
    // Sits at the same place as the wifi icon; UpdateWifiInfo shows one or the other, never both.
    ui::Text& mobile = Label("Mobile Data Text", canvas, {100, 40}, {680, 480}, 28);
    mobile.SetText("LTE");
    view.mobileDataText = engine::Ref<SceneObject>(mobile.gameObject());

    for (GameItemType type : kAlarmTypes) view._itemAlarms.emplace_back(BuildAlarm(canvas, type));
    return view;
}

// ---- behaviour -----------------------------------------------------------------------------------------
void UIViewPowerSaving::ShowPowerSavingMode() {
    // A second opening must not run through: it would record the culling mask already set to 0 as
    // the original, and closing would then leave the world undrawn. It would also record the chat
    // as disconnected and start a second clock routine.
    if (isOn) return;
    isOn = true;
    offCount = 3;
    // AlignAlarms places rows from left to right in list order, so sorting by the type's enum
    // value fixes that order whatever type is reported first. Empty references sort as 0.
    std::stable_sort(_itemAlarms.begin(), _itemAlarms.end(), [](const auto& a, const auto& b) {
        const int ta = a ? static_cast<int>(a->itemType) : 0;
        const int tb = b ? static_cast<int>(b->itemType) : 0;
        return ta < tb;
    });
    ChatManager* chat = ChatManager::Instance();
    // Has to be read before the Disconnect below, or closing would never bring the chat back.
    previouslyConnected = chat && chat->IsConnected();
    if (chat) chat->Disconnect();
    if (UIViewMain* view = UIViewMain::Instance()) view->SetChatButtonActive(true);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->MuteBGM();
        sound->MuteEffectVolume();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideCanvas(kMainCanvas);
        ui->ShowCanvas(kCanvas);
    }
    // Looked up only while the reference is empty, so a camera assigned beforehand is kept, and
    // closing restores the same camera that was changed here.
    if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (engine::Camera* camera = mainCamera.get()) {
        originalCullingMask = camera->cullingMask;
        camera->cullingMask = 0; // the world is no longer drawn
    }
    if (!postProcessLayer) postProcessLayer = engine::Ref<engine::PostEffectVolume>(engine::FindObjectOfType<engine::PostEffectVolume>());
    if (engine::PostEffectVolume* post = postProcessLayer.get()) post->SetEnabled(false);
    // The hint, battery and network are brought up to date on opening; neither Update nor
    // TimerRoutine polls them afterwards.
    SetCloseInfo();
    UpdateBatteryInfo();
    UpdateWifiInfo();
    timerCoroutine = StartCoroutine(TimerRoutine());
}

void UIViewPowerSaving::SetCloseInfo() {
    std::string key = "button_power_saving_mode_release";
    // Windows has its own wording of the hint under a key with a suffix. Both texts receive the
    // number of touches still needed.
    if (ApplicationEx::platform() == APP_PLATFORM::Windows) key += "_click";
    SetLabel(closeInfoText, Format(UiText(key), offCount));
}

void UIViewPowerSaving::TouchScreen() {
    if (!isOn) return;
    // Opening sets the count to 3, so the first two touches rewrite the hint with 2 and then 1,
    // and the third closes the screen.
    --offCount;
    if (offCount <= 0)
        ClosePowerSavingMode();
    else
        SetCloseInfo();
}

void UIViewPowerSaving::ClosePowerSavingMode() {
    // TimerRoutine loops without end, so it has to be stopped here; otherwise each opening would
    // add another routine writing the same labels.
    StopCoroutine(timerCoroutine);
    isOn = false;
    if (SoundManager* sound = SoundManager::Instance())
        if (OptionManager* options = OptionManager::Instance()) {
            // The volumes come from the player's options, not from values saved at opening, so the
            // sound returns at the level the options hold now.
            sound->SetBGMVolume(options->BGMVolume());
            sound->SetEffectVolume(options->SoundVolume());
        }
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowCanvas(kMainCanvas);
        ui->HideCanvas(kCanvas);
    }
    // Without a camera at opening there is none here either, and the mask is left alone.
    if (engine::Camera* camera = mainCamera.get()) camera->cullingMask = originalCullingMask;
    if (engine::PostEffectVolume* post = postProcessLayer.get()) post->SetEnabled(true);
    if (previouslyConnected)
        if (OutgameController* controller = OutgameController::Instance()) OutgameChat::ChatOnOff(*controller);
    for (const auto& alarm : _itemAlarms)
        if (ItemAlarm* a = alarm.get(); a && a->gameObject().activeSelf()) {
            // Hiding the rows makes the next opening start with an empty summary, and the first
            // report of a type then fills in its whole row again.
            a->ReFreshAlarm();
            a->gameObject().SetActive(false);
        }
}

void UIViewPowerSaving::Update() {
    if (!isOn) return;
    // The fade runs from 0 to 1 in half a second and back in another half, so a blink lasts about
    // one second. Unscaled time keeps that pace whatever the game's time scale is.
    const float step = 2 * engine::Time::unscaledDeltaTime();
    if (_timerAlphaUp) {
        _timerAlphaValue = std::min(1.0f, _timerAlphaValue + step);
        if (_timerAlphaValue >= 1) _timerAlphaUp = false;
    } else {
        _timerAlphaValue = std::max(0.0f, _timerAlphaValue - step);
        if (_timerAlphaValue <= 0) _timerAlphaUp = true;
    }
    if (ui::Text* first = _timer[1].get()) {
        // Halved, so the colons never get brighter than 50% opacity. The second one copies the
        // whole colour, which keeps both in step.
        first->SetAlpha(_timerAlphaValue * 0.5f);
        if (ui::Text* second = _timer[3].get()) second->color = first->color;
    }
}

engine::Routine UIViewPowerSaving::TimerRoutine() {
    while (true) {
        ShowTime();
        co_await engine::WaitForSeconds(1);
    }
}

void UIViewPowerSaving::ShowTime() {
    const LocalTime now = Timer::NowLocal();
    // Rounding down to whole days gives local midnight; what remains is the time of day. At
    // 09:05:07 the labels read "09", "05" and "07".
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::seconds>(now - day));
    SetLabel(_timer[0], Format("{0:00}", clock.hours().count()));
    SetLabel(_timer[2], Format("{0:00}", clock.minutes().count()));
    SetLabel(_timer[4], Format("{0:00}", static_cast<int64_t>(clock.seconds().count())));
}

void UIViewPowerSaving::UpdateBatteryInfo() {
    const float level = engine::Application::batteryLevel();
    // a device without a battery reports no level: no "-100%"
    if (level < 0) {
        SetLabel(batteryInfoText, "");
        return;
    }
    // Rounded down, so 0.999 reads 99% and 100% appears only at a full level.
    SetLabel(batteryInfoText, Format("{0}%", static_cast<int64_t>(std::floor(level * 100))));
    int icon = -1;
    switch (engine::Application::batteryStatus()) {
    case engine::BatteryStatus::Charging: icon = 0; break;
    // Low is below 0.2 and full starts at 0.9, so 0.19 gives picture 1, 0.2 gives 3 and 0.9 gives
    // 2.
    case engine::BatteryStatus::Discharging: icon = level < 0.2f ? 1 : level >= 0.9f ? 2 : 3; break;
    default: break; // other states keep the icon shown
    }
    if (icon >= 0 && static_cast<size_t>(icon) < batterySpriteList.size())
        if (ui::Image* image = batteryInfoIcon.get())
            image->sprite = ui::Sprites::Load(batterySpriteList[static_cast<size_t>(icon)]);
}

void UIViewPowerSaving::UpdateWifiInfo() {
    const engine::NetworkReachability reach = engine::Application::internetReachability();
    ui::Image* icon = wifiSignalInfoIcon.get();
    SceneObject* mobile = mobileDataText.get();
    // On carrier data the text replaces the icon. Otherwise the icon shows, with the "on" picture
    // for a local network and the "none" picture for no connection.
    const bool carrier = reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    if (icon) {
        icon->gameObject().SetActive(!carrier);
        const size_t index = reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork ? 1 : 0;
        if (!carrier && index < wifiSignalSpriteList.size()) icon->sprite = ui::Sprites::Load(wifiSignalSpriteList[index]);
    }
    if (mobile) mobile->SetActive(carrier);
}

// Pet pictures live in their own folder, recognised by "pet" anywhere in the id: "pet_02" gives
// "Pets/Thumbnails/pet_02".
std::string UIViewPowerSaving::ItemSpritePath(const std::string& id) {
    return (id.find("pet") != std::string::npos ? "Pets/Thumbnails/" : "Thumbnails/") + id;
}

// Returns null for a type without a row; both UpdateItemAlarm overloads then drop the report.
ItemAlarm* UIViewPowerSaving::AlarmOf(GameItemType type) const {
    for (const auto& alarm : _itemAlarms)
        if (ItemAlarm* a = alarm.get(); a && a->itemType == type) return a;
    return nullptr;
}

void UIViewPowerSaving::UpdateItemAlarm(GameItemType type, int32_t count, const std::string& id) {
    if (!isOn) return;
    ItemAlarm* alarm = AlarmOf(type);
    if (!alarm) return;
    // A row already up only has its count updated; the id is not looked at again, and the number
    // of rows is unchanged, so no realignment is needed.
    if (alarm->gameObject().activeSelf()) {
        alarm->UpdateCount(count);
        return;
    }
    alarm->gameObject().SetActive(true);
    // the rank is the id's two-digit number (pets count three ranks higher); an id without one shows none
    std::string rank;
    int number = 0;
    if (id.size() >= 2) {
        const char* first = id.data() + id.size() - 2;
        const auto [end, error] = std::from_chars(first, id.data() + id.size(), number);
        // Both characters must be digits of the number: "05" gives 5, while "5a" stops early and
        // is rejected by the end check. "weapon_05" therefore looks up "rank_name_05", and
        // "pet_02" becomes 2 + 3 and looks up the same key.
        if (error == std::errc() && end == id.data() + id.size()) {
            if (id.find("pet") != std::string::npos) number += 3;
            rank = TableText(LanguageDataType::ENTITY, Format("rank_name_{0:00}", number));
        }
    }
    alarm->SetItemAlarm(ItemSpritePath(id), count, rank);
    ShowKind(*alarm);
    // Comes after the row is activated, because AlignAlarms counts active rows only.
    AlignAlarms();
}

void UIViewPowerSaving::UpdateItemAlarm(GameItemType type, const BigInteger& amount) {
    if (!isOn) return;
    ItemAlarm* alarm = AlarmOf(type);
    if (!alarm) return;
    if (alarm->gameObject().activeSelf()) {
        alarm->UpdateCount(amount);
    } else {
        alarm->gameObject().SetActive(true);
        // Only gold and enhance stones have a currency picture; another type passes an empty path
        // instead of a bare "Currency/".
        const char* icon = type == GameItemType::GOLD ? "bundle_gold_01"
                           : type == GameItemType::ENHANCE_STONE ? "slotmachine_icon_01"
                                                                 : "";
        alarm->SetItemAlarm(*icon ? std::string("Currency/") + icon : std::string(), amount);
        ShowKind(*alarm);
    }
    AlignAlarms();
}

void UIViewPowerSaving::AlignAlarms() {
    std::vector<ui::RectTransform*> rows;
    for (const auto& alarm : _itemAlarms)
        if (ItemAlarm* a = alarm.get(); a && a->gameObject().activeSelf())
            if (auto* rect = a->gameObject().GetComponent<ui::RectTransform>()) rows.push_back(rect);
    if (rows.empty()) return;
    const int n = static_cast<int>(rows.size());
    // The distance between centres is one row's width plus the gap: on a 1920-wide screen with
    // rows 220 wide, 19.2 + 220 = 239.2. The first active row stands for the size and height of
    // them all.
    const float w = _ratioBetweenAlarms * static_cast<float>(ui::Screen::width()) + rows.front()->rect().width;
    // Centres the rows about x = 0. Three rows start at k = -1 and land on -w, 0 and w. Four start
    // at -2 and the half step moves them to -1.5w, -0.5w, 0.5w and 1.5w.
    const int k = n / -2;
    const float y = rows.front()->anchoredPosition.y;
    const float half = n % 2 == 0 ? 0.5f : 0.0f;
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)]->anchoredPosition = {w * (static_cast<float>(k + i) + half), y};
}

} // namespace game
