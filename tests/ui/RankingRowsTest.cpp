// The ranking rows: the stage score's world, stage and kills, the place shown as an icon, a number or
// "-", and the name under its title.
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/ListItemRanking.h"
#include "support/TestWorld.h"

namespace {

using game::ListItemRanking;
using game::StageRankingPlace;

TEST(RankingRows, AStageScoreReadsAsWorldStageAndKillsAndStopsAtTheLastWorld) {
    struct Case {
        const char* name;
        int32_t score;
        StageRankingPlace place;
    };
    // A score is a running stage number times 100000 plus the kills. With 20 stages to a world,
    // stage number 21 gives world (21 - 1) / 20 + 1 = 2 and stage (21 - 1) % 20 + 1 = 1. Numbers
    // past 6 * 20 = 120 stay at world 6, stage 20 but keep their kills, and a score of 0 reads as
    // the first stage.
    const Case cases[] = {
        {"the first stage", 1 * 100000 + 23, {1, 1, 23}},
        {"the last stage of a world", 20 * 100000 + 7, {1, 20, 7}},
        {"the first stage of the next world", 21 * 100000 + 5, {2, 1, 5}},
        {"the last stage of the last world", 120 * 100000, {6, 20, 0}},
        {"past the last world", 121 * 100000, {6, 20, 0}},
        {"far past the last world", 999 * 100000 + 99999, {6, 20, 99999}},
        {"no stage yet", 0, {1, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListItemRanking::DecodeStageScore(c.score, 20, 6), c.place) << c.name;
    // Three worlds of 10 stages end at 30, so stage number 31 stops at world 3, stage 10.
    EXPECT_EQ(ListItemRanking::DecodeStageScore(31 * 100000 + 2, 10, 3), (StageRankingPlace{3, 10, 2})) << "other world sizes";
}

class RankingRowTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // UiText finds its texts through the language manager, so it has to exist before a row is
        // filled.
        engine::SceneObject::Create("Managers").AddComponent<game::LanguageManager>();
        for (const char* sprite : {"first", "second", "third"}) engine::ui::Sprites::Register(sprite);
    }
    ListItemRanking& Row() {
        auto& root = engine::SceneObject::Create("Row");
        auto& row = root.AddComponent<ListItemRanking>();
        // Each text gets an object of its own under the root, because the row hides the place text
        // by switching off its whole object while the name and score stay visible.
        auto text = [&](const char* name, int size) {
            auto& o = engine::SceneObject::Create(name);
            o.SetParent(&root);
            auto& t = o.AddComponent<engine::ui::Text>();
            t.fontSize = size;
            return engine::Ref<engine::ui::Text>(t);
        };
        row.rankText = text("Rank", 30);
        row.nameText = text("Name", 28);
        row.scoreText = text("Score", 28);
        auto& icon = engine::SceneObject::Create("Icon");
        icon.SetParent(&root);
        row.rankIcon = engine::Ref<engine::ui::Image>(icon.AddComponent<engine::ui::Image>());
        row.rankIconList = {"first", "second", "third"};
        return row;
    }
};

TEST_F(RankingRowTest, ThePlaceShowsTheFirstThreeAsIconsOthersAsNumbersAndNoPlaceAsADash) {
    struct Case {
        int32_t rank;
        bool icon;
        const char* sprite;
        const char* text;
    };
    const Case cases[] = {{1, true, "first", ""}, {2, true, "second", ""}, {3, true, "third", ""},
                          {4, false, "", "4"},    {100, false, "", "100"}, {-1, false, "", "-"}};
    // The same row takes all the cases in turn, so the number has to come back after three icon
    // places have hidden it, as happens when a list reuses its rows.
    ListItemRanking& row = Row();
    for (const Case& c : cases) {
        row.UpdateEntity("Ann", "", c.rank, 1200);
        EXPECT_EQ(row.rankIcon->gameObject().activeSelf(), c.icon) << c.rank;
        EXPECT_EQ(row.rankText->gameObject().activeSelf(), !c.icon) << c.rank;
        // Just the visible one of the two is compared; what the hidden one still holds does not
        // matter to the player.
        if (c.icon) EXPECT_EQ(row.rankIcon->spriteName(), c.sprite) << c.rank;
        else EXPECT_EQ(row.rankText->text, c.text) << c.rank;
    }
}

TEST_F(RankingRowTest, TheScoreReadsAsStageOrPointsAndATitleStandsSmallerOverTheName) {
    ListItemRanking& row = Row();
    row.UpdateEntity("Ann", "", 4, 2, 1, 5);
    // Three numbers after the rank are world, stage and kills; a single one, as in the second
    // update below, is points.
    EXPECT_EQ(row.scoreText->text, game::Format(game::UiText("ranking_world_score"), 2, 1, 5));
    // Without this check the line above could compare the bare text key with itself and still
    // pass.
    EXPECT_NE(row.scoreText->text, "ranking_world_score") << "the language tables hold the text";
    EXPECT_EQ(row.nameText->text, "Ann");
    row.UpdateEntity("Ann", "Slayer", 4, 1234567);
    EXPECT_EQ(row.scoreText->text, "1234567") << "points without grouping";
    // The name is set at size 28, so the tag of 24 makes the title the smaller line. With an empty
    // title, as above, neither the tag nor the line break appears.
    EXPECT_EQ(row.nameText->text, "<size=24>Slayer</size>\nAnn");
}

} // namespace
