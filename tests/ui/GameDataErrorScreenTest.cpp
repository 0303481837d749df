/*
 * Loads sample title data with one document damaged and checks whether the error screen appears.
 * The fixture puts a balance manager and the screen into one world with no direct link between
 * them; a test loads the data, steps a frame and then looks for the canvas by name. A required
 * document must stop the load and be named, an optional one must do neither.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"
#include "game/ui/GameDataErrorScreen.h"
#include "support/TestWorld.h"
#include "support/TitleData.h"

namespace game {
namespace {

class GameDataErrorScreenTest : public testsupport::TestWorld {
protected:
    GameDataErrorScreenTest() {
        balance = &engine::SceneObject::Create("Balance").AddComponent<BalanceInfoManager>();
        balance->Setting = &setting;
        screen = &engine::SceneObject::Create("GameDataErrorScreen").AddComponent<GameDataErrorScreen>();
    }
    // Falls back to "(none)" when the canvas, the line or its text component is absent, so a
    // failed comparison prints a readable value instead of crashing.
    std::string Shown(const char* name) const {
        engine::SceneObject* canvas = engine::SceneObject::Find("Game Data Error Canvas");
        engine::SceneObject* line = canvas ? canvas->FindChild(name) : nullptr;
        auto* text = line ? line->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string("(none)");
    }

    SettingModel setting;
    BalanceInfoManager* balance = nullptr;
    GameDataErrorScreen* screen = nullptr;
};

TEST_F(GameDataErrorScreenTest, ADamagedRequiredDocumentIsNamedOnTopOfEverything) {
    auto docs = testsupport::SampleTitleData();
    // Cut off inside the array, so it fails as JSON and not because of its contents.
    docs["balance_monster"] = "{\"MonsterInfo\": [";
    ASSERT_FALSE(balance->LoadTitleData(docs));
    Frame();
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(Shown("Document Text"), "balance_monster");
    EXPECT_NE(Shown("Error Text").find("balance_monster: not valid JSON"), std::string::npos) << Shown("Error Text");
    auto* canvas = engine::SceneObject::Find("Game Data Error Canvas")->GetComponent<engine::ui::Canvas>();
    EXPECT_GE(canvas->sortOrder, 1000);
    const auto text = GameDataErrorScreen::FailureText();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("balance_monster"), std::string::npos);
}

TEST_F(GameDataErrorScreenTest, DamagedOptionalTablesOrAGoodLoadShowNothing) {
    auto docs = testsupport::SampleTitleData();
    // Just as unreadable as the damaged document above, yet the load succeeds because this table
    // is optional.
    docs["balance_guide_mission"] = "not json";
    ASSERT_TRUE(balance->LoadTitleData(docs));
    Frame();
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(engine::SceneObject::Find("Game Data Error Canvas"), nullptr);
    EXPECT_FALSE(GameDataErrorScreen::FailureText().has_value());
}

} // namespace
} // namespace game
