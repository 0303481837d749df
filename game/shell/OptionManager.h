// The player's device options (login mode, language, volumes, vibration, visual and battle switches, frame
// rate, chat and raid toggles). Each lives in the preference store under its own key, is read once and
// written back as soon as it changes.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "game/shell/Enum.h"

namespace game {

class OptionManager : public engine::Behaviour {
public:
    enum class LoginModeType { UNSET = 0, GUEST = 1, PLATFORM_DEFAULT = 2 };
    enum class LanguageModeType { en = 0, ko, zh_chs, zh_cht, ja, de, es, fr, vi, th, ru, it, nl };

    static constexpr const char* kLoginModeKey = "option_login_mode";
    static constexpr const char* kLanguageKey = "option_language_type_v2";
    static constexpr const char* kForceGlobalChatKey = "option_chat_force_global";
    static constexpr const char* kSoundVolumeKey = "option_sound_voulume";
    static constexpr const char* kBGMVolumeKey = "option_bgm_volume";
    static constexpr const char* kVibrationKey = "option_is_vibration_on";
    static constexpr const char* kPostEffectKey = "option_is_post_effect_on";
    static constexpr const char* kPerformanceMonitorKey = "option_is_performance_monitor_on";
    static constexpr const char* kDamageInfoOffKey = "option_is_damage_info_off";
    static constexpr const char* kWindowKeyGuideOffKey = "option_is_window_key_guide_off";
    static constexpr const char* kCameraShakeOffKey = "option_is_camera_shake_off";
    static constexpr const char* kTargetFrameRateKey = "option_target_framerate";
    static constexpr const char* kOldFrameRateCapKey = "frame_rate_cap";
    static constexpr const char* kTouchMoveKey = "option_is_touch_move_on";
    static constexpr const char* kAutoSkillKey = "option_auto_skill_on";
    static constexpr const char* kNotifyNewRaidsKey = "option_notify_new_raids";
    /// The build manifest resource whose build fields the option screen shows.
    static constexpr const char* kManifestResource = "Setting/buildManifest";

    /// The scene's option component: cached, else the first in the loaded scenes; null when none.
    static OptionManager* Instance();

    /// The option language of a device language; languages the game has no texts for give en.
    static LanguageModeType LanguageFromSystem(engine::SystemLanguage language);

    // Getters load every option first when they are not loaded yet; setters store a changed value.
    LoginModeType LoginMode();
    void SetLoginMode(LoginModeType value);
    LanguageModeType Language();
    void SetLanguage(LanguageModeType value);
    bool ForceGlobalChat();
    void SetForceGlobalChat(bool value);
    /// Effects and voices, 0 to 1.
    float SoundVolume();
    void SetSoundVolume(float value);
    /// Music, 0 to 1.
    float BGMVolume();
    void SetBGMVolume(float value);
    bool IsVibrationOn();
    void SetIsVibrationOn(bool value);
    bool IsPostEffectOn();
    void SetIsPostEffectOn(bool value);
    bool IsPerformanceMonitorOn();
    void SetIsPerformanceMonitorOn(bool value);
    bool IsDamageInfoOff();
    void SetIsDamageInfoOff(bool value);
    bool IsWindowKeyGuideOff();
    void SetIsWindowKeyGuideOff(bool value);
    bool IsCameraShakeOff();
    void SetIsCameraShakeOff(bool value);
    /// Frames per second; -1 means 60.
    int TargetFrameRate();
    void SetTargetFrameRate(int value);
    bool IsTouchMoveOn();
    void SetIsTouchMoveOn(bool value);
    bool IsAutoSkillOn();
    void SetIsAutoSkillOn(bool value);
    bool NotifyNewRaidsToggle();
    void SetNotifyNewRaidsToggle(bool value);

    // The player's push choices as the backend last confirmed them; not stored here, never loading.
    bool IsPushOff() const { return isPushOff; }
    void SetIsPushOff(bool value) { isPushOff = value; }
    bool IsPushNightOff() const { return isPushNightOff; }
    void SetIsPushNightOff(bool value) { isPushNightOff = value; }
    bool isPushOff = false;
    bool isPushNightOff = false;

    /// The build manifest, when the build carries one.
    const std::optional<nlohmann::ordered_json>& ManifestData();

    void SaveLoginMode(LoginModeType value);
    void SaveLanguage(LanguageModeType value);
    void SaveForceGlobalChat(bool value);
    void SaveSound(float value);
    void SaveBGM(float value);
    void SaveVibration(bool value);
    void SavePostEffect(bool value);
    void SavePerformanceMonitor(bool value);
    void SaveDamageInfoOff(bool value);
    void SaveWindowKeyGuide(bool value);
    void SaveCameraShake(bool value);
    void SaveTargetFrameRate(int value);
    void SaveTouchMove(bool value);
    void SaveAutoSkill(bool value);
    void SaveNotifyNewRaids(bool value);

    /// Reads every option from the store and applies the volumes and the frame rate.
    void LoadData();
    bool isValueLoaded = false;

protected:
    void Awake() override;

private:
    void EnsureLoaded() {
        if (!isValueLoaded) LoadData();
    }
    template <class T> const T& Loaded(const T& field) {
        EnsureLoaded();
        return field;
    }
    void SaveSwitch(bool& field, bool value, const char* operation, const char* key);

    LoginModeType loginMode = LoginModeType::UNSET;
    LanguageModeType language = LanguageModeType::en;
    bool forceGlobalChat = false;
    float soundVolume = 1;
    float bgmVolume = 0.75f;
    bool isVibrationOn = true;
    bool isPostEffectOn = true;
    bool isPerformanceMonitorOn = false;
    bool isDamageInfoOff = false;
    bool isWindowKeyGuideOff = false;
    bool isCameraShakeOff = false;
    int targetFrameRate = -1;
    bool isTouchMoveOn = true;
    bool isAutoSkillOn = true;
    bool notifyNewRaidsToggle = true;
    std::optional<nlohmann::ordered_json> manifestData;
};

HALBERD_ENUM_NAMES(OptionManager::LoginModeType, UNSET, GUEST, PLATFORM_DEFAULT)
HALBERD_ENUM_NAMES(OptionManager::LanguageModeType, en, ko, zh_chs, zh_cht, ja, de, es, fr, vi, th, ru, it,
                   nl)

} // namespace game
