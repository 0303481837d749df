// The orb screen as a player reaches it from the main screen's more menu: the batch merge that walks the
// ranks from the lowest in either order, a merge the server refuses (the device reads the server's copies
// again), the merge lock the server refuses (the device's goes back), promotions and level-ups confirmed
// by the server, and the slots the best class opens.
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/model/ClassModel.h"
#include "game/model/OrbModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/orb/UIPopupOrb.h"
#include "GearScreenWorld.h"
#include "support/ServerItems.h"

namespace {

using namespace game;

// Compares three places after each step: the item row on the server, the orb model on the device
// and the row on the screen. The device's Count leaves out one stored copy, so 13 stored uses mean
// 12 spare copies.
class OrbScreenTest : public testsupport::GearScreenWorld {
protected:
    void SetUp() override {
        GearScreenWorld::SetUp();
        // Opening stage 0 keeps stage progress from locking the orb menu, and the fixed unlock
        // ranks are what the slot checks below count on.
        live->setting->OrbOpenStageProgress = 0;
        live->setting->OrbSlotUnlockRank = {1, 3, 5};
        live->inventory->EquipedOrbIdList.clear();
        live->inventory->MainOrbId.clear();
        // 0 stands for the ascending order and 1 for the descending one.
        engine::Prefs::SetInt(UIPopupOrb::kOrderKey, 0);
    }
    static UIPopupOrb* Popup() { return OutgameGearScreens::uiPopupOrb.get(); }
    static bool Shown() { return Popup() && Popup()->gameObject().activeSelf() && !Popup()->IsOpening(); }
    // This is not the opposite of Shown: a popup that is null or still opening is neither shown
    // nor closed.
    static bool Closed() { return Popup() && !Popup()->gameObject().activeSelf(); }

    /// The server holds these orbs (stored copies, custom data); the device reads them again.
    void Orbs(const std::vector<std::pair<std::string, int>>& orbs, json custom = json::object()) {
        const std::string player = live->user->PlayerId;
        backend->server().WithStore([&](server::Store& st) {
            // All the player's orbs are removed first, so the list passed in becomes the whole
            // collection. An orb missing from it, such as orb_03 in the batch test, is one the
            // player does not own.
            st.Prepare("DELETE FROM items WHERE item_class = 'Orb' AND player_id = ?").Bind(1, player).Run();
            // The instance id is "orb-" followed by the item id. SetStored and the delete in the
            // merge lock test find their rows by that form.
            for (const auto& [id, copies] : orbs) testsupport::InsertOwnedItem(st, player, "orb-" + id, id, "Orb", copies, custom);
            return 0;
        });
        bool done = false;
        // Writing to the store leaves the device's model as it was, so the inventory is read again
        // before the test goes on. The failure callback is empty, which turns a refused read into
        // a timeout at the assertion below.
        live->GetInventory([&] { done = true; }, [] {});
        ASSERT_TRUE(RunUntil([&] { return done; }, 2));
    }
    // Gives a null json when the player has no such row. The custom data is stored as text and
    // parsed here, while the values inside it stay strings, such as "2" for a level.
    json StoredOrb(const std::string& id) {
        return backend->server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT remaining_uses, custom_data FROM items WHERE item_id = ? AND player_id = ?");
            q.Bind(1, id).Bind(2, live->user->PlayerId);
            return q.Step() ? json{{"uses", q.Int(0)}, {"custom", json::parse(q.Text(1))}} : json();
        });
    }
    // Changes only the server's count. The device keeps its older number until it next reads the
    // inventory, which is how the refused merge is set up.
    void SetStored(const std::string& id, int copies) {
        backend->server().WithStore([&](server::Store& st) {
            st.Prepare("UPDATE items SET remaining_uses = ? WHERE instance_id = ?").Bind(1, copies).Bind(2, "orb-" + id).Run();
            return 0;
        });
    }
    // The list may hold empty entries, hence the check before the id is read. Null means that the
    // device does not own the orb.
    std::shared_ptr<OrbModel> Orb(const std::string& id) {
        for (const auto& orb : live->OwnedOrbList())
            if (orb && orb->Id == id) return orb;
        return nullptr;
    }
    void OpenFromMainScreen() {
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/Orb Button");
        ASSERT_TRUE(RunUntil(Shown, 2));
        Advance(0.6);
    }
    // Searches the rows the popup has at this moment, so callers ask again after each step instead
    // of keeping a pointer.
    ListItemOrb* Row(const std::string& id) {
        for (ListItemOrb* row : Popup()->Rows())
            if (row->Id() == id) return row;
        ADD_FAILURE() << "no row of " << id;
        return nullptr;
    }
    // The alert after the tap has to be confirmed before the merge goes on; the two seconds leave
    // time for the server's answer.
    void BatchMerge() {
        TapIn(*Popup(), "Batch Merge Button");
        ConfirmAlerts();
        Advance(2);
    }
};

