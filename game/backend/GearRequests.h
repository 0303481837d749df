// The backend client's requests of gear growth decided or confirmed by the backend: aura merges, refunds
// and summons, orb summons, level-up batches, promotions and merge locks. They act on the backend
// client's live copies and call back on the main thread; kept apart from ServerNetworkManager.h so that
// the backend client's own header stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/model/OrbRequestModels.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/KnightRoadServerModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "services/ItemInstance.h"
#include "game/model/RecordJson.h"
#include "game/model/RuneBalanceInfoModel.h"

namespace game {

class AuraInstanceModel;
class OrbModel;
class RuneInstanceModel;
class InventoryModel;
class ServerNetworkManager;

/// One aura's queued reinforce attempts (each used up one copy) and the levels they gained.
struct AuraUpgradeData : ModelBase {
    std::string ItemId;
    int32_t ReinforceTryCount = 0;
    int32_t AddReinforceLevel = 0;
};
HALBERD_RECORD(AuraUpgradeData, ItemId, ReinforceTryCount, AddReinforceLevel)

/// The reinforce queue in the order the auras were first tapped.
struct AuraUpgradeDataList : ModelBase {
    std::vector<AuraUpgradeData> datas;
};
HALBERD_RECORD(AuraUpgradeDataList, datas)

/// An aura after a merge: its copies and its reinforce level as the backend counts it (from 0).
struct MergeAuraReqInfo : ModelBase {
    std::string ItemId;
    int32_t RemainingUses = 0;
    int32_t ReinforceLevel = 0;
};
HALBERD_RECORD(MergeAuraReqInfo, ItemId, RemainingUses, ReinforceLevel)

/// A refunded item of a batch refund and the gems it returned.
struct BatchRefundLogData : ModelBase {
    std::string Id;
    int32_t refundGem = 0;
};
HALBERD_RECORD(BatchRefundLogData, Id, refundGem)

class GearRequests {
public:
    using Action = std::function<void()>;
    /// (message, balanceChange): no message on success.
    using RefundCallback = std::function<void(const std::string* message, int32_t balanceChange)>;
    using SummonCallback = std::function<void(const std::vector<std::string>& ids, const std::vector<bool>& newFlags)>;

    // --- auras
    /// "consumeAura": the spare copies of one aura at its cap for gems.
    static void RefundAura(ServerNetworkManager& backend, const std::string& itemId, RefundCallback callback);
    /// "consumeAllAura": every refundable aura at once.
    static void RefundAllAura(ServerNetworkManager& backend, RefundCallback callback);
    /// "mergeAura": confirms the queued reinforce attempts; onSuccess gets the auras as they stand.
    static void MergeAura(ServerNetworkManager& backend, const std::vector<AuraUpgradeData>& auraUpgradeInfoList,
                          std::function<void(const std::vector<MergeAuraReqInfo>&)> onSuccess, Action onFailure);
    /// "leaveLogBatchRefund" under the loading overlay; onSuccess on any answer.
    static void LeaveBatchRefundLog(ServerNetworkManager& backend, const std::vector<BatchRefundLogData>& batchRefundData,
                                    int32_t totalRefundGem, int32_t beforeGem, Action onSuccess, Action onFailure);
    /// A gem purchase of an aura summon bundle; one id per copy gained, new when not owned before.
    static void SummonAura(ServerNetworkManager& backend, const std::string& gachaId, int32_t price, SummonCallback onSuccess,
                           Action onFailure);

