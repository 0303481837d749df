// The rune screen as a player reaches it from the main screen's more menu: the slots the rune-dungeon
// floors open, equipping one rune of each type and saving it on the server, merges by hand (with the
// add button held) and by the auto-merge run (with a merge the server refuses in the middle), upgrades
// and conversions paid in rune dust, and the remote tables that are shorter than the screen.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/rune/ListItemRune.h"
#include "game/ui/rune/UIPopupAutoMerge.h"
#include "game/ui/rune/UIPopupRune.h"
#include "GearScreenWorld.h"
#include "support/ServerItems.h"

namespace {

using namespace game;

// Drives the rune screen by taps and compares three views of the same runes: the rows on the
// screen, the device's inventory and the rows in the server's store. A test writes its runes into
// the store with Runes, which makes the device read them again, then opens the screen on one of
// its four tabs, taps, and lets time pass for the answers. Settings such as floor lists and price
// tables are changed before the screen opens. StoreCopies changes the server alone, which lets a
// test put the device and the server at odds.
class RuneScreenTest : public testsupport::GearScreenWorld {
protected:
    static UIPopupRune* Popup() { return OutgameRuneScreens::uiPopupRune.get(); }
    static UIPopupAutoMerge* Dialog() { return OutgameRuneScreens::uIPopupAutoMergeRune.get(); }
    // Shown and Closed can be polled before the screen exists, as both are false for a null popup.
    // They are not opposites: during the opening animation neither holds.
    static bool Shown() { return Popup() && Popup()->gameObject().activeSelf() && !Popup()->IsOpening(); }
    static bool Closed() { return Popup() && !Popup()->gameObject().activeSelf(); }

    /// The server holds these runes and dust; the device reads them again.
    void Runes(const std::vector<std::pair<std::string, int>>& runes, int64_t dust = 0, json custom = json::object()) {
        const std::string player = live->user->PlayerId;
        // Clearing the player's runes first makes each call a replacement, not an addition. The
        // instance id is "rune-" plus the rune id, which StoreCopies relies on to find the row
        // again, so an id should be listed once.
        backend->server().WithStore([&](server::Store& st) {
            st.Prepare("DELETE FROM items WHERE item_class = 'Rune' AND player_id = ?").Bind(1, player).Run();
            for (const auto& [id, copies] : runes) testsupport::InsertOwnedItem(st, player, "rune-" + id, id, "Rune", copies, custom);
            server::SetCurrencyAmount(st, player, "RD", dust);
            return 0;
        });
        Reload();
    }
    // Leaves the device's count as it was, since there is no Reload here. It reaches rows that
    // Runes wrote, because it looks for their instance id.
    void StoreCopies(const std::string& id, int copies) {
        backend->server().WithStore([&](server::Store& st) {
            st.Prepare("UPDATE items SET remaining_uses = ? WHERE instance_id = ?").Bind(1, copies).Bind(2, "rune-" + id).Run();
            return 0;
        });
    }
    // Looks up by item id and player, so it does not depend on the instance id. A missing row
    // gives -1, which keeps "not owned" apart from a row with 0 copies.
    int StoredCopies(const std::string& id) {
        return backend->server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT remaining_uses FROM items WHERE item_id = ? AND player_id = ?");
            q.Bind(1, id).Bind(2, live->user->PlayerId);
            return q.Step() ? static_cast<int>(q.Int(0)) : -1;
        });
    }
    // The failure callback is empty, so a failed read shows up as the two seconds running out.
    void Reload() {
        bool done = false;
        live->GetInventory([&] { done = true; }, [] {});
        ASSERT_TRUE(RunUntil([&] { return done; }, 2));
    }
    // The pointer belongs to the device's rune list. Ask again after a reload or a server answer
    // instead of keeping it; null means the rune is not owned.
    RuneInstanceModel* Rune(const std::string& id) {
        for (const auto& rune : live->OwnedRuneList())
            if (rune && rune->RuneId == id) return rune.get();
        return nullptr;
    }
    void OpenFromMainScreen(int tab = 0) {
        // The More button is tapped only while the group is hidden, so the method also works when
        // the menu was left showing by an earlier opening in the same test.
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/Rune Button");
        ASSERT_TRUE(RunUntil(Shown, 2));
        Advance(0.6); // past the tap guards
        // The screen opens on tab 0, so that tab needs no tap; the others are tapped by their name
        // in kTabs.
        if (tab != 0) {
            TapIn(*Popup(), std::string(kTabs[tab]) + " Tab Button");
            Frame();
        }
    }
    // Tests fetch a row by id again after a tap, so they don't depend on its place in the list or
    // on the row object living on. A missing id is reported by name.
    template <class Row> Row* RowOf(const std::vector<Row*>& rows, const std::string& id) {
        for (Row* row : rows)
            if (row->Id() == id) return row;
        ADD_FAILURE() << "no row of " << id;
        return nullptr;
    }
    void WaitForAnswers() { Advance(1.5); }

    static constexpr const char* kTabs[] = {"Equipment", "Merge", "Upgrade", "Convert"};
};

