// The out-of-battle controller's gear growth through the backend: wearing, summoning and reinforcing
// auras (the reinforce attempts are rolled on the device, queued in the preference "UpgradeAura" and
// confirmed by one merge), and the orb summon, promotion, merge lock and batched level-ups (paid in gold on
// the device, confirmed by one request, rolled back with the gold when it fails). A companion component
// on the controller's object, so that the controller's own header stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/backend/GearRequests.h"
#include "game/model/KnightRoadModel.h"
#include "game/model/OrbRequestModels.h"
#include "game/shell/BigInteger.h"

namespace game {

class AuraInstanceModel;

class OutgameGearBackend : public engine::Behaviour {
public:
    /// The companion of the main scene's controller, made on the controller's object at first use; null
    /// without a controller.
    static OutgameGearBackend* Instance();

    // --- auras (OutgameControllerAura.cpp)
    static constexpr const char* kUpgradeAuraKey = "UpgradeAura";
    /// Wears the aura, or takes it off when it is the one worn; nothing without its balance row.
    void EquipAura(const std::string& itemId, std::function<void()> onSuccess);
    /// "bundle_gacha_aura_01", "_11" or "_55"; nothing when the confirmed gems do not cover the price.
    void SummonAura(const std::string& gachaId);
    /// One reinforce tap: rolled at once, queued and stored; an aura with one copy left or at its cap
    /// sends the queue instead. Ignored while a merge is in flight.
    void AddUpgradeAura(const std::string& itemId, std::function<void(bool succeeded)> onSuccess,
                        std::function<void()> getInventoryCallbak);
    /// Sends the stored queue (at sign-in only when the queue in memory fits the owned copies), else
    /// discards it and calls callback(false).
    void NetRequestUgradeAura(bool atSignIn, std::function<void(bool success)> callback);
    /// The merge's answer: each aura's copies and level (the backend counts levels from 0).
    void UpdateInventory_AuraReinforce(const std::vector<MergeAuraReqInfo>& merged);
    /// One attempt: a draw of 0 to 9,999 below the level's rate succeeds. Uses up a copy either way.
    bool setReinforceAura(AuraInstanceModel& aura, AuraUpgradeData& entry, int32_t rate);
    bool CheckInitAuraUpgrade() const;
    void delUpgradeAuraData();

    AuraUpgradeDataList auraUpgradeDataList;
    float auraUpgradeTime = 0;
    bool auraUpgradePrc = false;
    bool IsAuraUpgradeNet = false;
    /// The reinforce draw, 0 to 9,999; the shared generator unless a test puts in its own.
    std::function<int32_t()> reinforceDraw;

    // --- runes (OutgameControllerRune.cpp); a failed request shows "message_etc" with its code
    /// "bundle_gacha_rune_01", "_11" or "_55"; nothing when the confirmed gems do not cover the price.
    void SummonRune(const std::string& gachaId);
    /// The equipped slots in order (at most 6, all owned); 2 s of cooldown after a success.
    void SaveRuneEquipInfo(const std::vector<std::string>& runeIds);
    /// The copies put in, one id per copy; isAuto only paces the request. onFailure follows the alert of a
    /// refused or failed merge.
    void MergeRune(const std::vector<std::string>& runeIds, GearRequests::MergeRuneCallback onSuccess, bool isAuto,
                   std::function<void()> onFailure = {});
    /// Below the rank's level cap and with rune dust (hot-time dust counted) for the price.
    void UpgradeRune(const std::string& runeId, std::function<void(const std::string& runeId, bool isUpgradeSuccess)> onSuccess);
    /// A spare copy and the rank's price in rune dust for another rune of the rank.
    void ConvertRune(const std::string& runeId, GearRequests::ConvertRuneCallback onSuccess);

    // --- wings and costumes (OutgameControllerWing.cpp, OutgameControllerCostume.cpp)
    /// Wears an owned wing (on the device; the next sync carries it).
    void EquipWing(const std::string& wingId, std::function<void()> onSucces);
    /// A wing product of the catalog for feathers or gems; a package-priced one belongs to the shop.
    void PurchaseWing(const std::string& wingId, std::function<void()> onSucces);
    /// The wing totals again after wings arrived (the skill bonus levels are left as they are).
    void PurchaseWingAfter();
    /// The backend rerolls the wing's stats; locks: owned stat 1, 2, equipment stat 1, 2, 3.
    void ResetWingStat(const std::string& wingId, const std::array<bool, 5>& locks, std::function<void()> onSucces);
    /// With enough owned wings and feathers (hot-time feathers counted) for WingUpgradePrice.
    void OpenWingBody(std::function<void()> onSuccess);
    /// The backend's attempt on the open body below its cap.
    void UpgradeWingBody(std::function<void(bool isUpgradeSuccess)> onSuccess);
    /// What follows the wing screen's forced sync: the main screen shows the feathers.
    void ShowWingPopupAfterSync();
    /// A gem-priced costume row; any other cost type is not bought here.
    void PurchaseCostume(const CostumeData& costume, std::function<void(bool)> onDone = {});
    /// The backend rerolls the owned costume's extra buff; callback(success).
    void RefreshCostumeAddBuff(COSTUMETYPE costumeType, const std::string& itemId, std::function<void(bool)> callback);

