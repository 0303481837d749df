/*
 * Keeps the player's options in memory and mirrors them in the preference store. LoadData fills
 * the fields, either from Awake or from the first getter that finds them unloaded, and pushes
 * volumes and frame rate to their managers. A setter compares the new value with the field and
 * calls the matching Save method only on a difference; that method updates the field, logs,
 * stores, and where needed informs the sound or performance manager. The Save methods can also be
 * called directly, and all but the frame rate one then write without comparing.
 */
#include "game/shell/OptionManager.h"

#include <locale>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/Numbers.h"
#include "game/shell/PerformanceManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/FontSetter.h"

namespace game {
namespace {

using engine::Prefs;

// These overloads give Log one spelling per type: booleans as "True" or "False", floats in
// invariant form, enums by name.
std::string Text(bool v) {
    return v ? "True" : "False";
}
std::string Text(float v) {
    return ToInvariantString(v);
}
std::string Text(int v) {
    return std::to_string(v);
}
template <NamedEnum E> std::string Text(E v) {
    return EnumName(v);
}

void StoreBool(const char* key, bool value) {
    Prefs::SetInt(key, value ? 1 : 0);
}

// Booleans are stored as 1 and 0; most read as on only when exactly 1. A value stored with another
// type keeps the default.
void ReadOnWhenOne(const char* key, bool& field) {
    // The comparison with 1 is strict, so a stored 2 reads as off. Without the key the field keeps
    // what it had, which on the first load is the default from the class.
    if (Prefs::HasKey(key)) field = Prefs::GetInt(key, field ? 1 : 0) == 1;
}

// Produces lines such as "OptionManager.SaveVibration: True".
template <class T> void Log(const char* operation, const T& value) {
    Debug::Log(std::string("OptionManager.") + operation + ": " + Text(value));
}

} // namespace

// The shared path of the boolean options. It doesn't compare, so the check for an unchanged value
// belongs to the setters. The key must be the one LoadData reads for the same field, or the choice
// is lost on the next start.
void OptionManager::SaveSwitch(bool& field, bool value, const char* operation, const char* key) {
    field = value;
    Log(operation, value);
    StoreBool(key, value);
}

OptionManager* OptionManager::Instance() {
    return SceneInstance<OptionManager>::Instance();
}

// Used when no known language is stored. A language added to LanguageModeType also needs a case
// here, or devices set to it start in en.
OptionManager::LanguageModeType OptionManager::LanguageFromSystem(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
    case SystemLanguage::Dutch:
        return LanguageModeType::nl;
    case SystemLanguage::English:
        return LanguageModeType::en;
    case SystemLanguage::French:
        return LanguageModeType::fr;
    case SystemLanguage::German:
        return LanguageModeType::de;
    case SystemLanguage::Italian:
        return LanguageModeType::it;
    case SystemLanguage::Japanese:
        return LanguageModeType::ja;
    case SystemLanguage::Korean:
        return LanguageModeType::ko;
    case SystemLanguage::Russian:
        return LanguageModeType::ru;
    case SystemLanguage::Spanish:
        return LanguageModeType::es;
    case SystemLanguage::Thai:
        return LanguageModeType::th;
    case SystemLanguage::Vietnamese:
        return LanguageModeType::vi;
    case SystemLanguage::ChineseSimplified:
        return LanguageModeType::zh_chs;
    case SystemLanguage::ChineseTraditional:
        return LanguageModeType::zh_cht;
    default:
        return LanguageModeType::en;
    }
}

void OptionManager::Awake() {
    // Runs even if a getter has already loaded the options, so LoadData has to stand being
    // repeated.
    LoadData();
}

