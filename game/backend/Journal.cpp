// The batched reports of device-decided growth (costume extra-buff rerolls, wing-body upgrades, wing
// stat rerolls) and the sign-in's replay of the journals a run left behind unconfirmed.
#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/GearRequests.h"
#include "game/backend/JournalBatch.h"
#include "game/backend/PendingOperationJournal.h"
#include "game/shell/ClientExceptionHandler.h"

namespace game {

namespace {

// Sends lists of growth steps that the device already decided to the backend and puts the server's
// result over the local one. The sign-in reads stored journals and hands them, one at a time, to
// the same batch calls that take a history directly. Those calls report through callbacks, and
// JournalBatch::lastBatchAnswered tells the replay whether the server spoke at all, whatever it
// said. As that flag is shared by the three calls, it describes a single batch, so the replay must
// not have two out at once.
constexpr const char* kCostumeJournal = PendingOperationJournal::kCostumeAddBuff;
constexpr const char* kWingBodyJournal = PendingOperationJournal::kUpgradeWingBody;
constexpr const char* kWingStatJournal = PendingOperationJournal::kResetWingState;

Json HotTimeLimitList(const InventoryModel* inventory) { return GearRequests::HotTimeLimitList(inventory); }

// Reads a whole number that fits 32 bits. An absent member, a text, a fraction such as 3.0 or a
// number such as 3000000000 gives none, so callers can treat a bad amount like a missing one
// instead of storing a cut-off value.
std::optional<int32_t> IntegerOf(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t n = it->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

// Only a boolean true counts as an error here; an absent member or one of another type does not.
bool ErrorTrue(const Json& result) {
    if (!result.is_object()) return false;
    auto it = result.find("error");
    return it != result.end() && it->is_boolean() && it->get<bool>();
}

// A journal entry's list: none when the entry is missing, empty or does not read as a list (the reader
// reports that one).
std::optional<Json> ReadJournal(const char* key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::Prefs::GetString(key);
    if (text.empty()) return std::nullopt;
    std::string error;
    auto list = ParseJsonText(text, key, &error);
    if (!list || !list->is_array()) {
        // Two different failures end here: text that does not parse, reported with the parser's
        // message, and valid JSON that is no list, reported with the key. The entry itself is left
        // in the store.
        ClientExceptionHandler::Instance()->SendLog(list ? std::string(key) + ": not a list" : error,
                                                    "ServerNetworkManager.JSON_DeserializeObject");
        return std::nullopt;
    }
    // An empty list has nothing to replay, so it counts as no journal and no call is made for it.
    if (list->empty()) return std::nullopt;
    return *list;
}

void DeleteJournals() {
    for (const char* key : {kCostumeJournal, kWingBodyJournal, kWingStatJournal}) engine::Prefs::DeleteKey(key);
    // One save after the loop covers the three deletions.
    engine::Prefs::Save();
}

using JournalSender = std::function<void(ServerNetworkManager&, const Json&, std::function<void()>)>;

struct JournalStep {
    const char* key;
    JournalSender send;
};

// Sends the journals from `next` on, one after another: each waits for the answer of the one before. A
// missing, empty or unreadable journal is skipped. A journal leaves the store once the server answered
// it (confirmed, or refused for good: nothing was paid); one whose call got no answer stays for the
// next sign-in.
void SendJournals(engine::Ref<ServerNetworkManager> self, std::shared_ptr<const std::vector<JournalStep>> steps, size_t next,
                  std::function<void()> callback) {
    // The loop only skips steps without a journal. The first one found is sent and the function
    // returns; the rest is taken up by the call made from the answer's callback, with next + 1.
    for (; next < steps->size(); ++next) {
        const JournalStep& step = (*steps)[next];
        auto history = ReadJournal(step.key);
        if (!history) continue;
        ServerNetworkManager* live = self.get();
        // If the manager is gone while a journal is still to be sent, the chain ends here and the
        // callback is not called.
        if (!live) return;
        // The step's key and list are copied into the callback because `history` is a local that
        // is gone by the time the answer arrives. `steps` is shared, so the later calls read the
        // same list.
        step.send(*live, *history, [self, steps, next, callback, key = std::string(step.key), sent = *history] {
            // The flag must be read before the next step is sent, since that send sets it back to
            // false. Settling gets the very list that was sent, not a fresh read of the key.
            if (ServerNetworkManager* after = self.get(); after && JournalBatch::lastBatchAnswered)
                PendingOperationJournal::SettleReplayed(key, sent);
            SendJournals(self, steps, next + 1, callback);
        });
        return;
    }
    // Reached when no step is left, also when there was no journal to send at all.
    if (callback) callback();
}

// A wing batch whose answer carries one amount under `key`: `take` sees every answer (the amount only
// when the answer is a success, with the answer itself), then onSuccess or onFailure.
void SendWingBatch(ServerNetworkManager& manager, ExecuteCloudScriptRequest request, const char* key,
                   std::function<void(ServerNetworkManager&, std::optional<int32_t>, const Json&)> take, std::function<void()> onSuccess,
                   std::function<void()> onFailure, float delayTime) {
    engine::Ref<ServerNetworkManager> self(manager);
    // Cleared before the call goes out, so that an answer to an earlier batch cannot pass for an
    // answer to this one.
    JournalBatch::lastBatchAnswered = false;
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, key, take, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            // Set before `take` and the callbacks run, because the replay's callback reads it. A
            // refusal sets it too: the server has decided, even if the answer is no.
            JournalBatch::lastBatchAnswered = true;
            const Json& r = result.FunctionResult;
            auto amount = IntegerOf(r, key);
            // Success needs an object, no true "error" and a readable amount. With the key
            // "requiredGem", an answer of {"requiredGem": 120} hands 120 to `take`; with "error":
            // true beside it, `take` gets no amount and onFailure follows.
            const bool ok = r.is_object() && !ErrorTrue(r) && amount;
            take(*live, ok ? amount : std::nullopt, r);
            // The callbacks come after `take`, so they already see the new balances and ranks.
            if (ok) {
                if (onSuccess) onSuccess();
            } else if (onFailure) {
                onFailure();
            }
        },
        [onFailure](const BackendError& error) {
            // No answer came: `take` is not run and lastBatchAnswered stays false, which keeps a
            // replayed journal in the store.
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        },
        delayTime);
    // A call turned down at once returns its error here, and the failure is passed on from this
    // place.
    if (refused && onFailure) onFailure();
}

} // namespace

