/*
 * Models sound as state on the frame clock: which clips play, how far along they are and how loud.
 * Sources hold shared clips, usually found by path in a registry, and Update advances them until
 * they end. Loudness is worked out on request from the source and its mixer group. A source with
 * nothing sounding puts its updates to sleep, so code that starts a sound must wake them again.
 */
#include "engine/Audio.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/BehaviourSwitch.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr const char* kClipTable = "Audio/clips";

// The transparent comparison (std::less<>) lets Load search with a string_view without building a
// string first.
struct ClipRegistry {
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> reportedMissing;
    bool tableRead = false;
};

ClipRegistry& clipRegistry() {
    static ClipRegistry registry;
    return registry;
}

// The data folder's clip table joins the registry once; a malformed table or entry is reported and skipped.
void readClipTable(ClipRegistry& registry) {
    // Set before the text is loaded, so an absent or malformed table is not read again on every
    // Load; ClearRegistered allows another read.
    registry.tableRead = true;
    auto text = Resources::LoadText(kClipTable);
    if (!text) return;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
        Log::Write(LogType::Error,
                   std::string("Audio: the clip table ") + kClipTable + " is not a JSON object");
        return;
    }
    for (auto& [path, length] : table.items()) {
        // The type test must come first, because get<double> throws on a value that is not a
        // number. A length of 0 is accepted.
        if (!length.is_number() || !std::isfinite(length.get<double>()) || length.get<double>() < 0) {
            Log::Write(LogType::Error, std::string("Audio: clip \"") + path + "\" in " + kClipTable +
                                           " needs a length in seconds");
            continue;
        }
        // A clip registered in code before the first Load wins over the table's entry for the same
        // path.
        if (!registry.clips.contains(path))
            registry.clips[path] = std::make_shared<AudioClip>(path, length.get<float>());
    }
}

// Mixers are held weakly: the registry can reach them for a reset but does not keep them alive.
struct MixerRegistry {
    std::vector<std::weak_ptr<AudioMixer>> mixers;
    std::vector<std::pair<int, AudioSettings::ConfigurationHandler>> handlers;
    int nextHandlerId = 1;
};

MixerRegistry& mixerRegistry() {
    static MixerRegistry registry;
    return registry;
}

// Bare pointers without ownership; the constructor adds a source and the destructor takes it out.
std::vector<AudioSource*>& liveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

} // namespace

// --- clips

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    ClipRegistry& registry = clipRegistry();
    if (!registry.tableRead) readClipTable(registry);
    if (auto it = registry.clips.find(path); it != registry.clips.end()) return it->second;
    // The insertion succeeds only the first time a path is missed, which limits the log to one
    // line per path. A clip registered later is still found, since the clips are searched first.
    if (registry.reportedMissing.emplace(path).second)
        Log::Write(LogType::Error, "Audio: no clip \"" + std::string(path) + "\"");
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::Register(std::string path, float length) {
    auto clip = std::make_shared<AudioClip>(path, length);
    // The clip took its own copy of the path above, so the string can be moved into the key here.
    // Sources already holding a replaced clip keep the old one through their shared pointer.
    clipRegistry().clips[std::move(path)] = clip;
    return clip;
}

void AudioClip::ClearRegistered() {
    ClipRegistry& registry = clipRegistry();
    registry.clips.clear();
    registry.reportedMissing.clear();
    registry.tableRead = false;
}