TEST_F(RuneScreenTest, SlotsOpenWithTheDungeonFloorsAndTheSavedChoiceReachesTheServer) {
    // A slot is open when its entry is at most the highest floor reached. With floor 2 the entries
    // 1, 1, 2, 2 pass, which gives four slots; slot index 4 has the entry 3, the number its lock
    // text must show.
    live->setting->UnlockRuneSlotFloorList = {1, 1, 2, 2, 3, 3};
    live->highestUnlockRuneDungeonFloor = 2;
    Runes({{"rune_attack_01", 1}, {"rune_gold_01", 2}, {"rune_attack_02", 1}});
    OpenFromMainScreen();
    EXPECT_EQ(Popup()->CurrentTabId(), 0);
    EXPECT_EQ(Popup()->GetAvailableRuneSlotCount(), 4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Popup()->runeSlotList[static_cast<size_t>(i)]->lockCover->activeSelf(), i >= 4) << i;
    EXPECT_EQ(Popup()->runeSlotList[4]->lockText->text, Format(UiText("unlock_at_rune_dungeon_floor"), 3));

    TapIn(*RowOf(Popup()->EquipmentRows(), "rune_attack_01"), "Equip Button");
    EXPECT_EQ(Popup()->SelectedRuneForEquipList(), std::vector<std::string>{"rune_attack_01"});
    ListItemRune* attack = RowOf(Popup()->EquipmentRows(), "rune_attack_01");
    // The single copy is in the slot, so 1 - 1 = 0 are left to choose. This is the screen's own
    // count, as nothing has been saved yet.
    EXPECT_EQ(attack->countInfoText->text, "x0");
    EXPECT_TRUE(attack->equipedButton->activeSelf());
    EXPECT_EQ(Popup()->runeSlotList[0]->RuneId(), "rune_attack_01");
    EXPECT_TRUE(Popup()->slotSaveButton->interactable());

    // The second rank of the attack rune counts as the same type as the first, so it is refused
    // and the choice stays at one rune.
    TapIn(*RowOf(Popup()->EquipmentRows(), "rune_attack_02"), "Equip Button");
    EXPECT_EQ(NewestAlert(), UiText("message_rune_type_duplicated")) << "one rune of a type";
    EXPECT_EQ(Popup()->SelectedRuneForEquipList().size(), 1u);
    ConfirmAlerts();

    TapIn(*Popup()->runeSlotList[0], "Remove Button");
    // The edit flag compares the choice with the saved one and does not count taps: adding a rune
    // and removing it leads back to the saved empty choice, so there is nothing to save.
    EXPECT_FALSE(Popup()->IsRuneSlotEdit()) << "taken out again: nothing changed";
    EXPECT_FALSE(Popup()->slotSaveButton->interactable());
    EXPECT_EQ(RowOf(Popup()->EquipmentRows(), "rune_attack_01")->countInfoText->text, "x1");

    TapIn(*RowOf(Popup()->EquipmentRows(), "rune_gold_01"), "Equip Button");
    Advance(0.6);
    TapIn(*Popup(), "Equipment Page/Slot Save Button");
    WaitForAnswers();
    EXPECT_TRUE(Rune("rune_gold_01")->IsEquipment);
    // Reads the value the server keeps, not the device's copy. A missing value is read as an empty
    // array, so an unsaved choice fails the comparison below instead of the parsing.
    const json kept = json::parse(backend->server().WithStore([&](server::Store& st) {
        return server::ReadOnlyValue(st, live->user->PlayerId, "rune_slot").value_or("[]");
    }));
    EXPECT_EQ(kept, json::array({"rune_gold_01"}));
    EXPECT_EQ(RowOf(Popup()->EquipmentRows(), "rune_gold_01")->countInfoText->text, "x1") << "one copy kept in the slot";

    PressBack();
    EXPECT_TRUE(RunUntil(Closed, 1)) << "the back key closes it";
}

