// The controller's summons and achievements: the legendary-relic refusal, the white frames, what follows a
// summon's sync, achievement progress and reward claims with their logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/InterSceneManager.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/OwnedItem.h"
#include "support/SignedInWorld.h"

namespace {

using game::OutgameController;
using game::SummonType;

// Drives the controller's summons and achievement calls on a signed-in client whose requests end
// in a fake backend. A test first adds balance rows and the player's records, then calls the
// controller, and reads the result from the device's own state and from the log requests the
// backend collected. An achievement is made of two halves, the row with its rules and the record
// with the player's progress, and the tests leave out one or the other to see the call refuse. Log
// requests are read after a frame has run.
class SummonAchievementTest : public testsupport::SignedInWorld {
protected:
    SummonAchievementTest() : backend(services::ServiceRegistry::Use<testsupport::FakeBackend>()) {
        game::BackendClient::SignedInPlayer()->PlayerId = "PLAYER1";
        game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        auto& scene = engine::SceneObject::Create("Summons");
        balance = &scene.AddComponent<game::BalanceInfoManager>();
        scene.AddComponent<game::InterSceneManager>();
        summons = &scene.AddComponent<game::SummonController>();
        Frame();
        // A fixed seed makes the draws the same on every run. It is set after the frame that
        // follows the adding of the components.
        summons->Seed(5);
        client->inventory->Gem(0);
        // Growing past the reserved space would move the records and leave those references
        // dangling, so a test that holds references must stay within 16 records.
        client->user->AchievementInfo.reserve(16); // the tests hold references to the records they add
    }
    // The credentials are static state and would otherwise still be there for the next test.
    ~SummonAchievementTest() override { game::BackendClient::ForgetAllCredentials(); }

    // In these tests a maxLevel of -1 sets no limit, and increase makes the goal's step grow with
    // the level up to maxIncrease. The list shares the row, so the returned reference stays valid
    // after the function ends.
    game::AchievementInfoModel& Row(const std::string& id, int basicGoal, bool increase, int maxIncrease, int maxLevel,
                                    int gems) {
        auto row = std::make_shared<game::AchievementInfoModel>();
        row->Id = id;
        row->BasicGoal = basicGoal;
        row->IsIncreaseGoal = increase;
        row->MaxIncreaseGoal = maxIncrease;
        row->MaxLevel = maxLevel;
        row->GemReward = gems;
        balance->AchievementInfoList.Add(row);
        return *row;
    }
    // The reference points into the player's vector: it is lost when the vector is cleared or
    // grows past its reserved space.
    game::AchievementModel& Progress(const std::string& id, int count, int goal, int level = 0) {
        game::AchievementModel a;
        a.Id = id;
        a.Count = count;
        a.Goal = goal;
        a.Level = level;
        client->user->AchievementInfo.push_back(a);
        return client->user->AchievementInfo.back();
    }
    // The maximum level is held as text in the row, while an owned relic's Level is a number.
    void LegendaryRow(const std::string& id, const std::string& maxLevel) {
        auto row = std::make_shared<game::RelicInfoModel>();
        row->Id = id;
        row->MaxLevel = maxLevel;
        row->SummonPower = "1";
        balance->LegendaryRelicInfoList.Add(row);
    }
    // The frame lets a log request reach the backend before it is read. The list holds every log
    // of that function so far, so a second look in the same test uses the last entry.
    std::vector<std::string> Logs(const std::string& function) {
        Frame();
        std::vector<std::string> texts;
        for (const auto& sent : backend.Function(function))
            texts.push_back(sent.request["FunctionParameter"].value("errLog", ""));
        return texts;
    }

    testsupport::FakeBackend& backend;
    game::BalanceInfoManager* balance = nullptr;
    game::SummonController* summons = nullptr;
};

TEST_F(SummonAchievementTest, ALegendarySummonWithEveryRelicFullShowsTheMaximumAndRollsNothing) {
    LegendaryRow("legendary_relic_01", "4");
    LegendaryRow("legendary_relic_02", "4");
    testsupport::OwnItem<game::LegendaryRelicModel>(client->inventory->LegendaryRelicList, "legendary_relic_01", 4);
    client->inventory->Gem(2000);

    // one relic not owned yet: the summon goes on
    game::SummonResult r = controller->Summon(SummonType::LEGEMDARY_RELIC, 1);
    ASSERT_TRUE(r.success);
    // The first relic is owned at 4 of 4 and drops out of the draw, so the second is the one
    // result possible.
    EXPECT_EQ(r.summonItemIdList, std::vector<std::string>{"legendary_relic_02"});
    EXPECT_TRUE(AlertTexts().empty());

    // The summon above added the second relic at index 1. Raising it to 4 leaves no relic with
    // room to rise.
    client->inventory->LegendaryRelicList[1]->Level = 4;
    r = controller->Summon(SummonType::LEGEMDARY_RELIC, 11);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.summonItemIdList.empty());
    // The single pull cost 200 of the 2000 gems. The refused eleven cost nothing.
    EXPECT_EQ(client->TotalGem(), 1800);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Everything here has already reached its maximum."});