// The sort order on the screen must not change the order of merging. orb_01 has 12 spare copies,
// which make two groups of five, so 13 - 10 = 3 stay stored. orb_02 receives the two new copies, 4
// + 2 = 6, and orb_03 gets no entry in the request.
TEST_F(OrbScreenTest, TheBatchMergeWalksTheRanksFromTheLowestInEitherOrder) {
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        Orbs({{"orb_01", 13}, {"orb_02", 4}}); // twelve and three spare copies
        engine::Prefs::SetInt(UIPopupOrb::kOrderKey, descending ? 1 : 0);
        OpenFromMainScreen();
        // Sort is tapped only when the first row disagrees with the wanted order, so the test does
        // not depend on the popup reading the stored key at every opening.
        if (descending != (Popup()->Rows().front()->Id() == "orb_03")) {
            TapIn(*Popup(), "Sort Button");
            Frame();
        }
        ASSERT_EQ(Popup()->Rows().front()->Id(), descending ? "orb_03" : "orb_01");
        ASSERT_TRUE(Popup()->_batchMergeButton->interactable()) << "only the lowest rank can merge";
        // The second pass finds the first pass's request already recorded, so the count is
        // compared with the one taken here.
        const size_t sent = backend->Sent("mergeOrb").size();
        BatchMerge();
        ASSERT_EQ(backend->Sent("mergeOrb").size(), sent + 1) << "one request";
        const json infos = backend->Sent("mergeOrb").back()["FunctionParameter"]["UpdateInfos"];
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos[0]["Id"], "orb_01");
        EXPECT_EQ(infos[1]["Id"], "orb_02");
        EXPECT_EQ(StoredOrb("orb_01")["uses"], 3) << "ten copies merged, two spare left";
        EXPECT_EQ(StoredOrb("orb_02")["uses"], 6) << "two made: five spare, and the chain stops there";
        EXPECT_EQ(Orb("orb_02")->Count(), 5) << "the device read the server's copies";
        EXPECT_EQ(Row("orb_02")->_countText->text, "x5");
        PressBack();
        ASSERT_TRUE(RunUntil(Closed, 1)) << "the back key closes it";
        Advance(0.6);
    }
}

// The device sees 7 - 1 = 6 spare copies and lets the merge go out, while the server holds 3 and
// refuses. Model and row must both end at 3 - 1 = 2, not at the old 6 or at the 1 that a merge of
// five would have left.
TEST_F(OrbScreenTest, ARefusedMergeReadsTheServersCopiesAgain) {
    Orbs({{"orb_01", 7}});
    SetStored("orb_01", 3); // another device spent copies: the server cannot merge five
    OpenFromMainScreen();
    // Confirms that the device still has the old count; with the server's count it would have no
    // five copies to merge.
    ASSERT_EQ(Row("orb_01")->Orb()->Count(), 6);
    BatchMerge();
    EXPECT_FALSE(NewestAlert().empty()) << "the server's code is shown";
    ConfirmAlerts();
    EXPECT_EQ(StoredOrb("orb_01")["uses"], 3);
    EXPECT_EQ(Orb("orb_01")->Count(), 2) << "the device holds the server's copies again";
    EXPECT_EQ(Row("orb_01")->_countText->text, "x2");
}

TEST_F(OrbScreenTest, AMergeLockTheServerRefusesGoesBackOnTheDevice) {
    Orbs({{"orb_01", 6}, {"orb_02", 6}});
    OpenFromMainScreen();
    Row("orb_01")->_mergeLockToggle->SetIsOn(true);
    Advance(1);
    // The lock is stored as the text "true", not as a json boolean, and the empty default covers a
    // missing key.
    EXPECT_EQ(StoredOrb("orb_01")["custom"].value("ML", ""), "true");
    EXPECT_TRUE(Orb("orb_01")->MergeLock);
    EXPECT_FALSE(Row("orb_01")->IsAvailableMerge()) << "a locked orb stays out of the batch";

    // With its row gone the server has nothing to store the lock on, while the device still lists
    // orb_02 and offers its toggle.
    backend->server().WithStore([&](server::Store& st) {
        st.Prepare("DELETE FROM items WHERE instance_id = 'orb-orb_02'").Run();
        return 0;
    });
    Row("orb_02")->_mergeLockToggle->SetIsOn(true);
    Advance(1);
    ConfirmAlerts();
    EXPECT_FALSE(Orb("orb_02")->MergeLock) << "refused: the device's lock goes back";
    EXPECT_FALSE(Row("orb_02")->_mergeLockToggle->isOn());
    // The flag has to fall after a refusal as well as after a success.
    EXPECT_FALSE(live->isOrbServerDataChanging);
}

