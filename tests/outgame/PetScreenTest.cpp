// The pet screen as a player reaches it from the main screen's more menu: the slots the best class opens,
// the main pet, level-ups by gold, hearts and copies up to the level cap, sell mode, the order kept in its
// preference, and the sync that carries the changes to the server when it closes.
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/ClassModel.h"
#include "game/model/PetModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/pet/UIPopupPet.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

// Plays the pet screen by taps and reads the outcome from its rows and slots, the live inventory
// and the server's kept data. SetUp leaves no pets, slots or main pet, so a test owns just what it
// grants, and it grants pets and the best class before opening the screen. A test that writes to a
// model while the screen is open has to call RefreshNonDestuctive before reading the rows. The
// last test follows a change through closing to the sync.
class PetScreenTest : public testsupport::GearScreenWorld {
protected:
    void SetUp() override {
        // The base goes first, because the lines below clear the inventory of the world it sets
        // up.
        GearScreenWorld::SetUp();
        live->inventory->PetList.clear();
        live->inventory->SelectedPetList.clear();
        live->inventory->MainPet(nullptr);
        BestClass("class_12");
    }
    static UIPopupPet* Popup() { return OutgameGearScreens::uiPopupPet.get(); }
    // False while the popup is missing or still opening, so waiting on it ends only when the
    // screen can take taps.
    static bool Shown() { return Popup() && Popup()->gameObject().activeSelf() && !Popup()->IsOpening(); }
    static bool Closed() { return Popup() && !Popup()->gameObject().activeSelf(); }
    void OpenFromMainScreen() {
        // The menu can still be open from an earlier visit in the same test, so the More button is
        // tapped only while the menu is hidden.
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/Pet Button");
        // A failed ASSERT here returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(RunUntil(Shown, 2));
        Advance(0.6);
    }
    // Finds the row by pet id, whatever the sort order. An unknown id records a failure and gives
    // nullptr.
    ListItemPet* Row(const std::string& id) {
        for (ListItemPet* row : Popup()->Rows())
            if (row->PetId() == id) return row;
        ADD_FAILURE() << "no row of " << id;
        return nullptr;
    }
    // Clearing first makes the given class the only one owned. Otherwise class_01, coming after
    // class_25 in the slot test, could not lower the best class.
    void BestClass(const std::string& id) {
        live->inventory->ClassList.clear();
        Own(live->inventory->ClassList, id, 1);
    }
    std::shared_ptr<PetModel> Pet(const std::string& id, int count, int level = 1) { return Own(live->inventory->PetList, id, count, level); }
};

TEST_F(PetScreenTest, SlotsOpenWithTheBestClassAndTheMainPetFollowsTheSlots) {
    struct Case {
        const char* bestClass;
        int open;
        const char* letters;
    } cases[] = {{"class_12", 4, "SRUY"}, {"class_25", 8, ""}, {"class_01", 3, "ASRUY"}};
    for (const auto& c : cases) {
        BestClass(c.bestClass);
        OpenFromMainScreen();
        std::string letters;
        for (int i = 0; i < UIPopupPet::kSlotCount; ++i) {
            ListItemPetSlot& slot = *Popup()->petSlotList[static_cast<size_t>(i)];
            EXPECT_EQ(slot.lockCover->activeSelf(), i >= c.open) << c.bestClass << " slot " << i;
            // Takes the first of the letters A, S, R, U, Y found in each locked slot's text, from
            // left to right, so the comparison covers their order too. An empty text shows up as
            // "?".
            if (slot.lockCover->activeSelf()) letters += slot.lockText->text.empty() ? "?" : std::string(1, slot.lockText->text[slot.lockText->text.find_first_of("ASRUY")]);
        }
        EXPECT_EQ(letters, c.letters) << c.bestClass;
        PressBack();
        ASSERT_TRUE(RunUntil(Closed, 1)) << "the back key closes it";
        Advance(0.6);
    }

    BestClass("class_12");
    auto first = Pet("pet_01", 1);
    auto second = Pet("pet_02", 1);
    OpenFromMainScreen();
    TapIn(*Row("pet_01"), "Equip Button");
    TapIn(*Row("pet_02"), "Equip Button");
    ASSERT_EQ(live->inventory->MainPet(), first) << "the first slotted pet is the main pet";
    EXPECT_EQ(Popup()->petSlotList[1]->PetId(), "pet_02");
    EXPECT_FALSE(Row("pet_01")->displayButton->interactable());
    TapIn(*Row("pet_02"), "Display Button");
    EXPECT_EQ(live->inventory->MainPet(), second);
    // Takes the current main pet out of its slot, so the role has to pass to the pet still
    // slotted; emptying the last slot then leaves no main pet.
    TapIn(*Popup()->petSlotList[1], "Remove Button");
    EXPECT_EQ(live->inventory->MainPet(), first) << "the first remaining slotted pet";
    TapIn(*Popup()->petSlotList[0], "Remove Button");
    EXPECT_EQ(live->inventory->MainPet(), nullptr);
    EXPECT_EQ(Popup()->petText->text, Format(UiText("pet_collected_power"), "0.00"));
}

