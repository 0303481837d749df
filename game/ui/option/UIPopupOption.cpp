/*
 * Builds the settings popup and keeps its widgets in step with the stored options. The builder
 * creates the widgets and ties each to a listener; Refresh goes the other way and writes the
 * stored values into them without firing those listeners. Simple switches and volumes go straight
 * to OptionManager, while language, chat and push changes also touch the connection, the login or
 * the backend. Dropdown entries are passed around as plain indexes, so the tables of languages and
 * frame rates must keep the order of the entries.
 */
#include "game/ui/option/UIPopupOption.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/shell/LanguageManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/CommunityLoungeManager.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/MoreManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupDeleteAccount.h"
#include "game/ui/main/UIViewMain.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

using Language = OptionManager::LanguageModeType;
constexpr int kLanguageCount = 13;
// Indexed by the language number, like the names in LanguageName, so both tables must follow the
// order of LanguageModeType. Number 1 gives "ko" here and its Korean name there. A new language
// needs an entry in both and a higher kLanguageCount.
constexpr const char* kLanguageCodes[kLanguageCount] = {"en", "ko", "zh_chs", "zh_cht", "ja", "de", "es",
                                                        "fr", "vi", "th",     "ru",     "it", "nl"};
// The position is the dropdown entry: entry 0 is the automatic choice, stored as -1, and entry 2
// is 60. The texts added in Refresh must keep this order.
constexpr int kFrameRates[] = {-1, 30, 60, 120};
// In seconds, counted from the last sync.
constexpr int32_t kManualSyncCooldown = 30;

engine::ui::Dropdown& DropDown(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
    using namespace layout;
    engine::ui::RectTransform& rect = Box(name, parent, {360, 60}, position);
    Fill(rect, kButton);
    auto& dropdown = rect.gameObject().AddComponent<engine::ui::Dropdown>();
    dropdown.captionText = engine::Ref<engine::ui::Text>(Label("Label", &rect.gameObject(), {340, 60}, {}, 28));
    return dropdown;
}

engine::ui::Slider& VolumeSlider(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
    using namespace layout;
    engine::ui::RectTransform& rect = Box(name, parent, {300, 40}, position);
    Fill(rect, kDim);
    auto& slider = rect.gameObject().AddComponent<engine::ui::Slider>();
    // Both x anchors sit at 0 and the size delta is zero, so the fill starts without width, as
    // high as the slider's box. With the pivot on its left edge it grows to the right once the
    // slider drives it through fillRect.
    engine::ui::RectTransform& fill = Box("Fill", &rect.gameObject(), {360, 40});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    fill.sizeDelta = {0, 0};
    // The fill takes no pointer hits, so a drag that starts on it reaches the slider's own box.
    Fill(fill, kButton).raycastTarget = false;
    slider.fillRect = engine::Ref<engine::ui::RectTransform>(fill);
    slider.SetMinValue(0);
    slider.SetMaxValue(1);
    return slider;
}

engine::ui::Button& Action(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                           const std::string& text, engine::Vector2 size = {280, 76}) {
    // LabelledButton hands the label back through this pointer, which is then used without a
    // check.
    engine::ui::Text* label = nullptr;
    engine::ui::Button& button = layout::LabelledButton(name, parent, position, label, size);
    label->SetText(text);
    label->fontSize = 26;
    return button;
}

// An empty reference is skipped, so Refresh can run through its list even when a widget is gone.
// The overload below does the same for a widget by switching its whole object, with its children.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->SetActive(shown);
}
template <class W> void Show(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.get()) w->gameObject().SetActive(shown);
}

// A number outside the table falls back to "en", as LanguageName falls back to "English".
std::string LanguageCode(int language) {
    return language >= 0 && language < kLanguageCount ? kLanguageCodes[language] : "en";
}

} // namespace

