/*
 * Checks what a kill pays out: gold, kill counts, berserk charge, echo stones, drops, toasts and
 * the step to the next stage. Most tests prepare the player, the settings and the current stage's
 * row, then report a kill through OnMonsterKill and read the balances. Drop tests call the drop
 * functions directly, with the chance raised so that luck decides only the kind of item. A boss
 * kill follows the same path but also ends the challenge and depends on whether the stage is the
 * player's best. A stage start computes the final numbers anew, so values set before a boss kill
 * do not outlast it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/model/ScrollEnchantModel.h"
#include "modes/StageWorld.h"
#include "services/LocalAnalyticsService.h"
#include "services/ServiceRegistry.h"

namespace {

using namespace game;

class KillRewardsTest : public testsupport::StageWorld {
protected:
    void SetUp() override {
        // No drop unless a test asks for one.
        numbers->FinalFarmingChance = 0;
        numbers->FinalEnchantScrollFarmingChance = 0;
        // A kill charges 15 points times this speed, so 30 here. The target point below is also
        // the gauge's upper limit.
        numbers->FinalBerserkChargeSpeed = 2;
        numbers->FinalBerserkTargetPoint = 1000;
        numbers->FinalBerserkGoldIncome = BigInteger(7);
        Row().EStoneChance = Row().EStoneCount = "";
    }
    // Stage numbers start at 1 and the list at 0. The reference leads into the table itself, so
    // writes change what the stage reads, and after a boss kill the same call returns the next
    // stage's row.
    StageInfoModel& Row() { return *balance->StageInfoList.At(stage->currentStageIndex - 1); }
    void Kill(int index, long long bounty = 50) { stage->OnMonsterKill(&Living(index, bounty), 0); }
    // Puts the stage into a running challenge with this monster as the boss, without the cooldown
    // and the choice of the nearest that StartBossMode applies.
    void Challenge(MobIdentity& boss) {
        stage->IsShowingBoss = true;
        stage->bossIdentity = boss;
        ui->NeedUIForBoss = true;
    }
};

TEST_F(KillRewardsTest, ASecondReportOfTheSameKillIsIgnored) {
    MobIdentity& mob = Living(0, 50);
    stage->OnMonsterKill(&mob, 0);
    stage->OnMonsterKill(&mob, 0);
    EXPECT_EQ(inventory().Gold, BigInteger(50));
    EXPECT_EQ(user().KillCountForBestStage, 1);
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 30) << "charge speed 2 × 15, once";
}

TEST_F(KillRewardsTest, AReplayedLowerStagePaysGoldButNeitherCountsNorCharges) {
    // The best stage is 5 and the one being played is 3, which makes this a replay.
    user().StageProgress = 5;
    user().SelectedStage = stage->currentStageIndex = 3;
    Kill(0);
    EXPECT_EQ(inventory().Gold, BigInteger(50));
    EXPECT_EQ(user().KillCountForBestStage, 0);
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 0);
}

TEST_F(KillRewardsTest, BestStageCountStopsAt99999AndTheGaugeAtItsTarget) {
    // The first kill brings the count to 99999 and the second leaves it there. The gauge would
    // reach 990 + 30 = 1020 and is cut to 1000.
    user().KillCountForBestStage = 99998;
    scene->BerserkPoint = 990;
    Kill(0);
    Kill(1);
    EXPECT_EQ(user().KillCountForBestStage, 99999);
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 1000);
}

TEST_F(KillRewardsTest, EchoStonesComeWithTheRowsKillCountOnly) {
    // The current stage is 1, so echo stones are open. Raising this to 2 further down closes them
    // again.
    setting().EchoOpenStageProgress = 1;
    balance->RewardEchoStone = {};
    RewardEchoStoneModel row;
    row.Index = "1";
    // The row covers regions 1 to 3 and pays 5 stones at 100 kills. The table keeps its numbers as
    // text.
    row.StartRegionId = "1";
    row.EndRegionId = "3";
    row.KillMonster = "100";
    row.RewardEchoStone = "5";
    AddRow(balance->RewardEchoStone, row);

    user().EchoKillCount = 99;
    Kill(0);
    EXPECT_EQ(user().EchoKillCount, 0) << "the 100th kill";
    EXPECT_EQ(user().SavedEchoStone, 5);

    // The count is compared for equality with the row's 100. At 151 it is already past, so it goes
    // on without a payment or a reset.
    user().EchoKillCount = 150; // after a table change
    Kill(1);
    EXPECT_EQ(user().EchoKillCount, 151);
    EXPECT_EQ(user().SavedEchoStone, 5);

    setting().EchoOpenStageProgress = 2; // not open yet
    Kill(2);
    // While echo stones are closed a kill is not even counted, so the number stays at 151.
    EXPECT_EQ(user().EchoKillCount, 151);
}

TEST_F(KillRewardsTest, BossGoldByBerserkAndByTheStageBeingTheBest) {
    struct Case {
        bool berserk;
        // A best stage above the selected one makes the case a replay. Equal numbers make it a
        // first clear.
        int best, selected;
        long long gold;
    } cases[] = {
        {false, 1, 1, 10 * 1000}, // the best stage's boss pays tenfold
        {false, 5, 3, 1000},      // a replayed stage's boss pays its bounty
        {true, 1, 1, 10 * 7},     // berserk pays ten berserk hits, not the bounty
    };
    for (const Case& c : cases) {
        user().StageProgress = c.best;
        // The selected and the current stage are set together, because the previous round's boss
        // kill advanced both.
        user().SelectedStage = stage->currentStageIndex = c.selected;
        stage->isBerserk = c.berserk;
        numbers->FinalBerserkGoldIncome = BigInteger(7); // the last stage start refreshed the numbers
        inventory().Gold = BigInteger(0);
        // A start value other than 0 shows the difference between a reset count and one that was
        // left alone.
        user().KillCountForBestStage = 40;
        MobIdentity& boss = Living(0, 1000);
        // Each round needs a new challenge, since the kill in the round before ended the last one.
        Challenge(boss);
        stage->OnMonsterKill(&boss, 0);
        EXPECT_EQ(inventory().Gold, BigInteger(c.gold)) << c.berserk << " " << c.best << " " << c.selected;
        const bool replay = c.best > c.selected;
        EXPECT_EQ(user().KillCountForBestStage, replay ? 40 : 0) << "only a first clear starts the count anew";
        EXPECT_FALSE(stage->IsShowingBoss);
        EXPECT_EQ(stage->currentStageIndex, c.selected + 1) << "the boss kill advances the stage";
        EXPECT_EQ(user().SelectedStage, c.selected + 1);
    }
}

TEST_F(KillRewardsTest, FirstClearRaisesTheBestStageAndResetsItsKillCount) {
    // The recording service must be in place before the kill, or the events would not reach it.
    auto& analytics = services::ServiceRegistry::Use<services::LocalAnalyticsService>();
    UseTexts({{"message_hunt_boss_success", "Boss down!"},
              {"message_hunt_boss_first_reward", "First clear: {0} gold"},
              {"message_hunt_boss_reward", "Reward: {0} gold"}});
    user().KillCountForBestStage = 40;
    MobIdentity& boss = Living(0, 1000);
    Challenge(boss);
    stage->OnMonsterKill(&boss, 0);
    EXPECT_EQ(user().StageProgress, 2);
    EXPECT_EQ(user().KillCountForBestStage, 0);
    // The tenfold bounty is 10 * 1000 = 10000, which the number format writes as 10.00A.
    EXPECT_EQ(ToastText(), "Boss down!\nFirst clear: 10.00A gold");
    // The clear event carries the number of the stage just beaten, 1, although the progress has
    // already moved to 2.
    EXPECT_EQ(analytics.eventNames(), (std::vector<std::string>{"firstbosskill_event", "Stage_Clear_1"}));
    EXPECT_FLOAT_EQ(stage->bossCooldownPassed, stage->bossCooldown) << "the next boss at once";
}

TEST_F(KillRewardsTest, TheLastStageKeepsItsNumberAndIsNoFirstClear) {
    UseTexts({{"message_hunt_boss_success", "Boss down!"},
              {"message_hunt_boss_first_reward", "First clear: {0}"},
              {"message_hunt_boss_reward", "Reward: {0}"}});
    // Stages are numbered through all worlds, so the last one is the stages per world times the
    // last world's index.
    const int last = setting().MaxStageInWorld * setting().LastWorldIndex;
    user().StageProgress = user().SelectedStage = stage->currentStageIndex = last;
    user().KillCountForBestStage = 40;
    MobIdentity& boss = Living(0, 5);
    Challenge(boss);
    stage->OnMonsterKill(&boss, 0);
    EXPECT_EQ(stage->currentStageIndex, last);
    EXPECT_EQ(user().StageProgress, last);
    EXPECT_EQ(user().KillCountForBestStage, 41) << "the boss kill counted; no first clear resets it";
    // The last stage is still the player's best, so its boss pays tenfold, 10 * 5 = 50, but with
    // the ordinary reward text.
    EXPECT_EQ(ToastText(), "Boss down!\nReward: 50");
    EXPECT_FLOAT_EQ(stage->bossCooldownPassed, stage->bossCooldown);
}

TEST_F(KillRewardsTest, FarmedItemsOfIndexFive) {
    Row().FarmItemIndex = "5";
    // With a chance of 1 each call drops exactly one item, which the total of 200 copies below
    // relies on.
    numbers->FinalFarmingChance = 1;
    struct Case {
        int mercenaryOpenStage;
        // The ids that may drop. Mercenaries join once the current stage has reached their opening
        // stage: stage 1 is past 0 but short of 2.
        std::set<std::string> ids;
    } cases[] = {{0, {"weapon_05", "class_05", "mercenary_05", "pet_02"}},
                 {2, {"weapon_05", "class_05", "pet_02"}}};
    for (const Case& c : cases) {
        setting().MercenaryOpenStageProgress = c.mercenaryOpenStage;
        // A new player already owns some items, which would otherwise be mixed up with the drops.
        inventory().WeaponList.clear();
        inventory().ClassList.clear();
        inventory().MercenaryList.clear();
        inventory().PetList.clear();
        int copies = 0;
        // The kind is drawn at random, so many draws are made for each possible kind to turn up.
        for (int i = 0; i < 200; ++i) stage->DropItem();
        std::set<std::string> ids;
        auto collect = [&](const auto& list) {
            for (const auto& item : list) {
                ids.insert(item->Id);
                // A repeated item raises the count of its record instead of adding a new one, so
                // the counts must be added up.
                copies += item->Count;
            }
        };
        collect(inventory().WeaponList);
        collect(inventory().ClassList);
        collect(inventory().MercenaryList);
        collect(inventory().PetList);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(copies, 200);
    }
}

TEST_F(KillRewardsTest, AFarmedItemIsAnnouncedByItsName) {
    UseTexts({{"message_hunt_got_item", "Got {0}!"}}, {{"class_name_01", "Knight"}, {"weapon_name_01", "Sword"}});
    Row().FarmItemIndex = "1";
    setting().MercenaryOpenStageProgress = 2; // index 1 has no pet: weapon or class
    numbers->FinalFarmingChance = 1;
    // Either name is accepted below, because the draw between weapon and class is random.
    stage->DropItem();
    const std::string shown = ToastText();
    EXPECT_TRUE(shown == "Got Knight!" || shown == "Got Sword!") << shown;
}

TEST_F(KillRewardsTest, AFirstCopyIsANewRecordAndASecondOnlyACount) {
    auto& classes = inventory().ClassList;
    const size_t owned = classes.size();
    IngameMainController::MakeAndAddItemToInventory(GameItemType::CLASS, "class_07");
    ASSERT_EQ(classes.size(), owned + 1);
    // The list holds its records by pointer, so changes made by the second call are visible
    // through this one.
    auto first = classes.back();
    EXPECT_EQ(first->Id, "class_07");
    EXPECT_EQ(first->Count, 1);
    EXPECT_EQ(first->Level, 1);
    EXPECT_TRUE(first->IsNew);
    first->IsNew = false; // seen
    IngameMainController::MakeAndAddItemToInventory(GameItemType::CLASS, "class_07");
    ASSERT_EQ(classes.size(), owned + 1);
    EXPECT_EQ(first->Count, 2);
    EXPECT_FALSE(first->IsNew);

    const size_t pets = inventory().PetList.size(); // the new player's main pet
    IngameMainController::MakeAndAddPetToInventory("pet_03");
    ASSERT_EQ(inventory().PetList.size(), pets + 1);
    EXPECT_EQ(inventory().PetList.back()->Id, "pet_03");
    EXPECT_EQ(inventory().PetList.back()->Count, 1);
    EXPECT_EQ(inventory().PetList.back()->Level, 1);
    EXPECT_EQ(inventory().PetList.back()->PetLevelUpCount, 0);
}

TEST_F(KillRewardsTest, ANewScrollIdMarksItsKindAndASecondCopyOnlyCounts) {
    ScrollInventoryModel& scrolls = *backend->ScrollInventory();
    stage->AddEnchantScroll("ClassScroll_X_01", 1, true);
    ASSERT_EQ(scrolls.OwnedScrollList.size(), 1u);
    EXPECT_TRUE(scrolls.IsNewClassScrollObtained);
    EXPECT_FALSE(scrolls.IsNewWeaponScrollObtained);
    // Cleared by hand so that the check below can tell whether the second copy sets it again.
    scrolls.IsNewClassScrollObtained = false;
    stage->AddEnchantScroll("ClassScroll_X_01", 2, false);
    ASSERT_EQ(scrolls.OwnedScrollList.size(), 1u);
    // One copy from the first call and two from the second make 3, in a single entry.
    EXPECT_EQ(scrolls.OwnedScrollList[0].Count, 3);
    EXPECT_FALSE(scrolls.IsNewClassScrollObtained);
}

TEST_F(KillRewardsTest, AScrollDropsOnlyForAListedRankWithAMatchingScroll) {
    UseTexts({{"message_hunt_got_item", "Got {0}!"}, {"scroll_enchant_rank_35", "Myth 5"}},
             {{"scroll_enchant_weapon_scrolltoast", "weapon scroll {0}"},
              {"scroll_enchant_class_scrolltoast", "class scroll {0}"},
              {"scroll_enchant_mercenary_scrolltoast", "mercenary scroll {0}"}});
    auto& table = ServerNetworkManager::EnchantScrollList();
    // The scroll table is shared beyond this test, so its rows are copied here and put back at the
    // end.
    const auto saved = table;
    table.clear();
    for (const char* id : {"WeaponScroll_B", "ClassScroll_B", "MercenaryScroll_B"}) {
        ScrollEnchantModel row;
        row.Id = id;
        // The three rows have the same rank and differ in kind. A drop of this rank may pick any
        // of them.
        row.Rank = "ββ";
        table.push_back(row);
    }
    numbers->FinalEnchantScrollFarmingChance = 1;
    ScrollInventoryModel& scrolls = *backend->ScrollInventory();

    Row().ScrollRank = "Q"; // not a rank
    stage->DropEnchantScroll();
    Row().ScrollRank = "δ"; // a rank without a scroll
    stage->DropEnchantScroll();
    // Even with a drop chance of 1, a rank that is not known or has no scroll gives neither an
    // item nor a toast.
    EXPECT_TRUE(scrolls.OwnedScrollList.empty());
    EXPECT_EQ(ToastText(), "");

    Row().ScrollRank = "ββ";
    stage->DropEnchantScroll();
    ASSERT_EQ(scrolls.OwnedScrollList.size(), 1u);
    const std::string& id = scrolls.OwnedScrollList[0].Id;
    // The kind is the part of the id before "Scroll_": WeaponScroll_B gives Weapon. The drop is
    // random, so the expected toast is built from the scroll that came.
    const std::string kind = id.substr(0, id.find("Scroll_"));
    std::string expected = kind == "Weapon" ? "weapon" : kind == "Class" ? "class" : "mercenary";
    EXPECT_EQ(ToastText(), "Got " + expected + " scroll Myth 5!");
    table = saved;
}

TEST_F(KillRewardsTest, EnhanceStonesNeedBothTextsAndADrawBelowTheChance) {
    struct Case {
        const char* chance;
        const char* count;
        // An empty chance or count turns the drop off. No draw is below 0, so that case gives
        // nothing, while 1.5 is above any draw and gives the full count.
        long long stones;
    } cases[] = {{"", "4", 0}, {"1", "", 0}, {"0", "4", 0}, {"1.5", "4", 4}};
    for (const Case& c : cases) {
        inventory().EnhanceStone = 0;
        Row().EStoneChance = c.chance;
        Row().EStoneCount = c.count;
        stage->DropEnhanceStone();
        EXPECT_EQ(inventory().EnhanceStone, c.stones) << c.chance << " / " << c.count;
    }
    EXPECT_EQ(ToastText(), "Enhance stones x4 received!");
}

TEST_F(KillRewardsTest, AKilledMonsterFliesBackAlongAnArc) {
    // Equal minimum and maximum take the randomness out of the throw: exactly 4 units back and 2
    // units high.
    stage->knockbackDistanceMin = stage->knockbackDistanceMax = 4;
    stage->knockbackHeightMin = stage->knockbackHeightMax = 2;
    MobIdentity& mob = Living(0, 50);
    // The landing point must be worked out before the kill, because the throw moves the monster.
    // It lies 4 units behind the way the monster faces.
    const engine::Vector3 start = mob.transform().position();
    const engine::Vector3 end = start - mob.transform().forward() * 4;
    stage->OnMonsterKill(&mob, 0);
    Advance(0.25);
    EXPECT_NEAR(mob.transform().position().y, start.y + 2, 0.1) << "the arc peaks halfway";
    // 0.75 seconds after the kill the flight is over, and the monster must lie at the landing
    // point, back at its starting height.
    Advance(0.5);
    EXPECT_NEAR(engine::Vector3::Distance(mob.transform().position(), end), 0, 1e-4);
}

} // namespace
