// The summon screens' own rules: how result cards group and order, which bundle a count buys, the
// unlock and level-progress texts, and which pulls get the white frame.
#include <gtest/gtest.h>

#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/summon/ListItemSummon.h"
#include "game/ui/summon/ListItemSummonResult.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/summon/UIPopupSummonLevelInfo.h"
#include "game/ui/summon/UIPopupSummonResult.h"
#include "support/SignedInWorld.h"

namespace {

using namespace game;
using Item = UIPopupSummonResult::SummonedItem;

class SummonRulesTest : public testsupport::SignedInWorld {};

// Reduces the cards to id and count, keeping their order, so that one comparison checks both the
// grouping and the sorting. Flags are dropped here and need their own check.
std::vector<std::pair<std::string, int>> Shown(const std::vector<Item>& items) {
    std::vector<std::pair<std::string, int>> out;
    for (const Item& item : items) out.emplace_back(item.id, item.count);
    return out;
}

TEST_F(SummonRulesTest, CardsGroupRunsOfOneIdInTheirKindsOrder) {
    // eleven weapons of three ids: one card each, copies adding to 11, in id order; the first copy's flags
    std::vector<Item> weapons;
    // Copies of an id are scattered on purpose: weapon_03 comes five times, weapon_01 four and
    // weapon_02 twice. Grouping only neighbours in the order pulled would give more than three
    // cards.
    for (const char* id : {"weapon_03", "weapon_01", "weapon_03", "weapon_02", "weapon_01", "weapon_03", "weapon_03",
                           "weapon_02", "weapon_01", "weapon_03", "weapon_01"})
        weapons.push_back({id, std::string(id) == "weapon_02", false, 0});
    EXPECT_EQ(Shown(UIPopupSummonResult::SortAndGroup(SummonType::WEAPON, weapons)),
              (std::vector<std::pair<std::string, int>>{{"weapon_01", 4}, {"weapon_02", 2}, {"weapon_03", 5}}));
    // Only weapon_02 was pushed with its flag set, and after sorting it is the card at index 1.
    EXPECT_TRUE(UIPopupSummonResult::SortAndGroup(SummonType::WEAPON, weapons)[1].isNew);
    // runes by their last two characters, then the character at index 5
    std::vector<Item> runes;
    // "rune_" is five characters long, so index 5 is the first letter of the rune's own name. The
    // endings put both 01 ids first, attack before gold, then the 02 ids, attack before super.
    // Plain id order would instead put the two attack runes side by side.
    for (const char* id : {"rune_super_02", "rune_gold_01", "rune_attack_02", "rune_attack_01", "rune_gold_01"}) runes.push_back({id, false, false, 0});
    EXPECT_EQ(Shown(UIPopupSummonResult::SortAndGroup(SummonType::RUNE, runes)),
              (std::vector<std::pair<std::string, int>>{{"rune_attack_01", 1}, {"rune_gold_01", 2}, {"rune_attack_02", 1}, {"rune_super_02", 1}}));
}

TEST_F(SummonRulesTest, ACountBuysItsBundleAndThePricesFollowTheKind) {
    EXPECT_EQ(UIPopupSummon2::GachaId("aura", 1), "bundle_gacha_aura_01");
    EXPECT_EQ(UIPopupSummon2::GachaId("rune", 11), "bundle_gacha_rune_11");
    EXPECT_EQ(UIPopupSummon2::GachaId("orb", 55), "bundle_gacha_orb_55");
    EXPECT_EQ(UIPopupSummon2::GachaId("orb", 7), "bundle_gacha_orb_01") << "any other count is one pull";
    // The second and third prices are 10 and 50 times the first, here 10, 100 and 500.
    EXPECT_EQ(UIPopupSummonResult::Prices(SummonType::WEAPON), (std::array<int32_t, 3>{10, 100, 500}));
    EXPECT_EQ(UIPopupSummonResult::Prices(SummonType::LEGEMDARY_RELIC), (std::array<int32_t, 3>{200, 2000, 10000}));
    // The mercenary price is read from the client's setting, so it has to be set before Prices is
    // called; 60 then gives 600 and 3000.
    client->setting->MercenarySummonPrice = 60;
    EXPECT_EQ(UIPopupSummonResult::Prices(SummonType::MERCENARY), (std::array<int32_t, 3>{60, 600, 3000}));
    // A kind without a price gives three zeros rather than an error.
    EXPECT_EQ(UIPopupSummonResult::Prices(SummonType::COSTUME_ADDBUFF), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(SummonRulesTest, TheUnlockAndProgressTextsReadTheirNumbers) {
    // The text names the stage before the one given, split into groups of 20. For 101 that is
    // stage 100, the 20th of the fifth group, so 5-20.
    EXPECT_EQ(ListItemSummon::UnlockText(101, 20), Format(UiText("message_unlock_stage_progress"), 5, 20));
    // one form for every locked feature: the stage to clear
    EXPECT_EQ(ListItemSummon::UnlockText(101, 20), "Clear stage 5-20 to open this.");
    // A second text key must give the same sentence for the same numbers, so the wording of the
    // two has to change together.
    EXPECT_EQ(Format(UiText("message_need_stage_progress"), 5, 20), "Clear stage 5-20 to open this.");
    // The lowest case checked: stage 2 needs stage 1, which is 1-1.
    EXPECT_EQ(ListItemSummon::UnlockText(2, 20), Format(UiText("message_unlock_stage_progress"), 1, 1));
    const std::string key = UiText("summon_level_progress_info");
    // The last value is what is still missing, 100 - 40 = 60. The limit and the remainder are
    // passed as strings because they can also be the infinity sign.
    EXPECT_EQ(UIPopupSummonLevelInfo::GetProgressText(40, 100), Format(key, 40, "100", "60"));
    EXPECT_EQ(UIPopupSummonLevelInfo::GetProgressText(140, 100), Format(key, 140, "100", "0")) << "never below 0";
    // A limit of -1 means there is no next amount to reach, so both the limit and the remainder
    // show as infinity while the current count stays a number.
    EXPECT_EQ(UIPopupSummonLevelInfo::GetProgressText(7, -1), Format(key, 7, "∞", "∞"));
}

TEST_F(SummonRulesTest, GoodPullsGetTheWhiteFrameAboveTheirKindsNumber) {
    // One flag comes back per id, in the same order. The pairs sit on either side of the limit:
    // weapon 16 and pet 8 are still plain, 17 and 9 get the frame.
    EXPECT_EQ(OutgameController::WhiteFrameFlags(SummonType::WEAPON, {"weapon_16", "weapon_17"}), (std::vector<bool>{false, true}));
    EXPECT_EQ(OutgameController::WhiteFrameFlags(SummonType::PET, {"pet_08", "pet_09"}), (std::vector<bool>{false, true}));
    // Relics have no such limit at this number: 20 is above both the weapon and the pet limit and
    // still gets no frame.
    EXPECT_EQ(OutgameController::WhiteFrameFlags(SummonType::RELIC, {"relic_20"}), (std::vector<bool>{false}));
    // a pet's grade is its number + 3
    const auto face = ListItemSummonResult::FaceOf(SummonType::PET, "pet_01");
    // The sprite path is built from the kind's folder and the id, while the grade is looked up in
    // the language table: pet_01 gives 1 + 3 = 4, hence rank_name_04.
    EXPECT_EQ(face.sprite, "Pets/Thumbnails/pet_01");
    EXPECT_EQ(face.rank, TableText(LanguageDataType::ENTITY, "rank_name_04"));
    EXPECT_EQ(ListItemSummonResult::FaceOf(SummonType::RELIC, "relic_02").rank, std::string()) << "relic cards have no grade";
}

} // namespace