TEST_F(RuneScreenTest, ClosingWithAnUnsavedChoiceAsksAndCancelKeepsTheScreenAndTheChoice) {
    live->setting->UnlockRuneSlotFloorList = {1};
    live->highestUnlockRuneDungeonFloor = 1;
    Runes({{"rune_attack_01", 1}});
    OpenFromMainScreen();
    TapIn(*RowOf(Popup()->EquipmentRows(), "rune_attack_01"), "Equip Button");
    TapIn(*Popup(), "Close Button");
    Advance(0.3);
    ASSERT_EQ(NewestAlert(), UiText("message_rune_slot_change"));
    // Cancel is the path that must lose nothing: the screen stays open with its one chosen rune.
    // The second round below accepts the same question, which closes the screen without saving.
    Alerts().back()->OnCancelButton();
    Advance(0.5);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Popup()->SelectedRuneForEquipList().size(), 1u);
    TapIn(*Popup(), "Close Button");
    ConfirmAlerts();
    EXPECT_TRUE(RunUntil(Closed, 1));
    EXPECT_FALSE(Rune("rune_attack_01")->IsEquipment) << "the choice was dropped";
}

TEST_F(RuneScreenTest, ARemoteFloorListShorterThanTheSlotsLeavesTheRestLocked) {
    // Each case gives the floor list, the floor reached and the slots expected open. An empty list
    // opens none, {1, 3} at floor 2 opens one, and eight entries that all pass still open six, the
    // number of slots on the screen.
    struct Case {
        std::vector<int32_t> floors;
        int32_t reached;
        int32_t open;
    } cases[] = {
        {{}, 9, 0},
        {{1, 3}, 2, 1},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 5, 6},
    };
    Runes({{"rune_attack_01", 1}});
    for (const auto& c : cases) {
        live->setting->UnlockRuneSlotFloorList = c.floors;
        live->highestUnlockRuneDungeonFloor = c.reached;
        OpenFromMainScreen();
        EXPECT_EQ(Popup()->GetAvailableRuneSlotCount(), c.open) << c.floors.size();
        for (int i = 0; i < UIPopupRune::kRuneSlots; ++i)
            EXPECT_EQ(Popup()->runeSlotList[static_cast<size_t>(i)]->lockCover->activeSelf(), i >= c.open) << c.floors.size() << " slot " << i;
        // With no slot open there is nowhere to put a rune, so the button is off although a copy
        // is owned.
        EXPECT_EQ(RowOf(Popup()->EquipmentRows(), "rune_attack_01")->equipButton->interactable(), c.open > 0);
        PressBack();
        ASSERT_TRUE(RunUntil(Closed, 1));
        Advance(0.6);
    }
}

TEST_F(RuneScreenTest, HeldAddButtonRepeatsAndFiveCopiesMergeIntoTheNextRank) {
    Runes({{"rune_attack_01", 6}, {"rune_gold_01", 3}, {"rune_attack_02", 2}});
    OpenFromMainScreen(1);
    ListItemRuneMerge* attack = RowOf(Popup()->MergeRows(), "rune_attack_01");
    // Held for 0.35 s, the button adds at 0.1, 0.2 and 0.3 s, which makes three copies. An extra
    // one on release would make four and fail.
    attack->OnPointerDown();
    Advance(0.35);
    attack->OnPointerUp();
    EXPECT_EQ(Popup()->SelectedRuneForMergeList().size(), 3u) << "one every tenth of a second held, none on release";
    // A merge takes runes of one rank, whatever their kind: attack_02 is refused beside attack_01,
    // while gold_01 is accepted below.
    TapIn(*RowOf(Popup()->MergeRows(), "rune_attack_02"), "Add Button");
    EXPECT_EQ(NewestAlert(), UiText("message_rune_type_mismatch"));
    EXPECT_EQ(Popup()->SelectedRuneForMergeList().size(), 3u);
    ConfirmAlerts();
    TapIn(*RowOf(Popup()->MergeRows(), "rune_gold_01"), "Add Button");
    EXPECT_FALSE(Popup()->mergeButton->interactable()) << "four copies";
    TapIn(*RowOf(Popup()->MergeRows(), "rune_gold_01"), "Add Button");
    // Two of three gold runes are in the merge. The remaining one can't be added, since a merge
    // must not use up a rune's last copy.
    EXPECT_EQ(RowOf(Popup()->MergeRows(), "rune_gold_01")->countInfoText->text, "x1");
    EXPECT_FALSE(RowOf(Popup()->MergeRows(), "rune_gold_01")->IsAvailable()) << "the last copy stays";
    ASSERT_TRUE(Popup()->mergeButton->interactable());
    EXPECT_TRUE(Popup()->mergePercentageInfo->activeSelf());

    TapIn(*Popup(), "Merge Page/Merge Button");
    WaitForAnswers();
    EXPECT_TRUE(Popup()->SelectedRuneForMergeList().empty());
    // The five copies are three attack and two gold runes, so the store goes from 6 to 3 and from
    // 3 to 1.
    EXPECT_EQ(StoredCopies("rune_attack_01"), 3);
    EXPECT_EQ(StoredCopies("rune_gold_01"), 1);
    EXPECT_EQ(Rune("rune_attack_01")->Count, 3) << "the device follows the server's answer";
    EXPECT_TRUE(Popup()->IsChanged());
}

