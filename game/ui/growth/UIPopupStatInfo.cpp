/*
 * Turns the stat engine's battle numbers into the text of a stat screen. Refresh picks a detail
 * builder by the row's StatType, gets back a pair of value text and detail text, and hands both to
 * the row, which keeps the detail for its information button. The attack tiers from critical up
 * share one line layout through TierDetail; base attack, gold and farming put their lines together
 * themselves. Nothing here writes to the engine, so the texts show its state at the last Refresh
 * and stay as they are until the next one.
 */
#include "game/ui/growth/UIPopupStatInfo.h"

#include <cmath>
#include <optional>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/SettingModel.h"
#include "game/model/StageInfoModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/GrowthText.h"

namespace game {

namespace {

using growth::NumberText;

// The decimals become part of the format name: N(x, 2) formats with "N2". The one-argument
// overload below is for BigInteger values and shows no decimals.
std::string N(double value, int decimals) { return FormatValue(value, "N" + std::to_string(decimals)); }
std::string N(const BigInteger& value) { return FormatValue(value, "N0"); }
// Takes the plain fraction. The caller must not multiply by 100 first, unlike the "F2" text of the
// farming row in Refresh.
std::string P(double value, int decimals) { return FormatValue(value, "P" + std::to_string(decimals)); }
/// The floating value × 100, cut to a whole number, as number text.
std::string PercentText(double value) { return NumberText(BigInteger(TruncateToInt64(value * 100))); }
// Goes through the engine's own double-to-BigInteger conversion, not through the int64 cut that
// PercentText makes.
std::string EngineInteger(double value) { return NumberText(NumberProcess::DoubleToBigInteger(value)); }

// LOut already ends its line, so one more line break leaves an empty line between two blocks.
void Blank(std::string& detail) { detail += "\n"; }

// A costume factor of 1 or less changes nothing worth listing, so its line is left out: 1.25 gets
// a line with three decimals, 1 gets none.
void Costume(std::string& detail, const char* key, double factor) {
    if (factor > 1) UIPopupStatInfo::LOut(detail, key, N(factor, 3), "x");
}

// The factor lines of one attack tier, critical and up; absent lines are the tier's own gaps.
struct TierLines {
    // The tier functions fill this struct by position, so the order of the fields is a contract.
    // Swapping two neighbouring doubles would still compile and would put the numbers under the
    // wrong labels.
    BigInteger base;
    // These arrive as finished text because the decimals differ by tier: the critical relic is a
    // whole number, the ultimate one has one decimal. An empty optional drops the line.
    std::optional<std::string> relic, rune, aura;
    double enchantScroll = 0, accessory = 0, knightRoad = 0;
    // Two gates apply to a costume line: the optional must hold a value, and Costume then still
    // drops a factor that is not above 1.
    std::optional<double> costumeBody, costumeWeapon;
    // The three key pointers have no default text and are turned into std::string by LOut, so a
    // caller must set finalKey, rateKey and basicKey; a null pointer there is undefined behaviour.
    const char* finalKey;
    BigInteger finalDamage;
    const char* rateKey;
    double rate = 0;
    const char* basicKey;
    BigInteger basic;
};

// Writes three blocks parted by empty lines: the factors, the final damage with its rate, and the
// basic attack part. The final damage is returned as the row's value and also stands inside the
// detail, both from the same field, so the two cannot differ.
UIPopupStatInfo::Detail TierDetail(const NumberProcess& e, const TierLines& t) {
    std::string d;
    UIPopupStatInfo::LOut(d, "stateInfo_Detail_BaseState", NumberText(t.base), "x%");
    if (t.relic) UIPopupStatInfo::LOut(d, "stateInfo_Detail_Relic", *t.relic, "x");
    if (t.rune) UIPopupStatInfo::LOut(d, "stateInfo_Detail_Rune", *t.rune, "x");
    if (t.aura) UIPopupStatInfo::LOut(d, "stateInfo_Detail_Aura", *t.aura, "x");
    // Orb and echo come straight from the engine and not from the struct, because the tiers share
    // the AllCritical factors. A tier with its own orb factor would need a new field.
    UIPopupStatInfo::LOut(d, "stateInfo_Detail_Orb", N(e.AllCriticalAttackMultiplierByOrb, 2), "x");
    UIPopupStatInfo::LOut(d, "title_echo_sub_stats", N(e.AllCriticalAttackMultiplierByEcho, 2), "x");
    UIPopupStatInfo::LOut(d, "stateInfo_Detail_EnchantScroll", EngineInteger(t.enchantScroll), "x");
    UIPopupStatInfo::LOut(d, "stateInfo_Detail_Accessory", N(t.accessory, 2), "x");
    UIPopupStatInfo::LOut(d, "stateInfo_Detail_KnightRoad", N(t.knightRoad, 2), "x");
    if (t.costumeBody) Costume(d, "stateInfo_Detail_CostumeBody", *t.costumeBody);
    if (t.costumeWeapon) Costume(d, "stateInfo_Detail_CostumeWeapon", *t.costumeWeapon);
    Blank(d);
    UIPopupStatInfo::LOut(d, t.finalKey, NumberText(t.finalDamage), "");
    UIPopupStatInfo::LOut(d, t.rateKey, P(t.rate, 1), "");
    Blank(d);
    UIPopupStatInfo::LOut(d, t.basicKey, NumberText(t.basic), "x%");
    return {NumberText(t.finalDamage), d};
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------------------

void ListItemStatInfo::UpdateEntity(const std::string& basicInfotext, const std::string& value,
                                    const std::string& subValue, const std::string& detail) {
    // Kept for OnInfoButtonClicked, which runs later and has no access to the engine numbers.
    detailInfoText = detail;
    // The second value is passed only when there is one, so a row text with a single placeholder
    // gets a single argument. The farming row is the one that sends both, the item and its chance.
    SetLabel(statText, subValue.empty() ? Format(basicInfotext, value) : Format(basicInfotext, value, subValue));
    // The button follows the detail text: a row such as attack speed, which fills only the value,
    // sends an empty detail and loses its button. A row that gets a detail again also gets the
    // button back.
    if (infoButton) infoButton->gameObject().SetActive(!detail.empty());
}

// Shows the text stored by the last UpdateEntity without computing anything anew, so it agrees
// with the value on the row. Without a controller the click does nothing.
void ListItemStatInfo::OnInfoButtonClicked() {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(detailInfoText);
}

// ---- texts ---------------------------------------------------------------------------------------------

std::string UIPopupStatInfo::L(const std::string& key) {
    // An empty text counts as missing. LOut and the farming label build on this fallback, since
    // they may pass text that is not a key.
    std::string text = UiText(key);
    return text.empty() ? key : text;
}

// Splits the symbol in two: the percent sign goes behind the value, whatever is left goes in
// front. With the value 150, "x%" gives "label x 150%", "+%" gives "label + 150%", "x" gives
// "label x 150" and an empty symbol gives "label 150". The line is appended, so the order of the
// calls is the order on screen.
void UIPopupStatInfo::LOut(std::string& detail, const std::string& key, const std::string& value, const std::string& symbol) {
    std::string bare;
    for (char c : symbol)
        if (c != '%') bare += c;
    detail += L(key) + " ";
    if (!bare.empty()) detail += bare + " ";
    detail += value;
    if (symbol.find('%') != std::string::npos) detail += "%";
    detail += "\n";
}

// The prefix depends on the value and does not pad to a fixed width: below 10 two zeros go in
// front, from 10 up just one, so three-digit stages get four characters. Stage 0, used when there
// is no user, gives "000". The result must match the Id of the stage rows exactly.
std::string UIPopupStatInfo::StageKey(int32_t selectedStage) {
    return selectedStage < 10 ? Format("00{0}", selectedStage) : Format("0{0}", selectedStage);
}

// ---- the detail texts ----------------------------------------------------------------------------------

UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_Attack(const NumberProcess& e) {
    // Lists the factors from the upgrade base down to the costumes, then the final damage, then
    // the basic attack percentage in a block of its own.
    std::string d;
    LOut(d, "stateInfo_Detail_BaseState", NumberText(e.BaseAttackByUpgrade), "");
    // The multiplier is shown as a whole percentage: 1.5 becomes 150 and prints as "x 150%".
    // Fractions of a percent are cut and not rounded, so 1.239 prints as 123.
    LOut(d, "stateInfo_Detail_Weapon", PercentText(e.BaseAttackMultiplierByWeapon), "x%");
    LOut(d, "stateInfo_Detail_Relic", N(e.BaseAttackMultiplierByRelic), "x");
    LOut(d, "stateInfo_Detail_Pet", N(e.BaseAttackMultiplierByPet, 2), "x");
    LOut(d, "stateInfo_Detail_Buff", N(e.BaseAttackMultiplierByBuff), "x");
    // Mercenaries use the same percent form as weapons, while most lines around them show the
    // plain factor.
    LOut(d, "stateInfo_Detail_Mercenary", PercentText(e.BaseAttackMultiplierByMercenary), "x%");
    LOut(d, "stateInfo_Detail_Wing", NumberText(BigInteger(e.BaseAttackMultiplierByWing)), "x");
    LOut(d, "stateInfo_Detail_Rune", N(e.BaseAttackMultiplierByRune, 1), "x");
    LOut(d, "stateInfo_Detail_Aura", N(e.BaseAttackMultiplierByAura, 0), "x");
    LOut(d, "stateInfo_Detail_Orb", N(e.BaseAttackMultiplierByOrb, 2), "x");
    LOut(d, "title_echo_sub_stats", N(e.BaseAttackMultiplierByEcho, 2), "x");
    LOut(d, "stateInfo_Detail_EnchantScroll", EngineInteger(e.BaseAttackMultiplierByEnchantScroll), "x");
    // Five accessory factors are folded into one line by multiplying them: 1.2 and 1.5 with the
    // other three at 1 show as 1.80. A further accessory factor has to join this product, or the
    // line no longer accounts for it.
    LOut(d, "stateInfo_Detail_Accessory",
         N(e.BaseAttackMultiplierByAccessory * e.BaseAttackMultiplierByAccessoryWeapon *
               e.BaseAttackMultiplierByAccessoryMercenary * e.BaseAttackMultiplierByAccessoryPet *
               e.BaseAttackMultiplierByAccessoryOrb,
           2),
         "x");
    // Torch and knight road are separate factors in the engine but share one label, so their
    // product is shown.
    LOut(d, "stateInfo_Detail_KnightRoad", N(e.BaseAttackMultiplierByTorch * e.BaseAttackMultiplierByKnightRoad, 2), "x");
    Costume(d, "stateInfo_Detail_CostumeBody", e.BaseAttackMultiplierByCostumeBody);
    Costume(d, "stateInfo_Detail_CostumeWeapon", e.BaseAttackMultiplierByCostumeWeapon);
    Blank(d);
    LOut(d, "stateInfo_Final_BaseAttack", NumberText(e.FinalBaseAttackDamage), "");
    Blank(d);
    LOut(d, "stateInfo_Detail_BasicAttack", NumberText(e.BaseAttackMultiplierByBasicAttack), "x%");
    return {NumberText(e.FinalBaseAttackDamage), d};
}

// Critical is the tier with an aura line, and the one whose knight road line also contains a torch
// factor. The tiers above it pass the shared knight road factor alone.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_CritialAttack(const NumberProcess& e) {
    return TierDetail(e, {e.CriticalAttackPercentByUpgrade, N(e.CriticalMultiplierByRelic),
                          N(e.CriticalMultiplierByRune, 1), N(e.CriticalMultiplierByAura, 0),
                          e.CriticalMultiplierByEnchantScroll, e.CriticalMultiplierByAccessory,
                          e.CriticalMultiplierByTorch * e.AllCriticalAttackMultiplierByKnightRoad,
                          e.CriticalMultiplierByCostumeBody, e.CriticalMultiplierByCostumeWeapon,
                          "stateInfo_Final_CiritalAttack", e.FinalCriticalAttackDamage,
                          "stateInfo_Final_CiritalAttack_Rate", e.FinalCriticalChance, "stateInfo_Detail_BasicCrit",
                          e.CriticalMultiplierByBasicAttack});
}

// No aura is passed, so that line is missing here; relic and rune are both present. The relic goes
// through the BigInteger overload and shows no decimals.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_SuperAttack(const NumberProcess& e) {
    return TierDetail(e, {e.SuperAttackPercentByUpgrade, N(e.SuperAttackMultiplierByRelic),
                          N(e.SuperAttackMultiplierByRune, 1), std::nullopt, e.SuperAttackMultiplierByEnchantScroll,
                          e.SuperAttackMultiplierByAccessory, e.AllCriticalAttackMultiplierByKnightRoad,
                          e.SuperAttackMultiplierByCostumeBody, e.SuperAttackMultiplierByCostumeWeapon,
                          "stateInfo_Final_SuperAttack", e.FinalSuperAttackDamage, "stateInfo_Final_SuperAttack_Rate",
                          e.FinalSuperChance, "stateInfo_Detail_BasicSuperCrit", e.SuperAttackMultiplierByBasicAttack});
}

// The relic line is fed by the legendary relic multiplier, a floating number, hence its one
// decimal. There is no aura.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_UltimateAttack(const NumberProcess& e) {
    return TierDetail(e, {e.UltimateAttackPercentByUpgrade, N(e.UltimateAttackMultiplierByLegendaryRelic, 1),
                          N(e.UltimateAttackMultiplierByRune, 1), std::nullopt,
                          e.UltimateAttackMultiplierByEnchantScroll, e.UltimateAttackMultiplierByAccessory,
                          e.AllCriticalAttackMultiplierByKnightRoad, e.UltimateAttackMultiplierByCostumeBody,
                          e.UltimateAttackMultiplierByCostumeWeapon, "stateInfo_Final_UltraAttack",
                          e.FinalUltimateAttackDamage, "stateInfo_Final_UltraAttack_Rate", e.FinalUltimateChance,
                          "stateInfo_Detail_BasicUltiCrit", e.UltimateAttackMultiplierByBasicAttack});
}