// ---- layout --------------------------------------------------------------------------------------------
// Left column: language, chat language, push rows, volumes, vibration, frame rate. Middle: the display and
// play switches. Right: the player's id and name, the account and service buttons, the version.
UIPopupOption& BuildUIPopupOption(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupOption>(canvas, "Option Popup", {1700, 960});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1600, 80}, {0, 430}, 48).SetText(UiText("title_option"));

    // the middle column's labels run right of their boxes, clear of the right column's buttons
    const float left = -600, mid = -160, right = 560;
    // the small buttons beside a slider or a value
    constexpr engine::Vector2 kSmallButton{150, 76};
    constexpr engine::Vector2 kResetButton{120, 76};
    Label("Language Label", o, {240, 60}, {left - 180, 340}, 28).SetText("Language");
    engine::ui::Dropdown& language = DropDown("Language Dropdown", o, {left + 120, 340});
    // The listeners here hold the popup by reference and so must not outlive it.
    language.onValueChanged.AddListener(popup, [&popup](int v) { popup.OnLanguageChanged(v); });
    popup.langugateDropDown = RefTo(language);
    Label("Chat Language Label", o, {240, 60}, {left - 180, 260}, 28).SetText("Chat");
    engine::ui::Dropdown& chat = DropDown("Chat Language Dropdown", o, {left + 120, 260});
    chat.onValueChanged.AddListener(popup, [&popup](int v) { popup.OnChatLanguageChanged(v); });
    popup.chatLangugateDropDown = RefTo(chat);

    engine::ui::Toggle& push = Checkbox("Push Toggle", o, {left - 120, 180}, "Push notices");
    push.onValueChanged.AddListener(popup, [&popup](bool on) { popup.OnPushToggleChanged(on); });
    popup.pushNotificationToggle = RefTo(push);
    // The row is kept as an object besides the toggle, so that Refresh can hide it on Windows.
    popup.pushNotificationTransform = engine::Ref<engine::SceneObject>(push.gameObject());
    engine::ui::Toggle& night = Checkbox("Night Push Toggle", o, {left - 120, 110}, "Night push notices");
    night.onValueChanged.AddListener(popup, [&popup](bool on) { popup.OnNightPushToggleChanged(on); });
    popup.pushNightNotificationToggle = RefTo(night);
    popup.pushNightNotificationTransform = engine::Ref<engine::SceneObject>(night.gameObject());

    Label("Effect Volume Label", o, {240, 60}, {left - 180, 30}, 28).SetText("Effects");
    engine::ui::Slider& fx = VolumeSlider("Effect Volume Slider", o, {left + 120, 30});
    fx.onValueChanged.AddListener(popup, [](float v) {
        if (OptionManager* options = OptionManager::Instance()) options->SetSoundVolume(v);
    });
    popup.soundFXSilder = RefTo(fx);
    // The reset goes through SetValue and not SetValueWithoutNotify, so that the listener above
    // also stores the new volume. Effects go back to the slider's maximum, 1.
    Action("Effect Reset Button", o, {left + 335, 30}, "Reset", kResetButton).onClick.AddListener(popup, [&popup] {
        if (engine::ui::Slider* s = popup.soundFXSilder.get()) s->SetValue(s->maxValue());
    });
    Label("Music Volume Label", o, {240, 60}, {left - 180, -50}, 28).SetText("Music");
    engine::ui::Slider& bgm = VolumeSlider("Music Volume Slider", o, {left + 120, -50});
    bgm.onValueChanged.AddListener(popup, [](float v) {
        if (OptionManager* options = OptionManager::Instance()) options->SetBGMVolume(v);
    });
    popup.bgmSlider = RefTo(bgm);
    // Music resets to three quarters of the maximum: 1 * 0.75 = 0.75.
    Action("Music Reset Button", o, {left + 335, -50}, "Reset", kResetButton).onClick.AddListener(popup, [&popup] {
        if (engine::ui::Slider* s = popup.bgmSlider.get()) s->SetValue(s->maxValue() * 0.75f);
    });

    engine::ui::RectTransform& vibrationRow = Box("Vibration Area", o, {600, 60}, {left, -130});
    popup.vibrationArea = engine::Ref<engine::SceneObject>(vibrationRow.gameObject());
    engine::ui::Toggle& vibration = Checkbox("Vibration Toggle", &vibrationRow.gameObject(), {-120, 0}, "Vibration");
    // The option is stored first; the short buzz then lets the player feel the setting, and comes
    // only on switching it on. Refresh sets this toggle without notifying, so opening the screen
    // doesn't buzz.
    vibration.onValueChanged.AddListener(popup, [](bool on) {
        if (OptionManager* options = OptionManager::Instance()) options->SetIsVibrationOn(on);
        if (on) engine::Application::Vibrate();
    });
    popup.vibrationToggle = RefTo(vibration);
    if (engine::ui::Text* text = vibration.gameObject().GetComponentInChildren<engine::ui::Text>())
        popup.vibrationText = RefTo(*text);
    Label("Frame Rate Label", o, {240, 60}, {left - 180, -210}, 28).SetText("Frame rate");
    engine::ui::Dropdown& frames = DropDown("Frame Rate Dropdown", o, {left + 120, -210});
    frames.onValueChanged.AddListener(popup, [&popup](int v) { popup.OnFrameRateChanged(v); });
    popup.frameRateDropDown = RefTo(frames);

    // the display and play switches: each stores its state in its option
    using Setter = void (OptionManager::*)(bool);
    // One row of the table below: the object's name, its label, the popup field that receives the
    // toggle, and the OptionManager setter its listener calls. The two member pointers let one
    // loop build and connect the whole column.
    struct Switch {
        const char* name;
        const char* text;
        engine::Ref<engine::ui::Toggle> UIPopupOption::*field;
        Setter set;
    };
    // Labels worded in the negative belong to options stored as "off" flags. A tick at "Hide
    // damage numbers" thus calls SetIsDamageInfoOff(true), with nothing inverted on the way. A
    // switch added here also needs its line in the list in Refresh, or it won't show its stored
    // state.
    const Switch switches[] = {
        {"Post Effect Toggle", "Post effects", &UIPopupOption::postEffectToggle, &OptionManager::SetIsPostEffectOn},
        {"Performance Monitor Toggle", "Performance monitor", &UIPopupOption::performanceMonitorToggle,
         &OptionManager::SetIsPerformanceMonitorOn},
        {"Damage Info Toggle", "Hide damage numbers", &UIPopupOption::damageInfoToggle, &OptionManager::SetIsDamageInfoOff},
        {"Camera Shake Toggle", "No camera shake", &UIPopupOption::cameraShakeToggle, &OptionManager::SetIsCameraShakeOff},
        {"Window Key Guide Toggle", "Hide key guides", &UIPopupOption::windowKeyGuideToggle,
         &OptionManager::SetIsWindowKeyGuideOff},
        {"Touch Move Toggle", "Move by touch", &UIPopupOption::touchMoveToggle, &OptionManager::SetIsTouchMoveOn},
        {"Auto Skill Toggle", "Auto skills", &UIPopupOption::autoSkillToggle, &OptionManager::SetIsAutoSkillOn},
        {"Notify New Raids Toggle", "Announce new raids", &UIPopupOption::notifyNewRaidsToggle,
         &OptionManager::SetNotifyNewRaidsToggle},
    };
    // The first row stands at 340 and each next one 80 lower, so the eighth is at 340 - 7 * 80 =
    // -220.
    float y = 340;
    for (const Switch& s : switches) {
        engine::ui::Toggle& toggle = Checkbox(s.name, o, {mid, y}, s.text);
        // Copied out so that the lambda holds the setter itself: the table is local and gone by
        // the time the toggle is clicked.
        const Setter set = s.set;
        toggle.onValueChanged.AddListener(popup, [set](bool on) {
            if (OptionManager* options = OptionManager::Instance()) (options->*set)(on);
        });
        popup.*s.field = RefTo(toggle);
        y -= 80;
    }
    // Must come after the loop, which fills windowKeyGuideToggle; it is used here without a check.
    popup.windowKeyGuideRow = engine::Ref<engine::SceneObject>(popup.windowKeyGuideToggle->gameObject());

    popup.idValueText = RefTo(Label("Id Value Text", o, {400, 50}, {right - 80, 350}, 26));
    popup.nicknameValueText = RefTo(Label("Nickname Value Text", o, {560, 50}, {right, 300}, 30));
    popup.idCopyButton = RefTo(Action("Id Copy Button", o, {right + 205, 350}, "Copy", kSmallButton));
    popup.idCopyButton->onClick.AddListener(popup, [&popup] { popup.OnIdCopyButton(); });
    Action("Nickname Change Button", o, {right - 150, 220}, "Change name").onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ShowNicknameChangePopup();
    });
    popup.couponButton = RefTo(Action("Coupon Button", o, {right + 150, 220}, "Coupon"));
    popup.couponButton->onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ShowCouponPopup();
    });
    popup.supportButton = RefTo(Action("Support Button", o, {right - 150, 130}, "Help"));
    popup.supportButton->onClick.AddListener(popup, [] {
        if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenHelp();
    });
    engine::ui::Button& community = Action("Community Button", o, {right + 150, 130}, "Community");
    community.onClick.AddListener(popup, [] {
        OptionManager* options = OptionManager::Instance();
        CommunityLoungeManager* lounge = CommunityLoungeManager::Instance();
        // Korean goes to the lounge, other languages to the fan page. With Korean set and no
        // lounge manager the press does nothing, since the else branch is tied to the language
        // alone. Without an OptionManager the fan page is used.
        if (options && options->Language() == Language::ko) {
            if (lounge) lounge->HomeMenu();
        } else if (PageOpenController* pages = PageOpenController::Instance()) {
            pages->OpenFanPage();
        }
    });
    // Both icons share one spot on the button; Refresh shows one of them by the current language.
    popup.loungeIcon = engine::Ref<engine::SceneObject>(Box("Lounge Icon", &community.gameObject(), {40, 40}, {-110, 0}).gameObject());
    popup.socialPageIcon = engine::Ref<engine::SceneObject>(Box("Social Page Icon", &community.gameObject(), {40, 40}, {-110, 0}).gameObject());
    Action("Sync Button", o, {right - 150, 40}, "Sync").onClick.AddListener(popup, [&popup] { popup.OnSyncButton(); });
    Action("Power Saving Button", o, {right + 150, 40}, "Power save").onClick.AddListener(popup, [&popup] {
        // This popup closes first, which also brings the main screen's right-top content back
        // before the power saving canvas is asked for.
        popup.Close();
        if (OutgameController* c = OutgameController::Instance()) c->ShowPowerSavingCanvas();
    });
    popup.deleteAccountButton = RefTo(Action("Delete Account Button", o, {right - 150, -50}, "Delete account"));
    popup.deleteAccountButton->onClick.AddListener(popup, [&popup] { popup.OnDeleteAccountButton(); });
    popup.msBindingButton = RefTo(Action("Email Button", o, {right + 150, -50}, "E-mail sign-in"));
    popup.msBindingButton->onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->OnBindingEmail();
    });
    popup.changeAccountButton = RefTo(Action("Change Account Button", o, {right - 150, -140}, "Change account"));
    popup.changeAccountButton->onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ShowReloginPopup();
    });
    popup.googlePlayLogOutButton = RefTo(Action("Sign Out Button", o, {right + 150, -140}, "Sign out"));
    popup.googlePlayLogOutButton->onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ExplicitSignOutSocial();
    });
    popup.googlePlayBindingButton = RefTo(Action("Platform Binding Button", o, {right - 150, -230}, "Link account"));
    popup.googlePlayBindingButton->onClick.AddListener(popup, [] {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->BindAuthToExistingGuestAccount();
    });
    popup.moreGameButton = RefTo(Action("More Game Button", o, {right + 150, -230}, "More games"));
    popup.moreGameButton->onClick.AddListener(popup, [&popup] { popup.OnMoreGameButton(); });
    // Stands at the same position as the platform binding button. Refresh keeps that one hidden;
    // showing both would lay one over the other.
    popup.adCheckButton = RefTo(Action("Ad Check Button", o, {right - 150, -230}, "Ad check"));
    popup.adCheckButton->onClick.AddListener(popup, [&popup] { popup.OnAdCheckButton(); });
    popup.versionInfoText = RefTo(Label("Version Text", o, {600, 50}, {right, -330}, 24));
    TextButton("Close Button", o, {0, -400}, UiText("button_common_cancel"), {320, 90}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Starts hidden; the widgets get their stored values in OpenWithValues.
    o->SetActive(false);
    return popup;
}