void OptionManager::LoadData() {
    // Set before anything is read, so that a getter reached during the load returns its field
    // instead of starting the load again. Such a getter sees the previous value of any option that
    // is read further down.
    isValueLoaded = true;

    if (Prefs::HasKey(kLoginModeKey)) {
        int stored = Prefs::GetInt(kLoginModeKey, 0);
        // The mode is stored as a number, so the enum's values must not be renumbered. A number it
        // doesn't define, such as 7, becomes UNSET.
        loginMode =
            EnumDefines<LoginModeType>(stored) ? static_cast<LoginModeType>(stored) : LoginModeType::UNSET;
    }

    std::optional<LanguageModeType> storedLanguage;
    if (Prefs::HasKey(kLanguageKey)) {
        const std::string name = Prefs::GetString(kLanguageKey);
        // The language is stored by name, so its enumerators may be reordered but not renamed
        // without losing stored choices.
        storedLanguage = EnumFromName<LanguageModeType>(name);
        // the stored text is kept: only the game writes it, and a later version may know the name
        if (!storedLanguage)
            Debug::LogWarning("OptionManager.LoadData: unknown language \"" + name +
                              "\"; using the device's");
    }
    if (storedLanguage) {
        language = *storedLanguage;
    } else {
        language = LanguageFromSystem(engine::Application::systemLanguage());
        // On a first start the device's language is stored at once and from then on counts as the
        // player's choice, even if the device changes later. An unknown stored name has its key,
        // so it isn't overwritten.
        if (!Prefs::HasKey(kLanguageKey)) Prefs::SetString(kLanguageKey, EnumName(language));
    }

    // every later number text of the game is invariant
    std::locale::global(std::locale::classic());

    ReadOnWhenOne(kForceGlobalChatKey, forceGlobalChat);

    if (Prefs::HasKey(kSoundVolumeKey)) {
        soundVolume = Prefs::GetFloat(kSoundVolumeKey, soundVolume);
        // Loading uses the delayed calls, while SaveSound and SaveBGM use the direct ones. There
        // may be no sound manager yet, in which case only the field is set.
        if (SoundManager* sound = SoundManager::Instance()) sound->SetEffectVolumeDelayed(soundVolume);
    }
    if (Prefs::HasKey(kBGMVolumeKey)) {
        bgmVolume = Prefs::GetFloat(kBGMVolumeKey, 0.75f);
        if (SoundManager* sound = SoundManager::Instance()) sound->SetBGMVolumeDelayed(bgmVolume);
    } else {
        // Unlike the sound volume, a missing key puts this field back to its default on a repeated
        // load, and no volume is sent to the sound manager.
        bgmVolume = 0.75f;
    }

    ReadOnWhenOne(kVibrationKey, isVibrationOn);

    // Cleared first, so a repeated load that finds no usable manifest doesn't keep the old one.
    manifestData.reset();
    if (auto text = engine::Resources::LoadText(kManifestResource)) {
        // The last argument turns exceptions off: broken JSON comes back as a discarded value,
        // which is tested next. Valid JSON that isn't an object, such as an array, is refused as
        // well.
        auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object())
            manifestData = std::move(parsed);
        else
            Debug::LogWarning(std::string("OptionManager.LoadData: ") + kManifestResource +
                              " is not a JSON object");
    } else {
        Debug::Log("OptionManager.LoadData: No cloud manifest");
    }

    // This switch is on for any stored number except 0, whereas the others need exactly 1; a
    // stored 2 is on here and off there.
    if (Prefs::HasKey(kPostEffectKey)) isPostEffectOn = Prefs::GetInt(kPostEffectKey, 1) != 0;
    ReadOnWhenOne(kPerformanceMonitorKey, isPerformanceMonitorOn);
    // For the "Off" options a stored 1 means switched off, and a missing key leaves the field
    // false on the first load.
    ReadOnWhenOne(kDamageInfoOffKey, isDamageInfoOff);
    ReadOnWhenOne(kWindowKeyGuideOffKey, isWindowKeyGuideOff);
    ReadOnWhenOne(kCameraShakeOffKey, isCameraShakeOff);

    targetFrameRate = Prefs::GetInt(kTargetFrameRateKey, -1);
    // Has to follow the read above, since the manager itself is passed and its frame rate must
    // already be the stored one.
    PerformanceManager::AdjustFramerate(this);

    ReadOnWhenOne(kTouchMoveKey, isTouchMoveOn);
    ReadOnWhenOne(kAutoSkillKey, isAutoSkillOn);
    ReadOnWhenOne(kNotifyNewRaidsKey, notifyNewRaidsToggle);
}