// The first empty optional is the relic and the second is the aura, with the rune between them.
// Mixing up these positions would show the rune under another label.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_HyperAttack(const NumberProcess& e) {
    return TierDetail(e, {e.HyperAttackPercentByUpgrade, std::nullopt, N(e.HyperAttackMultiplierByRune, 1),
                          std::nullopt, e.HyperAttackMultiplierByEnchantScroll, e.HyperAttackMultiplierByAccessory,
                          e.AllCriticalAttackMultiplierByKnightRoad, e.HyperAttackMultiplierByCostumeBody,
                          e.HyperAttackMultiplierByCostumeWeapon, "stateInfo_Final_HyperAttack",
                          e.FinalHyperAttackDamage, "stateInfo_Final_HyperAttack_Rate", e.FinalHyperChance,
                          "stateInfo_Detail_BasicHyperCrit", e.HyperAttackMultiplierByBasicAttack});
}

// Relic, rune, aura and both costumes are left out, so the factors are the shared ones plus
// enchant scroll and accessory.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_ExceedAttack(const NumberProcess& e) {
    return TierDetail(e, {e.ExceedAttackPercentByUpgrade, std::nullopt, std::nullopt, std::nullopt,
                          e.ExceedAttackMultiplierByEnchantScroll, e.ExceedAttackMultiplierByAccessory,
                          e.AllCriticalAttackMultiplierByKnightRoad, std::nullopt, std::nullopt,
                          "stateInfo_Final_exceedAttack", e.FinalExceedAttackDamage, "stateInfo_Final_exceedAttack_Rate",
                          e.FinalExceedChance, "stateInfo_Detail_BasicexceedCrit", e.ExceedAttackMultiplierByBasicAttack});
}

