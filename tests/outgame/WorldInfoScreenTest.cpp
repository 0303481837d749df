// World information from the main screen's stage bar against the embedded server: the worlds paged,
// the stages reached and locked, the drops, a move of the stage battle and the moves' cool-down.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameWorldInfo.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/ui/MainGameUi.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/worldinfo/UIPopupWorldInfo.h"
#include "support/ServerWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;

// The fixture signs a client in to the embedded server and builds the main game UI, so each test
// starts on the main screen with the popup still to be opened through TapStageBar.
class WorldInfoScreenTest : public testsupport::ServerWorld {
protected:
    WorldInfoScreenTest() {
        engine::SceneObject& managers = client.gameObject();
        // The manager objects are marked to survive scene loads before LoadScene runs, because a
        // Single load destroys the objects of the scene it replaces. The scene's builder must also
        // be registered before the load that needs it.
        managers.AddComponent<SceneChangeManager>();
        engine::DontDestroyOnLoad(managers);
        engine::DontDestroyOnLoad(balance.gameObject());
        engine::SceneManager::Register(SceneChangeManager::MainGame, [](engine::Scene&) { BuildMainGameUi(); });
        engine::SceneManager::LoadScene(SceneChangeManager::MainGame, engine::LoadSceneMode::Single);
        Frame();
        // gtest's fatal assertions cannot be used in a constructor, so a failed sign-in is
        // recorded here and the setup carries on.
        EXPECT_EQ(SignIn("world-info"), std::nullopt);
        perWorld = client.Setting()->MaxStageInWorld;
    }
    // Dereferences without a check, so call it once the popup exists; Open tests the pointer first
    // and relies on short-circuiting.
    UIPopupWorldInfo& Popup() { return *OutgameWorldInfo::uiPopupWorldInfo; }
    // True once the popup is active and has finished opening; being active alone is not enough,
    // since it is already active while it opens.
    bool Open() { return OutgameWorldInfo::uiPopupWorldInfo && Popup().gameObject().activeSelf() && !Popup().IsOpening(); }
    // Tests the condition before each frame, so one that already holds costs no frame. The limit
    // counts 60 frames to the second, 600 by default, and the result is the condition's final
    // state.
    template <class Done> bool RunUntil(Done done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    void TapStageBar() {
        engine::SceneObject* bar = UIViewMain::Instance()->gameObject().FindChild("Stage Bar");
        ASSERT_NE(bar, nullptr);
        Advance(5); // the stage announcement fades
        testsupport::Tap(*bar);
        ASSERT_TRUE(RunUntil([&] { return Open(); }));
    }
    // Collects the active rows in list order, so index k - 1 is the stage at position k of the
    // world shown. The pointers are borrowed; stageInfoList keeps ownership.
    std::vector<ListItemStage*> Rows() {
        std::vector<ListItemStage*> rows;
        for (const auto& row : Popup().stageInfoList)
            if (row && row->gameObject().activeSelf()) rows.push_back(row.get());
        return rows;
    }
    // Gives an empty string when there is no toast, it is inactive or it has no text object, so a
    // missing toast fails a comparison instead of crashing.
    std::string Toast() {
        UIPopupToast* toast = OutgameController::Instance()->uiPopupToast.get();
        return toast && toast->gameObject().activeSelf() && toast->toastText ? toast->toastText->text : std::string();
    }

    // Replaced in the constructor by the setting's value after sign-in; the tests derive stage
    // numbers from it.
    int32_t perWorld = 20;
};

TEST_F(WorldInfoScreenTest, TheStageBarOpensTheWorldOfTheStageFoughtWithItsStagesReachedAndLocked) {
    // Progress and selection are set before the tap because the popup takes its world from them.
    // With 20 stages per world they are 23 and 22.
    client.User()->StageProgress = perWorld + 3; // world 2, stage 3
    client.User()->SelectedStage = perWorld + 2;
    TapStageBar();
    EXPECT_EQ(Popup().currentWorldIdx, 2);
    EXPECT_EQ(Popup().titleText->text, Format(UiText("world_name"), 2));
    EXPECT_TRUE(Popup().prevButton->gameObject().activeSelf());
    const auto rows = Rows();
    ASSERT_EQ(static_cast<int32_t>(rows.size()), perWorld);
    for (int32_t k = 1; k <= perWorld; ++k) {
        SCOPED_TRACE(k);
        const ListItemStage& row = *rows[static_cast<size_t>(k - 1)];
        EXPECT_EQ(row.stageNumber, perWorld + k);
        EXPECT_EQ(row.stageNameText->text, Format(UiText("stage_name"), k));
        // Progress stands at position 3, so that stage still counts as reached and position 4 is
        // the first locked one.
        const bool locked = k > 3;
        EXPECT_EQ(row.lockContent->activeSelf(), locked);
        EXPECT_EQ(row.unlockContent->activeSelf(), !locked);
        // the stage fought shows the hunting mark in place of its move button; locked rows keep theirs
        EXPECT_EQ(row.huntingMark->activeSelf(), k == 2);
        EXPECT_EQ(row.moveButton->gameObject().activeSelf(), k != 2);
    }
    // a reached stage tells its farm item and chance, the scroll it drops and its gold
    const ListItemStage& first = *rows[0];
    // The reference reaches the shared stage table, so the edits below show in the rows once
    // Refresh has run.
    StageInfoModel& info = *BalanceInfoManager::Instance()->StageInfoList.Nth(perWorld + 1);
    info.ScrollRank.clear(); // a stage that drops no scroll
    Popup().Refresh();
    EXPECT_EQ(first.farmText->text, Format(UiText("desc_farm_itemNoscroll"), info.FarmItem, 1.0)) << "a chance of 0.01";
    EXPECT_FALSE(first.goldText->text.empty());
    StageInfoModel& third = *BalanceInfoManager::Instance()->StageInfoList.Nth(perWorld + 3);
    third.ScrollRank = "X";
    // The scroll chance is held as text and shown as a percentage: "0.05" becomes "5" in the
    // expected line.
    third.ScrollChance = "0.05";
    Popup().Refresh();
    // The rank's name takes the colour supplied by InterSceneManager, or an empty one when no
    // instance exists.
    const std::string rankName = Format(UiText("scroll_enchant_rank_22"), InterSceneManager::Instance()
                                                                              ? InterSceneManager::Instance()->GetColorForEnchantScroll(EnchantScrollRank::X)
                                                                              : std::string());
    EXPECT_EQ(rows[2]->farmText->text, Format(UiText("desc_farm_item"), third.FarmItem, 1.0, rankName, "5"));

    // world 2 is the last: no next button; world 1 is all reached and has no previous button
    ASSERT_EQ(client.Setting()->LastWorldIndex, 2);
    EXPECT_FALSE(Popup().nextButton->gameObject().activeSelf());
    // Calling the handler directly bypasses the hidden button, which proves that the handler
    // itself stops at the last world. The same is done for world 1 below.
    Popup().OnNextWorldButtonClicked();
    EXPECT_EQ(Popup().currentWorldIdx, 2);
    Frame();
    testsupport::Tap(Popup().prevButton->gameObject());
    EXPECT_EQ(Popup().currentWorldIdx, 1);
    EXPECT_FALSE(Popup().prevButton->gameObject().activeSelf());
    EXPECT_TRUE(Popup().nextButton->gameObject().activeSelf());
    for (const ListItemStage* row : Rows()) EXPECT_FALSE(row->lockContent->activeSelf()) << row->stageNumber;
    Popup().OnPrevWorldButtonClicked();
    EXPECT_EQ(Popup().currentWorldIdx, 1);

    // back closes it
    Popup().Close();
    ASSERT_TRUE(RunUntil([&] { return !Popup().gameObject().activeSelf(); }));
}

TEST_F(WorldInfoScreenTest, AMoveRestartsTheBattleAtTheStageAndTheNextWithinASecondAndAHalfIsRefused) {
    client.User()->StageProgress = perWorld + 3;
    client.User()->SelectedStage = perWorld + 3;
    TapStageBar();
    // a move to world 1's fifth stage: the battle's stage, the page follows it
    Popup().OnPrevWorldButtonClicked();
    Frame();
    // The row is kept by reference and read again after the tap, so the checks also need the move
    // to reuse this row object.
    ListItemStage& fifth = *Rows()[4];
    testsupport::Tap(fifth.moveButton->gameObject());
    EXPECT_EQ(client.User()->SelectedStage, 5);
    EXPECT_TRUE(fifth.huntingMark->activeSelf());
    EXPECT_FALSE(fifth.moveButton->gameObject().activeSelf());

    // within the cool-down the toast tells the whole seconds left plus one, and nothing moves
    struct Case {
        double after;
        int shown;
    };
    // With a cool-down of 1.5 seconds, 1.3 are left after 0.2, giving 1 + 1 = 2; 0.6 are left
    // after 0.9, giving 0 + 1 = 1.
    const Case cases[] = {{0.2, 2}, {0.9, 1}};
    double waited = 0;
    for (const Case& c : cases) {
        // The times in the table count from the move, so only the difference is advanced: 0.2,
        // then 0.7.
        Advance(c.after - waited);
        waited = c.after;
        Popup().SelectedStage(6);
        EXPECT_EQ(Toast(), Format(UiText("network_cooldown"), c.shown)) << c.after;
        EXPECT_EQ(client.User()->SelectedStage, 5);
    }
    // a locked stage's move is refused by the controller without a word, and starts a new cool-down
    Advance(1.6);
    // Position 10 of world 2 lies beyond the progress at position 3. The wait before it outlasts
    // the cool-down, so the refusal comes from the lock.
    Popup().SelectedStage(perWorld + 10);
    EXPECT_EQ(client.User()->SelectedStage, 5);
    // The refused move began a cool-down of its own, so another 1.6 seconds must pass before the
    // next move can succeed.
    Advance(1.6);
    // This stage is reached and belongs to world 2, so the page must turn from world 1 along with
    // the battle.
    Popup().SelectedStage(perWorld + 1);
    EXPECT_EQ(client.User()->SelectedStage, perWorld + 1);
    EXPECT_EQ(Popup().currentWorldIdx, 2);
}

TEST(StageRowScrolls, EachScrollRankNamesItsKeyAndAnUnknownOneNone) {
    const std::pair<const char*, const char*> ranks[] = {{"X", "scroll_enchant_rank_22"},  {"Z", "scroll_enchant_rank_28"},
                                                         {"ββ", "scroll_enchant_rank_35"}, {"δ", "scroll_enchant_rank_40"},
                                                         {"ι", "scroll_enchant_rank_55"}};
    for (const auto& [text, key] : ranks) {
        const auto rank = ListItemStage::ScrollRankOf(text);
        ASSERT_TRUE(rank) << text;
        EXPECT_EQ(ListItemStage::RankNameKey(*rank), key) << text;
    }
    // Only the doubled letter is a rank; the single one and empty text yield no value.
    EXPECT_FALSE(ListItemStage::ScrollRankOf("β"));
    EXPECT_FALSE(ListItemStage::ScrollRankOf(""));
    // Stages count from 1, so the edges matter: 20 is still the last of world 1, 21 opens world 2,
    // and 45 = 2 * 20 + 5 is the fifth of world 3.
    const std::tuple<int32_t, int32_t, int32_t> stages[] = {{1, 1, 1}, {20, 1, 20}, {21, 2, 1}, {45, 3, 5}};
    for (const auto& [stage, world, position] : stages) {
        EXPECT_EQ(UIPopupWorldInfo::WorldOf(stage, 20), world) << stage;
        EXPECT_EQ(UIPopupWorldInfo::PositionOf(stage, 20), position) << stage;
    }
}

} // namespace
