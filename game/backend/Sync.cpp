// The player-data sync: the user record with the progress figures and the scroll record first, then the
// inventory record with the gems changed on the device. The gem ledger is settled by the amount the
// second call carried, so gems gained or spent while the calls waited are sent by the next sync.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/AttackNumbers.h"
#include "game/battle/NumberMainController.h"
#include "game/live/EventDailyMissionController.h"
#include "game/model/Growth.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "services/backend/BackendErrors.h"

namespace game {

struct ServerNetworkManager::SyncRun {
    std::string inventoryJson; // made at the start; carries the sync version from before the first answer
    float delayTime = 0;
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onFailure;

    void Fail(const std::string& reason) const {
        Debug::LogWarning("ServerNetworkManager.SyncPlayerData: Failed to sync: " + reason);
        if (onFailure) onFailure(reason);
    }
    // A failed call: the account's ban is the one reason the caller tells apart.
    void Refused(const BackendError& error) const {
        Fail(error.code == static_cast<int>(services::BackendErrorCode::AccountBanned) ? "ban" : "unknown");
    }
};

namespace {

// The answer's common part: server time, error, sync version. True when the sync may go on.
bool ReadSyncAnswer(const Json& result, UserModel* user, InventoryModel* inventory,
                    const std::function<void(const std::string&)>& fail) {
    if (!result.is_object()) {
        fail("unknown");
        return false;
    }
    FeatureReply::ApplyServerTime(result);
    if (auto reason = FeatureReply::BooleanError(result)) {
        fail(*reason);
        return false;
    }
    auto wrong = result.find("isSyncVersionWrong");
    auto version = result.find("syncVersion");
    if (wrong != result.end() && wrong->is_boolean() && !wrong->get<bool>() && version != result.end() &&
        version->is_number_integer()) {
        const int64_t adopted = version->get<int64_t>();
        if (inventory) inventory->SyncVersion = adopted;
        if (user) user->SyncVersion = adopted;
    }
    return true;
}

} // namespace

int32_t ServerNetworkManager::SyncDpsValue(const BigInteger& dps) {
    return stat::SyncedDpsValue(dps);
}

void ServerNetworkManager::SyncPlayerData(bool localCacheLost, std::string syncOrigin, std::function<void()> onSuccess,
                                          std::function<void(const std::string&)> onFailure, float delayTime) {
    auto run = std::make_shared<SyncRun>();
    run->delayTime = delayTime;
    run->onSuccess = std::move(onSuccess);
    run->onFailure = std::move(onFailure);
    if (!user || !inventory) {
        run->Fail("unknown");
        return;
    }

    const auto inventoryRecord = ServerInventoryModel::FromLocalModel(*inventory);
    run->inventoryJson = ToJson(*inventoryRecord);
    const auto userRecord = ServerUserModel::FromLocalModel(*user, EventDailyMissionController::Instance()->IsEventPeriod());
    const std::string userJson = ToJson(*userRecord);
    const int32_t progressValue = growth::WrapInt32(int64_t{inventoryRecord->ProgressPoint()} + userRecord->ProgressPoint());
    const NumberMainController* numbers = NumberMainController::Instance();
    const int32_t dps = SyncDpsValue(numbers ? numbers->DPS : BigInteger(0));
    const auto scrollRecord = ServerScrollInventoryModel::FromLocalModel(scrollInventory ? *scrollInventory
                                                                                         : ScrollInventoryModel());

    Json argument = {{"localCacheLost", localCacheLost},
                     {"userData", userJson},
                     {"progressValue", progressValue},
                     {"stageProgress", user->StageProgress},
                     {"dps", dps},
                     {"killedMobsForCurrentStage", user->KillCountForBestStage},
                     {"syncOrigin", std::move(syncOrigin)},
                     {"userEnchantScrollData", ToJson(*scrollRecord)}};

    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("syncPlayerDataV2", std::move(argument)),
        [self, run](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live) return run->Fail("unknown");
            auto fail = [&run](const std::string& reason) { run->Fail(reason); };
            if (!ReadSyncAnswer(result.FunctionResult, live->User(), live->Inventory(), fail)) return;
            live->SyncPlayerInventory(run);
        },
        [run](const BackendError& error) { run->Refused(error); }, delayTime);
    if (refused) run->Refused(*refused);
}

void ServerNetworkManager::SyncPlayerInventory(std::shared_ptr<SyncRun> run) {
    const int32_t gemsChange = UnsyncedGem;
    Json argument = {{"gemsChange", gemsChange},
                     {"unsyncedGemChangeVersion", user ? user->UnsyncedGemChangeCount : 0},
                     {"inventoryData", run->inventoryJson}};
    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("syncPlayerInventoryData", std::move(argument), true, false),
        [self, run, gemsChange](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live) return run->Fail("unknown");
            auto fail = [&run](const std::string& reason) { run->Fail(reason); };
            if (!ReadSyncAnswer(result.FunctionResult, live->User(), live->Inventory(), fail)) return;
            // The backend took what was sent; whatever changed since stays for the next sync. After a
            // restart, the part an unanswered sync settled came back with the balance already.
            // The backend's settled balance is the truth when it says it (a gain it bounded, or a retry
            // after the balance was read again); else the amount sent is added.
            int64_t settledBefore = 0;
            if (auto it = result.FunctionResult.find("gemsSettledBefore");
                it != result.FunctionResult.end() && it->is_number_integer())
                settledBefore = std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX);
            auto balance = result.FunctionResult.find("gemBalance");
            if (InventoryModel* inventory = live->Inventory()) {
                if (balance != result.FunctionResult.end() && balance->is_number_integer())
                    inventory->Gem(static_cast<int32_t>(std::clamp<int64_t>(balance->get<int64_t>(), 0, INT32_MAX)));
                else
                    inventory->Gem(growth::WrapInt32(int64_t{inventory->Gem()} + gemsChange - settledBefore));
            }
            live->UnsyncedGem = growth::WrapInt32(int64_t{live->UnsyncedGem} - gemsChange);
            if (run->onSuccess) run->onSuccess();
        },
        [run](const BackendError& error) { run->Refused(error); }, run->delayTime);
    if (refused) run->Refused(*refused);
}

} // namespace game
