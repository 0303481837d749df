// The echo screen as a player reaches it from the main screen's more menu: its order both ways (kept in
// its preference), the slots the best class opens, level-ups, merges and the gauge's saved stones, and the
// sync that carries the changes to the server when it closes.
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

// Drives the echo popup by taps from the main screen and checks three places in turn: its widgets,
// the device's inventory and the server's record. A test sets the settings and the inventory
// first, since the popup is opened on top of that state, and then goes through OpenFromMainScreen.
// Rows are looked up by id at each use, because sorting and merging can change which row shows an
// echo. The two number helpers at the end are static and run without this world.
class EchoScreenTest : public testsupport::GearScreenWorld {
protected:
    static UIPopupEcho* Popup() { return OutgameGearScreens::uiPopupEcho.get(); }
    // A popup that is active but still opening does not count, so no test taps it halfway. The
    // null check comes first because this is polled while the popup may not exist yet.
    static bool Shown() { return Popup() && Popup()->gameObject().activeSelf() && !Popup()->IsOpening(); }
    void OpenFromMainScreen() {
        PastOpenStage(live->setting->EchoOpenStageProgress);
        // A second opening in the same test may find the group already shown; the tap on the more
        // button is then left out.
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button"); // the more menu opens first
            Advance(0.6);                 // past the main screen's tap guard
        }
        TapMainScreen("More Menu Group/Echo Button");
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a failed opening still run.
        ASSERT_TRUE(RunUntil(Shown, 2));
        Advance(0.6); // past the tap guards
    }
    std::vector<std::string> RowIds() {
        std::vector<std::string> ids;
        for (ListItemEcho* row : Popup()->Rows()) ids.push_back(row->Id());
        return ids;
    }
    // ADD_FAILURE records the missing row without stopping the test, and the caller still receives
    // the null.
    ListItemEcho* Row(const std::string& id) {
        for (ListItemEcho* row : Popup()->Rows())
            if (row->Id() == id) return row;
        ADD_FAILURE() << "no row of " << id;
        return nullptr;
    }
    // Emptying the list first makes this the only class owned, and so the best one whatever the
    // player started with.
    void BestClass(const std::string& id) {
        live->inventory->ClassList.clear();
        Own(live->inventory->ClassList, id, 1);
    }
};

TEST_F(EchoScreenTest, TheOrderFlipsBothWaysAndSurvivesReopening) {
    // 0 is the ascending order and 1 the descending one. It is written before the opening, so a
    // value left in the preferences cannot decide the first order.
    engine::Prefs::SetInt(UIPopupEcho::kOrderKey, 0);
    OpenFromMainScreen();
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"Echo_01", "Echo_02", "Echo_03"}));
    EXPECT_TRUE(Popup()->_ascendingIcon->activeSelf());
    TapIn(*Popup(), "Sort Button");
    Frame(); // the rows of the old order go at the end of the frame
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"Echo_03", "Echo_02", "Echo_01"}));
    EXPECT_TRUE(Popup()->_descendingIcon->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt(UIPopupEcho::kOrderKey), 1);

    PressBack();
    ASSERT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1)) << "the back key closes it";
    Advance(0.6);
    OpenFromMainScreen();
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"Echo_03", "Echo_02", "Echo_01"})) << "the order is kept";
    TapIn(*Popup(), "Close Button");
    EXPECT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1));
}

TEST_F(EchoScreenTest, SlotsOpenWithTheBestClassAndEquippingStopsAtALockedSlot) {
    // One required class rank for each slot: class_04 reaches 1 and 3 but not 5, so slots 0 and 1
    // open and slot 2 stays locked.
    live->setting->EchoSlotUnlockRank = {1, 3, 5};
    BestClass("class_04");
    // Nothing is equipped at the start, so the taps alone decide which echo lands in which slot.
    live->inventory->EchoList.clear();
    live->inventory->EquippedEchoList.clear();
    live->inventory->MainEcho(nullptr);
    for (const char* id : {"Echo_01", "Echo_02", "Echo_03"}) Own(live->inventory->EchoList, id, 1);
    OpenFromMainScreen();
    EXPECT_FALSE(Popup()->CheckSlotLock(0));
    EXPECT_FALSE(Popup()->CheckSlotLock(1));
    EXPECT_TRUE(Popup()->CheckSlotLock(2));
    EXPECT_TRUE(Popup()->itemSlotList[2]->lockCover->activeSelf());
    EXPECT_EQ(Popup()->itemSlotList[2]->lockText->text, Format(UiText("unlock_at_class"), TableText(LanguageDataType::ENTITY, "rank_name_05")));

    // The taps fill the slots in order: Echo_01 takes slot 0, Echo_02 slot 1, and Echo_03 finds no
    // open slot left.
    for (const char* id : {"Echo_01", "Echo_02", "Echo_03"}) TapIn(*Row(id), "Equip Button");
    ASSERT_EQ(live->inventory->EquippedEchoList.size(), 2u) << "the third slot is locked";
    EXPECT_FALSE(live->inventory->IsEquippedEcho("Echo_03"));
    EXPECT_EQ(Popup()->itemSlotList[1]->ItemId(), "Echo_02");
    ASSERT_TRUE(Row("Echo_02")->setMainEchoButton->gameObject().activeSelf());
    TapIn(*Row("Echo_02"), "Set Main Echo Button");
    ASSERT_TRUE(live->inventory->MainEcho());
    EXPECT_EQ(live->inventory->MainEcho()->Id, "Echo_02");
    EXPECT_EQ(Row("Echo_02")->setMainEchoText->text, UiText("Echo_UI_current_selected"));
    TapIn(*Popup()->itemSlotList[0], "Remove Button");
    EXPECT_FALSE(live->inventory->IsEquippedEcho("Echo_01"));
}