// Decides what happens to leftover journals at sign-in. Without a local cache in use they are
// neither sent nor deleted; with one, the IsBackUpHistoryUpload setting chooses between replaying
// and dropping them. The callback lets the sign-in go on in each of the three cases.
void ServerNetworkManager::Login_BackUpHistoryUpload(std::function<void()> callback) {
    if (!localCacheUsed) {
        if (callback) callback();
        return;
    }
    // Missing settings count as the upload being switched off, so the journals are deleted here
    // too.
    if (!setting || !setting->IsBackUpHistoryUpload) {
        DeleteJournals();
        if (callback) callback();
        return;
    }
    // The order of the list is the order of sending. A sender must use `history` before it
    // returns, as the reference points at a local of SendJournals; the three calls below copy it
    // into their request.
    auto steps = std::make_shared<const std::vector<JournalStep>>(std::vector<JournalStep>{
        {kCostumeJournal,
         [](ServerNetworkManager& live, const Json& history, std::function<void()> done) {
             // The error code is dropped on purpose: the replay goes by lastBatchAnswered, not by
             // success or failure.
             live.RefreshCostumeAddBuff_Simplify(history, [done](NetWorkErrorCode) { done(); }, 0);
         }},
        {kWingBodyJournal,
         [](ServerNetworkManager& live, const Json& history, std::function<void()> done) {
             // `done` serves as both success and failure callback, so a refused batch does not
             // stop the journals after it.
             live.UpgradeWingBody_Simplify(history, done, done, 0);
         }},
        {kWingStatJournal,
         [](ServerNetworkManager& live, const Json& history, std::function<void()> done) {
             live.ResetWingStat_Simplify(history, done, done, 0);
         }},
    });
    SendJournals(engine::Ref<ServerNetworkManager>(*this), std::move(steps), 0, std::move(callback));
}

