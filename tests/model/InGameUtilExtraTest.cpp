/*
 * Checks three helpers of InGameUtil: parsing dotted versions, the iOS review check and turning
 * item ids into display names. The parser needs no setup, while the names depend on text tables
 * that a fixture installs by hand. The name cases pair ids with the text they must find, and the
 * last one leaves the tables out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/SceneObject.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

TEST(ReviewVersionTest, DottedVersionsCompareComponentByComponent) {
    using V = std::vector<int32_t>;
    struct Case {
        const char* text;
        std::optional<V> parts;
    } cases[] = {{"1.2", V{1, 2}},
                 {"1.2.0", V{1, 2, 0}},
                 {"1.02.10", V{1, 2, 10}},
                 {"0.0.0", V{0, 0, 0}},
                 {"1.2.3.4", V{1, 2, 3, 4}},
                 {"1", std::nullopt},
                 {"1.2.3.4.5", std::nullopt},
                 {"1..2", std::nullopt},
                 {"1.2.", std::nullopt},
                 {"1.-2", std::nullopt},
                 {" 1.2", std::nullopt},
                 {"", std::nullopt},
                 {"1.99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(InGameUtil::ParseVersion(c.text), c.parts) << c.text;
    // Missing parts are not filled with zeros, so the lists differ in length and compare as
    // unequal.
    EXPECT_NE(InGameUtil::ParseVersion("1.2"), InGameUtil::ParseVersion("1.2.0"));
}

class ReviewBuildTest : public testsupport::TestWorld {};

TEST_F(ReviewBuildTest, OnlyAnIosBuildCanBeUnderReview) {
    // This build is an Android or Windows edition, so the check answers false without any settings.
    EXPECT_FALSE(InGameUtil::IsiOSReviewVersion());
}

class ItemNameTest : public testsupport::TestWorld {
protected:
    // Only the English text is filled in; the expected names are all English.
    static LocalizationModel Row(std::string id, std::string english) {
        LocalizationModel row;
        row.Id = std::move(id);
        row.English = std::move(english);
        return row;
    }
    void Texts() {
        auto data = std::make_shared<LanguageData>();
        data->Entity = {Row("weapon_name_12", "Halberd"),
                        Row("relic_name_07", "Old Coin"),
                        Row("legendary_relic_name_03", "Crown"),
                        Row("class_name_01", "Knight"),
                        Row("pet_name_05", "Owl"),
                        Row("mercenary_name_02", "Archer")};
        data->UI = {Row("vip_point", "VIP points"), Row("item_enhanceStone", "Enhance stone")};
        auto& object = engine::SceneObject::Create("Managers");
        object.AddComponent<OptionManager>();
        auto& manager = object.AddComponent<LanguageManager>();
        // The tables are put in place before LoadData runs, since that call is what makes them
        // available to lookups.
        manager._languageData = std::move(data);
        manager.LoadData();
    }
};

TEST_F(ItemNameTest, NamesByFamilyHeaderAndTwoDigitNumber) {
    Texts();
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {{"weapon_12", "Halberd"},
                 {"relic_07", "Old Coin"},
                 {"legendary_relic_03", "Crown"}, // too long for the relic family
                 {"class_01", "Knight"},
                 {"pet_05", "Owl"},
                 {"mercenary_02", "Archer"},
                 {"vip_100", "VIP points"},
                 {"enhanceStone", "Enhance stone"},
                 {"gold", ""},
                 {"weapon_", ""}, // no number to name it by
                 {"weapon_x1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(InGameUtil::GetItemName(c.id), c.name) << c.id;
}

TEST_F(ItemNameTest, WithoutTextTablesNamesAreEmpty) {
    // Texts() is deliberately not called: a lookup without any language manager has to end quietly
    // with no name.
    EXPECT_EQ(InGameUtil::GetItemName("weapon_12"), "");
}

} // namespace
