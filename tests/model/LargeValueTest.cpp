/*
 * Checks how big numbers written as text, with a separate power-of-ten shift, become integers. The
 * parser is tested alone first, then through the gold and stage rows, which add caching, logging
 * and values set by code. A row reads its text on demand and keeps the result, so the order of
 * setting, reading and changing fields decides what a test sees.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/model/GoldInfoModel.h"
#include "game/model/LargeValue.h"
#include "game/model/StageInfoModel.h"

namespace game {
namespace {

// Collects the error lines the rows write.
class LargeValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        hook =
            engine::Log::AddHook([this](const std::string& line, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(line);
            });
    }
    void TearDown() override { engine::Log::RemoveHook(hook); }

    int hook = 0;
    std::vector<std::string> errors;
};

// The two outcomes are independent. An empty expected value means the parse fails, while notPlain
// says the text deserves a log line, which can happen even when a value is read.
struct Case {
    const char* value;
    const char* multiValue;
    std::optional<std::string> expected;
    bool notPlain;
};

TEST_F(LargeValueTest, ValueTextsShiftedByMultiValue) {
    // The shift is added to the exponent, not applied to a finished number: 15e+3 with 2 becomes
    // 15e+5. A result with a fraction left over fails, as 15 with -1 would be 1.5. A bad or empty
    // shift fails too, but without setting notPlain.
    const std::vector<Case> cases = {
        {"15e+3", "2", "1500000", false}, // the shift joins the written exponent
        {"150", "-1", "15", false},
        {"150", "0", "150", false},
        {"1.5e+3", "0", "1500", false},
        {"2.5e+10", "2", "2500000000000", false},
        {"1,000", "0", "1000", true},          // no plain integer: logged, still read
        {"1.5e+3", "-3", std::nullopt, false}, // 1.5 is no integer
        {"15", "-1", std::nullopt, false},
        {"lots", "0", std::nullopt, true},
        {"100", "x", std::nullopt, false},
        {"1e+2+3", "0", std::nullopt, true}, // three pieces: parsed as written, which fails
        {"7", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto result = ParseLargeValue(c.value, c.multiValue);
        EXPECT_EQ(result.value ? std::optional(result.value->ToString()) : std::nullopt, c.expected)
            << c.value << " / " << c.multiValue;
        EXPECT_EQ(result.notPlain, c.notPlain) << c.value << " / " << c.multiValue;
    }
}

TEST_F(LargeValueTest, RowsLogTheirLineForAValueThatIsNoPlainInteger) {
    GoldInfoModel gold;
    gold.Tier = "3";
    gold.Value = "1,000";
    EXPECT_EQ(gold.FinalValue(), BigInteger(1000));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "GoldInfoModel - Tier(3), Value(1,000), MultiValue(0)");
    EXPECT_EQ(gold.FinalValue(), BigInteger(1000)); // cached: no second line
    EXPECT_EQ(errors.size(), 1u);

    StageInfoModel stage;
    stage.Id = "9";
    stage.Hp = "lots";
    // FinalHP turns a failed parse into 0; only the Try form tells it from a real zero.
    EXPECT_EQ(stage.FinalHP(), BigInteger(0));
    EXPECT_FALSE(stage.TryFinalHP());
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[1], "StageInfoModel - Id(9), Hp(lots), MultiValue(0)");
}

TEST_F(LargeValueTest, AZeroIsReadAgainAndASetValueIsNeverParsed) {
    StageInfoModel stage;
    stage.Hp = "0";
    EXPECT_EQ(stage.FinalHP(), BigInteger(0));
    // A parsed zero is not treated as cached, so the new text is picked up on the next read.
    stage.Hp = "5";
    EXPECT_EQ(stage.FinalHP(), BigInteger(5));

    StageInfoModel made;
    made.Hp = "not read";
    made.SetFinalHP(BigInteger(42));
    EXPECT_EQ(made.FinalHP(), BigInteger(42));
    EXPECT_TRUE(errors.empty());
}

TEST_F(LargeValueTest, AnInterpolatedZeroIsNeverParsedAndABadTextLogsOnce) {
    StageInfoModel stage; // made by interpolation: its texts stay empty
    stage.SetFinalHP(BigInteger(0));
    GoldInfoModel gold;
    gold.SetFinalValue(BigInteger(0));
    // A zero set by code must count as set, unlike a parsed one. Reading three times shows that
    // the empty texts are not tried later either.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stage.TryFinalHP(), BigInteger(0));
        EXPECT_EQ(gold.TryFinalValue(), BigInteger(0));
    }
    EXPECT_TRUE(errors.empty());

    GoldInfoModel bad;
    bad.Value = "lots";
    // The failure itself is remembered, so repeated reads stay empty without flooding the log.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bad.TryFinalValue());
    EXPECT_EQ(errors.size(), 1u);
}

TEST(StageRowDefaults, NewRowsCarryZeroTextsAndAnEmptyRank) {
    const StageInfoModel row;
    for (const auto* text :
         {&row.MultiValue, &row.ScrollCount, &row.ScrollChance, &row.EStoneCount, &row.EStoneChance})
        EXPECT_EQ(*text, "0");
    EXPECT_TRUE(row.ScrollRank.empty());
    StageInfoModel read;
    ASSERT_TRUE(FromJson(read, "{}"));
    // Comparing the written JSON covers the written fields at once: reading an empty object must
    // leave the defaults alone.
    EXPECT_EQ(ToJson(read), ToJson(row));
}

} // namespace
} // namespace game