    // --- orbs (OutgameControllerOrb.cpp)
    /// The orb screen's hook of one queued step: with isFailure false it pays and applies the step,
    /// with true it refreshes the orb's row.
    using OrbStepHook = std::function<void(OrbReinforceLvUpReq& entry, bool isFailure)>;
    using OrbBatchHandler = std::function<void(const OrbReinforceLvUpRes&)>;
    void SummonOrb(const std::string& gachaId);
    void LevelUpOrbPromotion(const OrbPromotionLvUpReq& request, std::function<void(const OrbPromotionLvUpRes&)> onSuccess);
    /// onFailure follows a refused or failed lock, after the overlay and the changing flag are cleared.
    void OrbMergeLock(const OrbMergeLockReq& request, std::function<void(const OrbMergeLockRes&)> onSuccess,
                      std::function<void()> onFailure = {});
    /// One level-up tap; ignored while the batch is being sent.
    void AddUpgradeOrb(const std::string& orbId, OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess);
    /// What the orb screen does for a step: the orb's gold price paid from the inventory and added to
    /// OrbLvUpConsumeGold, one level up, the entry's levels kept. Nothing without the orb or the gold.
    void ApplyOrbLevelUpStep(OrbReinforceLvUpReq& entry, bool isFailure);
    /// What the orb screen does with a confirmed batch: the levels of the answer, the orb bonuses and
    /// stats, and a forced sync ("ListItemOrb").
    void ApplyOrbLevelUpResult(const OrbReinforceLvUpRes& result);
    bool OrbUpgradePrc() const { return _orbUpgradePrc; }

    std::vector<OrbReinforceLvUpReq> _orbReinforceLvUpReqList;
    BigInteger OrbLvUpConsumeGold;
    float _orbUpgradeTime = 0;
    bool _orbUpgradePrc = false;
    bool _isOrbLevelUpNet = false;

    // --- accessories (OutgameControllerAccessory.cpp); a refused request shows its code's NetError text
    /// Opens an accessory slot; the granted accessory joins the owned list and the accessory bonuses and
    /// stats follow. onDone(success).
    void GrantAccessory(const std::string& openAccessoryId, const std::string& prevAccessoryId, bool isFirstItem,
                        std::function<void(bool)> onDone);
    /// levelUpCount enhancements rolled by the backend; the accessory takes the answer's level and the
    /// inventory its gems and sky stones. onDone(success).
    void LevelUpAccessory(const std::string& accessoryId, int32_t levelUpCount, std::function<void(bool)> onDone);

    // --- the knight road (OutgameControllerKnightRoad.cpp)
    /// A torch level-up while the torch screen is open: collected (per torch, within the promotion's
    /// torch cap) and sent once when the screen closes. False when it would pass the cap.
    bool AddTorchLevelUp(TorchOption option, int32_t count = 1);
    /// The torch screen closes: the collected level-ups go out in one request and are cleared;
    /// callback(success), at once with true when nothing was collected.
    void CloseKnightRoadTorch(std::function<void(bool)> callback);
    /// The next promotion; the torches take their powers from it. callback(success).
    void LevelUpKnightRoadPromotion(std::function<void(bool)> callback);
    std::vector<TorchReinforceReq> torchLevelUps;

    // --- enchant scrolls (OutgameControllerScroll.cpp)
    /// Uses one owned scroll (its count drops once the server confirmed the use); onSuccess(isSucceed) after the
    /// backend's roll, whose group is then the candidate; the toast "scroll_enchant_failed" when it gave none.
    void UseEnchantScroll(const std::string& scrollId, std::function<void(bool isSucceed)> onSuccess);
    /// The candidate becomes its kind's slot; the enchant bonuses, stats and a forced sync
    /// "OnEnchantScrollConfirm" follow. The candidate is blanked either way. onDone(success).
    void ConfirmEnchantStat(std::function<void(bool)> onDone);
    /// The confirmation closes without confirming: the candidate is blanked, the slot stays.
    void CloseEnchantConfirm();
    /// The enchant screen closed or merged scrolls: the scroll inventory goes to the backend (1.5 s).
    void UploadScrollInventory();

private:
    engine::Routine AuraFlushRoutine(std::function<void()> getInventoryCallbak);
    void NetRequestUgradeAura_Finish(bool isSuccess, bool refreshStats, const std::function<void(bool)>& callback);
    engine::Routine LevelUpReinforceCoroutine(OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess);
    void LevelUpOrbReinforce_Request(OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess);
    void NetRequestOrbLevelUp_Fail(const OrbStepHook& getInventoryCallbak);
};

} // namespace game
