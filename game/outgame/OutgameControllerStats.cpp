// The upgrade screen's raises, decided on the device: the gold-bought stats, the basic-attack tiers, the
// three skills with their extra skills, the enchant skills and the mercenary skills.
#include <optional>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// One gold-bought stat: where its level lives, its price, whether it may rise now, and the
// achievement its raise counts for (none above the super tier).
struct StatRule {
    int32_t* level = nullptr;
    BigInteger price;
    bool allowed = false;
    const char* achievement = nullptr;
};

std::optional<StatRule> RuleOf(UpgradeModel& u, UpgradeType type, int32_t maxStatLevel) {
    // A chance upgrade has no level cap: it stops once the chance is full. Each tier above the super
    // tier opens when the chance of the tier below is full; exceed and unlimited both open on hyper.
    const bool superFull = u.SuperChance() >= 1, ultimateFull = u.UltimateChance() >= 1,
               hyperFull = u.HyperChance() >= 1;
    auto below = [&](int32_t level) { return level < maxStatLevel; };
    switch (type) {
    case UpgradeType::ATTACK_POWER:
        return StatRule{&u.BaseAttackLevel, u.BaseAttackLevelupPrice(), below(u.BaseAttackLevel), "achievement_03"};
    case UpgradeType::CRITICAL_POWER:
        return StatRule{&u.CriticalAttackLevel, u.CriticalAttackLevelupPrice(), below(u.CriticalAttackLevel),
                        "achievement_04"};
    case UpgradeType::CRITICAL_ATTACK_CHANCE:
        return StatRule{&u.CriticalChanceLevel, u.CriticalChanceLevelupPrice(), u.CriticalChance() < 1, "achievement_05"};
    case UpgradeType::SUPER_POWER:
        return StatRule{&u.SuperAttackLevel, u.SuperAttackLevelupPrice(), below(u.SuperAttackLevel), "achievement_06"};
    case UpgradeType::SUPER_ATTACK_CHANCE:
        return StatRule{&u.SuperChanceLevel, u.SuperChanceLevelupPrice(), u.SuperChance() < 1, "achievement_07"};
    case UpgradeType::ULTIMATE_POWER:
        return StatRule{&u.UltimateAttackLevel, u.UltimateAttackLevelupPrice(),
                        below(u.UltimateAttackLevel) && superFull};
    case UpgradeType::ULTIMATE_ATTACK_CHANCE:
        return StatRule{&u.UltimateChanceLevel, u.UltimateChanceLevelupPrice(), u.UltimateChance() < 1 && superFull};
    case UpgradeType::HYPER_POWER:
        return StatRule{&u.HyperAttackLevel, u.HyperAttackLevelupPrice(), below(u.HyperAttackLevel) && ultimateFull};
    case UpgradeType::HYPER_ATTACK_CHANCE:
        return StatRule{&u.HyperChanceLevel, u.HyperChanceLevelupPrice(), u.HyperChance() < 1 && ultimateFull};
    case UpgradeType::EXCEED_POWER:
        return StatRule{&u.ExceedAttackLevel, u.ExceedAttackLevelupPrice(), below(u.ExceedAttackLevel) && hyperFull};
    case UpgradeType::EXCEED_ATTACK_CHANCE:
        return StatRule{&u.ExceedChanceLevel, u.ExceedChanceLevelupPrice(), u.ExceedChance() < 1 && hyperFull};
    case UpgradeType::UNLIMITED_POWER:
        return StatRule{&u.UnlimitedAttackLevel, u.UnlimitedAttackLevelupPrice(),
                        below(u.UnlimitedAttackLevel) && hyperFull};
    case UpgradeType::UNLIMITED_ATTACK_CHANCE:
        return StatRule{&u.UnlimitedChanceLevel, u.UnlimitedChanceLevelupPrice(), u.UnlimitedChance() < 1 && hyperFull};
    default: return std::nullopt; // skills, weapons and classes rise elsewhere
    }
}

} // namespace

void OutgameController::UpgradeStat(UpgradeType type, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto rule = RuleOf(live.user->Upgrade, type, live.setting->MaxStatLevel);
    // A price of -1 is no price: the table has no row for the level.
    if (!rule || !rule->allowed || !outgame::CanPay(live.inventory->Gold, rule->price)) {
        Debug::LogError("UpgradeStat: " + EnumName(type) + " cannot rise");
        return;
    }
    *rule->level += 1;
    if (rule->achievement) UpdateAchievement(rule->achievement, 1);
    live.inventory->Gold -= rule->price;
    outgame::RefreshStats();
    outgame::RefreshBars();
    if (onSuccess) onSuccess();
}

