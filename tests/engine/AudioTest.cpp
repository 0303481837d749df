/*
 * Plays audio sources in a simulated world and checks what sounds, for how long and how loud.
 * Tests take clips of known length, step the world in frames and read playing time, one-shots and
 * volume back from the source. The fixture collects logged errors, so tests on missing or
 * malformed data can compare them. Log echo, time scale and resource root are set through static
 * calls, so they are put back once a test has changed them.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <fstream>
#include <functional>

using namespace engine;

namespace {

class AudioTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        hook = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        // The hook's function holds this fixture's address, so it must be gone before the fixture
        // is.
        Log::RemoveHook(hook);
        Log::SetEcho(true);
    }
    // Registers the clip under the same name at each call, with the length given. The source comes
    // back silent; the test starts it.
    AudioSource& Source(float clipLength, bool loop = false) {
        auto& source = SceneObject::Create("Source").AddComponent<AudioSource>();
        source.clip = AudioClip::Register("Test/Clip", clipLength);
        source.loop = loop;
        return source;
    }
    // An eighth of a second is exact in binary floating point, so frames add up to a clip's length
    // without rounding: four make exactly 0.5.
    void Frames(int count, double seconds = 0.125) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(AudioTest, ClipsComeFromTheDataTableAndAMissingOneIsReportedOnce) {
    auto coin = AudioClip::Load("Sound/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Sound/Coin");
    EXPECT_GT(coin->length(), 0.0f);
    EXPECT_EQ(AudioClip::Load("Sound/Coin"), coin); // one asset, one identity

    // Asked for twice on purpose: both calls return null, but only the first may log an error.
    EXPECT_EQ(AudioClip::Load("Sound/Nothing"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sound/Nothing"), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"Audio: no clip \"Sound/Nothing\""}));
}

// Three frames reach 0.375 of the 0.5 seconds and the fourth ends the clip. The looped source gets
// five frames, 0.625 seconds, so it wraps once and stands at 0.125.
TEST_F(AudioTest, AClipEndsAfterItsLengthAndALoopWraps) {
    AudioSource& once = Source(0.5f);
    once.Play();
    EXPECT_TRUE(once.isPlaying());
    Frames(3);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.time(), 0.375f);
    Frames(1);
    EXPECT_FALSE(once.isPlaying());

    AudioSource& looped = Source(0.5f, true);
    looped.Play();
    Frames(5);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_FLOAT_EQ(looped.time(), 0.125f);
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
}

TEST_F(AudioTest, SoundPlaysInRealTimeWhateverTheTimeScale) {
    AudioSource& once = Source(0.25f);
    Time::SetTimeScale(0);
    once.Play();
    Frames(2);
    EXPECT_FALSE(once.isPlaying());
    // The scale is set through a static call, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

// The source counts as playing through the one-shot alone: its own two-second clip was never
// started, so the play count stays 0. Two frames use up the shot's 0.25 seconds, and a null shot
// starts nothing.
TEST_F(AudioTest, OneShotsSoundOverTheClipAndEndOnTheirOwn) {
    AudioSource& source = Source(2.0f);
    auto shot = AudioClip::Register("Test/Shot", 0.25f);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source.isPlaying());
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(source.oneShots()[0].volumeScale, 0.5f);
    EXPECT_EQ(source.playCount(), 0);
    Frames(2);
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileInactive) {
    auto& source = SceneObject::Create("Silent").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.isPlaying());

    AudioSource& hidden = Source(1.0f);
    hidden.gameObject().SetActive(false);
    hidden.Play();
    EXPECT_FALSE(hidden.isPlaying());
}

// The explicit Play is the first start and the reactivation the second, hence the count of 2. The
// source begins again at 0, not at the 0.25 it had reached when it was hidden.
TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakeRestarts) {
    AudioSource& source = Source(1.0f);
    source.playOnAwake = true;
    source.Play();
    Frames(2);
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(AudioSource::AllPlaying().empty());
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.playCount(), 2);
    EXPECT_EQ(AudioSource::AllPlaying(), std::vector<AudioSource*>{&source});
}

TEST_F(AudioTest, MixerGroupsSetTheHeardVolume) {
    auto mixer = AudioMixer::Create("Mixer");
    mixer->AddGroup("Music", "volume_music");
    AudioSource& source = Source(1.0f);
    source.volume = 0.5f;
    source.output = {mixer, "Music"};
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.5f);
    // Group volumes are in decibels: -20 dB is a factor of 10^(-20/20) = 0.1, so the source's 0.5
    // is heard as 0.05. Before this the group stood at 0 dB and left the volume unchanged.
    EXPECT_TRUE(mixer->SetFloat("volume_music", -20.0f));
    EXPECT_NEAR(source.effectiveVolume(), 0.05f, 1e-6);
    EXPECT_FALSE(mixer->SetFloat("volume_unknown", -3.0f));
    float db = 1;
    // An unknown parameter leaves the output argument untouched, which is why it starts at a value
    // that can be recognised.
    EXPECT_FALSE(mixer->GetFloat("volume_unknown", db));
    EXPECT_FLOAT_EQ(db, 1.0f);
    source.mute = true;
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.0f);
}

TEST_F(AudioTest, ConfigurationChangeResetsMixersThenTellsTheHandlers) {
    auto mixer = AudioMixer::Create("Mixer");
    mixer->AddGroup("Music", "volume_music", -6.0f);
    mixer->SetFloat("volume_music", -40.0f);
    float seen = 0;
    bool device = false;
    // The handler reads the mixer during the notification, which shows the order: it finds the
    // group's initial -6 dB. Had the handlers been told before the reset, it would have read -40.
    int id = AudioSettings::AddConfigurationChangedHandler([&](bool changed) {
        device = changed;
        mixer->GetFloat("volume_music", seen);
    });
    AudioSettings::NotifyConfigurationChanged(true);
    EXPECT_TRUE(device);
    EXPECT_FLOAT_EQ(seen, -6.0f);
    AudioSettings::RemoveConfigurationChangedHandler(id);
    device = false;
    AudioSettings::NotifyConfigurationChanged(true);
    EXPECT_FALSE(device);
}

TEST_F(AudioTest, AMalformedClipTableIsReportedAndItsGoodEntriesServe) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "Audio");
    const auto previousRoot = Resources::Root();
    Resources::SetRoot(dir.path());
    struct Case {
        const char* table;
        size_t errorsExpected;
        bool goodLoads;
    };
    // In the first table the text and the negative length give one error each and "Good" still
    // loads. The other two are rejected whole with one error, and the Load that then finds no clip
    // adds another, so two are expected there as well.
    for (Case c : {Case{R"({"Good": 1.5, "Text": "x", "Negative": -2})", 2, true}, Case{"[1, 2]", 1, false},
                   Case{"{not json", 1, false}}) {
        // The temporary stream is closed at the end of this statement, so the table is fully
        // written before Load reads it.
        std::ofstream(dir / "Audio/clips.json") << c.table;
        // Forgets the clips of the table before, so that Load has to read the new file.
        AudioClip::ClearRegistered();
        errors.clear();
        auto good = AudioClip::Load("Good");
        EXPECT_EQ(good != nullptr, c.goodLoads) << c.table;
        if (good) {
            EXPECT_FLOAT_EQ(good->length(), 1.5f);
        }
        EXPECT_EQ(errors.size(), c.errorsExpected + (c.goodLoads ? 0 : 1)) << c.table; // + "no clip"
    }
    // Put back before the temporary directory goes out of scope, so that the root does not point
    // at a directory of this test.
    Resources::SetRoot(previousRoot);
}

TEST_F(AudioTest, ASilentSourceSoundsAgainWhenPlayed) {
    AudioSource& source = Source(0.5f);
    auto shot = AudioClip::Register("Test/Shot", 0.5f);
    struct Wake {
        const char* how;
        std::function<void()> play;
        std::function<float()> left; // seconds of sound left
    };
    const std::vector<Wake> wakes = {
        {"its clip played", [&] { source.Play(); }, [&] { return 0.5f - source.time(); }},
        {"a one-shot played", [&] { source.PlayOneShot(shot); },
         [&] { return source.oneShots().empty() ? 0 : source.oneShots()[0].remaining; }},
        {"shown again, playing when shown",
         [&] {
             source.playOnAwake = true;
             source.gameObject().SetActive(false);
             source.gameObject().SetActive(true);
             // Turned off again so that the flag is set only while the source is being shown.
             source.playOnAwake = false;
         },
         [&] { return 0.5f - source.time(); }},
    };
    for (const Wake& w : wakes) {
        Frames(3); // silent for some frames
        ASSERT_FALSE(source.isPlaying()) << w.how;
        w.play();
        EXPECT_TRUE(source.isPlaying()) << w.how;
        Frames(2);
        EXPECT_FLOAT_EQ(w.left(), 0.25f) << w.how;
        Frames(2);
        EXPECT_FALSE(source.isPlaying()) << w.how << ": it ended";
    }
}

} // namespace