// ---- rules ---------------------------------------------------------------------------------------------

std::string UIPopupOption::LanguageName(int languageModeType) {
    static constexpr const char* kNames[kLanguageCount] = {
        "English", "한국어", "简体中文", "繁體中文", "日本語",   "Deutsch", "Español",
        "Français", "Tiếng Việt", "Thai", "Русский", "Italiano", "Nederlands"};
    return languageModeType >= 0 && languageModeType < kLanguageCount ? kNames[languageModeType] : "English";
}

// Entry 0 is "Global" and entry 1, when present, the chat of the player's language;
// OnChatLanguageChanged relies on that order. With "de" in the local list, language 5 gives
// {"Global", "Deutsch"}; without it, just {"Global"}. Servers "03" and "04" offer a single fixed
// chat whatever the language.
std::vector<std::string> UIPopupOption::ChatLanguageEntries(const std::string& serverId, int languageModeType,
                                                            const std::vector<std::string>& localChatList) {
    if (serverId == "03") return {"한국어"};
    if (serverId == "04") return {"日本語"};
    std::vector<std::string> entries{"Global"};
    const std::string code = LanguageCode(languageModeType);
    if (std::find(localChatList.begin(), localChatList.end(), code) != localChatList.end())
        entries.push_back(LanguageName(languageModeType));
    return entries;
}

