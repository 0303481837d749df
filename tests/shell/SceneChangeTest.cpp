/*
 * Drives the scene change manager and the data object that outlives scene loads, then checks how
 * ranks and colours become HTML text. The fixture loads MainGame directly through the engine, so
 * the manager's count of changes starts at 0. After a load call the tests run a Frame before they
 * look at the scenes. The colour tests need no world and use plain TEST.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "support/TestWorld.h"

namespace {

using game::InterSceneManager;
using game::SceneChangeManager;

class SceneChangeTest : public testsupport::TestWorld {
protected:
    SceneChangeTest() {
        game::RegisterScenes();
        // Empty scenes are enough here, since the tests read only names, handles and loaded state.
        // LoadMap(2) needs a scene registered as "Map_02", so a test that loads another map needs
        // its name in this list.
        for (const char* name : {"ArenaGame", "Map_00", "Map_02", "Map_03"})
            engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("MainGame");
        scenes = SceneChangeManager::Instance();
    }
    bool Loaded(const char* name) {
        // A name with no scene gives null, which counts as not loaded, just like a scene that
        // exists but has not finished loading.
        engine::Scene* s = engine::SceneManager::GetSceneByName(name);
        return s && s->isLoaded();
    }
    SceneChangeManager* scenes = nullptr;
};

TEST_F(SceneChangeTest, ReloadingTheActiveSceneNeedsForceRestartAndCountsOnlyWhenAsked) {
    ASSERT_NE(scenes, nullptr);
    // The first argument forces a reload of the active scene and the second says whether that
    // reload counts. Coming from another scene counts even with both false, so the count runs 1,
    // 1, 1, 2 through the four calls.
    scenes->LoadArenaGame(false, false);
    Frame();
    ASSERT_EQ(SceneChangeManager::SceneName(), "ArenaGame");
    EXPECT_EQ(scenes->NumberOfSceneChanges(), 1);
    EXPECT_EQ(scenes->PreviousSceneName(), "MainGame");
    EXPECT_EQ(game::Debug::debugStacks().back(), "LoadScene [ArenaGame]");
    engine::Scene* arena = engine::SceneManager::GetActiveScene();
    // A reloaded scene keeps its name, so only the handle tells a reload from doing nothing. It is
    // copied as a number because the scene behind the pointer is replaced later.
    int handle = arena->handle();

    scenes->LoadArenaGame(false, false); // already there: nothing
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->handle(), handle);
    EXPECT_EQ(scenes->NumberOfSceneChanges(), 1);

    scenes->LoadArenaGame(true, false); // reload without counting
    Frame();
    EXPECT_NE(engine::SceneManager::GetActiveScene()->handle(), handle);
    EXPECT_EQ(scenes->NumberOfSceneChanges(), 1);
    // A reload that is not counted still updates the previous name, which is now the scene itself.
    EXPECT_EQ(scenes->PreviousSceneName(), "ArenaGame");

    scenes->LoadArenaGame(true, true); // reload and count
    Frame();
    EXPECT_EQ(scenes->NumberOfSceneChanges(), 2);
}

TEST_F(SceneChangeTest, MapsReplaceEachOtherAndTheMainGameAlwaysForgetsTheMap) {
    ASSERT_NE(scenes, nullptr);
    EXPECT_FALSE(scenes->PreviousMapName());
    auto first = scenes->LoadMap(0);
    Frame();
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(Loaded("Map_00"));
    EXPECT_EQ(game::Debug::debugStacks().back(), "LoadMap [mapName]");

    scenes->LoadMap(2);
    Frame();
    scenes->LoadMap(3);
    Frame();
    EXPECT_FALSE(Loaded("Map_02"));
    EXPECT_TRUE(Loaded("Map_03"));
    EXPECT_EQ(scenes->PreviousMapName(), "Map_03");

    scenes->LoadMainGame(false, false); // no reload, but the map is forgotten
    Frame();
    EXPECT_FALSE(scenes->PreviousMapName());
    // Neither the three map loads nor the call for the scene that is already active count as a
    // scene change.
    EXPECT_EQ(scenes->NumberOfSceneChanges(), 0);
}

TEST_F(SceneChangeTest, MapNamesCarryTheWorldIndexInTwoDigits) {
    EXPECT_EQ(SceneChangeManager::MapName(0), "Map_00");
    EXPECT_EQ(SceneChangeManager::MapName(5), "Map_05");
    EXPECT_EQ(SceneChangeManager::MapName(12), "Map_12");
    // The minus sign does not use up one of the two digits: -1 becomes -01.
    EXPECT_EQ(SceneChangeManager::MapName(-1), "Map_-01");
}

TEST_F(SceneChangeTest, InterSceneDataSurvivesTheTripToAModeSceneAndBack) {
    InterSceneManager* data = InterSceneManager::Instance();
    ASSERT_NE(data, nullptr);
    data->BerserkPoint = 42.5f;
    // This one call sets both the battle mark and the floor, 7, that are read back at the end.
    data->SetDataForRuneDungeon(7);
    scenes->LoadArenaGame();
    Frame();
    // The same pointer shows that the object itself survived, not a new one with copied values.
    ASSERT_EQ(InterSceneManager::Instance(), data);
    data->DidRuneDungeonWin = true;
    scenes->LoadMainGame();
    Frame();
    EXPECT_EQ(SceneChangeManager::SceneName(), "MainGame");
    EXPECT_EQ(InterSceneManager::Instance(), data);
    EXPECT_TRUE(data->DidRuneDungeonBattle);
    EXPECT_TRUE(data->DidRuneDungeonWin);
    EXPECT_EQ(data->PlayedRuneDungeonFloor, 7);
    EXPECT_FLOAT_EQ(data->BerserkPoint, 42.5f);
}

TEST_F(SceneChangeTest, RaidAndGuildRaidMarksExcludeEachOther) {
    InterSceneManager* data = InterSceneManager::Instance();
    data->MyRaidRank = 3;
    data->RaidSkillUseCount = 9;
    data->GuildRaidScore = 100;
    data->SetDataForGuildRaid(true);
    EXPECT_TRUE(data->DidGuildRaidBattle);
    EXPECT_FALSE(data->DidRaidBattle);
    // Starting a guild raid clears what the last battle left: 3 + 9 + 100 goes to 0.
    EXPECT_EQ(data->MyRaidRank + data->RaidSkillUseCount + data->GuildRaidScore, 0);
    // The argument does not decide the battle mark, which true set for the guild raid and false
    // sets here.
    data->SetDataForRaid(false);
    EXPECT_TRUE(data->DidRaidBattle);
    EXPECT_FALSE(data->DidGuildRaidBattle);
    data->SetDataForArenaOfFallenAngel(true);
    EXPECT_TRUE(data->DidArenaOfFallenAngelBattle);
    EXPECT_TRUE(data->DidQuitArenaOfFallenAngelBattle);
}

// A band includes its upper bound: 10 takes To10RankColor and 11 takes To50RankColor. Rank 0 and
// ranks above 10000 take the other colour, while a negative rank such as -4 falls into the first
// band.
TEST(InterSceneColors, RanksPickTheirBandColour) {
    InterSceneManager colours; // a component that is never attached: only its colour table is read
    // The colours must give different texts, or a wrong band could pass. The reds from 0.1 to 0.7
    // do so, as 0.1 gives 1A and 0.2 gives 33.
    colours.To1RankColor = {1, 0, 0, 1};
    colours.To2RankColor = {0, 1, 0, 1};
    colours.To3RankColor = {0, 0, 1, 1};
    colours.To10RankColor = {0.1f, 0, 0, 1};
    colours.To50RankColor = {0.2f, 0, 0, 1};
    colours.To100RankColor = {0.3f, 0, 0, 1};
    colours.To500RankColor = {0.4f, 0, 0, 1};
    colours.To1000RankColor = {0.5f, 0, 0, 1};
    colours.To5000RankColor = {0.6f, 0, 0, 1};
    colours.To10000RankColor = {0.7f, 0, 0, 1};
    colours.OtherRankColor = {0, 0, 0, 1};
    struct Case {
        int rank;
        // Refers into the table above, so that object has to outlive the cases.
        const engine::Color& colour;
    };
    const Case cases[] = {{0, colours.OtherRankColor},      {1, colours.To1RankColor},
                          {-4, colours.To1RankColor},       {2, colours.To2RankColor},
                          {3, colours.To3RankColor},        {4, colours.To10RankColor},
                          {10, colours.To10RankColor},      {11, colours.To50RankColor},
                          {50, colours.To50RankColor},      {51, colours.To100RankColor},
                          {500, colours.To500RankColor},    {1000, colours.To1000RankColor},
                          {5000, colours.To5000RankColor},  {10000, colours.To10000RankColor},
                          {10001, colours.OtherRankColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(colours.GetColorForRank(c.rank), InterSceneManager::ToHtmlStringRGB(c.colour));
    }
    // The two texts are those of To1RankColor and To3RankColor as set above. A value with no
    // colour of its own, such as 11, gives an empty string.
    EXPECT_EQ(colours.GetColorForEnchantScroll(game::EnchantScrollRank::Myth25), "#FF0000");
    EXPECT_EQ(colours.GetColorForEnchantScroll(game::EnchantScrollRank::Myth15), "#0000FF");
    EXPECT_EQ(colours.GetColorForEnchantScroll(static_cast<game::EnchantScrollRank>(11)), "");
}

TEST(InterSceneColors, HtmlTextClampsAndRoundsEachChannel) {
    // Alpha is left out of the text: white with alpha 0 is still six digits of F.
    EXPECT_EQ(InterSceneManager::ToHtmlStringRGB({1, 1, 1, 0}), "#FFFFFF");
    // 2.0 is held to FF and -1.0 to 00, while 0.5 * 255 = 127.5 rounds up to 128, which is 80 in
    // hex.
    EXPECT_EQ(InterSceneManager::ToHtmlStringRGB({2.0f, -1.0f, 0.5f, 1}), "#FF0080");
    EXPECT_EQ(InterSceneManager::ToHtmlStringRGB({0.1f, 0.2f, 0.3f, 1}), "#1A334D");
}

} // namespace
