// The naming-title rows' gauge by calculation, and the compact reward icon by reward id.
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/TitleNamingDataModel.h"
#include "game/ui/reward/ListItemRewardIcon.h"
#include "game/ui/titles/ListItemNamingTitle.h"
#include "support/TestWorld.h"

namespace {

using game::CALCULATION_TYPE;

// Only the target and the calculation are filled in, so the gauge cases below can depend on
// nothing else in the row.
game::TitleNamingDataModel Title(CALCULATION_TYPE calculation, int64_t value) {
    game::TitleNamingDataModel row;
    row.Value = value;
    // ConditionInfo must hold a value before the arrow on the next line writes into it.
    row.ConditionInfo = game::TitleNamingConditionInfo{};
    row.ConditionInfo->ValueConditionType = calculation;
    return row;
}

TEST(NamingTitleRow, TheGaugeFillsByTheProgressAndARankFillsWholeOnceMet) {
    struct Case {
        const char* name;
        CALCULATION_TYPE calculation;
        int64_t value, progress;
        float fill;
        const char* text;
        bool met;
    };
    // The fill is progress over target, 7 / 10 = 0.7, and it stops at 1, so 2500 of 1000 reads as
    // "1,000 / 1,000". A rank has no part way: at or below the target it reads 1 / 1, above it 0 /
    // 1. A target of 0 counts as met and full, which keeps the division by zero out of the fill.
    const Case cases[] = {
        {"part way", CALCULATION_TYPE::ADD, 10, 7, 0.7f, "7 / 10", false},
        {"beyond the target shows the target", CALCULATION_TYPE::COMPARE_BIGGER, 1000, 2500, 1.0f, "1,000 / 1,000", true},
        {"a rank at or below the target", CALCULATION_TYPE::COMPARE_LESS, 10, 10, 1.0f, "1 / 1", true},
        {"a rank above the target", CALCULATION_TYPE::COMPARE_LESS, 10, 11, 0.0f, "0 / 1", false},
        {"a rank before any report", CALCULATION_TYPE::COMPARE_LESS, 10, 100000000, 0.0f, "0 / 1", false},
        {"a target of 0", CALCULATION_TYPE::ADD, 0, 0, 1.0f, "0 / 0", true},
    };
    for (const Case& c : cases) {
        // The fill starts at -1, a value no case expects, so a Gauge that left it unwritten would
        // fail every case.
        float fill = -1;
        std::string text;
        bool met = false;
        game::ListItemNamingTitle::Gauge(Title(c.calculation, c.value), c.progress, fill, text, met);
        EXPECT_NEAR(fill, c.fill, 1e-6) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(met, c.met) << c.name;
    }
}

class RewardIconTest : public testsupport::TestWorld {};

TEST_F(RewardIconTest, TheIdPicksTheIconAndOnlyKnownKindsShowTheirCount) {
    engine::ui::Sprites::Register("Currency/gem");
    engine::ui::Sprites::Register("Currency/feather");
    auto& root = engine::SceneObject::Create("Icon");
    auto& icon = root.AddComponent<game::ListItemRewardIcon>();
    auto& background = engine::SceneObject::Create("Background", &root);
    icon.itemIconBackground = engine::Ref<engine::SceneObject>(background);
    icon.itemIcon = engine::Ref<engine::ui::Image>(background.AddComponent<engine::ui::Image>());
    icon.itemCountText = engine::Ref<engine::ui::Text>(root.AddComponent<engine::ui::Text>());
    // The two blanks keep the feather at index 3 while the gem sits at 0.
    icon.itemList = {"Currency/gem", "", "", "Currency/feather"};
    struct Case {
        const char* id;
        bool shown;
        const char* count;
        const char* sprite;
    };
    // Upper case "FEATHER" finds the same icon as lower case would. Gold hides the icon and clears
    // the count, while the rune hides the icon yet still writes its count.
    const Case cases[] = {
        {"gem", true, "50", "Currency/gem"},
        {"FEATHER", true, "50", "Currency/feather"},
        {"weapon_05", true, "50", ""},
        {"gold", false, "", ""},
        {"rune_01_03", false, "50", ""}, // a rune the rune table lacks
    };
    for (const Case& c : cases) {
        // One icon serves all the cases, so the sprite is cleared and the background switched on
        // before each. Otherwise the gem or feather sprite could pass into a case that expects
        // none, and a hidden result could be left over from the case before.
        icon.itemIcon->sprite.reset();
        background.SetActive(true);
        icon.UpdateEntity(c.id, 50);
        EXPECT_EQ(background.activeSelf(), c.shown) << c.id;
        EXPECT_EQ(icon.itemCountText->text, c.count) << c.id;
        EXPECT_EQ(icon.itemIcon->sprite ? icon.itemIcon->sprite->name : std::string(), c.sprite) << c.id;
    }
}

} // namespace