// A sync at second 100 asked about at 110 leaves 100 + 30 - 110 = 20; from 130 on the result is 0.
// Both times must come from the same clock: a current time behind the last sync gives more than
// 30.
int32_t UIPopupOption::SyncCooldownLeft(int32_t lastSyncSeconds, int32_t nowSeconds) {
    return std::max<int32_t>(0, lastSyncSeconds + kManualSyncCooldown - nowSeconds);
}

// ---- behaviour -----------------------------------------------------------------------------------------
namespace {

int CurrentLanguage() {
    OptionManager* options = OptionManager::Instance();
    return static_cast<int>(options ? options->Language() : Language::en);
}

bool LocalChatExists() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Taken as a copy, so the fallback list doesn't depend on the temporary SettingModel. Refresh
    // uses the same fallback, which keeps this check in line with the entries shown.
    const std::vector<std::string> list = setting ? setting->LocalChatList : SettingModel{}.LocalChatList;
    return std::find(list.begin(), list.end(), LanguageCode(CurrentLanguage())) != list.end();
}

} // namespace

// Shows nothing; OpenWithValues is the way in.
void UIPopupOption::Open() { Debug::LogWarning("UIPopupOption: open it with OpenWithValues"); }

void UIPopupOption::OpenWithValues(int tabID) {
    UIPopup::Open();
    (void)tabID; // the screen shows its one page of settings whatever tab is asked for
    Refresh();
}