TEST_F(RuneScreenTest, AnAutoMergeRunEndsOnARefusedMergeAndOkStartsItAgain) {
    live->setting->AutoMergeRuneMaxGrade = 3;
    live->setting->IsServerDelayTime = false;
    Runes({{"rune_attack_01", 11}});
    // The device believes in 11 copies and the server has 6. The first merge takes five and leaves
    // 6 on the device, enough for another, but 1 on the server, which therefore refuses the
    // second.
    StoreCopies("rune_attack_01", 6); // another device used five copies: the second merge is refused
    OpenFromMainScreen(1);
    TapIn(*Popup(), "Merge Page/Auto Merge Button");
    ASSERT_TRUE(RunUntil([] { return Dialog()->gameObject().activeSelf() && !Dialog()->IsOpening(); }, 1));
    Advance(0.6);
    TapIn(*Dialog(), "Ok Button");
    EXPECT_FALSE(Dialog()->okButton->gameObject().activeSelf()) << "hidden while the run goes on";
    Advance(4);
    // Only the first four characters of the message are looked for, so the rest of the alert's
    // text is free to differ.
    EXPECT_NE(NewestAlert().find(UiText("message_etc").substr(0, 4)), std::string::npos) << NewestAlert();
    EXPECT_FALSE(Popup()->IsAutoMergeInProgress()) << "the refused merge ended the run";
    EXPECT_TRUE(Dialog()->okButton->gameObject().activeSelf());
    EXPECT_EQ(Popup()->AutoMergeCount(), 1);
    EXPECT_NE(Dialog()->LogText().find(Format(UiText("message_rune_merge_success"), "")), std::string::npos);
    ConfirmAlerts();

    Reload(); // the device learns the server's copies
    EXPECT_EQ(Rune("rune_attack_01")->Count, 1);
    // Six copies allow exactly one merge, as five go in and the last one stays. This run therefore
    // ends by itself, with the completion line in the log instead of an alert.
    Runes({{"rune_attack_01", 6}});
    Advance(0.6);
    TapIn(*Dialog(), "Ok Button");
    Advance(4);
    EXPECT_EQ(StoredCopies("rune_attack_01"), 1);
    EXPECT_NE(Dialog()->LogText().find(UiText("message_rune_merge_auto_complete")), std::string::npos) << Dialog()->LogText();
    EXPECT_FALSE(Popup()->IsAutoMergeInProgress());
    EXPECT_EQ(Popup()->AutoMergeCount(), 2) << "OK goes on counting";
}

TEST_F(RuneScreenTest, AutoMergePausesAtItsStepCounts) {
    // The pause depends on the number of merges done. 400 and 800 take the longest pause instead
    // of the 20 of 200, 300 and 500, and 150 has none although it is a multiple of 50.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {50, 10}, {100, 10}, {150, 0}, {200, 20}, {300, 20}, {400, 120}, {500, 20}, {800, 120}};
    for (const auto& [count, pause] : cases) EXPECT_EQ(UIPopupRune::AutoMergePause(count), pause) << count;
}

