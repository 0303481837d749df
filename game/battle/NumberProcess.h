// The stat engine: folds the bound player's growth records into the numbers a battle runs on (the base
// attack and six attack tiers with their chances, attack speed, berserk, gold incomes, drop chances,
// monster and boss hit points, the boss-attack factor, skill rates, expected damage). Results are
// computed only by Refresh and read from the fields; each battle mode has its own subclass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/battle/AttackNumbers.h"
#include "game/model/BasicAttackType.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/RelicModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class UserModel;
class InventoryModel;

class NumberProcess : public engine::Behaviour, public AttackNumbers {
public:
    NumberProcess() = default;
    ~NumberProcess() override = default;

    bool showLogs = false;

    // The attack factors and results are AttackNumbers' (shared with the server's power estimate).

    // Berserk.
    float BerserkTargetPointReduceByRelic = 0;
    float BerserkChargeSpeedMultiplierByClass = 0;
    float BerserkTimeIncreaseByRelic = 0;

    // Gold and drops; the ...ByEnemy values are inputs the stage battle sets before it refreshes.
    BigInteger GoldIncomeByEnemy = 0;
    double GoldIncomeMultiplierByClass = 0;
    BigInteger GoldIncomeMultiplierByRelic = 0;
    double GoldIncomeMuliplierByPet = 0;
    BigInteger GoldIncomeMultiplierByBuff = 0;
    int32_t GoldIncomeMuliplierByWing = 0;
    int32_t GoldIncomeMuliplierByWingBody = 0;
    float GoldIncomeMuliplierByRune = 0;
    double GoldIncomeMuliplierByAura = 0;
    double GoldIncomeMuliplierByCostumeBody = 0;
    double GoldIncomeMuliplierByCostumeWeapon = 0;
    BigInteger GoldIncomeByBestEnemy = 0;
    double GoldIncomeMultiplierByBestClass = 0;
    double GoldIncomeMuliplierByBestPet = 0;
    double GoldIncomeMultiplierByEnchantScroll = 0;
    double GoldIncomeMultiplierByAccessory = 0;
    double GoldIncomeMultiplierByTorch = 0;
    BigInteger SupplyBoxIncomeIncreasePercentByRelic = 0;
    BigInteger BerserkGoldIncomeIncreasePercentByRelic = 0;
    BigInteger BerserkGoldIncomeMultiplierByBuff = 0;
    double BerserkGoldIncomeByCostumeBody = 0;
    double BerserkGoldIncomeByCostumeWeapon = 0;
    double BerserkGoldIncomeByEnchantScroll = 0;
    double BerserkGoldIncomeByAccessory = 0;
    float FarmingChanceByEnemy = 0;
    float FarmingChanceIncreasePercentByRelic = 0;
    double FarmingChanceIncomeByCostumeBody = 0;
    double FarmingChanceIncomeByCostumeWeapon = 0;
    float EnchantScrollFarmingChanceByEnemy = 0;
    double EnchantScrollFarmingChanceByAccessory = 0;

    // Monster hit points and boss attack.
    BigInteger MonsterHPByEnemy = 0;
    int32_t MonsterHPReducePercentByRelic = 0;
    BigInteger BossHPByEnemy = 0;
    int32_t BossHPReducePercentByRelic = 0;
    double BossAttackMultiplierByTorch = 0;

    // Skill rates.
    double FinalSkill1DemageRate = 1;
    double FinalSkill2DemageRate = 1;
    double FinalSkill3DemageRate = 1;
    double FinalSkillEx1DemageRate = 1;
    double FinalSkillEx2DemageRate = 1;
    double FinalSkillEx3DemageRate = 1;
    double SkillDamageRateByTorch = 1;

    // Results.
    float FinalBerserkTargetPoint = 1000;
    float FinalBerserkChargeSpeed = 1;
    float FinalBerserkTime = 5;
    BigInteger FinalGoldIncome = 0;
    BigInteger FinalBerserkGoldIncome = 0;
    BigInteger FinalBestGoldIncome = 0;
    BigInteger FinalTrophyGoldIncome = 0;
    BigInteger FinalSupplyBoxIncome = 0;
    double FinalFarmingChance = 0;
    double FinalEnchantScrollFarmingChance = 0;
    BigInteger FinalMonsterHP = 1;
    BigInteger FinalBossHP = 10;
    double FinalBossAttackDamage = 0;