// Writes the stored options into the widgets and picks the buttons for the platform. Values are
// set through the WithoutNotify calls: a normal change would run the listeners and could raise the
// language alert, drop the chat or start the push routine just by opening the screen. Without an
// OptionManager it leaves the widgets as they stand. It also runs again after a push change was
// answered.
void UIPopupOption::Refresh() {
    OptionManager* options = OptionManager::Instance();
    if (!options) return;
    const int language = CurrentLanguage();
    const bool windows = ApplicationEx::platform() == APP_PLATFORM::Windows;
    Show(loungeIcon, language == static_cast<int>(Language::ko));
    Show(socialPageIcon, language != static_cast<int>(Language::ko));

    if (engine::ui::Dropdown* dropdown = langugateDropDown.get()) {
        // Cleared before filling, or each Refresh would append the list once more. One entry is
        // added per language, in order, so that the entry index is the language number.
        dropdown->ClearOptions();
        std::vector<std::string> names;
        // a language without texts of its own still picks its chat; its screens read English
        const LanguageManager* texts = LanguageManager::Instance();
        for (int i = 0; i < kLanguageCount; ++i) {
            // Without a LanguageManager no language is marked, as there is nothing to ask about
            // its texts.
            const bool own = !texts || texts->HasTexts(static_cast<Language>(i));
            names.push_back(LanguageName(i) + (own ? "" : " (English)"));
        }
        dropdown->AddOptions(names);
        dropdown->SetValueWithoutNotify(language);
    }
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (engine::ui::Dropdown* dropdown = chatLangugateDropDown.get()) {
        const auto entries = ChatLanguageEntries(user ? user->ServerId : std::string(), language,
                                                 setting ? setting->LocalChatList : SettingModel{}.LocalChatList);
        dropdown->ClearOptions();
        dropdown->AddOptions(entries);
        // Entry 1 is chosen when a local chat is offered and the player has not forced the global
        // one; a list of one entry stays at 0.
        dropdown->SetValueWithoutNotify(entries.size() > 1 && !options->ForceGlobalChat() ? 1 : 0);
    }
    // The options store push as "off" flags while the toggles show "on", hence the inversion here
    // and again in PushSettingRoutine.
    if (engine::ui::Toggle* t = pushNotificationToggle.get()) t->SetIsOnWithoutNotify(!options->isPushOff);
    if (engine::ui::Toggle* t = pushNightNotificationToggle.get()) t->SetIsOnWithoutNotify(!options->isPushNightOff);

    Show(supportButton, true);
    Show(couponButton, true);
    Show(moreGameButton, false);
    // Hidden for ordinary players and also while no setting is loaded.
    Show(adCheckButton, setting && setting->IsDeveloper);
    // the platform account buttons wait for a platform that offers them
    Show(googlePlayLogOutButton, false);
    Show(googlePlayBindingButton, false);
    Show(changeAccountButton, false);
    Show(deleteAccountButton, !windows);
    // every Windows player may move to an e-mail sign-in, a guest too, or else the e-mail screens stay out of reach
    Show(msBindingButton, windows);

    SetLabel(idValueText, user ? user->PlayerId : std::string());
    SetLabel(nicknameValueText, user ? user->NickName : std::string());
    const EditorData& build = ApplicationEx::EditorControllerData();
    // The manifest may hold the number as text or as a JSON number: text is taken as it is,
    // anything else is written out by dump(), so 57 becomes "57". dump() on text would add
    // quotation marks.
    std::string buildNumber;
    if (const auto& manifest = options->ManifestData(); manifest && manifest->is_object())
        if (auto it = manifest->find("buildNumber"); it != manifest->end())
            buildNumber = it->is_string() ? it->get<std::string>() : it->dump();
    // a build without a manifest has no number to show
    const std::string buildPart = buildNumber.empty() ? std::string() : " (Build " + buildNumber + ")";
    if (windows) {
        // On Windows the version code follows the version directly, with a pattern of four digits;
        // elsewhere it stands in parentheses.
        SetLabel(versionInfoText, "Version: " + build.version + Format("{0:0000}", build.verCode) + buildPart);
        Show(pushNotificationTransform, false);
        Show(pushNightNotificationTransform, false);
    } else {
        SetLabel(versionInfoText, Format("Version: {0}({1})", build.version, build.verCode) + buildPart);
    }
    if (engine::ui::Slider* s = soundFXSilder.get()) s->SetValueWithoutNotify(options->SoundVolume());
    if (engine::ui::Slider* s = bgmSlider.get()) s->SetValueWithoutNotify(options->BGMVolume());
    if (windows) {
        // On Windows the toggle is not just hidden: the stored option is switched off as well, on
        // each Refresh, so a value left on from before doesn't stay.
        Show(vibrationText, false);
        Show(vibrationToggle, false);
        options->SetIsVibrationOn(false);
    } else if (engine::ui::Toggle* t = vibrationToggle.get()) {
        t->SetIsOnWithoutNotify(options->IsVibrationOn());
    }
    // Hides the whole row, label and toggle together, whatever was set above.
    if (CommonUtil::isAndroidGPG()) Show(vibrationArea, false);
    // every switch shows its stored option
    const std::pair<engine::Ref<engine::ui::Toggle>*, bool> switches[] = {
        {&postEffectToggle, options->IsPostEffectOn()},       {&performanceMonitorToggle, options->IsPerformanceMonitorOn()},
        {&damageInfoToggle, options->IsDamageInfoOff()},      {&cameraShakeToggle, options->IsCameraShakeOff()},
        {&windowKeyGuideToggle, options->IsWindowKeyGuideOff()}, {&touchMoveToggle, options->IsTouchMoveOn()},
        {&autoSkillToggle, options->IsAutoSkillOn()},          {&notifyNewRaidsToggle, options->NotifyNewRaidsToggle()},
    };
    // The pairs point to the reference fields, so each toggle is looked up here and skipped when
    // it is gone.
    for (const auto& [toggle, on] : switches)
        if (engine::ui::Toggle* t = toggle->get()) t->SetIsOnWithoutNotify(on);
    if (engine::ui::Dropdown* dropdown = frameRateDropDown.get()) {
        dropdown->ClearOptions();
        dropdown->AddOptions({UiText("option_frame_auto"), "30fps", "60fps", "120fps"});
        const int rate = options->TargetFrameRate();
        // The search starts after the automatic entry. A stored 60 is found at index 2 and selects
        // entry 2; -1, or a rate not offered such as 45, isn't found and selects entry 0.
        const auto* at = std::find(std::begin(kFrameRates) + 1, std::end(kFrameRates), rate);
        dropdown->SetValueWithoutNotify(at == std::end(kFrameRates) ? 0 : static_cast<int>(at - std::begin(kFrameRates)));
    }
    Show(windowKeyGuideRow, windows);
}