// Leaves out the same lines as the exceed tier; only the engine fields and the text keys differ.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_UnlimitedAttack(const NumberProcess& e) {
    return TierDetail(e, {e.UnlimitedAttackPercentByUpgrade, std::nullopt, std::nullopt, std::nullopt,
                          e.UnlimitedAttackMultiplierByEnchantScroll, e.UnlimitedAttackMultiplierByAccessory,
                          e.AllCriticalAttackMultiplierByKnightRoad, std::nullopt, std::nullopt,
                          "stateInfo_Final_UnlimitedAttack", e.FinalUnlimitedAttackDamage,
                          "stateInfo_Final_UnlimitedAttack_Rate", e.FinalUnlimitedChance,
                          "stateInfo_Detail_BasicunlimitedCrit", e.UnlimitedAttackMultiplierByBasicAttack});
}

// Works like the attack detail but starts from the gold of an enemy. The final figure at the end
// is also the first line of the berserk detail, which continues from it.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_GoldNormal(const NumberProcess& e) {
    std::string d;
    LOut(d, "stateInfo_Detail_StageGold", NumberText(e.GoldIncomeByEnemy), "");
    LOut(d, "stateInfo_Detail_Class", PercentText(e.GoldIncomeMultiplierByClass), "x%");
    LOut(d, "stateInfo_Detail_Relic", N(e.GoldIncomeMultiplierByRelic), "x");
    LOut(d, "stateInfo_Detail_Pet", N(e.GoldIncomeMuliplierByPet, 2), "x");
    LOut(d, "stateInfo_Detail_Buff", N(e.GoldIncomeMultiplierByBuff), "x");
    LOut(d, "stateInfo_Detail_Wing", NumberText(BigInteger(e.GoldIncomeMuliplierByWing)), "x");
    LOut(d, "stateInfo_Detail_Rune", N(e.GoldIncomeMuliplierByRune, 1), "x");
    LOut(d, "stateInfo_Detail_Aura", N(e.GoldIncomeMuliplierByAura, 0), "x");
    LOut(d, "stateInfo_Detail_EnchantScroll", EngineInteger(e.GoldIncomeMultiplierByEnchantScroll), "x");
    LOut(d, "stateInfo_Detail_Accessory", N(e.GoldIncomeMultiplierByAccessory, 2), "x");
    LOut(d, "stateInfo_Detail_KnightRoad", N(e.GoldIncomeMultiplierByTorch, 2), "x");
    Costume(d, "stateInfo_Detail_CostumeBody", e.GoldIncomeMuliplierByCostumeBody);
    Costume(d, "stateInfo_Detail_CostumeWeapon", e.GoldIncomeMuliplierByCostumeWeapon);
    Blank(d);
    LOut(d, "stateInfo_Final_MonsterGold", NumberText(e.FinalGoldIncome), "");
    return {NumberText(e.FinalGoldIncome), d};
}

