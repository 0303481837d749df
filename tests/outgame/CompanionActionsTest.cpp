// Pets, echoes and trophies on the device: slots and the main companion, level-ups by each path, sales
// of spare copies, echo merges one at a time and all at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/backend/BackendClient.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "outgame/GrowthWorld.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/OwnedItem.h"

namespace {

using namespace game;
using testsupport::OwnItem;

// Exercises the controller's actions on pets, trophies and echoes by changing the player's
// inventory directly and reading it back. Most tests put a count, balance or level exactly at a
// limit or one step beside it, call one action, and check both the result and what was paid. The
// echo helpers set and read copy counts, since merging moves copies from one echo to the next. The
// last test also registers a fake backend, to compare the log of a full merge with the counts
// before and after.
class CompanionActionsTest : public testsupport::GrowthWorld {
protected:
    // Adds the echo only if it is not owned yet. For an owned one just the count changes, so its
    // level survives repeated calls, and the caller gets the entry that is in the list.
    std::shared_ptr<EchoModel> Echo(const std::string& id, int32_t count) {
        auto echo = lookup::FindById(inventory().EchoList, id);
        if (!echo) echo = OwnItem<EchoModel>(inventory().EchoList, id);
        echo->Count = count;
        return echo;
    }
    // Gives -1 for an echo that is not owned, which keeps it apart from one owned with 0 copies.
    int32_t EchoCount(const std::string& id) {
        auto echo = lookup::FindById(inventory().EchoList, id);
        return echo ? echo->Count : -1;
    }
};

TEST_F(CompanionActionsTest, PetSlotsKeepAMainPetWhileAnyIsSlotted) {
    // The starter player has pet_01 slotted as the main pet.
    auto first = inventory().MainPet();
    ASSERT_TRUE(first);
    auto second = OwnItem<PetModel>(inventory().PetList, "pet_02");
    auto third = OwnItem<PetModel>(inventory().PetList, "pet_03");
    controller->AddPetToSlot("pet_02");
    controller->AddPetToSlot("pet_03");
    controller->AddPetToSlot("pet_03");
    EXPECT_EQ(inventory().SelectedPetList.size(), 3u) << "a slotted pet is not added twice";
    EXPECT_EQ(inventory().MainPet(), first);

    controller->SetMainPet("pet_04");
    EXPECT_EQ(inventory().MainPet(), first) << "only a slotted pet";
    // The slots hold pet_01, pet_02 and pet_03 in that order, so losing the main pet passes the
    // role to pet_02.
    controller->RemovePetFromSlot(first->Id);
    EXPECT_EQ(inventory().MainPet(), second) << "the first remaining slotted pet";
    controller->SetMainPet("pet_03");
    EXPECT_EQ(inventory().MainPet(), third);
    // pet_03 is the main pet here, so this removal takes a pet that is not; the next one empties
    // the slots.
    controller->RemovePetFromSlot("pet_02");
    controller->RemovePetFromSlot("pet_03");
    EXPECT_FALSE(inventory().MainPet()) << "no pet slotted, no main pet";
    controller->AddPetToSlot("pet_02");
    EXPECT_EQ(inventory().MainPet(), second) << "the first pet slotted becomes the main pet";
}

TEST_F(CompanionActionsTest, PetLevelUpsByGoldCopiesAndHearts) {
    auto pet = inventory().MainPet();
    const int32_t max = setting().MaxPetLevel;
    struct Case {
        const char* what;
        int path; // 0 gold, 1 copies, 2 hearts
        int32_t level;
        bool enough;
        bool done;
        // Levels gained on success: 1 by gold, 10 by copies, 5 by hearts. A rise must fit under
        // the cap as a whole: copies from max - 10 end exactly at max and pass, while from max - 9
        // they would reach max + 1 and are refused rather than cut short. Hearts turn at max - 5
        // and max - 4 in the same way.
        int32_t rises;
    } cases[] = {
        {"gold", 0, 1, true, true, 1},
        {"gold, short", 0, 1, false, false, 0},
        {"gold at the cap", 0, max, true, false, 0},
        {"copies, exactly to the cap", 1, max - 10, true, true, 10},
        {"copies, one level too high", 1, max - 9, true, false, 0},
        {"copies, short", 1, 1, false, false, 0},
        {"hearts", 2, max - 5, true, true, 5},
        {"hearts, one level too high", 2, max - 4, true, false, 0},
        {"hearts, short", 2, 1, false, false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        pet->Level = k.level;
        // One pet serves all cases, so its counters start from zero each time; otherwise the sum
        // checked after a success would include earlier ones.
        pet->GoldLevelUpCount = pet->HeartLevelUpCount = pet->PetLevelUpCount = 0;
        // Read after the level and counters are set and before the call, so the amounts given
        // below belong to the state under test.
        const BigInteger gold = pet->GoldLevelupCost(), hearts = pet->HeartLevelupCost();
        const int32_t copies = pet->PetLevelupCost();
        inventory().Gold = k.enough ? gold : gold - 1;
        inventory().Heart = k.enough ? hearts : hearts - 1;
        // With enough, the pet holds one copy more than the price, so a level-up by copies leaves
        // one. Short means one below the price.
        pet->Count = k.enough ? copies + 1 : copies - 1;
        const int32_t countBefore = pet->Count;
        const bool done = k.path == 0   ? controller->GoldLevelUpPet(pet->Id)
                          : k.path == 1 ? controller->PetLevelUpPet(pet->Id)
                                        : controller->HeartLevelUpPet(pet->Id);
        EXPECT_EQ(done, k.done);
        EXPECT_EQ(pet->Level, k.level + k.rises);
        if (k.done) {
            EXPECT_EQ(pet->GoldLevelUpCount + pet->HeartLevelUpCount + pet->PetLevelUpCount, 1)
                << "each path counts its own level-ups";
            // Gold and hearts were set to exactly their prices, so a balance of zero means that
            // price was taken. The three flags add up as integers, and a sum of 1 rules out an
            // action that charges two prices or none.
            const bool paidGold = inventory().Gold == 0, paidHearts = inventory().Heart == 0,
                       paidCopies = pet->Count == countBefore - copies;
            EXPECT_EQ(paidGold + paidHearts + paidCopies, 1) << "one price paid";
        } else {
            EXPECT_EQ(pet->Count, countBefore);
        }
    }
    EXPECT_FALSE(controller->GoldLevelUpPet("Pet_01")) << "the lookup is exact";
}

TEST_F(CompanionActionsTest, SalesKeepOneCopyAndPayHearts) {
    auto pet = inventory().MainPet();
    const BigInteger reward = pet->PetSellReward();
    ASSERT_GT(reward, 0);
    inventory().Heart = 0;
    // The single copy is the one that must stay, so selling all sells nothing and pays nothing.
    pet->Count = 1;
    controller->SellAllPet(pet->Id);
    EXPECT_EQ(pet->Count, 1);
    EXPECT_EQ(inventory().Heart, 0);
    pet->Count = 5;
    controller->SellPet(pet->Id);
    EXPECT_EQ(pet->Count, 4);
    EXPECT_EQ(inventory().Heart, reward);
    // Of 5 copies one was sold singly, and this sells 3 of the remaining 4: four rewards in total,
    // one copy kept.
    controller->SellAllPet(pet->Id);
    EXPECT_EQ(pet->Count, 1);
    EXPECT_EQ(inventory().Heart, reward * 4);

    auto trophy = OwnItem<TrophyModel>(inventory().TrophyList, "trophy_02");
    trophy->Count = 3;
    inventory().Heart = 0;
    controller->SellAllTrophy("trophy_02");
    EXPECT_EQ(trophy->Count, 1);
    // Of 3 copies, 2 are sold.
    EXPECT_EQ(inventory().Heart, BigInteger(2 * trophy->TrophySellReward()));
    controller->SellTrophy("trophy_09");
    EXPECT_EQ(inventory().Heart, BigInteger(2 * trophy->TrophySellReward())) << "not owned: nothing";
}

TEST_F(CompanionActionsTest, TrophySlotsAndLevelUps) {
    auto trophy = OwnItem<TrophyModel>(inventory().TrophyList, "trophy_01");
    controller->AddTrophyToSlot("trophy_01");
    controller->AddTrophyToSlot("trophy_01");
    // This test never gives the player trophy_05. Neither it nor the repeated trophy_01 adds a
    // slot, so the size stays 1.
    controller->AddTrophyToSlot("trophy_05");
    ASSERT_EQ(inventory().SelectedTrophyList.size(), 1u);
    controller->RemoveTrophyFromSlot("trophy_01");
    EXPECT_TRUE(inventory().SelectedTrophyList.empty());

    trophy->Count = trophy->TrophyLevelupCost() - 1;
    EXPECT_FALSE(controller->TrophyLevelUpTrophy("trophy_01"));
    // Here the count equals the price and is spent entirely, down to 0.
    trophy->Count = trophy->TrophyLevelupCost();
    EXPECT_TRUE(controller->TrophyLevelUpTrophy("trophy_01"));
    EXPECT_EQ(trophy->Count, 0);
    EXPECT_EQ(trophy->Level, 2);
    EXPECT_EQ(trophy->TrophyLevelUpCount, 1);

    // Asked after the level-up by copies, so it is the price at level 2.
    inventory().Heart = trophy->HeartLevelupCost();
    EXPECT_TRUE(controller->HeartLevelUpTrophy("trophy_01"));
    EXPECT_EQ(inventory().Heart, 0);
    EXPECT_EQ(trophy->HeartLevelUpCount, 1);
    // The level is put at the cap and the balance filled, so the refusal is not for want of hearts
    // set aside by the previous step.
    trophy->Level = setting().MaxTrophyLevel;
    inventory().Heart = BigInteger(1000000);
    EXPECT_FALSE(controller->HeartLevelUpTrophy("trophy_01")) << "at the cap";
}

TEST_F(CompanionActionsTest, EchoSlotsResetTheMainEchoAndTheEchoBonus) {
    inventory().EchoList.clear();
    inventory().EquippedEchoList.clear();
    // The main echo is reset along with the lists; one left over would keep the first slotted echo
    // from taking the role.
    inventory().MainEcho(nullptr);
    auto first = Echo("Echo_01", 1);
    auto second = Echo("Echo_02", 1);
    controller->AddEchoToSlot("Echo_02");
    EXPECT_EQ(inventory().MainEcho(), second) << "the first echo equipped is the main echo";
    const double oneEcho = user().EchoAttackBonus;
    EXPECT_GT(oneEcho, 0);
    controller->AddEchoToSlot("Echo_01");
    EXPECT_GT(user().EchoAttackBonus, oneEcho) << "the bonus follows the equipped echoes";
    controller->SetMainEcho("Echo_01");
    EXPECT_EQ(inventory().MainEcho(), first);
    controller->RemoveEchoFromSlot("Echo_01");
    EXPECT_EQ(inventory().MainEcho(), second);
    // Back to the value noted with Echo_02 alone, so removing an echo takes its share off again.
    EXPECT_DOUBLE_EQ(user().EchoAttackBonus, oneEcho);
    controller->RemoveEchoFromSlot("Echo_02");
    EXPECT_FALSE(inventory().MainEcho());
}

TEST_F(CompanionActionsTest, EchoMergesAndLevelUps) {
    inventory().EchoList.clear();
    // Makes Echo_03 the last echo, the one that cannot be merged.
    setting().TotalEchoCount = 3;
    int calls = 0;
    Echo("Echo_01", 4);
    controller->MergeEcho("Echo_01", [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "four copies";
    // Five copies make one of the next echo: 12 give two merges, leaving 2 and adding 2 of
    // Echo_02, which was not owned and enters the list at level 1.
    Echo("Echo_01", 12);
    controller->MergeEcho("Echo_01", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EchoCount("Echo_01"), 2);
    EXPECT_EQ(EchoCount("Echo_02"), 2);
    EXPECT_EQ(lookup::FindById(inventory().EchoList, "Echo_02")->Level, 1);
    // Ten copies would be enough for two merges, so the refusal comes from its place at the end.
    Echo("Echo_03", 10);
    controller->MergeEcho("Echo_03", [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "the last echo has no next one";

    // The last echo still levels up, for echo stones, until its cap.
    auto last = lookup::FindById(inventory().EchoList, "Echo_03");
    const int32_t cost = last->LevelUpCost();
    ASSERT_GT(cost, 0);
    // One stone short: the callback must stay silent, as it runs only when the action succeeds.
    inventory().EchoStone = cost - 1;
    controller->LevelUpEcho("Echo_03", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    inventory().EchoStone = cost;
    controller->LevelUpEcho("Echo_03", [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(last->Level, 2);
    EXPECT_EQ(inventory().EchoStone, 0);
    last->Level = setting().MaxEchoLevel;
    inventory().EchoStone = 1000000;
    controller->LevelUpEcho("Echo_03", [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "at the cap";
}

TEST_F(CompanionActionsTest, MergeAllWalksTheEchoesUpwardAndLogsEachOwnedOne) {
    auto& backend = services::ServiceRegistry::Use<testsupport::FakeBackend>();
    BackendClient::SignedInPlayer()->PlayerId = "PLAYER1";
    BackendClient::SignedInPlayer()->SessionTicket = "ticket";
    inventory().EchoList.clear();
    inventory().EquippedEchoList.clear();
    setting().TotalEchoCount = 4;
    // The walk goes upward: 25 copies become 5 of Echo_02, those become 1 of Echo_03, and a single
    // copy is too few to go on. Echo_03 is not owned beforehand; the walk creates it.
    Echo("Echo_01", 25);
    Echo("Echo_02", 0);
    Echo("Echo_04", 7);
    int calls = 0;
    controller->MergeAllEcho([&] { ++calls; });
    // The callback runs once for the whole walk, not once per echo merged.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EchoCount("Echo_01"), 0);
    EXPECT_EQ(EchoCount("Echo_02"), 0) << "the five copies it received were merged in turn";
    EXPECT_EQ(EchoCount("Echo_03"), 1);
    EXPECT_EQ(EchoCount("Echo_04"), 7) << "the last echo is not merged";
    Frame();
    const auto logs = backend.Function("leaveLogBatchMerge");
    ASSERT_EQ(logs.size(), 1u);
    // Each BeforeCount is taken when the walk reaches that echo, so Echo_02 shows the 5 copies
    // just received, not its starting 0, and Echo_03 appears although it was not owned at the
    // start.
    const nlohmann::json expected = nlohmann::json::array({
        {{"Id", "Echo_01"}, {"BeforeCount", 25}, {"AfterCount", 0}},
        {{"Id", "Echo_02"}, {"BeforeCount", 5}, {"AfterCount", 0}},
        {{"Id", "Echo_03"}, {"BeforeCount", 1}, {"AfterCount", 1}},
        {{"Id", "Echo_04"}, {"BeforeCount", 7}, {"AfterCount", 7}},
    });
    EXPECT_EQ(logs[0].request["FunctionParameter"], expected) << "a refused merge is logged unchanged";
    // The credentials were set through static access rather than on the fixture, so they are
    // dropped here and not left for later tests.
    BackendClient::ForgetAllCredentials();
}

} // namespace