    // --- runes
    /// (newRuneId, rankText, rank, type, isSuccess, isNew)
    using MergeRuneCallback = std::function<void(const std::string&, const std::string&, int32_t, RuneType, bool, bool)>;
    /// (newRuneId, rankText, rank, type, isNew)
    using ConvertRuneCallback = std::function<void(const std::string&, const std::string&, int32_t, RuneType, bool)>;
    /// "saveRuneEquipSlot": on success the equipped list and every owned rune's mark follow the ids.
    static void SaveRuneEquipSlot(ServerNetworkManager& backend, const std::vector<std::string>& runeIdList, Action onSuccess,
                                  Action onFailure);
    /// "mergeRune": the copies put in leave, the rune the backend made arrives.
    static void MergeRune(ServerNetworkManager& backend, const std::vector<std::string>& selectedRuneIdList,
                          MergeRuneCallback onSuccess, Action onFailure, bool isAuto);
    /// "upgradeRune": the backend's roll; the rune dust becomes the backend's amount.
    static void UpgradeRune(ServerNetworkManager& backend, const std::string& runeId, std::function<void(bool)> onSuccess,
                            Action onFailure, float delay);
    /// "convertRune": a spare copy for another rune of its rank.
    static void ConvertRune(ServerNetworkManager& backend, const std::string& selectedRuneId, ConvertRuneCallback onSuccess,
                            Action onFailure);
    /// A gem purchase of a rune summon bundle: (rune dust of the bundle, ids, new flags).
    static void SummonRune(ServerNetworkManager& backend, const std::string& gachaId, int32_t price,
                           std::function<void(int32_t, const std::vector<std::string>&, const std::vector<bool>&)> onSuccess,
                           Action onFailure);

    // --- wings and costumes (the backend-decided forms; the batched ones are the backend client's)
    /// A catalog purchase of a wing for "GE" or "FE", then the inventory reload.
    static void PurchaseWing(ServerNetworkManager& backend, const std::string& itemId, const std::string& currencyType,
                             int32_t price, Action onSuccess, Action onFailure);
    /// "resetWingStat": the backend rerolls the unlocked stats; the inventory reload brings them.
    static void ResetWingStat(ServerNetworkManager& backend, const std::string& targetWingId, int32_t lockStatCount,
                              const std::array<bool, 5>& locks, Action onSuccess, Action onFailure);
    /// "openWingBody": the feathers left and a new open body.
    static void OpenWingBody(ServerNetworkManager& backend, Action onSuccess, Action onFailure);
    /// "upgradeWingBody": the backend's attempt; onSuccess(whether the level rose).
    static void UpgradeWingBody(ServerNetworkManager& backend, std::function<void(bool)> onSuccess, Action onFailure);
    /// A catalog purchase of a costume for gems, then the inventory reload; callback(success).
    static void PurchaseCostume(ServerNetworkManager& backend, const std::string& itemId, int32_t costValue,
                                std::function<void(bool)> callback);
    /// "refreshCostumeAddBuff": the backend's reroll of the owned costume's extra buff.
    static void RefreshCostumeAddBuff(ServerNetworkManager& backend, COSTUMETYPE costumeType, const std::string& id,
                                      std::function<void(NetWorkErrorCode)> callback);
    /// The hot-time limit list of the inventory in its save form, built afresh for each request.
    static Json HotTimeLimitList(const InventoryModel* inventory);

    // --- accessories and the knight road (GearRequestsRoad.cpp); the backend decides prices, odds and caps
    using CodeCallback = std::function<void(NetWorkErrorCode)>;
    /// "grantAccessory": onSuccess(the granted accessory's item instance), onFailure(the code).
    static void GrantAccessory(ServerNetworkManager& backend, const std::string& openAccessoryId, const std::string& prevAccessoryId,
                               bool isFirstItem, std::function<void(const services::ItemInstance&)> onSuccess, CodeCallback onFailure);
    /// "levelUpAccessory": the gems and sky stones left become the inventory's; onSuccess(before, after).
    static void LevelUpAccessory(ServerNetworkManager& backend, const std::string& id, int32_t levelUpCount,
                                 std::function<void(int32_t beforeLevel, int32_t afterLevel)> onSuccess, CodeCallback onFailure);
    /// "reinforceKnightRoadTorch": the torches' new levels and the sky embers left.
    static void ReinforceKnightRoadTorch(ServerNetworkManager& backend, const std::vector<TorchReinforceReq>& req, Action onSuccess,
                                         Action onFailure);
    /// "levelUpKnightRoadPromotion": the new promotion level; every torch takes its powers from it.
    static void LevelUpKnightRoadPromotion(ServerNetworkManager& backend, Action onSuccess, Action onFailure);

