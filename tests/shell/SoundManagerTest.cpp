/*
 * Checks how volumes become mixer decibels, how interface sounds are found and limited, and when
 * vibration and music start. The fixture puts a sound manager on a new scene object, and the tests
 * call it and then read the mixer, the audio sources or the preferences to see what happened. Some
 * effects arrive only on the next frame, so the place of each Frame call is part of what is
 * checked. Tests that need options add an OptionManager to the same object, after the sound
 * manager exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class SoundManagerTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        managers = &engine::SceneObject::Create("Managers");
        sound = &SoundManager::CreateOn(*managers);
    }
    // Starts from NaN, which equals nothing, so a parameter the mixer does not know also fails the
    // caller's comparison and cannot pass as 0 dB.
    float Db(const char* parameter) const {
        float db = NAN;
        EXPECT_TRUE(sound->mixer->GetFloat(parameter, db));
        return db;
    }
    // Neither pointer owns anything. Destroying the object takes the manager with it, so after
    // that a test may use only what it copied out before.
    engine::SceneObject* managers = nullptr;
    SoundManager* sound = nullptr;
};

TEST(SoundVolumeCurve, VolumeToDecibels) {
    struct Case {
        float volume, db;
    };
    // The curve is steeper than 20 * log10(volume), which would give about -6 dB at one half.
    // Volumes above 1 stop at 0 dB and negative ones at -80 dB. NaN must end at -80 as well,
    // although it fails the comparisons a simple clamp relies on.
    for (Case c :
         {Case{1, 0}, Case{0.75f, -5.5516f}, Case{0.5f, -12.7283f}, Case{0.1f, -35.0127f}, Case{0, -80},
          Case{2, 0}, Case{-0.5f, -80}, Case{std::numeric_limits<float>::quiet_NaN(), -80}})
        EXPECT_NEAR(SoundManager::VolumeToDecibel(c.volume), c.db, 5e-5) << c.volume;
}

TEST_F(SoundManagerTest, SettersDriveTheirOwnMixerParameter) {
    // Three different volumes are used so that a setter writing to another's parameter shows up.
    sound->SetBGMVolume(0.75f);
    sound->SetEffectVolume(0.5f);
    sound->SetVoiceVolume(0);
    EXPECT_NEAR(Db(SoundManager::kBGMParameter), -5.5516f, 5e-5);
    EXPECT_NEAR(Db(SoundManager::kEffectParameter), -12.7283f, 5e-5);
    EXPECT_FLOAT_EQ(Db(SoundManager::kVoiceParameter), -80.0f);
    EXPECT_FLOAT_EQ(sound->mixerParamDict.at(SoundManager::kBGMParameter), Db(SoundManager::kBGMParameter));
}

TEST_F(SoundManagerTest, DelayedSettersWaitForTheNextFrame) {
    sound->SetBGMVolumeDelayed(0);
    sound->SetVoiceVolumeDelayed(0.5f);
    // Still the starting 0 dB: the delayed setter has only noted the request.
    EXPECT_FLOAT_EQ(Db(SoundManager::kBGMParameter), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Db(SoundManager::kBGMParameter), -80.0f);
    EXPECT_NEAR(Db(SoundManager::kVoiceParameter), -12.7283f, 5e-5);
}

TEST_F(SoundManagerTest, MuteLeavesTheOptionAlone) {
    auto& options = managers->AddComponent<OptionManager>();
    options.SetBGMVolume(0.5f);
    sound->MuteBGM();
    sound->MuteEffectVolume();
    // Muting acts on the mixer alone. The option and its stored preference keep 0.5, so the
    // player's chosen volume is still there to go back to.
    EXPECT_FLOAT_EQ(Db(SoundManager::kBGMParameter), -80.0f);
    EXPECT_FLOAT_EQ(Db(SoundManager::kEffectParameter), -80.0f);
    EXPECT_FLOAT_EQ(options.BGMVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(OptionManager::kBGMVolumeKey), 0.5f);
}

TEST_F(SoundManagerTest, InterfaceSoundsPlayByExactName) {
    sound->PlaySound("Coin");
    // Each source is checked, not just the expected one, so a name that started a second sound
    // would fail too.
    for (size_t i = 0; i < sound->sounds.size(); ++i)
        EXPECT_EQ(sound->sounds[i]->isPlaying(), i == 4) << SoundManager::kSoundNames[i];
    // The coin sound is stopped first, so that the empty list below can prove that the wrong case
    // and the empty name start nothing.
    sound->sounds[4]->Stop();
    sound->PlaySound("coin");
    sound->PlaySound("");
    EXPECT_TRUE(engine::AudioSource::AllPlaying().empty());
    sound->PlaySound("Button");
    EXPECT_TRUE(sound->sounds[0]->isPlaying());
    EXPECT_EQ(sound->sounds[0]->output.group, SoundManager::kEffectGroup);
}

TEST_F(SoundManagerTest, TheSameClipPlaysAtMostOnceInFiftyMilliseconds) {
    auto a = engine::AudioClip::Load("Sound/Coin");
    auto b = engine::AudioClip::Load("Sound/New");
    Frame(); // the manager counts from its first update
    EXPECT_TRUE(sound->CountAudioClipPlay(a));
    EXPECT_FALSE(sound->CountAudioClipPlay(a));
    EXPECT_TRUE(sound->CountAudioClipPlay(b));
    // This call comes 30 ms after the accepted play and is refused. The next comes at 60 ms and
    // passes, which also shows that a refused call does not restart the count: measured from the
    // refusal, only 30 ms would have gone by.
    Frame(0.03);
    EXPECT_FALSE(sound->CountAudioClipPlay(a));
    Frame(0.03);
    EXPECT_TRUE(sound->CountAudioClipPlay(a));
    // game time: a stopped clock lets nothing through again
    engine::Time::SetTimeScale(0);
    Frame(1.0);
    EXPECT_FALSE(sound->CountAudioClipPlay(a));
    // The time scale is set through a static call, not on the manager, so it is put back to normal
    // before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(SoundManagerTest, VibratesOnlyWhenTheOptionIsOn) {
    sound->Vibrate(); // no options in the scene: nothing
    EXPECT_EQ(engine::Application::vibrationCount(), 0);
    // Options added after the sound manager are still found, so they are looked up when Vibrate is
    // called. Vibration is on until it is switched off.
    auto& options = managers->AddComponent<OptionManager>();
    sound->Vibrate();
    EXPECT_EQ(engine::Application::vibrationCount(), 1);
    options.SetIsVibrationOn(false);
    sound->Vibrate();
    EXPECT_EQ(engine::Application::vibrationCount(), 1);
}

TEST_F(SoundManagerTest, VolumesSurviveAnAudioDeviceChange) {
    sound->SetBGMVolume(0.5f);
    sound->MuteEffectVolume();
    // The notification puts the mixer back to 0 dB, as the end of this test shows, so the two
    // changed values hold only because the manager writes them again.
    engine::AudioSettings::NotifyConfigurationChanged(true);
    EXPECT_NEAR(Db(SoundManager::kBGMParameter), -12.7283f, 5e-5);
    EXPECT_FLOAT_EQ(Db(SoundManager::kEffectParameter), -80.0f);
    EXPECT_FLOAT_EQ(Db(SoundManager::kVoiceParameter), 0.0f);

    // a destroyed manager no longer listens
    auto mixer = sound->mixer;
    // The mixer was copied out just before, since the manager is gone after this. The -3 dB then
    // set by hand must fall back to 0, with nobody left to restore it.
    engine::Destroy(*managers);
    mixer->SetFloat(SoundManager::kBGMParameter, -3.0f);
    engine::AudioSettings::NotifyConfigurationChanged(false);
    // Starts at a value other than 0, so a failed read cannot pass for a reset.
    float db = 1;
    mixer->GetFloat(SoundManager::kBGMParameter, db);
    EXPECT_FLOAT_EQ(db, 0.0f);
}

TEST_F(SoundManagerTest, MusicStartsOneFrameAfterItIsAskedFor) {
    sound->PlayBGM(); // no "BGM" object: nothing, no error
    Frame();
    auto& music = SoundManager::CreateMusic("Sound/BGM_Main", sound->mixer);
    auto* source = music.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    sound->PlayBGM();
    EXPECT_FALSE(source->isPlaying());
    Frame();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    sound->SetBGMVolume(0);
    // Zero volume is -80 dB, which is 10^(-80/20) = 0.0001 as a factor: very quiet, but not
    // exactly 0.
    EXPECT_NEAR(source->effectiveVolume(), 1e-4f, 1e-6);
}

} // namespace