// Sends the rerolls and then overwrites balances and costume buffs with the server's. The callback
// gets NONE_ERROR on success, the server's code on a refusal and NET_ERROR when there is no usable
// answer.
void ServerNetworkManager::RefreshCostumeAddBuff_Simplify(const Json& history, std::function<void(NetWorkErrorCode)> callback,
                                                          float delayTime) {
    // Raised before the call goes out and lowered when an answer arrives or the call is refused at
    // once.
    isUsingLAStone = true;
    JournalBatch::lastBatchAnswered = false;
    Json argument{{"history", history},
                  {"QA", isQA()},
                  {"hotTimeLatentAbilityStone",
                   inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeLatentAbilityStone : 0},
                  {"HotTimeItemLimitContainerList", HotTimeLimitList(inventory.get())}};
    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("refreshCostumeAddBuff_Simplify", std::move(argument)),
        [self, callback](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            live->isUsingLAStone = false;
            JournalBatch::lastBatchAnswered = true;
            Json r = result.FunctionResult;
            // The result may come as JSON text instead of an object. Parsing is told not to throw:
            // broken text gives a value that is no object, and the error below then stays
            // NET_ERROR.
            if (r.is_string()) r = Json::parse(r.get<std::string>(), nullptr, false);
            // The answer's record: an absent "error" reads 0.
            NetWorkErrorCode error = NetWorkErrorCode::NET_ERROR;
            if (r.is_object())
                error = r.contains("error") ? FeatureReply::ErrorCode(r["error"], NetWorkErrorCode::NET_ERROR)
                                            : NetWorkErrorCode::NONE_ERROR;
            // On a refusal, balances and buffs are left as they are.
            if (error != NetWorkErrorCode::NONE_ERROR) {
                if (callback) callback(error);
                return;
            }
            if (auto remain = r.find("remainCostValue"); remain != r.end() && remain->is_array() && live->inventory) {
                for (const auto& entry : *remain) {
                    if (!entry.is_object()) continue;
                    auto code = entry.find("costType");
                    // These are new balances, not amounts to subtract: "GE" with costValue 900
                    // passes 900 to Gem. An entry without a text type or a readable value is
                    // skipped, and the others still apply.
                    auto value = IntegerOf(entry, "costValue");
                    if (code == entry.end() || !code->is_string() || !value) continue;
                    if (*code == "GE") {
                        live->inventory->Gem(*value);
                    } else if (*code == "LA") {
                        live->inventory->LatentAbilityStone = *value;
                        // The hot-time stones went out with the request, so they are zeroed
                        // together with the new balance; left standing, the next request would
                        // send them again.
                        if (live->inventory->HotTimeItemContainer) live->inventory->HotTimeItemContainer->HotTimeLatentAbilityStone = 0;
                    }
                }
            }
            // the server rolled the rerolls: its buffs stand over the device's preview
            if (auto buffs = r.find("addBuffList"); buffs != r.end() && buffs->is_array()) {
                for (const auto& entry : *buffs) {
                    // value() with a null default makes a missing id fail the text test instead of
                    // throwing.
                    if (!entry.is_object() || !entry.value("itemInstanceId", Json()).is_string()) continue;
                    const std::string id = entry["itemInstanceId"].get<std::string>();
                    std::map<std::string, std::string> custom;
                    // held here: the items of a temporary would not outlive the loop's first step
                    const Json customData = entry.value("customData", Json::object());
                    for (const auto& [key, value] : customData.items())
                        if (value.is_string()) custom[key] = value.get<std::string>();
                    // The id does not tell body from weapon, so both lists are searched.
                    for (auto* list : {&live->ownedCostumeBodyList, &live->ownedCostumeWeaponList})
                        for (const auto& costume : *list)
                            if (costume && costume->ItemInstance.ItemInstanceId == id) costume->SetAddBuffData(custom);
                }
                // Runs once, after the whole list has been applied, so that it works on the final
                // buffs.
                live->GetInventory_Costume();
            }
            if (callback) callback(NetWorkErrorCode::NONE_ERROR);
        },
        [self, callback](const BackendError& error) {
            Debug::LogError(error.message);
            ServerNetworkManager* live = self.get();
            if (!live) {
                if (callback) callback(NetWorkErrorCode::NET_ERROR);
                return;
            }
            // With no answer the device cannot tell what the server took, so the inventory is
            // fetched again first. The caller gets NET_ERROR afterwards, whether or not that fetch
            // worked.
            live->GetInventory([callback](bool) {
                if (callback) callback(NetWorkErrorCode::NET_ERROR);
            });
        },
        delayTime);
    // No answer will follow a call refused at once, so the flag has to be lowered here.
    if (refused) {
        isUsingLAStone = false;
        if (callback) callback(NetWorkErrorCode::NET_ERROR);
    }
}