// --- mixer

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    auto& mixers = mixerRegistry().mixers;
    // Dropping expired entries on each creation keeps the list from growing with mixers long gone.
    std::erase_if(mixers, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
    mixers.push_back(mixer);
    return mixer;
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::AddGroup(std::string group, std::string exposedParameter, float defaultDb) {
    groups_.push_back({std::move(group), std::move(exposedParameter), defaultDb, defaultDb});
}

const AudioMixer::Group* AudioMixer::FindByParameter(std::string_view parameter) const {
    for (const Group& g : groups_)
        if (g.parameter == parameter) return &g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    // Casting const away is sound here: this method is not const, so the group belongs to a
    // mutable mixer.
    auto* group = const_cast<Group*>(FindByParameter(parameter));
    if (!group) return false;
    group->db = db;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    const Group* group = FindByParameter(parameter);
    if (!group) return false;
    db = group->db;
    return true;
}

bool AudioMixer::HasGroup(std::string_view group) const {
    return std::any_of(groups_.begin(), groups_.end(), [group](const Group& g) { return g.name == group; });
}

// At -20 dB the gain is 10^(-20/20) = 0.1, at 0 dB it is 1.
float AudioMixer::GroupGain(std::string_view group) const {
    for (const Group& g : groups_)
        if (g.name == group) return std::pow(10.0f, g.db / 20.0f);
    return 1.0f;
}

void AudioMixer::ResetParameters() {
    for (Group& g : groups_)
        g.db = g.defaultDb;
}

// --- configuration changes

int AudioSettings::AddConfigurationChangedHandler(ConfigurationHandler handler) {
    MixerRegistry& registry = mixerRegistry();
    registry.handlers.emplace_back(registry.nextHandlerId, std::move(handler));
    return registry.nextHandlerId++;
}

void AudioSettings::RemoveConfigurationChangedHandler(int id) {
    std::erase_if(mixerRegistry().handlers, [id](const auto& h) { return h.first == id; });
}

void AudioSettings::NotifyConfigurationChanged(bool deviceWasChanged) {
    MixerRegistry& registry = mixerRegistry();
    // Mixers are reset before any handler runs, so volumes that a handler sets again are not
    // overwritten.
    for (auto& weak : registry.mixers)
        if (auto mixer = weak.lock()) mixer->ResetParameters();
    auto handlers = registry.handlers; // a handler may remove itself
    for (auto& [id, handler] : handlers)
        if (handler) handler(deviceWasChanged);
}

// --- sources

AudioSource::AudioSource() {
    liveSources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(liveSources(), this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    // Calling Play on a sounding source restarts its clip; one-shots carry on.
    time_ = 0;
    startFrame_ = Time::frameCount();
    ++playCount_;
    detail::WakeUpdates(*this);
}

// Silences the one-shots along with the clip. The next Update finds nothing playing and goes to
// sleep.
void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    // Read before the pointer is moved into the list, after which shot is null.
    const float length = shot->length();
    oneShots_.push_back({std::move(shot), volumeScale, length, Time::frameCount()});
    detail::WakeUpdates(*this);
}

// A volume of 0.5 through a group at -20 dB gives 0.05. One-shots keep their own volumeScale,
// which is not part of this result.
float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    float gain = output.mixer ? output.mixer->GroupGain(output.group) : 1.0f;
    return volume * gain;
}

std::vector<AudioSource*> AudioSource::AllPlaying() {
    std::vector<AudioSource*> out;
    // A source stays listed until its destructor runs, so one already marked destroyed has to be
    // filtered out.
    for (AudioSource* s : liveSources())
        if (!s->IsDestroyed() && s->isPlaying()) out.push_back(s);
    return out;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!isPlaying()) {
        detail::SleepUpdates(*this); // silent until played
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const int frame = Time::frameCount();
    // A 0.5 s clip started in frame 10 with steps of 0.25 s stays at 0 in that frame, reaches 0.25
    // in frame 11 and ends in frame 12.
    if (playing_ && frame != startFrame_) {
        const float length = clip ? clip->length() : 0;
        time_ += dt;
        if (time_ >= length) {
            if (loop && length > 0) {
                // The remainder carries the overshoot into the next round: a 2 s clip at 2.125
                // continues from 0.125. The length check above avoids a remainder by zero, so a
                // looping clip of no length simply stops.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& shot : oneShots_)
        if (shot.startFrame != frame) shot.remaining -= dt;
    // This also applies in the starting frame, so a one-shot of zero length goes at the first
    // Update.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

} // namespace engine