    // --- enchant scrolls (GearRequestsRoad.cpp); every failure is reported as "unknown"
    using TextCallback = std::function<void(const std::string&)>;
    /// "getEnchantSlotData": the confirmed slots.
    static void GetEnchantSlotData(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay);
    /// "updateEnchantScrollInventory": the owned scrolls and their new-scroll marks, stamped now.
    static void SendEnchantScrollInvetory(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay);
    /// "updateEnchantStatSlot": one scroll used (its count lowered once the server confirmed it); the rolled
    /// group becomes the candidate; onSuccess(whether the roll gave one).
    static void UpdateEnchantStatSlot(ServerNetworkManager& backend, const std::string& scrollId, std::function<void(bool)> onSuccess,
                                      TextCallback onFailure, float delay);
    /// "confirmEnchantStat": the candidate becomes its kind's slot.
    static void ConfirmEnchantStat(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay);
    /// "logEnchantScrollDrops": a stage drop of a scroll with the whole scroll inventory.
    static void LogEnchantScrollDrops(ServerNetworkManager& backend, const std::string& item, int32_t stage);
    /// The drop log's inventory text: "Full Inventory { " then "( id : count )," per scroll held, then " }".
    static std::string ScrollInventoryText(const ScrollInventoryModel& inventory);

    // --- orbs
    /// A gem purchase of an orb summon bundle (the id carries the summon level).
    static void SummonOrb(ServerNetworkManager& backend, const std::string& gachaId, int32_t price, SummonCallback onSuccess,
                          Action onFailure);
    /// "levelUpOrbReinforce": the queued level-ups, one entry per orb.
    static void LevelUpOrbReinforce(ServerNetworkManager& backend, const std::vector<OrbReinforceLvUpReq>& requestList,
                                    std::function<void(const OrbReinforceLvUpRes&)> onSuccess, Action onFailure, float delay);
    static void LevelUpOrbPromotion(ServerNetworkManager& backend, const OrbPromotionLvUpReq& request,
                                    std::function<void(const OrbPromotionLvUpRes&)> onSuccess, Action onFailure, float delay);
    /// "mergeOrb": the copies of each orb the device's merge changed (after the merge). callback(whether the
    /// backend took it); a code shows its alert, a failed call the network alert.
    static void MergeOrb(ServerNetworkManager& backend, const std::vector<OrbUpdateInfo>& orbUpdateInfos, std::function<void(bool)> callback,
                         float delay);
    static void OrbMergeLock(ServerNetworkManager& backend, const OrbMergeLockReq& request,
                             std::function<void(const OrbMergeLockRes&)> onSuccess, Action onFailure, float delay);

    /// The player's owned record of that id; null when none.
    static std::shared_ptr<AuraInstanceModel> OwnedAura(const ServerNetworkManager& backend, std::string_view id);
    static std::shared_ptr<RuneInstanceModel> OwnedRune(const ServerNetworkManager& backend, std::string_view id);
    static std::shared_ptr<OrbModel> OwnedOrb(const ServerNetworkManager& backend, std::string_view id);

    /// The copies a summon gained, in the order of the granted items: per item id, the last granted
    /// stack's uses minus those held before (`held`), the id listed once per copy.
    struct Gained {
        std::vector<std::string> ids;
        std::vector<bool> newFlags;
    };
    static Gained SummonGains(const Json& grantedItems, const std::function<std::optional<int32_t>(const std::string&)>& held);
};

} // namespace game