    /// Binds the profile and inventory the steps read (shared with their holder, as the backend client
    /// or the inter-scene data may replace theirs); computes nothing.
    void Setting(std::shared_ptr<UserModel> userModel, std::shared_ptr<InventoryModel> inventoryModel);
    const std::shared_ptr<UserModel>& BoundUser() const { return _userModel; }
    const std::shared_ptr<InventoryModel>& BoundInventory() const { return _inventoryModel; }

    /// Recomputes every number from the bound records. Unbound, it changes nothing.
    virtual void Refresh();

    // Final steps: fold the factor fields into the results.
    virtual void SetFinalBaseAttack();
    virtual void SetFinalCriticalAttack();
    virtual void SetFinalSuperAttack();
    virtual void SetFinalUltimateAttack();
    virtual void SetFinalHyperAttack();
    virtual void SetFinalExceedAttack();
    virtual void SetFinalUnlimitedAttack();
    virtual void SetFinalBerserk();
    virtual void SetFinalAttackSpeed();
    virtual void SetFinalGoldAndItemFarming();
    virtual void SetFinalMonsterHp();
    virtual void SetFinalBossAttack();
    /// Expected damage of one basic attack over the tier roll, and per second.
    virtual void SetDPA_And_DPS();
    virtual void SetFinalSkillDemage();

    // Factor steps: read the bound records into the factor fields, then run their final step.
    void SetBaseAttack();
    void SetAllCriticalAttack();
    void SetCriticalAttack();
    void SetSuperAttack();
    void SetUltimateAttack();
    void SetHyperAttack();
    void SetExceedAttack();
    void SetUnlimitedAttack();
    void SetBerserk();
    void SetAttackSpeed();
    void SetGoldAndItemFarming();
    void SetMonsterHp();
    void SetBossAttack();

    /// Sum of the selected pets' effect powers, at least 1.
    double GetPetPower() const;
    /// The best pet's effect power, at least 1; 1 without one.
    double GetBestPetPower() const;

    /// The profile's fifteen enchant-scroll bonuses by the enchant screen's text keys, in screen order;
    /// then refreshes this instance.
    std::vector<std::pair<std::string, double>> GetEnchantScrollOptionInfo();
    /// A double factor as a whole number for the big-number formatter: its 15-digit text, read exactly
    /// (exponent form) or rounded to 4 places and cut at the point.
    static BigInteger DoubleToBigInteger(double value);

protected:
    /// The first relic of the type among the relics that count for stats; none without one.
    std::shared_ptr<RelicModel> FindRelic(RelicType type) const;
    // Debug lines "name: value" while showLogs is set; the asterisk line closes a block.
    void LogValue(const char* name, const BigInteger& value) const;
    void LogValue(const char* name, double value) const;
    void LogValue(const char* name, float value) const;
    void LogValue(const char* name, int64_t value) const;
    void LogValue(const char* name, int32_t value) const;
    void LogStars() const;
    bool IsBound() const;
    /// Bound; else a warning line.
    bool CanRefresh() const;

    std::shared_ptr<UserModel> _userModel;
    std::shared_ptr<InventoryModel> _inventoryModel;

private:
    BigInteger BasicAttackPower(BasicAttackType type) const;
    const LegendaryRelicModel* FindLegendaryRelic(LegendaryRelicType type) const;

    bool IsSignedInProfile() const;
};

/// The engines of the battle modes other than the stage battle: the attack numbers alone (tiers, attack
/// speed, expected damage, skill rates), and a base attack without the pet factors. Berserk, gold,
/// drops, hit points and boss attack keep their defaults.
class NumberModeProcess : public NumberProcess {
public:
    void Refresh() override;
    /// The base fold without the pet power and without the accessory pet bonus.
    void SetFinalBaseAttack() override;
};

/// The per-mode engines' common face: the live instance, stored when the component wakes.
template <class T, class Base = NumberProcess> class NumberProcessOf : public Base {
public:
    static T* Instance() { return instance.get(); }

protected:
    void Awake() override {
        instance = engine::Ref<T>(static_cast<T*>(this));
        this->showLogs = false;
    }

private:
    static inline engine::Ref<T> instance;
};

} // namespace game