TEST_F(EchoScreenTest, LevelUpMergeAndSavedStonesReachTheServerWhenTheScreenCloses) {
    live->inventory->EchoList.clear();
    live->inventory->EquippedEchoList.clear();
    live->inventory->MainEcho(nullptr);
    // Own returns the model the inventory holds, so the level and count read later through this
    // pointer are the ones the screen changed.
    auto first = Own(live->inventory->EchoList, "Echo_01", 6);
    auto last = Own(live->inventory->EchoList, "Echo_03", 5);
    live->inventory->EchoStone = 1000;
    live->user->SavedEchoStone = 40;
    KeepOnServer();
    OpenFromMainScreen();
    EXPECT_TRUE(Popup()->allMergeBtn->interactable()) << "Echo_01 holds five";
    EXPECT_FALSE(Row("Echo_03")->mergeButton->gameObject().activeSelf()) << "the last echo has no next one";

    // Taken before the tap, while the echo is still at level 1, because the tap changes the model
    // the cost is asked of.
    const int32_t cost = first->LevelUpCost();
    TapIn(*Row("Echo_01"), "Level Up Button");
    EXPECT_EQ(first->Level, 2);
    EXPECT_EQ(live->inventory->EchoStone, 1000 - cost);
    ASSERT_TRUE(Row("Echo_01")->IsAvailableMerge());
    // A merge turns five copies into one of the next echo: 6 - 5 leaves one Echo_01 and makes one
    // Echo_02.
    TapIn(*Row("Echo_01"), "Merge Button");
    EXPECT_EQ(first->Count, 1);
    auto second = lookup::FindById(live->inventory->EchoList, "Echo_02");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Count, 1);
    EXPECT_EQ(Row("Echo_02")->countInfoText->text, "x1") << "rebound in place";
    EXPECT_FALSE(Popup()->allMergeBtn->interactable()) << "only the last echo holds five";

    ASSERT_TRUE(Popup()->takeSavedEchoStoneBtn->interactable());
    TapIn(*Popup(), "Take Saved Echo Stone Button");
    // The 40 saved stones come on top of what the level-up left: 1000 - cost + 40.
    EXPECT_EQ(live->inventory->EchoStone, 1040 - cost);
    EXPECT_EQ(live->user->SavedEchoStone, 0);
    Frame();
    EXPECT_FALSE(Popup()->takeSavedEchoStoneBtn->interactable());

    Advance(61); // the closing sync is not forced: it waits for a minute after the last one
    // Counted after the wait and just before closing, so a sync sent during the visit cannot pass
    // for the closing one.
    const size_t syncs = SyncsFrom("UIPopupEcho");
    TapIn(*Popup(), "Close Button");
    ASSERT_TRUE(RunUntil([&] { return SyncsFrom("UIPopupEcho") > syncs; }, 3)) << "closing after changes syncs";
    Advance(2);
    const json kept = Kept();
    EXPECT_EQ(KeptCount(kept, "OwnedEchoList", "Echo_01"), 1);
    EXPECT_EQ(KeptCount(kept, "OwnedEchoList", "Echo_02"), 1);
}

TEST(EchoRowNumbers, TwoDecimalsUpToTheLimitAndTheWholePartAbove) {
    EXPECT_EQ(ListItemEcho::NumberText(3.14159), "3.14");
    // 0.125 is exact in binary, a true tie between 0.12 and 0.13, and the tie goes to the even
    // last digit.
    EXPECT_EQ(ListItemEcho::NumberText(0.125), "0.12") << "half to even at two places";
    EXPECT_EQ(ListItemEcho::NumberText(9999999), "9999999.00");
    struct Case {
        float base, cost;
    };
    // A base of 0 still costs 1, so the estimate does not fall to nothing at the low end.
    for (const Case& c : {Case{100, 1}, Case{3787.5f, 2}, Case{0, 1}})
        EXPECT_EQ(ListItemEcho::EstimatedFirstCost(c.base), c.cost) << c.base;
}

} // namespace