// --- getters and setters

OptionManager::LoginModeType OptionManager::LoginMode() {
    // Loaded takes the field by reference, so the load it may trigger changes the field before its
    // value is copied out here. Passing by value would return the default on the first call.
    return Loaded(loginMode);
}
void OptionManager::SetLoginMode(LoginModeType value) {
    if (value != loginMode) SaveLoginMode(value);
}

OptionManager::LanguageModeType OptionManager::Language() {
    return Loaded(language);
}
void OptionManager::SetLanguage(LanguageModeType value) {
    if (value != language) SaveLanguage(value);
    // Done even when the language is unchanged, and only after the new one has been saved.
    FontSetter::didSetMinimumFontSize = false; // texts are measured again in the new language
}

bool OptionManager::ForceGlobalChat() {
    return Loaded(forceGlobalChat);
}
void OptionManager::SetForceGlobalChat(bool value) {
    if (value != forceGlobalChat) SaveForceGlobalChat(value);
}

float OptionManager::SoundVolume() {
    return Loaded(soundVolume);
}
void OptionManager::SetSoundVolume(float value) {
    // Floats are compared exactly, so even a step from 0.75 to 0.7501 is logged, stored and passed
    // on.
    if (value != soundVolume) SaveSound(value);
}

float OptionManager::BGMVolume() {
    return Loaded(bgmVolume);
}
void OptionManager::SetBGMVolume(float value) {
    if (value != bgmVolume) SaveBGM(value);
}

bool OptionManager::IsVibrationOn() {
    return Loaded(isVibrationOn);
}
void OptionManager::SetIsVibrationOn(bool value) {
    if (value != isVibrationOn) SaveVibration(value);
}

bool OptionManager::IsPostEffectOn() {
    return Loaded(isPostEffectOn);
}
void OptionManager::SetIsPostEffectOn(bool value) {
    if (value != isPostEffectOn) SavePostEffect(value);
}

bool OptionManager::IsPerformanceMonitorOn() {
    return Loaded(isPerformanceMonitorOn);
}
void OptionManager::SetIsPerformanceMonitorOn(bool value) {
    if (value != isPerformanceMonitorOn) SavePerformanceMonitor(value);
}

bool OptionManager::IsDamageInfoOff() {
    return Loaded(isDamageInfoOff);
}
void OptionManager::SetIsDamageInfoOff(bool value) {
    if (value != isDamageInfoOff) SaveDamageInfoOff(value);
}

bool OptionManager::IsWindowKeyGuideOff() {
    return Loaded(isWindowKeyGuideOff);
}
void OptionManager::SetIsWindowKeyGuideOff(bool value) {
    if (value != isWindowKeyGuideOff) SaveWindowKeyGuide(value);
}

bool OptionManager::IsCameraShakeOff() {
    return Loaded(isCameraShakeOff);
}
void OptionManager::SetIsCameraShakeOff(bool value) {
    if (value != isCameraShakeOff) SaveCameraShake(value);
}

int OptionManager::TargetFrameRate() {
    return Loaded(targetFrameRate);
}
void OptionManager::SetTargetFrameRate(int value) {
    if (value != targetFrameRate) SaveTargetFrameRate(value);
}

bool OptionManager::IsTouchMoveOn() {
    return Loaded(isTouchMoveOn);
}
void OptionManager::SetIsTouchMoveOn(bool value) {
    if (value != isTouchMoveOn) SaveTouchMove(value);
}

bool OptionManager::IsAutoSkillOn() {
    return Loaded(isAutoSkillOn);
}
void OptionManager::SetIsAutoSkillOn(bool value) {
    if (value != isAutoSkillOn) SaveAutoSkill(value);
}

