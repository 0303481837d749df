/*
 * Checks the option manager at its three borders: the key-value store it loads from and saves to,
 * the engine settings it applies, and the mixer it reaches through the sound manager. A test seeds
 * Prefs before creating the component, because loading happens as the component wakes or at the
 * first getter that needs the values. Later changes go through setters, which store, apply and
 * log. The fixture collects the information lines so that tests can also see when nothing was
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/OptionManager.h"
#include "game/shell/PerformanceManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/FontSetter.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Prefs;
using Lang = OptionManager::LanguageModeType;

namespace {

class OptionManagerTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        hook =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                // Keeps plain information lines and drops warnings and errors, so the exact list
                // comparison in the tests is not disturbed by them.
                if (type == engine::LogType::Log) infoLines.push_back(text);
            });
        // A fresh store takes its language from the device, so tests that do not care about it
        // still start from a known one.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        // the information lines show on a development edition
        ApplicationEx::EditorControllerData().ProjectType = ProjectType::DevServer_Dev;
    }
    // The hook captures this fixture, so it has to be gone before the fixture is.
    void TearDown() override { engine::Log::RemoveHook(hook); }

    // The shell's managers as the main scene holds them.
    OptionManager& Managers() {
        auto& object = engine::SceneObject::Create("Managers");
        // The sound manager comes first, so it exists when the options wake. Keeping the pointer
        // is what makes MixerDb() usable; a test that does not call Managers() must set it by
        // itself.
        sound = &SoundManager::CreateOn(object);
        return object.AddComponent<OptionManager>();
    }
    float MixerDb(const char* parameter) const {
        // NAN compares unequal to everything, so an unknown parameter also fails the caller's
        // check instead of passing as 0 dB.
        float db = NAN;
        EXPECT_TRUE(sound->mixer->GetFloat(parameter, db));
        return db;
    }

    int hook = 0;
    std::vector<std::string> infoLines;
    // Not owned: it points at the component on the scene object made last by Managers().
    SoundManager* sound = nullptr;
};

// Languages without an entry of their own fall back to English: Portuguese does, and so does plain
// Chinese, while the simplified and traditional variants are told apart. The result is stored at
// once, under the name of the enum value.
TEST_F(OptionManagerTest, FreshInstallationTakesAndStoresTheDeviceLanguage) {
    struct Case {
        engine::SystemLanguage device;
        Lang expected;
        const char* stored;
    };
    using engine::SystemLanguage;
    for (Case c :
         {Case{SystemLanguage::German, Lang::de, "de"}, Case{SystemLanguage::Portuguese, Lang::en, "en"},
          Case{SystemLanguage::Chinese, Lang::en, "en"},
          Case{SystemLanguage::ChineseSimplified, Lang::zh_chs, "zh_chs"},
          Case{SystemLanguage::ChineseTraditional, Lang::zh_cht, "zh_cht"},
          Case{SystemLanguage::Dutch, Lang::nl, "nl"}, Case{SystemLanguage::Unknown, Lang::en, "en"}}) {
        // Each pass stores a language, and a stored one wins over the device, so the next case
        // needs an empty store.
        Prefs::DeleteAll();
        engine::Application::SetSystemLanguage(c.device);
        OptionManager& options = engine::SceneObject::Create("o").AddComponent<OptionManager>();
        EXPECT_EQ(options.Language(), c.expected) << c.stored;
        EXPECT_EQ(Prefs::GetString(OptionManager::kLanguageKey), c.stored);
    }
}

TEST_F(OptionManagerTest, StoredLanguageWinsOverTheDeviceAndAnUnknownNameIsKept) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Korean);
    Prefs::SetString(OptionManager::kLanguageKey, "ja");
    EXPECT_EQ(Managers().Language(), Lang::ja);

    Prefs::SetString(OptionManager::kLanguageKey, "pt_br");
    engine::Log::SetEcho(false);
    OptionManager& second = engine::SceneObject::Create("o2").AddComponent<OptionManager>();
    engine::Log::SetEcho(true);
    // "pt_br" matches no language, so the device's Korean is used for this run. The stored text
    // stays as it was, unlike on a fresh installation, where the choice is written back.
    EXPECT_EQ(second.Language(), Lang::ko);
    EXPECT_EQ(Prefs::GetString(OptionManager::kLanguageKey), "pt_br");
}

// The value 2 separates the two reading rules: it counts as on under "unless 0" and as off under
// "only when 1". The last four expectations cover a value of the wrong type and keys that were not
// stored, which give the defaults.
TEST_F(OptionManagerTest, StoredBooleansFollowTheirReadingRule) {
    Prefs::SetInt(OptionManager::kPostEffectKey, 2); // on unless 0
    Prefs::SetInt(OptionManager::kVibrationKey, 2);  // on only when 1
    Prefs::SetInt(OptionManager::kCameraShakeOffKey, 1);
    Prefs::SetInt(OptionManager::kTouchMoveKey, 0);
    Prefs::SetString(OptionManager::kAutoSkillKey, "1"); // another type keeps the default
    OptionManager& options = Managers();
    EXPECT_TRUE(options.IsPostEffectOn());
    EXPECT_FALSE(options.IsVibrationOn());
    EXPECT_TRUE(options.IsCameraShakeOff());
    EXPECT_FALSE(options.IsTouchMoveOn());
    EXPECT_TRUE(options.IsAutoSkillOn());
    EXPECT_FALSE(options.IsDamageInfoOff());
    EXPECT_TRUE(options.NotifyNewRaidsToggle());
    EXPECT_EQ(options.LoginMode(), OptionManager::LoginModeType::UNSET);
}

TEST_F(OptionManagerTest, FrameRateOptionSetsTheEngineRate) {
    struct Case {
        int stored;
        int engineRate;
    };
    for (Case c : {Case{-1, 60}, Case{30, 30}, Case{120, 120}}) {
        Prefs::SetInt(OptionManager::kTargetFrameRateKey, c.stored);
        // A rate that no case expects, so an engine rate left untouched by the loading shows up.
        engine::Application::SetTargetFrameRate(1);
        OptionManager& options = engine::SceneObject::Create("o").AddComponent<OptionManager>();
        // The option keeps -1 as stored; just the rate handed to the engine becomes 60.
        EXPECT_EQ(options.TargetFrameRate(), c.stored);
        EXPECT_EQ(engine::Application::targetFrameRate(), c.engineRate) << c.stored;
    }
}

TEST_F(OptionManagerTest, ChangingTheFrameRateStoresAppliesAndDropsTheOldCap) {
    // The old cap has no influence on loading, as the 60 below shows, and its key goes away with
    // the first change of the rate.
    Prefs::SetInt(OptionManager::kOldFrameRateCapKey, 45);
    OptionManager& options = Managers();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    options.SetTargetFrameRate(30);
    EXPECT_EQ(Prefs::GetInt(OptionManager::kTargetFrameRateKey), 30);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_FALSE(Prefs::HasKey(OptionManager::kOldFrameRateCapKey));
    options.SetTargetFrameRate(-1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(OptionManagerTest, SettingTheCurrentValueWritesAndLogsNothing) {
    OptionManager& options = Managers();
    // Loading has already written lines of its own; they must not count here.
    infoLines.clear();
    // 0.75, on and UNSET are the defaults. A setter compares with the current value first, so no
    // key appears even though none was stored before.
    options.SetBGMVolume(0.75f);
    options.SetIsVibrationOn(true);
    options.SetLoginMode(OptionManager::LoginModeType::UNSET);
    EXPECT_FALSE(Prefs::HasKey(OptionManager::kBGMVolumeKey));
    EXPECT_FALSE(Prefs::HasKey(OptionManager::kVibrationKey));
    EXPECT_FALSE(Prefs::HasKey(OptionManager::kLoginModeKey));
    EXPECT_TRUE(infoLines.empty());

    options.SetBGMVolume(0.5f);
    options.SetLoginMode(OptionManager::LoginModeType::GUEST);
    options.SetIsVibrationOn(false);
    EXPECT_EQ(infoLines, (std::vector<std::string>{"OptionManager.SaveBGM.Volume: 0.5",
                                                   "OptionManager.SaveLoginMode: GUEST",
                                                   "OptionManager.SaveVibration: False"}));
    // The default -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt(OptionManager::kVibrationKey, -1), 0);
    EXPECT_EQ(Prefs::GetInt(OptionManager::kLoginModeKey), 1);
}

TEST_F(OptionManagerTest, StoredVolumesReachTheMixerOneFrameLater) {
    Prefs::SetFloat(OptionManager::kSoundVolumeKey, 0.5f);
    OptionManager& options = Managers();
    EXPECT_FLOAT_EQ(options.SoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(options.BGMVolume(), 0.75f);
    // Loading alone does not touch the mixer. The stored volume arrives in the next frame, which
    // is why Frame() stands between the two checks.
    EXPECT_FLOAT_EQ(MixerDb(SoundManager::kEffectParameter), 0.0f);
    Frame();
    // Half volume gives about -12.73 dB, lower than the -6.02 dB of a plain 20 * log10(0.5), so
    // the volume curve is steeper than the amplitude.
    EXPECT_NEAR(MixerDb(SoundManager::kEffectParameter), -12.7283f, 1e-3);
    // without a stored music volume the sound service is not told
    Advance(0.5);
    // The option reports its default 0.75, yet the mixer stays at 0 dB, because only a volume
    // found in the store is passed on.
    EXPECT_FLOAT_EQ(MixerDb(SoundManager::kBGMParameter), 0.0f);
}

TEST_F(OptionManagerTest, ChangedVolumesApplyAtOnce) {
    OptionManager& options = Managers();
    options.SetBGMVolume(0.75f); // unchanged: nothing happens
    EXPECT_FLOAT_EQ(MixerDb(SoundManager::kBGMParameter), 0.0f);
    options.SetBGMVolume(0.1f);
    options.SetSoundVolume(0.0f);
    // No frame runs between setter and check, unlike with volumes from the store. Volume 0 ends at
    // the floor of -80 dB, since a logarithm has no value there.
    EXPECT_NEAR(MixerDb(SoundManager::kBGMParameter), -35.0127f, 1e-3);
    EXPECT_FLOAT_EQ(MixerDb(SoundManager::kEffectParameter), -80.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(OptionManager::kSoundVolumeKey, -1), 0.0f);
}

TEST_F(OptionManagerTest, GetterBeforeTheComponentWakesLoadsEverything) {
    Prefs::SetInt(OptionManager::kDamageInfoOffKey, 1);
    auto& object = engine::SceneObject::Create("Options");
    // Must come before AddComponent, so that the component does not wake and the load is left to
    // the getter. One getter loads all options, including the step that stores the language.
    object.SetActive(false);
    OptionManager& options = object.AddComponent<OptionManager>();
    EXPECT_FALSE(options.isValueLoaded);
    EXPECT_TRUE(options.IsDamageInfoOff());
    EXPECT_TRUE(options.isValueLoaded);
    EXPECT_TRUE(Prefs::HasKey(OptionManager::kLanguageKey));
}

// The push choices bypass the common loading in both setter and getter, so using them leaves
// isValueLoaded false and the other options unread.
TEST_F(OptionManagerTest, PushChoicesNeverLoadTheOptions) {
    auto& object = engine::SceneObject::Create("Options");
    object.SetActive(false);
    OptionManager& options = object.AddComponent<OptionManager>();
    options.SetIsPushOff(true);
    EXPECT_TRUE(options.IsPushOff());
    EXPECT_FALSE(options.IsPushNightOff());
    EXPECT_FALSE(options.isValueLoaded);
}

TEST_F(OptionManagerTest, LanguageSetterStoresTheNameAndClearsTheFontFlag) {
    OptionManager& options = Managers();
    // The flag is static and shared by all font setters; raising it here makes the clearing by
    // SetLanguage() visible.
    FontSetter::didSetMinimumFontSize = true;
    options.SetLanguage(Lang::zh_cht);
    EXPECT_EQ(Prefs::GetString(OptionManager::kLanguageKey), "zh_cht");
    EXPECT_FALSE(FontSetter::didSetMinimumFontSize);
}

TEST_F(OptionManagerTest, OptionsSurviveAReopenOfTheStore) {
    testsupport::TempDir dir;
    const auto file = dir / "prefs.db";
    Prefs::OpenFile(file);
    {
        // A value equal to the current one is not written, so the choices here have to differ from
        // the defaults, such as 0.2 for the music against 0.75.
        OptionManager& options = Managers();
        options.SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
        options.SetLanguage(Lang::th);
        options.SetForceGlobalChat(true);
        options.SetSoundVolume(0.3f);
        options.SetBGMVolume(0.2f);
        options.SetIsVibrationOn(false);
        options.SetIsPostEffectOn(false);
        options.SetIsPerformanceMonitorOn(true);
        options.SetIsDamageInfoOff(true);
        options.SetIsWindowKeyGuideOff(true);
        options.SetIsCameraShakeOff(true);
        options.SetTargetFrameRate(30);
        options.SetIsTouchMoveOn(false);
        options.SetIsAutoSkillOn(false);
        options.SetNotifyNewRaidsToggle(false);
        engine::Destroy(options.gameObject());
    }
    Prefs::Close();
    Prefs::OpenFile(file);
    // Moves the engine away from 30, so the 30 checked below has to come from loading the reopened
    // file.
    engine::Application::SetTargetFrameRate(60);
    OptionManager& options = Managers();
    EXPECT_EQ(options.LoginMode(), OptionManager::LoginModeType::PLATFORM_DEFAULT);
    EXPECT_EQ(options.Language(), Lang::th);
    EXPECT_TRUE(options.ForceGlobalChat());
    EXPECT_FLOAT_EQ(options.SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(options.BGMVolume(), 0.2f);
    EXPECT_FALSE(options.IsVibrationOn());
    EXPECT_FALSE(options.IsPostEffectOn());
    EXPECT_TRUE(options.IsPerformanceMonitorOn());
    EXPECT_TRUE(options.IsDamageInfoOff());
    EXPECT_TRUE(options.IsWindowKeyGuideOff());
    EXPECT_TRUE(options.IsCameraShakeOff());
    EXPECT_EQ(options.TargetFrameRate(), 30);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_FALSE(options.IsTouchMoveOn());
    EXPECT_FALSE(options.IsAutoSkillOn());
    EXPECT_FALSE(options.NotifyNewRaidsToggle());
    // The store has to let go of the file before the local TempDir is destroyed at the end of the
    // test.
    Prefs::Close();
}

TEST_F(OptionManagerTest, ManifestIsAbsentWithoutTheResource) {
    OptionManager& options = Managers();
    EXPECT_FALSE(options.ManifestData().has_value());
    // The line was logged while Managers() ran; it reaches the list because SetUp() chose the
    // development edition.
    EXPECT_NE(std::find(infoLines.begin(), infoLines.end(), "OptionManager.LoadData: No cloud manifest"),
              infoLines.end());
}

TEST_F(OptionManagerTest, MainSceneBringsUpTheManagersAndAppliesStoredVolumes) {
    Prefs::SetFloat(OptionManager::kBGMVolumeKey, 0.5f);
    RegisterScenes();
    engine::SceneManager::LoadScene("MainGame");
    Frame(); // the scene loads at the end of this frame
    ASSERT_NE(OptionManager::Instance(), nullptr);
    ASSERT_NE(PerformanceManager::Instance(), nullptr);
    // The scene builds the managers here, so MixerDb() gets its pointer from the instance.
    sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(OptionManager::Instance()->isValueLoaded);
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::kNeverSleep);
    // The first frame loads the scene, the second carries the stored music volume to the mixer.
    // The effect volume has no stored value and therefore stays at 0 dB.
    Frame();
    EXPECT_NEAR(MixerDb(SoundManager::kBGMParameter), -12.7283f, 1e-3);
    EXPECT_FLOAT_EQ(MixerDb(SoundManager::kEffectParameter), 0.0f);
    EXPECT_NE(engine::SceneObject::Find("BGM"), nullptr);
}

} // namespace
