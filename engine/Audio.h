// Sound as the game sees it: clips (named assets with a length), sources that play them on the frame
// clock, a mixer whose groups are driven by exposed decibel parameters, and the notice of an audio
// configuration change. Without a sound device the state is kept (what plays, how loud) and can be read.
// Sound plays in real time: the time scale does not slow it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length < 0 ? 0 : length) {}

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return length_; }

    /// The clip of a resource path: a registered one, else an entry of the clip table "Audio/clips" in
    /// the data folder (path → seconds). A missing clip gives null and one logged error per path.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    /// Makes a clip known under a path (replacing one of the same path).
    static std::shared_ptr<const AudioClip> Register(std::string path, float length);
    /// Tests: forget registered clips, the table read and the paths reported missing.
    static void ClearRegistered();

private:
    std::string name_;
    float length_;
};

/// An audio mixer asset: groups whose volume follows an exposed parameter in decibels.
class AudioMixer {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    ~AudioMixer();

    const std::string& name() const { return name_; }
    /// A group whose attenuation is the exposed parameter (default value in dB).
    void AddGroup(std::string group, std::string exposedParameter, float defaultDb = 0);
    /// False when no group exposes the parameter.
    bool SetFloat(std::string_view parameter, float db);
    bool GetFloat(std::string_view parameter, float& db) const;
    bool HasGroup(std::string_view group) const;
    /// Linear gain of a group, 10^(dB/20); 1 for a group the mixer does not have.
    float GroupGain(std::string_view group) const;
    /// Every exposed parameter back to its default, as the sound device does when its output changes.
    void ResetParameters();

private:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    struct Group {
        std::string name, parameter;
        float defaultDb = 0, db = 0;
    };
    const Group* FindByParameter(std::string_view parameter) const;
    std::string name_;
    std::vector<Group> groups_;
};

/// Where a source's sound goes: a group of a mixer, or straight out when none.
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    std::string group;
};

class AudioSettings {
public:
    using ConfigurationHandler = std::function<void(bool deviceWasChanged)>;
    static int AddConfigurationChangedHandler(ConfigurationHandler handler);
    static void RemoveConfigurationChangedHandler(int id);
    /// The audio output changed (a headset plugged in): every mixer falls back to its defaults, then
    /// the handlers are told.
    static void NotifyConfigurationChanged(bool deviceWasChanged);
};

class AudioSource : public Behaviour {
public:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        float remaining = 0;
        int startFrame = -1;
    };

    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    /// Plays the clip whenever its object becomes active (set it before activating).
    bool playOnAwake = false;
    AudioMixerGroup output;

    /// Starts the clip from the beginning; nothing without a clip or while inactive.
    void Play();
    void Stop();
    /// Plays a clip once over whatever plays; nothing without a clip or while inactive.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1);

    /// The clip or a one-shot is sounding.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    /// Seconds into the clip.
    float time() const { return time_; }
    /// Volume as heard: volume times the output group's gain; 0 when muted.
    float effectiveVolume() const;
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    /// Times the clip was started by Play.
    int playCount() const { return playCount_; }

    /// Every live source that is sounding now.
    static std::vector<AudioSource*> AllPlaying();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0;
    int startFrame_ = -1; // the frame a sound started in does not count towards its length
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