bool OptionManager::NotifyNewRaidsToggle() {
    return Loaded(notifyNewRaidsToggle);
}
void OptionManager::SetNotifyNewRaidsToggle(bool value) {
    if (value != notifyNewRaidsToggle) SaveNotifyNewRaids(value);
}

const std::optional<nlohmann::ordered_json>& OptionManager::ManifestData() {
    // Returns a reference to the member, not a copy. Its content is replaced whenever LoadData
    // runs again, so callers shouldn't hold on to parts of it across a load.
    return Loaded(manifestData);
}

// --- saves

void OptionManager::SaveLoginMode(LoginModeType value) {
    loginMode = value;
    Log("SaveLoginMode", value);
    // Written as the enum's number, the form LoadData checks with EnumDefines.
    Prefs::SetInt(kLoginModeKey, static_cast<int>(value));
}

void OptionManager::SaveLanguage(LanguageModeType value) {
    language = value;
    Log("SaveLanguage", value);
    Prefs::SetString(kLanguageKey, EnumName(value));
}

void OptionManager::SaveForceGlobalChat(bool value) {
    SaveSwitch(forceGlobalChat, value, "SaveForceGlobalChat", kForceGlobalChatKey);
}

void OptionManager::SaveSound(float value) {
    soundVolume = value;
    Log("SaveSound.Voulume", value);
    Prefs::SetFloat(kSoundVolumeKey, value);
    // The value is already in the field and the store, so a missing sound manager costs only the
    // immediate effect; the next load applies the volume.
    if (SoundManager* sound = SoundManager::Instance()) sound->SetEffectVolume(value);
}

void OptionManager::SaveBGM(float value) {
    bgmVolume = value;
    Log("SaveBGM.Volume", value);
    Prefs::SetFloat(kBGMVolumeKey, value);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetBGMVolume(value);
}

void OptionManager::SaveVibration(bool value) {
    SaveSwitch(isVibrationOn, value, "SaveVibration", kVibrationKey);
}

void OptionManager::SavePostEffect(bool value) {
    SaveSwitch(isPostEffectOn, value, "SavePostEffect", kPostEffectKey);
}

void OptionManager::SavePerformanceMonitor(bool value) {
    SaveSwitch(isPerformanceMonitorOn, value, "SavePerformanceMonitor", kPerformanceMonitorKey);
}

void OptionManager::SaveDamageInfoOff(bool value) {
    SaveSwitch(isDamageInfoOff, value, "SaveDamageInfoOff", kDamageInfoOffKey);
}

void OptionManager::SaveWindowKeyGuide(bool value) {
    SaveSwitch(isWindowKeyGuideOff, value, "SaveWindowKeyGuide", kWindowKeyGuideOffKey);
}

void OptionManager::SaveCameraShake(bool value) {
    SaveSwitch(isCameraShakeOff, value, "SaveCameraShake", kCameraShakeOffKey);
}

void OptionManager::SaveTargetFrameRate(int value) {
    // Repeats the setter's check for direct calls, so an equal value neither adjusts the frame
    // rate again nor touches the store.
    if (value == targetFrameRate) return;
    targetFrameRate = value;
    Log("SaveTargetFrameRate", value);
    Prefs::SetInt(kTargetFrameRateKey, value);
    // Must come after the field is assigned, because the performance manager receives this object
    // rather than the new number.
    PerformanceManager::AdjustFramerate(this);
    // The old key is removed only once a changed frame rate has been stored under the current one;
    // nothing here reads it.
    Prefs::DeleteKey(kOldFrameRateCapKey);
}

void OptionManager::SaveTouchMove(bool value) {
    SaveSwitch(isTouchMoveOn, value, "SaveTouchMove", kTouchMoveKey);
}

void OptionManager::SaveAutoSkill(bool value) {
    SaveSwitch(isAutoSkillOn, value, "SaveAutoSkill", kAutoSkillKey);
}

void OptionManager::SaveNotifyNewRaids(bool value) {
    SaveSwitch(notifyNewRaidsToggle, value, "SaveNotifyNewRaids", kNotifyNewRaidsKey);
}

} // namespace game