// Sends the upgrade attempts together with the hot-time feathers held apart. The answer's
// "remainingFeather" is the amount that decides success.
void ServerNetworkManager::UpgradeWingBody_Simplify(const Json& history, std::function<void()> onSuccess,
                                                    std::function<void()> onFailure, float delayTime) {
    isUsingFeather = true;
    Json argument{{"QA", isQA()},
                  {"history", history},
                  {"hotTimeFeather", inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeFeather : 0},
                  {"HotTimeItemLimitContainerList", HotTimeLimitList(inventory.get())}};
    SendWingBatch(*this, MakeRequest("upgradeWingBody_Simplify", std::move(argument)), "remainingFeather",
                  [](ServerNetworkManager& live, std::optional<int32_t> feathers, const Json& r) {
                      // Lowered before the amount is checked, so a refusal from the server
                      // releases it as well.
                      live.isUsingFeather = false;
                      if (!feathers) return;
                      // The balance the answer names holds the hot-time feathers the server took: none
                      // are left apart to send again.
                      if (live.inventory) {
                          live.inventory->Feather = *feathers;
                          if (live.inventory->HotTimeItemContainer) live.inventory->HotTimeItemContainer->HotTimeFeather = 0;
                      }
                      // the server rolled the attempts: its level stands over the device's preview
                      if (auto level = IntegerOf(r, "updatedLevel"); level && live.wingBodyInfo)
                          live.wingBodyInfo->UpdateWingBodyLevel(*level);
                      // Cleared on each confirmed batch, even if the answer has no results, so
                      // that rolls of an earlier batch are not shown for this one. A refused batch
                      // returns above and leaves them.
                      JournalBatch::lastWingBodyUpgradeResults.clear();
                      if (auto results = r.find("upgradeResults"); results != r.end() && results->is_array())
                          for (const Json& result : *results)
                              if (result.is_boolean()) JournalBatch::lastWingBodyUpgradeResults.push_back(result.get<bool>());
                  },
                  std::move(onSuccess), std::move(onFailure), delayTime);
}

// Sends the stat rerolls. The answer's "requiredGem" decides success, and the rerolled wings are
// matched by their id.
void ServerNetworkManager::ResetWingStat_Simplify(const Json& history, std::function<void()> onSuccess,
                                                  std::function<void()> onFailure, float delayTime) {
    Json argument{{"history", history}, {"QA", isQA()}};
    // The backend's gem amount replaces the one the device worked out.
    SendWingBatch(*this, MakeRequest("resetWingStat_Simplify", std::move(argument)), "requiredGem",
                  [](ServerNetworkManager& live, std::optional<int32_t> gems, const Json& r) {
                      if (!gems) return;
                      if (live.inventory) live.inventory->Gem(*gems);
                      // the server rolled the stats: its ranks stand over the device's preview
                      if (auto list = r.find("wingStatList"); list != r.end() && list->is_array())
                          for (const Json& entry : *list) {
                              // An entry without a text id cannot be matched to a wing and is
                              // skipped; the gems are already set by then.
                              if (!entry.is_object() || !entry.value("targetWingId", Json()).is_string()) continue;
                              const std::string id = entry["targetWingId"].get<std::string>();
                              for (const auto& wing : live.purchasedWingList) {
                                  if (!wing || wing->WingId != id) continue;
                                  WingOwnedStatBonusModel owned;
                                  WingEquipmentStatBonusModel equipment;
                                  // Each bonus is read into a fresh local and assigned only if the
                                  // reading succeeds, so a damaged entry cannot leave a wing half
                                  // overwritten. The two bonuses are independent: one can be
                                  // replaced while the other stays.
                                  if (FromJsonValue(owned, entry.value("WingOwnedStatBonusInfo", Json::object())))
                                      wing->WingOwnedStatBonusInfo = owned;
                                  if (FromJsonValue(equipment, entry.value("WingEquipmentStatBonusInfo", Json::object())))
                                      wing->WingEquipmentStatBonusInfo = equipment;
                              }
                          }
                  },
                  std::move(onSuccess), std::move(onFailure), delayTime);
}

} // namespace game
