/*
 * Plays named effects and background music, and turns volumes into mixer decibels. CreateOn builds
 * the mixer, its groups and one source per sound name. Volume setters, immediate or delayed by a
 * frame, end in SetParameter, which writes the mixer and records the value in mixerParamDict, from
 * which a change of audio configuration is answered. Update advances the clock that
 * CountAudioClipPlay measures replays against.
 */
#include "game/shell/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/OptionManager.h"

namespace game {

SoundManager* SoundManager::Instance() {
    return SceneInstance<SoundManager>::Instance();
}

float SoundManager::VolumeToDecibel(float volume) {
    // a stored volume is not checked on its way here; a negative one would give no number at all
    if (!(volume > 0)) volume = 0;
    // The fourth root spreads the quiet end: 0 gives -80 dB, 0.0625 has the root 0.5 and gives -40
    // dB, 1 gives 0 dB. Louder volumes are capped at 0 dB.
    return std::min(std::pow(volume, 0.25f), 1.0f) * 80.0f - 80.0f;
}

SoundManager& SoundManager::CreateOn(engine::SceneObject& parent) {
    auto mixer = engine::AudioMixer::Create("GameMixer");
    mixer->AddGroup(kEffectGroup, kEffectParameter);
    mixer->AddGroup(kBGMGroup, kBGMParameter);
    mixer->AddGroup(kVoiceGroup, kVoiceParameter);

    auto& manager = parent.AddComponent<SoundManager>();
    manager.mixer = mixer;
    for (size_t i = 0; i < kSoundNames.size(); ++i) {
        auto& object = engine::SceneObject::Create(std::string(kSoundNames[i]), &parent);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = engine::AudioClip::Load("Sound/" + std::string(kSoundNames[i]));
        source.output = {mixer, kEffectGroup};
        // Slot i belongs to name i; PlaySound relies on this shared order.
        manager.sounds[i] = engine::Ref<engine::AudioSource>(source);
    }
    return manager;
}

engine::SceneObject& SoundManager::CreateMusic(std::string_view clipPath,
                                               const std::shared_ptr<engine::AudioMixer>& mixer) {
    // PlayBGMNextFrame finds the music by this object name, so the two must change together.
    auto& object = engine::SceneObject::Create("BGM");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Load(clipPath);
    source.loop = true;
    source.output = {mixer, kBGMGroup};
    return object;
}

void SoundManager::Awake() {
    configurationHandler_ = engine::AudioSettings::AddConfigurationChangedHandler(
        [this](bool deviceWasChanged) { OnAudioConfigurationChanged(deviceWasChanged); });
    // 0 dB is full volume, so a configuration change before any volume is set writes full volume
    // to all three groups.
    mixerParamDict = {{kEffectParameter, 0.0f}, {kBGMParameter, 0.0f}, {kVoiceParameter, 0.0f}};
}

// The handler captures this, so it must be removed before the manager goes away.
void SoundManager::OnDestroy() {
    engine::AudioSettings::RemoveConfigurationChangedHandler(configurationHandler_);
}

void SoundManager::Update() {
    timePassed += engine::Time::deltaTime();
}

void SoundManager::OnAudioConfigurationChanged(bool) {
    if (!mixer) return;
    for (const auto& [parameter, db] : mixerParamDict)
        mixer->SetFloat(parameter, db);
}

void SoundManager::SetParameter(const char* parameter, float volume) {
    const float db = VolumeToDecibel(volume);
    if (mixer) mixer->SetFloat(parameter, db);
    // Recorded even without a mixer, so a later configuration change can still apply it.
    mixerParamDict[parameter] = db;
}

void SoundManager::SetEffectVolume(float volume) {
    SetParameter(kEffectParameter, volume);
}
void SoundManager::SetBGMVolume(float volume) {
    SetParameter(kBGMParameter, volume);
}
void SoundManager::SetVoiceVolume(float volume) {
    SetParameter(kVoiceParameter, volume);
}

// The pointer is kept across the wait, so parameter must outlive the frame, as the constants
// passed below do.
engine::Routine SoundManager::Delayed(const char* parameter, float volume) {
    co_await engine::NextFrame();
    SetParameter(parameter, volume);
}

void SoundManager::SetEffectVolumeDelayed(float volume) {
    StartCoroutine(Delayed(kEffectParameter, volume));
}
void SoundManager::SetBGMVolumeDelayed(float volume) {
    StartCoroutine(Delayed(kBGMParameter, volume));
}
void SoundManager::SetVoiceVolumeDelayed(float volume) {
    StartCoroutine(Delayed(kVoiceParameter, volume));
}

// An unknown name or a source that no longer exists plays nothing and reports nothing.
void SoundManager::PlaySound(std::string_view name) {
    auto it = std::find(kSoundNames.begin(), kSoundNames.end(), name);
    if (it == kSoundNames.end()) return;
    if (engine::AudioSource* source = sounds[static_cast<size_t>(it - kSoundNames.begin())].get())
        source->Play();
}

engine::Routine SoundManager::PlayBGMNextFrame() {
    co_await engine::NextFrame();
    // Looked up after the wait, so music created or replaced during the current frame is the one
    // that plays.
    if (engine::SceneObject* bgm = engine::SceneObject::Find("BGM"))
        if (auto* source = bgm->GetComponent<engine::AudioSource>()) source->Play();
}

void SoundManager::PlayBGM() {
    StartCoroutine(PlayBGMNextFrame());
}

// Tells whether the clip may play now and, if so, records the time. A refusal leaves the record
// alone, so the interval runs from the last accepted play and steady requests cannot block a clip
// for good; exactly kReplayInterval later is accepted.
bool SoundManager::CountAudioClipPlay(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = audioClipPlayrecords.find(clip);
    if (it != audioClipPlayrecords.end() && timePassed - it->second < kReplayInterval) return false;
    audioClipPlayrecords[clip] = timePassed;
    return true;
}

void SoundManager::Vibrate() {
    OptionManager* options = OptionManager::Instance();
    // Without an option manager the setting is unknown, and the device stays still.
    if (options && options->IsVibrationOn()) engine::Application::Vibrate();
}

} // namespace game