TEST_F(PetScreenTest, LevelUpsStopAtTheirShareOfTheLevelCap) {
    live->setting->MaxPetLevel = 100;
    // Ample gold, hearts and copies leave the level as the only thing that can disable a button.
    live->inventory->Gold = BigInteger(1000000000);
    live->inventory->Heart = BigInteger(1000000);
    struct Case {
        int level;
        // Gold adds 1 level, hearts 5 and copies 10, and a button works only if the whole step
        // fits under the cap of 100. So 90 + 10 fits and 91 + 10 does not; 95 + 5 fits and 96 + 5
        // does not; 99 + 1 still fits.
        bool gold, heart, copies;
    } cases[] = {{90, true, true, true}, {91, true, true, false}, {95, true, true, false}, {96, true, false, false}, {99, true, false, false},
                 {100, false, false, false}};
    auto pet = Pet("pet_01", 50);
    OpenFromMainScreen();
    for (const auto& c : cases) {
        pet->Level = c.level;
        Popup()->RefreshNonDestuctive(false);
        ListItemPet& row = *Row("pet_01");
        EXPECT_EQ(row.goldLevelUpButton->interactable(), c.gold) << c.level;
        EXPECT_EQ(row.heartLevelUpButton->interactable(), c.heart) << c.level;
        EXPECT_EQ(row.petLevelUpButton->interactable(), c.copies) << c.level;
    }
    // The pet is still at level 100 from the last case.
    EXPECT_NE(Row("pet_01")->nameAndLevelText->text.find(UiText("level_max")), std::string::npos);

    pet->Level = 1;
    Popup()->RefreshNonDestuctive(false);
    // The cost is read before the tap, while the pet is still at the level being paid for.
    const BigInteger gold = live->inventory->Gold - pet->GoldLevelupCost();
    TapIn(*Row("pet_01"), "Gold Level Up Button");
    EXPECT_EQ(pet->Level, 2);
    EXPECT_EQ(live->inventory->Gold, gold);
    TapIn(*Row("pet_01"), "Heart Level Up Button");
    EXPECT_EQ(pet->Level, 7);
    const int copies = pet->PetLevelupCost();
    TapIn(*Row("pet_01"), "Pet Level Up Button");
    EXPECT_EQ(pet->Level, 17);
    EXPECT_EQ(pet->Count, 50 - copies);
    EXPECT_TRUE(Popup()->IsChanged());
}

TEST_F(PetScreenTest, SellModeSellsTheSpareCopiesAndLeavesTheSlotsAlone) {
    auto pet = Pet("pet_03", 4);
    Pet("pet_01", 1);
    live->inventory->Heart = BigInteger(10);
    OpenFromMainScreen();
    TapIn(*Popup(), "Pet Sell Button");
    ASSERT_TRUE(Popup()->IsSellMode());
    EXPECT_EQ(Popup()->sellText->text, UiText("button_pet_manage"));
    EXPECT_FALSE(Row("pet_01")->sellButton->gameObject().activeSelf()) << "one copy: nothing to sell";
    EXPECT_EQ(Row("pet_03")->availToSellText->text, Format(UiText("pet_sell_avail"), 3));
    // Calls the method directly rather than through a button, so the refusal has to come from the
    // method itself.
    Popup()->AddPetToSlot("pet_03");
    EXPECT_TRUE(live->inventory->SelectedPetList.empty()) << "sell mode leaves the slots alone";
    const BigInteger reward = pet->PetSellReward();
    TapIn(*Row("pet_03"), "Sell Cover/Sell Button");
    EXPECT_EQ(pet->Count, 1);
    // Three of the four copies are sold and one is kept, so the 10 hearts grow by three times the
    // reward of a single copy.
    EXPECT_EQ(live->inventory->Heart, BigInteger(10) + reward * BigInteger(3));
    TapIn(*Popup(), "Pet Sell Button");
    EXPECT_FALSE(Popup()->IsSellMode());
}

TEST_F(PetScreenTest, TheOrderIsKeptAndClosingAfterAChangeSyncsTheServer) {
    engine::Prefs::SetInt(UIPopupPet::kOrderKey, 0);
    auto pet = Pet("pet_02", 3, 4);
    KeepOnServer();
    OpenFromMainScreen();
    ASSERT_FALSE(Popup()->Rows().empty());
    // This test grants only pet_02, so the list also has rows for pets the player does not own.
    EXPECT_EQ(Popup()->Rows().front()->PetId(), "pet_01");
    TapIn(*Popup(), "Sort Button");
    Frame();
    EXPECT_EQ(Popup()->Rows().back()->PetId(), "pet_01") << "descending: the first table row last";
    EXPECT_EQ(engine::Prefs::GetInt(UIPopupPet::kOrderKey), 1);
    TapIn(*Row("pet_02"), "Equip Button");
    Advance(61); // the closing sync is not forced
    // Counted before closing, so an earlier sync of the same origin is not mistaken for the
    // closing one.
    const size_t syncs = SyncsFrom("UIPopupPet");
    TapIn(*Popup(), "Close Button");
    ASSERT_TRUE(RunUntil([&] { return SyncsFrom("UIPopupPet") > syncs; }, 3));
    Advance(2);
    EXPECT_EQ(KeptCount(Kept(), "OwnedPetList", "pet_02"), 3);
    // Puts the order back to 0, so the descending order is not left in the preference for whatever
    // reads it next.
    engine::Prefs::SetInt(UIPopupPet::kOrderKey, 0);
}

} // namespace