// The main screen is refreshed so that it picks up changed settings, then gets its right-top
// content back. CloseWithOutShowRightTopContent does the same without that last step.
void UIPopupOption::Close() {
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->ShowRightTopContent();
    }
}

// Leaves the main screen's right-top content as it is, for a caller that doesn't want it to
// reappear on this close.
void UIPopupOption::CloseWithOutShowRightTopContent() {
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// Asks before changing the language, since accepting logs the player out and reloads the game. By
// then the dropdown already shows the new entry, so declining has to put the old one back.
void UIPopupOption::OnLanguageChanged(int entry) {
    const int current = CurrentLanguage();
    if (entry == current) return;
    // The alert is answered later, when this popup may be gone; the reference lets the cancel
    // callback find out.
    engine::Ref<UIPopupOption> self(*this);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowAlert(
        UiText("message_change_language"),
        [entry] {
            // The language is stored and the chat and login are ended before LoadMainGame, which
            // comes last so that the reload starts with the new language and without the old
            // session.
            if (OptionManager* options = OptionManager::Instance())
                options->SetLanguage(static_cast<Language>(entry));
            // the next login tells the backend the new language
            engine::Prefs::SetInt("is_server_lanugage_set", 0);
            engine::Prefs::Save();
            if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->IsMoreGameShown = true;
            if (ChatManager* chat = ChatManager::Instance()) chat->Disconnect();
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->Logout();
            if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame(true);
        },
        [self, current] {
            // Set back without notifying, or the listener would handle the reset as another
            // choice.
            if (UIPopupOption* p = self.get())
                if (engine::ui::Dropdown* dropdown = p->langugateDropDown.get()) dropdown->SetValueWithoutNotify(current);
        });
}

// Does nothing when the current language has no local chat, since there is no second choice to
// switch to. Picking the state already stored returns early too, so the chat connection isn't
// dropped for nothing.
void UIPopupOption::OnChatLanguageChanged(int entry) {
    OptionManager* options = OptionManager::Instance();
    if (!options || !LocalChatExists()) return;
    const bool global = entry == 0;
    if (global == options->ForceGlobalChat()) return;
    // the next chat connection joins the main channel of the new choice
    options->SetForceGlobalChat(global);
    // The open connection still belongs to the old choice, so it is ended after the new one is
    // stored.
    if (ChatManager* chat = ChatManager::Instance()) chat->Disconnect();
}

// Night push can't stay on without push: switching push off clears the night toggle, and
// OnNightPushToggleChanged switches push on with it. The other toggle is set without notifying, so
// the two handlers don't call each other.
void UIPopupOption::OnPushToggleChanged(bool on) {
    if (!on)
        if (engine::ui::Toggle* night = pushNightNotificationToggle.get()) night->SetIsOnWithoutNotify(false);
    // One routine at a time: a change made while it waits starts no second one, because the
    // toggles are read after the wait. It also isn't started while the popup is inactive.
    if (gameObject().activeInHierarchy() && !pushRoutineRunning) StartCoroutine(PushSettingRoutine());
}

void UIPopupOption::OnNightPushToggleChanged(bool on) {
    if (on)
        if (engine::ui::Toggle* push = pushNotificationToggle.get()) push->SetIsOnWithoutNotify(true);
    if (gameObject().activeInHierarchy() && !pushRoutineRunning) StartCoroutine(PushSettingRoutine());
}

// Changes within the wait go out together, as the toggles stand at its end.
engine::Routine UIPopupOption::PushSettingRoutine() {
    // Raised before the first wait, so a second toggle change can't start another routine. On the
    // normal path it stays up until the backend's answer comes.
    pushRoutineRunning = true;
    OutgameController* controller = OutgameController::Instance();
    if (controller) controller->ShowLoading();
    co_await engine::NextFrame();
    co_await engine::WaitForSecondsRealtime(1.5f);
    // Looked up again, as the controller or the widgets may have gone during the wait; pointers
    // from before it must not be reused.
    controller = OutgameController::Instance();
    const engine::ui::Toggle* push = pushNotificationToggle.get();
    const engine::ui::Toggle* night = pushNightNotificationToggle.get();
    if (!controller || !push || !night) {
        pushRoutineRunning = false;
        co_return;
    }
    engine::Ref<UIPopupOption> self(*this);
    OutgameControllerAccount* account = OutgameControllerAccount::Instance();
    // No request goes out on this path, so no callback will clean up: the loading display and the
    // flag are both reset here, or the flag would block later changes.
    if (!account) {
        controller->HideLoading();
        pushRoutineRunning = false;
        co_return;
    }
    // Both arguments are "off" flags in spite of the method's name. Push on and night off are sent
    // as false, true.
    account->SetPushNotificationOn(!push->isOn(), !night->isOn(), [self] {
        if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
        if (UIPopupOption* p = self.get()) {
            p->pushRoutineRunning = false;
            // Sets the toggles to what the options hold after the answer, which need not be what
            // the player clicked.
            p->Refresh();
        }
    });
}

void UIPopupOption::OnFrameRateChanged(int entry) {
    // Entry 2 stores kFrameRates[2], 60. Entry 0 and indexes outside the table store -1, the
    // automatic rate.
    if (OptionManager* options = OptionManager::Instance())
        options->SetTargetFrameRate(entry >= 1 && entry <= 3 ? kFrameRates[entry] : -1);
}

// A manual sync is held back for kManualSyncCooldown seconds after the last one; until then a
// toast names the seconds left and nothing is sent.
void UIPopupOption::OnSyncButton() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    const int32_t left = SyncCooldownLeft(controller->TimeSyncPlayerData, OutgameController::NetworkSeconds());
    if (left == 0) return controller->SyncPlayerData(true, "OnSyncButtonClick");
    controller->ShowToast(Format(UiText("network_cooldown"), left), true);
}