// Starts from the finished normal income, so the factors already listed by
// StateInfoDetail_GoldNormal are not repeated and what follows are the berserk ones.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_Gold_Berserk(const NumberProcess& e) {
    std::string d;
    LOut(d, "stateInfo_Final_MonsterGold", NumberText(e.FinalGoldIncome), "");
    // The relic bonus is a percentage to add and not a factor: 50 prints as "+ 50%".
    LOut(d, "stateInfo_Detail_Relic", N(e.BerserkGoldIncomeIncreasePercentByRelic), "+%");
    LOut(d, "stateInfo_Detail_Buff", N(e.BerserkGoldIncomeMultiplierByBuff), "x");
    LOut(d, "stateInfo_Detail_EnchantScroll", EngineInteger(e.BerserkGoldIncomeByEnchantScroll), "x");
    LOut(d, "stateInfo_Detail_Accessory", N(e.BerserkGoldIncomeByAccessory, 2), "x");
    Costume(d, "stateInfo_Detail_CostumeBody", e.BerserkGoldIncomeByCostumeBody);
    Costume(d, "stateInfo_Detail_CostumeWeapon", e.BerserkGoldIncomeByCostumeWeapon);
    Blank(d);
    LOut(d, "stateInfo_Final_FeverGold", NumberText(e.FinalBerserkGoldIncome), "");
    return {NumberText(e.FinalBerserkGoldIncome), d};
}