TEST_F(RuneScreenTest, UpgradeAndConvertArePaidInRuneDustOnTheServer) {
    // The dust is followed through both payments: 150 - 10 for the upgrade leaves 140, and 140 -
    // 100 for the conversion leaves 40.
    Runes({{"rune_attack_01", 1}, {"rune_super_02", 2}, {"rune_ultimate_03", 1}}, 150);
    OpenFromMainScreen(2);
    TapIn(*RowOf(Popup()->UpgradeRows(), "rune_attack_01"), "Select Button");
    EXPECT_TRUE(Popup()->upgradePercentageInfo->activeSelf());
    ASSERT_TRUE(Popup()->upgradeButton->interactable());
    TapIn(*Popup(), "Upgrade Page/Upgrade Button");
    WaitForAnswers();
    // A certain success keeps the test free of chance.
    EXPECT_EQ(Rune("rune_attack_01")->Level, 2) << "the first level's chance is 100 %";
    EXPECT_EQ(live->inventory->RuneDust, 140);
    EXPECT_EQ(Popup()->SelectedRuneIdForUpgrade(), "rune_attack_01") << "the pick stays for the next upgrade";
    EXPECT_TRUE(Popup()->IsChanged());

    TapIn(*Popup(), "Convert Tab Button");
    Frame();
    EXPECT_EQ(Popup()->ConvertRows().size(), 2u) << "rank 1 is below the convert rank";
    EXPECT_FALSE(RowOf(Popup()->ConvertRows(), "rune_ultimate_03")->IsAvailable()) << "one copy";
    TapIn(*RowOf(Popup()->ConvertRows(), "rune_super_02"), "Select Button");
    EXPECT_EQ(Popup()->convertPriceText->text, "100");
    ASSERT_TRUE(Popup()->convertButton->interactable());
    Advance(0.6);
    TapIn(*Popup(), "Convert Page/Convert Button");
    WaitForAnswers();
    EXPECT_EQ(StoredCopies("rune_super_02"), 1);
    // The conversion turns one of the two rune_super_02 copies into a different rune of its rank.
    // Unlike the upgrade, it clears the pick afterwards, so the price falls back to "-".
    ASSERT_NE(Rune("rune_attack_02"), nullptr) << "the other rune of rank 2";
    EXPECT_EQ(live->inventory->RuneDust, 40);
    EXPECT_TRUE(Popup()->SelectedRuneIdForConvert().empty());
    EXPECT_EQ(Popup()->convertPriceText->text, "-");
    EXPECT_NE(RowOf(Popup()->ConvertRows(), "rune_attack_02"), nullptr) << "the new rune has its row";
}

TEST_F(RuneScreenTest, AConvertPriceTableShorterThanTheRanksShowsNoPrice) {
    // One entry covers rank 1, and the rune has rank 2. Its three copies and the 1000 dust rule
    // out other reasons for the disabled button, and the lookup must not run past the table's end.
    live->setting->ConvertingRunePriceTable = {50};
    Runes({{"rune_super_02", 3}}, 1000);
    OpenFromMainScreen(3);
    TapIn(*RowOf(Popup()->ConvertRows(), "rune_super_02"), "Select Button");
    EXPECT_EQ(Popup()->convertPriceText->text, "-");
    EXPECT_FALSE(Popup()->convertButton->interactable());
    EXPECT_FALSE(Popup()->convertTargetRuneNameAndLevelText->text.empty()) << "the pane shows the rune";
}

TEST_F(RuneScreenTest, AMaximumLevelRuneShowsItsCapAndNoUpgrade) {
    // The level is a string in the item's custom data. The large amount of dust makes the level
    // cap the reason the button is off, not the price.
    Runes({{"rune_attack_01", 1}}, 1000, {{"Level", "10"}});
    OpenFromMainScreen(2);
    TapIn(*RowOf(Popup()->UpgradeRows(), "rune_attack_01"), "Select Button");
    EXPECT_NE(Popup()->targetRuneNameAndLevelText->text.find("Lv.10 (MAX)"), std::string::npos) << Popup()->targetRuneNameAndLevelText->text;
    EXPECT_FALSE(Popup()->upgradePercentageInfo->activeSelf());
    EXPECT_FALSE(Popup()->upgradeButton->interactable());
    EXPECT_EQ(Popup()->upgradePriceText->text, "10");
    // Seven characters cover "Lv.MAX" and the line break. The row shortens the level this way,
    // while the pane above writes out Lv.10 (MAX).
    EXPECT_EQ(RowOf(Popup()->UpgradeRows(), "rune_attack_01")->runeNameAndLevelText->text.substr(0, 7), "Lv.MAX\n");
}

} // namespace