void UIPopupOption::OnDeleteAccountButton() {
    // Built on the first press, under this popup's own object, and reused afterwards; it is built
    // anew if the reference has become empty.
    if (!deleteAccountPopup) deleteAccountPopup = engine::Ref<UIPopupDeleteAccount>(BuildUIPopupDeleteAccount(gameObject()));
    if (UIPopupDeleteAccount* popup = deleteAccountPopup.get()) popup->Open();
}

void UIPopupOption::OnIdCopyButton() {
    // Copies the label's text as shown, so it matches what Refresh last wrote there.
    const engine::ui::Text* id = idValueText.get();
    engine::Clipboard::SetText(id ? id->text : std::string());
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_copy_id"));
}

void UIPopupOption::OnMoreGameButton() {
    MoreManager* more = MoreManager::Instance();
    // The in-game list is used when the manager says it can be shown. Otherwise, also without a
    // manager, the developer page opens through a static call that needs no instance.
    if (more && more->isMoreViewOk()) {
        if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ShowMoreGame();
        return;
    }
    MoreManager::openMoregameDeveloperPage();
}

void UIPopupOption::OnAdCheckButton() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Checked again at the press and not just in Refresh, because the setting may have changed
    // since the button was shown.
    if (!setting || !setting->IsDeveloper) return;
    // The callback receives an error or nothing; an error is just logged by its code, and the
    // player sees no message.
    services::ServiceRegistry::Ads().OpenAdInspector([](const std::optional<services::AdError>& error) {
        if (error) Debug::Log("**************** ads error : " + std::to_string(error->code));
    });
}

} // namespace game