// The value text is the item and not a number. Refresh supplies the chance as the second value of
// the row, and the detail repeats it with the parts that lead to it.
UIPopupStatInfo::Detail UIPopupStatInfo::StateInfoDetail_Farming(const NumberProcess& e) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const int32_t stage = user ? user->SelectedStage : 0;
    const int32_t perWorld = setting ? setting->MaxStageInWorld : 0;
    // Worlds count from 1 and stages too, hence the minus one: with 10 stages in a world, stage 10
    // gives 9 / 10 + 1 = 1 and stage 11 gives 10 / 10 + 1 = 2. Without settings the length is 0,
    // and the check avoids dividing by it and picks world 1.
    const int32_t world = perWorld == 0 ? 1 : (stage - 1) / perWorld + 1;
    const std::string key = StageKey(stage);
    // Stays "F" when there is no balance data, no matching row, or a matching row without a farm
    // item.
    std::string item = "F";
    if (balance) {
        // the world's rows in id order; the first with the stage's key
        std::vector<const StageInfoModel*> rows;
        // RegionId is text, so the world number is compared as text. The collected pointers borrow
        // from the balance list and are used only within this call.
        for (const auto& row : balance->StageInfoList)
            if (row && row->RegionId == std::to_string(world)) rows.push_back(row.get());
        // The stable sort keeps rows with equal ids in table order, so among duplicates the one
        // that comes first in the table is used.
        std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Id < b->Id; });
        for (const StageInfoModel* row : rows)
            if (row->Id == key) {
                // The search ends at the first match even if its farm item is empty; later rows
                // are not tried.
                if (!row->FarmItem.empty()) item = row->FarmItem;
                break;
            }
    }
    std::string d;
    // The label is looked up and filled with the item before LOut sees it. LOut looks it up once
    // more, finds no such key and prints it as it is, which is L's fallback at work.
    LOut(d, Format(L("stateInfo_Detail_EquipFarmingRate"), item), P(e.FarmingChanceByEnemy, 2), "");
    Costume(d, "stateInfo_Detail_CostumeBody", e.FarmingChanceIncomeByCostumeBody);
    Costume(d, "stateInfo_Detail_CostumeWeapon", e.FarmingChanceIncomeByCostumeWeapon);
    LOut(d, "stateInfo_Detail_Relic", N(e.FarmingChanceIncreasePercentByRelic, 2), "+%");
    Blank(d);
    LOut(d, "stateInfo Final_Farming", P(e.FinalFarmingChance, 2), "");
    return {item, d};
}