void OutgameController::BasicAttackUpgradeStat(BasicAttackType type, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto* tier = lookup::FindByType(live.user->BasicAttackUpgrade, type);
    if (!tier || tier->Level() >= live.setting->MaxBasicAttackStatLevel) return;
    const BigInteger price = tier->GetUpgradePrice();
    if (!outgame::CanPay(live.inventory->Gold, price)) return;
    tier->Level(tier->Level() + 1);
    live.inventory->Gold -= price;
    outgame::RefreshStats();
    outgame::RefreshBars();
    if (onSuccess) onSuccess();
}

void OutgameController::UpgradeSkill(int32_t skillIndex, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const std::string id = "skill_0" + std::to_string(skillIndex + 1);
    auto skill = lookup::FindById(live.user->SkillInfo, id);
    if (!skill || !skill->IsLevelUp()) return;
    const BigInteger cost = skill->GoldLevelupCost();
    if (skill->Level >= live.setting->MaxSkillLevel || !skill->InfoModel() ||
        !outgame::CanPay(live.inventory->Gold, cost)) {
        Debug::LogError("UpgradeSkill: " + id + " cannot rise");
        return;
    }
    live.inventory->Gold -= cost;
    skill->Level += 1;
    skill->GoldLevelUpCount += 1;
    UpgradeSkillCommon();
    // A skill just learned gets its button.
    if (skill->Level == 1)
        if (UIViewMain* view = UIViewMain::Instance()) view->RefreshSkillButtons();
    if (onSuccess) onSuccess();
}

void OutgameController::UpgradeSkillEx(int32_t index, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const std::string id = Format("skillex_{0:00}", index + 1);
    auto skill = lookup::FindById(live.user->SkillExInfo, id);
    if (!skill || !skill->IsLevelUpActivated()) return;
    if (!skill->InfoModel() || skill->Level >= live.setting->MaxSkillLevel) {
        Debug::LogError("UpgradeSkillEx: " + id + " cannot rise");
        return;
    }
    // Gold when the step has a gold price the player can pay, else the step's item.
    const BigInteger gold = skill->GoldLevelupCost();
    if (gold >= 0 && live.inventory->Gold >= gold) {
        live.inventory->Gold -= gold;
    } else {
        const ItemData item = skill->ItemLevelUp();
        if (item.Id < 0 || item.ItemType != GameItemType::ENHANCE_STONE || item.Count < 0 ||
            live.inventory->EnhanceStone < item.Count) {
            Debug::LogError("UpgradeSkillEx: " + id + " cannot be paid");
            return;
        }
        live.inventory->EnhanceStone -= item.Count;
    }
    const bool success = skill->isUpgradeSuccess();
    if (success) {
        skill->Level += 1;
        skill->GoldLevelUpCount += 1;
    }
    UpgradeSkillCommon();
    if (onSuccess) onSuccess(success);
}

void OutgameController::UpgradeEnchantSkill(int32_t index, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const std::string id = Format("enchant_skill_{0:00}", index + 1);
    auto skill = lookup::FindById(live.user->EnchantSkillInfo, id);
    if (!skill) {
        Debug::LogError("UpgradeEnchantSkill: no " + id);
        return;
    }
    const BigInteger cost = skill->GoldLevelupCost();
    if (!skill->CanLevelUp() || !outgame::CanPay(live.inventory->Gold, cost)) return;
    live.inventory->Gold -= cost;
    skill->Level += 1;
    skill->GoldLevelUpCount += 1;
    UpgradeSkillCommon();
    if (onSuccess) onSuccess();
}

void OutgameController::UpgradeMercenarySkill(int32_t index, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const std::string id = Format("mercenary_skill_{0:00}", index + 1);
    auto skill = lookup::FindById(live.user->MercenarySkillInfo, id);
    if (!skill) {
        Debug::LogError("UpgradeMercenarySkill: no " + id);
        return;
    }
    // Every LevelExpansion-th level is an expansion, bought with gems; -1 makes every level one.
    const auto* config = MercenarySkillModel::ConfigModel();
    const int32_t expansion = config ? config->levelExpansion : -1;
    const bool isLevelExpansion = expansion == -1 || (expansion > 0 && skill->Level() % expansion == 0);
    if (!skill->CanLevelUp(isLevelExpansion)) return;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const int32_t gems = skill->GemLevelUpCost();
    if (isLevelExpansion && backend->TotalGem() < gems) return;
    const bool success = skill->IsUpgradeSuccess();
    if (isLevelExpansion) {
        // Through the unsynced ledger like every gem the device spends, so that the next sync tells
        // the backend; lowering the confirmed count would leave the backend's balance untouched.
        outgame::SpendGems(*backend, *live.user, gems);
        skill->Level(skill->Level() + 1);
    } else {
        live.inventory->Heart -= skill->HeartLevelUpCost();
        if (success) skill->Level(skill->Level() + 1);
    }
    outgame::RefreshBars();
    if (onSuccess) onSuccess(success);
}

void OutgameController::UpgradeSkillCommon() {
    outgame::RefreshStats();
    outgame::RefreshBars();
}

} // namespace game