// The unlock ranks are 1, 3 and 5. Owning class_03 opens the slots at index 0 and 1, while index 2
// waits for rank 5, the rank named in its lock text.
TEST_F(OrbScreenTest, PromotionsAndLevelUpsAreConfirmedByTheServerAndSlotsOpenWithTheBestClass) {
    live->inventory->ClassList.clear();
    Own(live->inventory->ClassList, "class_03", 1);
    live->inventory->Gold = BigInteger(1000000);
    // The class and the gold were set on the device alone, so they are handed to the server before
    // Orbs makes the device read its inventory again.
    KeepOnServer();
    Orbs({{"orb_01", 4}}, {{"Lv", "1"}, {"PrmtLv", "1"}});
    OpenFromMainScreen();
    EXPECT_FALSE(Popup()->CheckSlotLock(1));
    EXPECT_TRUE(Popup()->CheckSlotLock(2));
    EXPECT_EQ(Popup()->_listItemOrbSlots[2]->_lockText->text, Format(UiText("unlock_at_class"), TableText(LanguageDataType::ENTITY, "rank_name_05")));

    ASSERT_TRUE(Row("orb_01")->IsAvailablePromotion());
    TapIn(*Row("orb_01"), "Promotion Button");
    ConfirmAlerts();
    Advance(1);
    EXPECT_EQ(Orb("orb_01")->PromotionLevel, 2);
    EXPECT_EQ(StoredOrb("orb_01")["custom"].value("PrmtLv", ""), "2");
    EXPECT_EQ(StoredOrb("orb_01")["uses"], 2) << "two spare copies paid";

    // The cost is taken before the tap, because the tap raises the level at once and the payment
    // belongs to the level before it.
    const BigInteger cost = Orb("orb_01")->GoldLvUpCost();
    TapIn(*Row("orb_01"), "Lv Up Button");
    EXPECT_EQ(Orb("orb_01")->Level, 2) << "paid and shown at once";
    EXPECT_EQ(live->inventory->Gold, BigInteger(1000000) - cost);
    Advance(3); // the batch goes out once the taps pause
    EXPECT_EQ(StoredOrb("orb_01")["custom"].value("Lv", ""), "2");

    // The orb goes into the first slot. Remove Button sits on the slot and not on the row, and
    // taking out the only orb leaves the equipped list empty.
    TapIn(*Row("orb_01"), "Equip Button");
    EXPECT_EQ(Popup()->_listItemOrbSlots[0]->OrbId(), "orb_01");
    TapIn(*Row("orb_01"), "Main Orb On Button");
    EXPECT_EQ(live->inventory->MainOrbId, "orb_01");
    TapIn(*Popup()->_listItemOrbSlots[0], "Remove Button");
    EXPECT_TRUE(live->inventory->EquipedOrbIdList.empty());
    TapIn(*Popup(), "Close Button");
    EXPECT_TRUE(RunUntil(Closed, 1));
}

// The carry is both input and output: copies arriving from the rank below, then copies passed to
// the next. The change is the net effect on this rank, the carry received minus five for each copy
// passed on, so a carry of 2 into three spare copies gives 2 - 5 = -3. With last set, the carried
// copy stays here and the carry is left as it was.
TEST_F(OrbScreenTest, CalcMergeCarriesEveryFiveSpareCopies) {
    Orbs({{"orb_01", 8}, {"orb_02", 4}});
    OpenFromMainScreen();
    struct Case {
        const char* orb;
        int carry;
        bool last;
        int carryAfter;
        // Empty when the rank neither gains nor loses copies.
        std::optional<int> change;
    } cases[] = {
        {"orb_01", 0, false, 1, -5}, // seven spare: one carried on
        {"orb_03", 1, true, 1, 1},   // none owned, last: the carried copy arrives
        {"orb_02", 0, false, 0, std::nullopt}, // three spare: nothing moves
        {"orb_02", 2, false, 1, -3},           // five with the carry: one on, none left
    };
    for (const auto& c : cases) {
        // CalcMerge writes to its argument, so it gets a copy and the case keeps its starting
        // value for the failure messages.
        int carry = c.carry;
        const auto change = Row(c.orb)->CalcMerge(carry, c.last);
        EXPECT_EQ(carry, c.carryAfter) << c.orb << " " << c.carry;
        // Presence is asserted first, so the expected change is dereferenced below only when it
        // holds a value.
        ASSERT_EQ(change.has_value(), c.change.has_value()) << c.orb << " " << c.carry;
        if (change) {
            EXPECT_EQ(change->Count, *c.change) << c.orb << " " << c.carry;
        }
    }
}

} // namespace