    // an id that differs only in case is another relic: not owned, so not full
    client->inventory->LegendaryRelicList[1]->Id = "Legendary_relic_02";
    EXPECT_TRUE(controller->Summon(SummonType::LEGEMDARY_RELIC, 1).success);
}

TEST_F(SummonAchievementTest, KindsTheDeviceDoesNotRollAreRefused) {
    // Gems are ample, so the refusals come from the kind and not from the price.
    client->inventory->Gem(5000);
    for (SummonType type : {SummonType::RUNE, SummonType::AURA, SummonType::ORB, SummonType::COSTUME_ADDBUFF, SummonType::NONE})
        EXPECT_FALSE(controller->Summon(type, 11).success) << game::EnumName(type);
    EXPECT_EQ(client->TotalGem(), 5000);
}

// Pins the first number that earns a frame, such as weapon 17 after 16 or pet 9 after 8. Relics
// get a false for each id, while runes get an empty list, so the flags cannot be indexed by pull
// for every kind.
TEST(WhiteFrames, HighNumbersOfTheKindsWithGoodPulls) {
    struct Case {
        SummonType type;
        std::vector<std::string> ids;
        std::vector<bool> flags;
    } cases[] = {
        {SummonType::WEAPON, {"weapon_16", "weapon_17"}, {false, true}},
        {SummonType::CLASS, {"class_21"}, {true}},
        {SummonType::PET, {"pet_08", "pet_09"}, {false, true}},
        {SummonType::MERCENARY, {"mercenary_11", "mercenary_12"}, {false, true}},
        {SummonType::ECHO, {"echo_12"}, {true}},
        {SummonType::RELIC, {"relic_20"}, {false}},
        {SummonType::LEGEMDARY_RELIC, {"legendary_relic_20"}, {false}},
        {SummonType::RUNE, {"rune_1_20"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutgameController::WhiteFrameFlags(c.type, c.ids), c.flags) << game::EnumName(c.type);
}

TEST_F(SummonAchievementTest, AfterTheSyncTheSummonAchievementCountsAndTheLogSaysBeforeAndAfter) {
    Row("achievement_11", 10, true, 100, 100, 5);
    Progress("achievement_11", 4, 10);
    // The rune count appears in the log but is not added to the record: 4 + 11 gives 15, not 22.
    client->runeSummonCount = 7;
    controller->OnSummonAndSync(SummonType::WEAPON, 11, {}, {}, {});
    EXPECT_EQ(client->user->AchievementInfo[0].Count, 15);
    // The log is compared as a whole, so its field names count as they are spelled, arfAch11
    // included.
    EXPECT_EQ(Logs("gatchAchievementLog"),
              std::vector<std::string>{"summonType : WEAPON, count : 11, prvAch11 : 4, arfAch11 : 15, runeSummonCnt : 7"});

    client->user->AchievementInfo.clear(); // a player without the record logs zeros
    controller->OnSummonAndSync(SummonType::PET, 1, {}, {}, {});
    EXPECT_EQ(Logs("gatchAchievementLog").back(), "summonType : PET, count : 1, prvAch11 : 0, arfAch11 : 0, runeSummonCnt : 7");
}

TEST_F(SummonAchievementTest, ProgressNeedsBothTheRecordAndTheRowAndStopsAtTheMaximumLevel) {
    Row("achievement_01", 1, true, 100, 100, 10);
    Row("achievement_03", 1, true, 100, 100, 10);
    // The references are read after every case, which works because the reserved vector does not
    // move its records.
    auto& counted = Progress("achievement_01", 5, 10);
    auto& maxed = Progress("achievement_03", 5, 10);
    // The flag alone stops the counting; the record's level is still 0.
    maxed.IsMaxLevel = true;
    auto& rowless = Progress("achievement_04", 5, 10);
    struct Case {
        const char* id;
        int count;
        int expected01, expected03, expected04;
    } cases[] = {
        {"achievement_01", 100, 105, 5, 5}, // progress is not capped by the goal
        {"achievement_03", 3, 105, 5, 5},   // at its maximum level
        {"achievement_04", 3, 105, 5, 5},   // no balance row
        {"ACHIEVEMENT_01", 3, 105, 5, 5},   // no record of that exact id
    };
    // The cases build on each other: the first lifts 5 by 100 to 105, and the three after it must
    // leave every count as it was.
    for (const Case& c : cases) {
        controller->UpdateAchievement(c.id, c.count);
        EXPECT_EQ(counted.Count, c.expected01) << c.id;
        EXPECT_EQ(maxed.Count, c.expected03) << c.id;
        EXPECT_EQ(rowless.Count, c.expected04) << c.id;
    }
}

TEST_F(SummonAchievementTest, AClaimTakesEveryLevelTheProgressReachesAndPaysOnTheDevice) {
    Row("achievement_05", 10, true, 30, -1, 5);
    // Progress of 35 reaches 10 and pays level 1, and the goal becomes 20. It reaches 20 and pays
    // level 2, and the goal becomes 40. There it stops, with 2 levels of 5 gems paid.
    auto& a = Progress("achievement_05", 35, 10);
    client->inventory->Gem(50);
    const int32_t changes = client->user->UnsyncedGemChangeCount;
    int paid = -1;
    controller->RequestAchievementReward("achievement_05", [&](int32_t gems) { paid = gems; });
    EXPECT_EQ(paid, 10);
    EXPECT_EQ(a.Level, 2);
    EXPECT_EQ(a.Goal, 40) << "10 + min(10, 30), then + min(20, 30)";
    EXPECT_EQ(a.Count, 35) << "progress stays: the goal rises";
    EXPECT_EQ(client->UnsyncedGem, 10);
    // The 50 confirmed gems stay, and the reward of 10 waits as an unsynced change on top of them.
    EXPECT_EQ(client->TotalGem(), 60);
    // Two levels in one claim count as one gem change.
    EXPECT_EQ(client->user->UnsyncedGemChangeCount, changes + 1);
    EXPECT_EQ(Logs("achievementRewardLog"),
              std::vector<std::string>{"achievementId:achievement_05, curValue:35, prvLv:0, aftLv:2, prvGoal:10, aftGoal:40, "
                                       "getGem:10, startGem:50, finGem:60"});

    // below the goal: nothing to pay, still one change counted and the success called
    paid = -1;
    controller->RequestAchievementReward("achievement_05", [&](int32_t gems) { paid = gems; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(client->user->UnsyncedGemChangeCount, changes + 2);
    EXPECT_EQ(a.Level, 2);
}

TEST_F(SummonAchievementTest, TheMaximumLevelEndsTheClaimsAndUnknownIdsCallTheError) {
    Row("achievement_06", 1, false, 0, 3, 7);
    // With a fixed step of 1 the goal goes 1, 2, 3, 4. The progress of 1000 would carry on, but
    // the limit of 3 levels ends it at 3 times 7 gems.
    auto& a = Progress("achievement_06", 1000, 1);
    int paid = -1, errors = 0;
    controller->RequestAchievementReward("achievement_06", [&](int32_t gems) { paid = gems; }, [&] { ++errors; });
    EXPECT_EQ(paid, 21);
    EXPECT_EQ(a.Level, 3);
    EXPECT_TRUE(a.IsMaxLevel);
    EXPECT_EQ(a.Goal, 4);

    // The three claims below are meant to fail, so their log output is silenced. The setting is
    // global and is switched back on before the checks.
    engine::Log::SetEcho(false);
    paid = -1;
    controller->RequestAchievementReward("achievement_06", [&](int32_t gems) { paid = gems; }, [&] { ++errors; });
    controller->RequestAchievementReward("achievement_99", [&](int32_t gems) { paid = gems; }, [&] { ++errors; });
    Progress("achievement_98", 5, 1); // a record without its row
    controller->RequestAchievementReward("achievement_98", [&](int32_t gems) { paid = gems; }, [&] { ++errors; });
    engine::Log::SetEcho(true);
    // One error each for the achievement at its maximum, the id without a record and the record
    // without a row. None of them may call the success.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(paid, -1);
    EXPECT_EQ(client->UnsyncedGem, 21);
}

TEST_F(SummonAchievementTest, TheSummonClaimCountsRuneSummonsAndAGoalThatCannotGrowPaysOneLevel) {
    Row("achievement_11", 10, false, 0, -1, 5);
    // The sum of 11 covers the goal of 10 once. The goal then moves to 20, out of reach, so one
    // level of 5 gems is paid.
    auto& a = Progress("achievement_11", 5, 10);
    client->runeSummonCount = 6; // 5 + 6 reaches the goal of 10
    int paid = -1;
    controller->RequestAchievementReward("achievement_11", [&](int32_t gems) { paid = gems; });
    EXPECT_EQ(paid, 5);
    EXPECT_EQ(a.Goal, 20);

    Row("achievement_12", 0, false, 0, -1, 5); // no growth: once per claim, never without end
    // Each level would add a step of 0, so the goal stays at 1 and the progress of 50 would reach
    // it on every pass. The claim therefore ends after one level.
    auto& flat = Progress("achievement_12", 50, 1);
    controller->RequestAchievementReward("achievement_12", [&](int32_t gems) { paid = gems; });
    EXPECT_EQ(paid, 5);
    EXPECT_EQ(flat.Level, 1);
}

TEST_F(SummonAchievementTest, PackageBuffsSetAllFourTiers) {
    // A tier already stored must be overwritten too, not just an empty one.
    client->user->AttackBuffTier = 5;
    controller->ApplyPackageBuffValue(game::BuffTier::BUFF_TIER_2);
    for (int32_t tier : {client->user->AutoEnabledTier, client->user->AttackBuffTier, client->user->GoldBuffTier,
                         client->user->SpeedBuffTier})
        EXPECT_EQ(tier, static_cast<int32_t>(game::BuffTier::BUFF_TIER_2));
}

} // namespace
