// The game's sound service: drives the mixer's effect, music and voice volumes from the options, plays
// the five interface sounds by name, starts the music, throttles repeated clips and vibrates the device.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class SoundManager : public engine::Behaviour {
public:
    static constexpr const char* kEffectParameter = "volume_effect";
    static constexpr const char* kBGMParameter = "volume_bgm";
    static constexpr const char* kVoiceParameter = "volume_voice";
    /// The interface sounds, in the order of `sounds`.
    static constexpr std::array<std::string_view, 5> kSoundNames = {"Button", "Upgrade", "UpgradeFail", "New",
                                                                    "Coin"};
    /// Two plays of one clip closer than this (game seconds) play once.
    static constexpr float kReplayInterval = 0.05f;

    /// The scene's sound component: cached, else the first in the loaded scenes; null when none.
    static SoundManager* Instance();

    /// Decibels of an option volume: min(v^0.25, 1) × 80 − 80. A volume below 0 or not a number is silence.
    static float VolumeToDecibel(float volume);

    /// Scene data: the mixer with the three exposed parameters, the interface sources and the music.
    std::shared_ptr<engine::AudioMixer> mixer;
    std::array<engine::Ref<engine::AudioSource>, 5> sounds;

    void SetEffectVolume(float volume);
    void SetBGMVolume(float volume);
    void SetVoiceVolume(float volume);
    /// The same at the next frame.
    void SetEffectVolumeDelayed(float volume);
    void SetBGMVolumeDelayed(float volume);
    void SetVoiceVolumeDelayed(float volume);
    /// Silence for the moment; the options keep their values.
    void MuteBGM() { SetBGMVolume(0); }
    void MuteEffectVolume() { SetEffectVolume(0); }

    /// Plays the interface sound of that exact name; other names do nothing.
    void PlaySound(std::string_view name);
    /// At the next frame, plays the sound of the object named "BGM" when there is one.
    void PlayBGM();
    /// True when the clip may play now; false when it played less than kReplayInterval ago.
    bool CountAudioClipPlay(const std::shared_ptr<const engine::AudioClip>& clip);
    /// Vibrates the device once when the vibration option is on.
    void Vibrate();

    float timePassed = 0;
    std::map<std::shared_ptr<const engine::AudioClip>, float> audioClipPlayrecords;
    /// Last decibels set per mixer parameter, written again when the audio output changes.
    std::map<std::string, float, std::less<>> mixerParamDict;

    /// Builds the manager's scene data on `parent`: the game mixer and one child source per interface
    /// sound (clips "Sound/" + name). A missing clip leaves its source silent.
    static SoundManager& CreateOn(engine::SceneObject& parent);
    /// The scene's music: an object "BGM" with a looping source of the clip, on the mixer's music group.
    static engine::SceneObject& CreateMusic(std::string_view clipPath,
                                            const std::shared_ptr<engine::AudioMixer>& mixer);
    static constexpr const char* kEffectGroup = "Effect";
    static constexpr const char* kBGMGroup = "BGM";
    static constexpr const char* kVoiceGroup = "Voice";

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetParameter(const char* parameter, float volume);
    engine::Routine Delayed(const char* parameter, float volume);
    engine::Routine PlayBGMNextFrame();
    void OnAudioConfigurationChanged(bool deviceWasChanged);

    int configurationHandler_ = 0;
};

} // namespace game
