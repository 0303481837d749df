// The fallen-angel run's timer, rank text and the result it hands to the main scene.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/InterSceneManager.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;

// Both bounds belong to the row: one row ends at 100000 and the next begins at 100001.
FallenAngelRankModel Row(int32_t rank, int32_t min, int32_t max) {
    FallenAngelRankModel row;
    row.Rank = rank;
    row.MinDamage = min;
    row.MaxDamage = max;
    return row;
}

class FallenAngelRunTest : public testsupport::ActorWorld {
protected:
    FallenAngelRunTest()
        : arena(SceneObject::Create("Arena").AddComponent<IngameArenaOfFallenAngelController>()),
          data(SceneObject::Create("InterScene").AddComponent<InterSceneManager>()) {}
    IngameArenaOfFallenAngelController& arena;
    InterSceneManager& data;
    // The rows are deliberately out of damage order: rank 3 stands before rank 2, so a lookup
    // cannot treat the last entry as the highest range.
    const std::vector<FallenAngelRankModel> table{Row(1, 0, 100000), Row(3, 150001, 200000), Row(2, 100001, 150000)};
};

TEST_F(FallenAngelRunTest, TheTimerCountsWholeSecondsDownToZeroAndStopsTheRun) {
    arena._totalTime = arena._remainTime = 60;
    arena.CheckTime(1);
    EXPECT_EQ(arena.TimerText(), "60") << "not playing during the countdown";
    arena._isPlaying = true;
    // The text drops the fraction: 60 - 0.5 = 59.5 shows 59, 59.0 still shows 59, 58.75 shows 58
    // and 1.75 shows 1. The last step would reach -3.25, but the time is held at zero and the run
    // stops.
    const std::pair<float, const char*> frames[] = {{0.5f, "59"}, {0.5f, "59"}, {0.25f, "58"}, {57.0f, "1"}, {5.0f, "0"}};
    // The comma operator makes CheckTime run before the text is read within the one comparison.
    for (const auto& [dt, text] : frames) EXPECT_EQ((arena.CheckTime(dt), arena.TimerText()), text) << dt;
    EXPECT_FALSE(arena.IsPlaying());
    EXPECT_EQ(arena.RemainTime(), 0);
}

TEST_F(FallenAngelRunTest, TheResultCarriesScoreRankAndDamageOrZerosAfterAQuit) {
    arena.TotalDamage = *BigInteger::Parse("20000000"); // score 168112: above the last row, inside rank 3
    EXPECT_EQ(arena.RankText(table), "3");
    arena.RecordResult(false, table, data);
    EXPECT_EQ(data.ArenaOfFallenAngelScore, 168112);
    EXPECT_EQ(data.ArenaOfFallenAngelScoreRank, 3);
    EXPECT_EQ(data.ArenaOfFallenAngelDamage, "20000000");
    EXPECT_FALSE(data.DidQuitArenaOfFallenAngelBattle);

    // The damage total is still 20000000 here, so the zeros come from the quit flag, and they must
    // overwrite the result recorded just before.
    arena.RecordResult(true, table, data);
    EXPECT_EQ(data.ArenaOfFallenAngelScore, 0);
    EXPECT_EQ(data.ArenaOfFallenAngelScoreRank, 0);
    EXPECT_EQ(data.ArenaOfFallenAngelDamage, "0");
    EXPECT_TRUE(data.DidQuitArenaOfFallenAngelBattle);

    // No damage still earns a rank, because the first row starts at 0.
    arena.TotalDamage = 0;
    EXPECT_EQ(arena.RankText(table), "1");
}

TEST_F(FallenAngelRunTest, TheRunningDamageShowsInTheDisplayFormAndZeroUntilItCounts) {
    SceneObject::Create("Texts").AddComponent<LanguageManager>();
    auto& view = SceneObject::Create("View").AddComponent<UIViewArenaOfFallenAngel>();
    view.damageText = engine::Ref<engine::ui::Text>(SceneObject::Create("Damage").AddComponent<engine::ui::Text>());
    view.rankText = engine::Ref<engine::ui::Text>(SceneObject::Create("Rank").AddComponent<engine::ui::Text>());
    // RefreshDamageText writes through this reference, so the view and its texts are wired up
    // before the first refresh.
    arena._uiViewArenaOfFallenAngel = engine::Ref<UIViewArenaOfFallenAngel>(view);
    // A total of 1 is still shown as 0, while 999 appears in full. 20000000 is shortened to 20.00
    // plus a suffix, so the check compares the start of the text and limits its length to 8 bytes.
    const std::pair<const char*, const char*> cases[] = {{"0", "0"}, {"1", "0"}, {"999", "999"}, {"20000000", "20.00"}};
    for (const auto& [total, shown] : cases) {
        arena.TotalDamage = *BigInteger::Parse(total);
        arena.RefreshDamageText();
        EXPECT_EQ(view.damageText->text.rfind(shown, 0), 0u) << total << " shows " << view.damageText->text;
        EXPECT_LE(view.damageText->text.size(), 8u) << total;
    }
}

} // namespace
