/*
 * Checks how SettingModel is filled from JSON text and how it interprets its maintenance end time.
 * The loading tests run a document through FromJson on a fresh model and read the members back, so
 * what the document leaves out shows the model's own defaults. The time tests cover the two
 * directions: text to an optional UTC value, and stored UTC text to display text in the device's
 * zone. The display test changes the process-wide TZ variable and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/SettingModel.h"
#include "support/TitleData.h"

namespace game {
namespace {

using namespace std::chrono;

TEST(SettingModelTest, AnEmptyDocumentGivesTheDefaults) {
    SettingModel setting;
    ASSERT_TRUE(FromJson(setting, "{}"));
    EXPECT_EQ(setting.TestingCloudScriptRevision, -1);
    EXPECT_EQ(setting.MultiDeviceCheckPeriod, 15);
    EXPECT_EQ(setting.MinAndroidVersion, "0.0.0");
    EXPECT_EQ(setting.MaxStageInWorld, 20);
    EXPECT_FLOAT_EQ(setting.MonsterDetectionDistance, 37.5f);
    EXPECT_FLOAT_EQ(setting.Raid200F_GEM_Rating, 0.5f);
    EXPECT_TRUE(setting.IsHyperOpen);
    EXPECT_FALSE(setting.IsExceedOpen);
    EXPECT_FALSE(setting.IsRuneiOSOpen);
    EXPECT_TRUE(setting.IsRuneWindowOpen);
    EXPECT_EQ(setting.GuilFunctionCoolTime, 86400);
    EXPECT_EQ(setting.ScrollEnchantOpenStageProgress, 240);
    EXPECT_EQ(setting.LocalChatList,
              (std::vector<std::string>{"en", "zh_chs", "zh_cht", "ja", "vi", "th", "ru"}));
    EXPECT_EQ(setting.TowerSizes,
              (std::vector<int32_t>{-1, 200, 170, 140, 120, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(setting.WingResetStatPriceList, (std::vector<int32_t>{50, 100, 200, 400, 800}));
    EXPECT_EQ(setting.GuildMemberCountList, (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(setting.GuildRaidInfoList.size(), 14u);
    EXPECT_TRUE(setting.ArenaRewardList.empty());
    EXPECT_TRUE(setting.AndroidAdmobTervaloRewardedKey.empty());
    // No end time in the document means an empty optional, not a time at the epoch.
    EXPECT_FALSE(setting.MaintenanceEndUtc());
}

// The document's two sizes must be the whole result: appending to the 15 defaults would give 17
// entries. NoSuchKey shows that an unknown key is skipped without failing the load.
TEST(SettingModelTest, ADocumentListReplacesTheWholeDefaultList) {
    SettingModel setting;
    ASSERT_TRUE(FromJson(setting, R"({"TowerSizes":[5,4],"LocalChatList":["ko"],"NoSuchKey":1})"));
    EXPECT_EQ(setting.TowerSizes, (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(setting.LocalChatList, (std::vector<std::string>{"ko"}));
}

TEST(SettingModelTest, ABadValueNamesTheKey) {
    SettingModel setting;
    auto status = FromJson(setting, R"({"MaxStatLevel":"lots"})");
    ASSERT_FALSE(status);
    // Searches for the model and key path only, so the rest of the message may be reworded freely.
    EXPECT_NE(status.error.find("SettingModel.MaxStatLevel"), std::string::npos) << status.error;
}

TEST(SettingModelTest, TheSampleDocumentLoads) {
    SettingModel setting;
    ASSERT_TRUE(FromJson(setting, testsupport::SampleTitleData().at("setting_json")));
    EXPECT_EQ(setting.MaxStatLevel, 1000);
    EXPECT_TRUE(setting.IsEchoOpen);
    EXPECT_EQ(setting.RaidRewardChances, (std::vector<int32_t>{70, 25, 5}));
}

// Builds the expected instant by plain calendar arithmetic in UTC, so the device's time zone has
// no influence on it.
UtcTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return UtcTime{sys_days{year{y} / mo / d}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s}};
}

struct EndCase {
    const char* text;
    std::optional<UtcTime> utc;
};

// An offset is subtracted to reach UTC: 18:30 at +09:00 and 04:30 at -0500 both become 09:30.
// Missing seconds count as zero. Unreadable or empty text still loads and gives no value.
TEST(SettingModelTest, MaintenanceEndTimeIsUtcUnlessTheTextNamesAnOffset) {
    const std::vector<EndCase> cases = {
        {"2026-12-24 09:30:00", At(2026, 12, 24, 9, 30, 0)},
        {"2026-12-24T09:30:00Z", At(2026, 12, 24, 9, 30, 0)},
        {"2026-12-24 18:30:00+09:00", At(2026, 12, 24, 9, 30, 0)},
        {"2026-12-24T04:30:00-0500", At(2026, 12, 24, 9, 30, 0)},
        {"2026.12.24 09:30", At(2026, 12, 24, 9, 30, 0)},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SettingModel setting;
        ASSERT_TRUE(FromJson(setting, Json{{"MaintenanceEndTime", c.text}}.dump()));
        EXPECT_EQ(setting.MaintenanceEndUtc(), c.utc) << c.text;
    }
}

TEST(SettingModelTest, MaintenanceEndTimeTextIsInTheDevicesZone) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. Afterwards the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC-9", 1); // nine hours east of UTC
    // The C library picks up the changed TZ here; 09:30:05 UTC then prints as 18:30:05.
    tzset();
    SettingModel setting;
    setting.MaintenanceEndTime("2026-12-24 09:30:05");
    EXPECT_EQ(setting.MaintenanceEndTimeText(), "2026.12.24 18:30:05");
    // The check above is an EXPECT, not an ASSERT, so a mismatch still reaches this restore and
    // later tests keep their zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace game