// ---- opening -------------------------------------------------------------------------------------------

void UIPopupStatInfo::Open() {
    // The base opens the popup first, then the rows are filled. The class has no per-frame update,
    // so the numbers do not move while the screen stays open.
    UIPopup::Open();
    Refresh();
}

void UIPopupStatInfo::Refresh() {
    const NumberMainController* engine = NumberMainController::Instance();
    // Without an engine the rows keep the texts they had, since none is touched.
    if (!engine) return;
    const NumberProcess& e = *engine;
    for (const auto& ref : statInfoList) {
        ListItemStatInfo* row = ref.get();
        if (!row) continue;
        // The label key comes from the enum name in lower case: ATTACK_SPEED gives
        // "stat_info_base_attack_speed". Renaming an enumerator therefore also changes the text
        // key that is looked up.
        std::string key = "stat_info_base_" + EnumName(row->StatType);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Declared inside the loop so that a row which sets only part of it does not inherit the
        // detail or second value of the row before.
        Detail detail;
        std::string sub;
        switch (row->StatType) {
        case StatInfoType::ATTACK: detail = StateInfoDetail_Attack(e); break;
        case StatInfoType::CRITICAL_ATTACK: detail = StateInfoDetail_CritialAttack(e); break;
        case StatInfoType::SUPER_CRITICAL_ATTACK: detail = StateInfoDetail_SuperAttack(e); break;
        case StatInfoType::ULTIMATE_ATTACK: detail = StateInfoDetail_UltimateAttack(e); break;
        case StatInfoType::HYPER_ATTACK: detail = StateInfoDetail_HyperAttack(e); break;
        case StatInfoType::EXCEED_ATTACK: detail = StateInfoDetail_ExceedAttack(e); break;
        case StatInfoType::UNLIMITED_ATTACK: detail = StateInfoDetail_UnlimitedAttack(e); break;
        case StatInfoType::GOLD_NORMAL: detail = StateInfoDetail_GoldNormal(e); break;
        case StatInfoType::GOLD_BERSERK: detail = StateInfoDetail_Gold_Berserk(e); break;
        // This row and the other ones that set only detail.first leave the detail text empty,
        // which hides their information button.
        case StatInfoType::ATTACK_SPEED: detail.first = Format("{0:F1}", e.FinalAttackSpeed); break;
        case StatInfoType::BERSERK_POINT: detail.first = Format("{0:F1}", e.FinalBerserkTargetPoint); break;
        case StatInfoType::BERSERK_RECHARGING: detail.first = Format("{0:F1}", e.FinalBerserkChargeSpeed); break;
        case StatInfoType::BERSERK_TIME: detail.first = Format("{0:F1}", e.FinalBerserkTime); break;
        case StatInfoType::GOLD_PET: detail.first = NumberText(e.FinalSupplyBoxIncome); break;
        case StatInfoType::FARMING_KILL:
            detail = StateInfoDetail_Farming(e);
            // The chance is a fraction and "F2" does not scale it, so it is multiplied here: 0.125
            // shows as 12.50.
            sub = Format("{0:F2}", e.FinalFarmingChance * 100);
            break;
        // Shown without its sign: a stored -30 reads as 30. Widening to 64 bits first matters
        // because the lowest 32-bit value has no positive counterpart in 32 bits.
        case StatInfoType::MONSTER_HP: detail.first = std::to_string(std::abs(int64_t{e.MonsterHPReducePercentByRelic})); break;
        case StatInfoType::BOSS_MONSTER_HP: detail.first = std::to_string(std::abs(int64_t{e.BossHPReducePercentByRelic})); break;
        // NONE ends up here. The row is still updated, with an empty value and a hidden button.
        default: break;
        }
        // Uses UiText and not L, so a missing label text does not show its key here as it would in
        // the detail lines.
        row->UpdateEntity(UiText(key), detail.first, sub, detail.second);
    }
}

// Defined beside the popup it opens, though it belongs to the growth screens. If the popup
// reference is empty, nothing happens.
void OutgameGrowthScreens::ShowStatInfoPopup() {
    if (UIPopupStatInfo* popup = uiPopupStatInfo.get()) popup->Open();
}

} // namespace game
