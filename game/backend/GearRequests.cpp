/*
 * Sends the requests that refund, merge, summon, buy, upgrade and lock auras, runes, wings,
 * costumes and orbs, and reports the outcome through callbacks. Cloud functions go through Send;
 * purchases go through Summon or PurchaseAndReload, which reload the inventory afterwards. Reply
 * handlers usually reduce the result to an object with ResultObject, judge its error, and only
 * then touch the manager's lists and amounts. Handlers run after the request function has
 * returned, so they reach the manager through a Ref that is tested for null. Requests that spend
 * rune dust, feathers or latent ability stones set a flag on the manager before sending, and the
 * reply handler clears it first.
 */
#include "game/backend/GearRequests.h"

#include <map>

#include "game/backend/BackendClient.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/InGameUtil.h"
#include "game/ui/main/UIViewMain.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

using Handle = std::function<void(ServerNetworkManager&, const ExecuteCloudScriptResult&)>;

// Gives the caller's delay only when the backend's settings exist and ask for one, else 0.
// RefundAura, for example, waits 0.5 with the setting on and not at all with it off.
float DelayWhenAsked(const ServerNetworkManager& backend, float delay) {
    return backend.Setting() && backend.Setting()->IsServerDelayTime ? delay : 0.f;
}

// A cloud function through the queue; the handlers run only while the backend client lives. A call
// refused before it left counts as a transport failure.
void Send(ServerNetworkManager& backend, ExecuteCloudScriptRequest request, Handle onResult,
          std::function<void(const BackendError&)> onError, float delay) {
    // Result handlers get the live manager as an argument and need no Ref of their own. The error
    // handler gets none and runs even when the manager is gone, so one that needs the manager must
    // carry its own Ref, as in LeaveBatchRefundLog.
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, onResult](const ExecuteCloudScriptResult& result) {
            if (ServerNetworkManager* live = self.get()) onResult(*live, result);
        },
        [onError](const BackendError& error) {
            Debug::LogError(error.message);
            if (onError) onError(error);
        },
        delay);
    // This call happens before Send returns. A caller must therefore set up its state, such as a
    // loading display, before it calls Send, or the failure handler would run ahead of it.
    if (refused && onError) onError(*refused);
}

// A result given as an object or as the text of one; null otherwise.
Json ResultObject(const Json& result) {
    if (result.is_string()) {
        // The last argument turns parse exceptions off. Broken text gives a discarded value, which
        // is no object and so becomes null like a missing result.
        Json parsed = Json::parse(result.get<std::string>(), nullptr, false);
        return parsed.is_object() ? parsed : Json();
    }
    return result.is_object() ? result : Json();
}

void NetErrorAlert(NetWorkErrorCode code) {
    // The alert is skipped when there is no UI manager; the callers' own callbacks do not depend
    // on it.
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(OutgameController::NetErrorMessage(static_cast<int32_t>(code)));
}

// A record reply of convention 3: the result read as T with its code; a missing or unreadable result
// is NET_ERROR. A code shows its alert, then onFailure.
template <class T>
void RecordReply(const ExecuteCloudScriptResult& result, const std::function<void(const T&)>& onSuccess,
                 const std::function<void()>& onFailure, bool alertMissing) {
    // Copied rather than referenced, because "error" is removed from it below.
    Json r = ResultObject(result.FunctionResult);
    T reply;
    // The code comes as a number, a name or a number in text; absent reads as success.
    NetWorkErrorCode code = NetWorkErrorCode::NET_ERROR;
    bool read = false;
    if (!r.is_null()) {
        code = r.contains("error") ? FeatureReply::ErrorCode(r["error"], NetWorkErrorCode::NET_ERROR) : NetWorkErrorCode::NONE_ERROR;
        // The code may be a name or a number, so it is taken out before the record is read and put
        // into reply.error afterwards in its decoded form.
        r.erase("error");
        read = static_cast<bool>(FromJsonValue(reply, r));
        // An unreadable record overrides even a success code, so onSuccess never gets a
        // half-filled reply.
        if (!read) code = NetWorkErrorCode::NET_ERROR;
        reply.error = code;
    }
    if (code != NetWorkErrorCode::NONE_ERROR) {
        // `read` is false both for a missing result and for an unreadable one; those two show an
        // alert only when the request asked for it. A record that was read and carries a code
        // shows its alert either way.
        if (read || alertMissing) NetErrorAlert(code);
        if (onFailure) onFailure();
        return;
    }
    if (onSuccess) onSuccess(reply);
}

void TransportNetError() {
    // Unlike NetErrorAlert, this goes through the controller's message box, and does nothing while
    // no controller exists.
    if (OutgameController* controller = OutgameController::Instance())
        controller->MessageBoxNetError(static_cast<int32_t>(NetWorkErrorCode::NET_ERROR));
}

template <class T> Json ListJson(const std::vector<T>& list) {
    Json out = Json::array();
    // ToJson gives text; parsing it again nests each entry as a JSON object and not as a quoted
    // string.
    for (const auto& entry : list) out.push_back(Json::parse(ToJson(entry)));
    return out;
}

// Common path of both aura refunds. The callback gets a null pointer and the balance change on
// success, or a pointer to the reason and -1 on failure. The reason lives only during the call, so
// a callback that keeps it must copy the text.
void Refund(ServerNetworkManager& backend, const char* function, std::optional<Json> argument, float delay,
            GearRequests::RefundCallback callback) {
    Send(
        backend, backend.MakeRequest(function, std::move(argument)),
        [callback](ServerNetworkManager&, const ExecuteCloudScriptResult& result) {
            if (!callback) return;
            const Json r = ResultObject(result.FunctionResult);
            // Tested before the null result, so that a failed script reports its own message and
            // not just "unknown".
            if (result.Error) {
                callback(&result.Error->Message, -1);
                return;
            }
            if (r.is_null()) {
                const std::string unknown = "unknown";
                callback(&unknown, -1);
                return;
            }
            // A refusal names its reason, which the screen shows as a failure.
            if (auto reason = FeatureReply::BooleanError(r)) {
                callback(&*reason, -1);
                return;
            }
            const Json& change = r.contains("balanceChange") ? r["balanceChange"] : Json();
            // A success without an integer "balanceChange" is reported as a change of 0.
            callback(nullptr, change.is_number_integer() ? change.get<int32_t>() : 0);
        },
        [callback](const BackendError& error) {
            if (callback) callback(&error.message, -1);
        },
        delay);
}

// A gem purchase of a summon bundle: the copies gained are read against the owned list before the
// inventory reload, which must succeed for the summon to be reported.
void Summon(ServerNetworkManager& backend, const std::string& itemId, int32_t price,
            std::function<std::optional<int32_t>(const std::string&)> held,
            std::function<void(ServerNetworkManager&, const GearRequests::Gained&)> afterReload,
            GearRequests::SummonCallback onSuccess, GearRequests::Action onFailure) {
    engine::Ref<ServerNetworkManager> self(backend);
    // Purchases call the backend client directly, without the cloud function queue, so the
    // optional server delay does not apply to them.
    BackendClient::Call(
        "/Client/PurchaseItem", Json{{"ItemId", itemId}, {"VirtualCurrency", "GE"}, {"Price", price}},
        [self, held, afterReload, onSuccess, onFailure](const Json& answer) {
            ServerNetworkManager* live = self.get();
            // If the manager is gone when the purchase answer arrives, neither callback runs. If
            // it goes away during the reload, onFailure does.
            if (!live) return;
            // An answer without "Items" reads as nothing gained; the reload still takes place, and
            // success is then reported with empty lists.
            const Json items = answer.is_object() && answer.contains("Items") ? answer["Items"] : Json::array();
            // `held` must be asked now: after the reload the owned lists could already include the
            // new copies, and the difference would come out too small. The shared pointer keeps
            // the gains alive until the reload callback.
            auto gained = std::make_shared<GearRequests::Gained>(GearRequests::SummonGains(items, held));
            live->GetInventory([self, gained, afterReload, onSuccess, onFailure](bool reloaded) {
                ServerNetworkManager* again = self.get();
                if (!reloaded || !again) {
                    if (onFailure) onFailure();
                    return;
                }
                // Runs before onSuccess, so marks set on the reloaded items are in place when the
                // caller shows them.
                if (afterReload) afterReload(*again, *gained);
                if (onSuccess) onSuccess(gained->ids, gained->newFlags);
            });
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        });
}

} // namespace

// Works out the copies gained as the final stack size minus the copies held before. With 2 held
// and stacks of 3, 4 and 5 in the answer, the total is 5 and the id is listed 3 times, not flagged
// new. For an id not held, stacks of 1 and 2 give two entries, both flagged new. The two result
// lists run in parallel, with the copies of one id side by side.
GearRequests::Gained GearRequests::SummonGains(const Json& grantedItems,
                                               const std::function<std::optional<int32_t>(const std::string&)>& held) {
    // The stacks of one id come once per copy granted; the last one holds the total.
    std::vector<std::string> order;
    // A map sorts by id, so `order` separately keeps the sequence in which the ids first appeared.
    std::map<std::string, int32_t> total;
    if (grantedItems.is_array())
        for (const auto& entry : grantedItems) {
            auto item = ServerNetworkManager::ReadItemInstance(entry);
            // Skipped are entries that cannot be read, the purchased bundle itself, and items
            // without a use count, for which no difference can be taken.
            if (!item || item->ItemId.find("bundle_") != std::string::npos || !item->RemainingUses) continue;
            if (!total.contains(item->ItemId)) order.push_back(item->ItemId);
            total[item->ItemId] = *item->RemainingUses;
        }
    Gained gained;
    for (const auto& id : order) {
        const std::optional<int32_t> before = held(id);
        const int32_t copies = total[id] - before.value_or(0);
        // A total at or below the amount held adds nothing.
        for (int32_t i = 0; i < copies; ++i) {
            gained.ids.push_back(id);
            // New means there was no entry at all before; an item held with a count of 0 is not
            // new.
            gained.newFlags.push_back(!before.has_value());
        }
    }
    return gained;
}

void GearRequests::RefundAura(ServerNetworkManager& backend, const std::string& itemId, RefundCallback callback) {
    Refund(backend, "consumeAura", Json{{"auraItemId", itemId}}, DelayWhenAsked(backend, 0.5f), std::move(callback));
}

void GearRequests::RefundAllAura(ServerNetworkManager& backend, RefundCallback callback) {
    Refund(backend, "consumeAllAura", std::nullopt, DelayWhenAsked(backend, 1.f), std::move(callback));
}

// Reports what the backend merged and leaves the owned auras alone. An object reply counts as
// success; without a "consumeItem" list the caller gets an empty vector, and entries that cannot
// be read are left out.
void GearRequests::MergeAura(ServerNetworkManager& backend, const std::vector<AuraUpgradeData>& auraUpgradeInfoList,
                             std::function<void(const std::vector<MergeAuraReqInfo>&)> onSuccess, Action onFailure) {
    Json argument{{"auraUpgradeInfoList", ListJson(auraUpgradeInfoList)}, {"QA", ServerNetworkManager::isQA()}};
    Send(
        backend, backend.MakeRequest("mergeAura", std::move(argument)),
        [onSuccess, onFailure](ServerNetworkManager&, const ExecuteCloudScriptResult& result) {
            const Json r = ResultObject(result.FunctionResult);
            if (r.is_null()) {
                if (onFailure) onFailure();
                return;
            }
            std::vector<MergeAuraReqInfo> merged;
            if (auto list = r.find("consumeItem"); list != r.end() && list->is_array())
                for (const auto& entry : *list) {
                    MergeAuraReqInfo info;
                    if (FromJsonValue(info, entry)) merged.push_back(std::move(info));
                }
            if (onSuccess) onSuccess(merged);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        DelayWhenAsked(backend, 0.8f));
}

// Leaves a log entry with the backend while the loading display is up. The result's content is not
// looked at: any result that arrives runs onSuccess.
void GearRequests::LeaveBatchRefundLog(ServerNetworkManager& backend, const std::vector<BatchRefundLogData>& batchRefundData,
                                       int32_t totalRefundGem, int32_t beforeGem, Action onSuccess, Action onFailure) {
    Json argument{{"batchRefundData", ListJson(batchRefundData)}, {"totalRefundGem", totalRefundGem}, {"beforeGem", beforeGem}};
    // Shown before sending, because Send may refuse at once and run the handler that hides it. In
    // the other order the display would stay up.
    backend.ShowLoading();
    Send(
        backend, backend.MakeRequest("leaveLogBatchRefund", std::move(argument)),
        [onSuccess](ServerNetworkManager& live, const ExecuteCloudScriptResult&) {
            live.HideLoading();
            if (onSuccess) onSuccess();
        },
        [self = engine::Ref<ServerNetworkManager>(backend), onFailure](const BackendError&) {
            // Only the loading display needs the manager; onFailure is called even when the
            // manager no longer exists.
            if (ServerNetworkManager* live = self.get()) live->HideLoading();
            if (onFailure) onFailure();
        },
        0);
}

void GearRequests::SummonAura(ServerNetworkManager& backend, const std::string& gachaId, int32_t price, SummonCallback onSuccess,
                              Action onFailure) {
    // QA builds buy a separate catalog item, so "x" is bought as "x_qa".
    const std::string itemId = ServerNetworkManager::isQA() ? gachaId + "_qa" : gachaId;
    engine::Ref<ServerNetworkManager> self(backend);
    // None means not owned and makes the gained copies count as new, while an owned aura gives its
    // stack size. A manager that is gone also reads as not owned.
    auto held = [self](const std::string& id) -> std::optional<int32_t> {
        auto aura = self.get() ? OwnedAura(*self.get(), id) : nullptr;
        if (!aura) return std::nullopt;
        return aura->RemainingUses;
    };
    // Looks the auras up by id when it runs, after the reload, so the marks land on the entries of
    // the current list. Every aura gained is marked, including ones the player already had.
    auto markNew = [](ServerNetworkManager& live, const Gained& gained) {
        for (const auto& id : gained.ids)
            if (auto aura = OwnedAura(live, id)) aura->IsNew = true;
    };
    Summon(backend, itemId, price, held, markNew, std::move(onSuccess), std::move(onFailure));
}

namespace {

// The member pointer names the id field, so one search serves auras, runes and orbs. Null entries
// are passed over and the first match wins. The result shares the list's own object, so a change
// made through it shows in the list.
template <class T, class Field> std::shared_ptr<T> FindOwned(const std::vector<std::shared_ptr<T>>& list, std::string_view id, Field field) {
    for (const auto& entry : list)
        if (entry && (*entry).*field == id) return entry;
    return nullptr;
}

// The rune a merge or a conversion gave: one more copy of an owned rune, else a new rune from its row.
// Null when the rune table has no such rune.
std::shared_ptr<RuneInstanceModel> ReceiveRune(ServerNetworkManager& backend, const std::string& id, bool& isNew) {
    auto owned = GearRequests::OwnedRune(backend, id);
    // Set before the table lookup, so it also holds a value when null is returned; callers test
    // the pointer first.
    isNew = !owned;
    if (owned) {
        owned->Count += 1;
        return owned;
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    auto row = balance ? balance->RuneBalanceInfo.FindById(id) : nullptr;
    if (!row) return nullptr;
    auto made = std::make_shared<RuneInstanceModel>(id, row->Type, row->Rank, row->Power, 1, nullptr);
    // The list and the caller share this object, so later count and level changes need no second
    // write.
    backend.ownedRuneList.push_back(made);
    return made;
}

// The rune dust of a rune-dust reply: the backend's amount (0 when absent); the hot-time dust is counted.
void TakeRuneDust(ServerNetworkManager& backend, const Json& r) {
    // Without an inventory there is nothing to update, and the request's own success is not
    // affected.
    if (!backend.Inventory()) return;
    const Json& dust = r.contains("remainingRuneDust") ? r["remainingRuneDust"] : Json();
    // The amount is set, not subtracted from, so a local count that has drifted is corrected by
    // the reply.
    backend.Inventory()->RuneDust = dust.is_number_integer() ? dust.get<int32_t>() : 0;
    // The hot-time dust went out with the request and is part of the amount above; keeping it
    // would count it twice.
    if (backend.Inventory()->HotTimeItemContainer) backend.Inventory()->HotTimeItemContainer->HotTimeRuneDust = 0;
}

// The dust gained in hot time, sent along so that the backend can count it; 0 when there is no
// inventory or no container.
int32_t HotTimeRuneDust(const ServerNetworkManager& backend) {
    const InventoryModel* inventory = backend.Inventory();
    return inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeRuneDust : 0;
}

bool ErrorTrue(const Json& r);

// The answer of a request that spent rune dust: the spending mark clears first; a success's dust
// becomes the backend's amount. Null for a failure.
Json RuneDustResult(ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
    // Cleared ahead of the checks, so a refused request releases the mark as well as a successful
    // one.
    live.isUsingRuneDust = false;
    Json r = ResultObject(result.FunctionResult);
    // Null is the single failure signal for the callers, which then need no error test of their
    // own. The dust is left as it was.
    if (r.is_null() || ErrorTrue(r)) return Json();
    TakeRuneDust(live, r);
    return r;
}

// Narrower than FeatureReply::BooleanError: only a JSON boolean true counts, so an "error" of 1 or
// "true" does not fail the request here, and no reason is read.
bool ErrorTrue(const Json& r) { return r.is_object() && r.contains("error") && r["error"].is_boolean() && r["error"].get<bool>(); }

// None for a null result too, so a caller may use it before it tests the result.
std::optional<std::string> TextOf(const Json& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_string()) return std::nullopt;
    return r[key].get<std::string>();
}

} // namespace

std::shared_ptr<AuraInstanceModel> GearRequests::OwnedAura(const ServerNetworkManager& backend, std::string_view id) {
    return FindOwned(backend.OwnedAuraList(), id, &AuraInstanceModel::ItemId);
}

std::shared_ptr<RuneInstanceModel> GearRequests::OwnedRune(const ServerNetworkManager& backend, std::string_view id) {
    return FindOwned(backend.OwnedRuneList(), id, &RuneInstanceModel::RuneId);
}

std::shared_ptr<OrbModel> GearRequests::OwnedOrb(const ServerNetworkManager& backend, std::string_view id) {
    return FindOwned(backend.OwnedOrbList(), id, &OrbModel::Id);
}

// Sends the whole set of equipped runes, not a difference. Local state changes only after the
// backend has accepted it, so a failure needs no rollback here.
void GearRequests::SaveRuneEquipSlot(ServerNetworkManager& backend, const std::vector<std::string>& runeIdList, Action onSuccess,
                                     Action onFailure) {
    Send(
        backend, backend.MakeRequest("saveRuneEquipSlot", Json{{"runeIdList", runeIdList}}),
        [runeIdList, onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            const Json r = ResultObject(result.FunctionResult);
            if (r.is_null() || FeatureReply::BooleanError(r)) {
                if (onFailure) onFailure();
                return;
            }
            live.equipedRuneList = runeIdList;
            // Every owned rune is set again, so runes taken off are cleared too. With a, b and c
            // owned and the list {a, c}, b ends up unequipped.
            for (const auto& rune : live.OwnedRuneList())
                if (rune) rune->IsEquipment = std::find(runeIdList.begin(), runeIdList.end(), rune->RuneId) != runeIdList.end();
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        0);
}

// Trades the selected runes for the one the backend names. onSuccess means the merge took place;
// whether it went well is the separate isSuccess argument, and a rune is received in both cases.
void GearRequests::MergeRune(ServerNetworkManager& backend, const std::vector<std::string>& selectedRuneIdList,
                             MergeRuneCallback onSuccess, Action onFailure, bool isAuto) {
    Send(
        backend, backend.MakeRequest("mergeRune", Json{{"selectedRuneIdList", selectedRuneIdList}}),
        [selectedRuneIdList, onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            const Json r = ResultObject(result.FunctionResult);
            const auto newRuneId = TextOf(r, "newRuneId");
            if (r.is_null() || ErrorTrue(r) || !newRuneId) {
                if (onFailure) onFailure();
                return;
            }
            const bool isSuccess = r.contains("isSuccess") && r["isSuccess"].is_boolean() && r["isSuccess"].get<bool>();
            bool isNew = false;
            // Received before the selected runes are taken away, so that a rune unknown to the
            // balance table ends the handler with the selected counts untouched.
            auto made = ReceiveRune(live, *newRuneId, isNew);
            if (!made) {
                Debug::LogError("ServerNetworkManager.MergeRune: Can't find new rune in rune balance sheet !");
                if (onFailure) onFailure();
                return;
            }
            // A repeated id costs one copy for each time it is listed: three times the same id
            // takes 3 from its Count. The entry stays in the list even when its count reaches 0.
            for (const auto& id : selectedRuneIdList)
                if (auto rune = OwnedRune(live, id)) rune->Count -= 1;
            if (onSuccess) onSuccess(*newRuneId, made->RankText(), made->Rank, made->Type, isSuccess, isNew);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        DelayWhenAsked(backend, isAuto ? 0.65f : 0.4f));
}

// Tries to raise a rune's level with rune dust. A failed attempt is still an answered request: the
// dust is updated and onSuccess gets false. onFailure is for refusals, missing results and
// transport errors.
void GearRequests::UpgradeRune(ServerNetworkManager& backend, const std::string& runeId, std::function<void(bool)> onSuccess,
                               Action onFailure, float delay) {
    backend.isUsingRuneDust = true;
    Send(
        backend, backend.MakeRequest("upgradeRune", Json{{"runeId", runeId}, {"hotTimeRuneDust", HotTimeRuneDust(backend)}}),
        [runeId, onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            const Json r = RuneDustResult(live, result);
            if (r.is_null()) {
                if (onFailure) onFailure();
                return;
            }
            const bool success = r.contains("isUpgradeSuccess") && r["isUpgradeSuccess"].is_boolean() && r["isUpgradeSuccess"].get<bool>();
            // The backend's level is taken as it is, not added to the local one, and without it
            // the rune keeps its old level.
            if (success && r.contains("updatedLevel") && r["updatedLevel"].is_number_integer())
                if (auto rune = OwnedRune(live, runeId)) rune->Level = r["updatedLevel"].get<int32_t>();
            if (onSuccess) onSuccess(success);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        delay);
}

// Exchanges one copy of a rune for another rune and pays in dust.
void GearRequests::ConvertRune(ServerNetworkManager& backend, const std::string& selectedRuneId, ConvertRuneCallback onSuccess,
                               Action onFailure) {
    backend.isUsingRuneDust = true;
    Send(
        backend,
        // the one rune request the testing revision never pins
        backend.MakeRequest("convertRune", Json{{"selectedRuneId", selectedRuneId}, {"hotTimeRuneDust", HotTimeRuneDust(backend)}},
                            true, false),
        [selectedRuneId, onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            // The dust is updated here, before the new rune is looked up, so the new amount stays
            // even if the rune turns out to be unknown and onFailure runs.
            const Json r = RuneDustResult(live, result);
            if (r.is_null()) {
                if (onFailure) onFailure();
                return;
            }
            const auto newRuneId = TextOf(r, "newRuneId");
            bool isNew = false;
            auto made = newRuneId ? ReceiveRune(live, *newRuneId, isNew) : nullptr;
            if (!made) {
                // Logged only when the reply named a rune that the table lacks; a reply without
                // the name fails silently.
                if (newRuneId) Debug::LogError("ServerNetworkManager.ConvertRune: Can't find new rune in rune balance sheet !");
                if (onFailure) onFailure();
                return;
            }
            // Taken off only once the new rune is in the list, so a failed lookup leaves the
            // selected rune's count alone.
            if (auto rune = OwnedRune(live, selectedRuneId)) rune->Count -= 1;
            if (onSuccess) onSuccess(*newRuneId, made->RankText(), made->Rank, made->Type, isNew);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        0);
}

// Buys a rune summon and adds the rune dust that comes with it to the report. The gacha id is sent
// unchanged, without the QA suffix that auras and orbs use, and the same id finds the dust amount.
void GearRequests::SummonRune(ServerNetworkManager& backend, const std::string& gachaId, int32_t price,
                              std::function<void(int32_t, const std::vector<std::string>&, const std::vector<bool>&)> onSuccess,
                              Action onFailure) {
    engine::Ref<ServerNetworkManager> self(backend);
    auto held = [self](const std::string& id) -> std::optional<int32_t> {
        auto rune = self.get() ? OwnedRune(*self.get(), id) : nullptr;
        if (!rune) return std::nullopt;
        return rune->Count;
    };
    // The empty argument means no work between reload and report; Summon tests for it.
    Summon(backend, gachaId, price, held, {},
           [self, gachaId, onSuccess](const std::vector<std::string>& ids, const std::vector<bool>& newFlags) {
               // A rune new to the player is new on its first card only.
               std::vector<bool> flags(newFlags.size(), false);
               // Comparing with the previous id is enough because SummonGains keeps the copies of
               // an id together. Ids a, a, b, all new, give true, false, true.
               for (size_t i = 0; i < ids.size(); ++i) flags[i] = newFlags[i] && (i == 0 || ids[i - 1] != ids[i]);
               int32_t dust = 0;
               // The dust comes from the local catalog's table, not from the purchase answer. A
               // missing catalog or an id without a row reports 0.
               if (ServerNetworkManager* live = self.get(); live && live->Catalog())
                   if (auto it = live->Catalog()->RuneGacha_GetRD.find(gachaId); it != live->Catalog()->RuneGacha_GetRD.end())
                       dust = it->second;
               if (onSuccess) onSuccess(dust, ids, flags);
           },
           std::move(onFailure));
}

// Gives the hot-time limits in the form the server expects, to go out with a request. Without an
// inventory the list is empty, not null, so the argument keeps its array type.
Json GearRequests::HotTimeLimitList(const InventoryModel* inventory) {
    Json list = Json::array();
    if (!inventory) return list;
    for (const auto& entry : inventory->HotTimeItemLimitContainerList) list.push_back(Json::parse(ToJson(entry.ToServerModel())));
    return list;
}

namespace {

// A catalog purchase, then the inventory reload; onFailure when either fails.
void PurchaseAndReload(ServerNetworkManager& backend, const std::string& itemId, const std::string& currency, int32_t price,
                       GearRequests::Action onSuccess, GearRequests::Action onFailure) {
    engine::Ref<ServerNetworkManager> self(backend);
    BackendClient::Call(
        "/Client/PurchaseItem", Json{{"ItemId", itemId}, {"VirtualCurrency", currency}, {"Price", price}},
        [self, onSuccess, onFailure](const Json&) {
            // The reload decides the outcome, so onFailure does not prove that nothing was bought:
            // the purchase may have gone through and only the reload failed. If the manager is
            // gone, neither callback runs.
            if (ServerNetworkManager* live = self.get()) live->GetInventory(onSuccess, onFailure);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        });
}

// Stricter than the helper behind FeatureReply: text such as "5" and the float 5.0 both give none,
// and the callers choose their own default.
std::optional<int32_t> IntegerOf(const Json& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_number_integer()) return std::nullopt;
    return r[key].get<int32_t>();
}

} // namespace

void GearRequests::PurchaseWing(ServerNetworkManager& backend, const std::string& itemId, const std::string& currencyType,
                                int32_t price, Action onSuccess, Action onFailure) {
    PurchaseAndReload(backend, itemId, currencyType, price, std::move(onSuccess), std::move(onFailure));
}

// Rerolls a wing's stats except the locked ones. The first two locks are for the owned stats, the
// last three for the equipment stats, so the array's order matters. lockStatCount is sent as given
// and not compared with the locks here.
void GearRequests::ResetWingStat(ServerNetworkManager& backend, const std::string& targetWingId, int32_t lockStatCount,
                                 const std::array<bool, 5>& locks, Action onSuccess, Action onFailure) {
    Json argument{{"targetWingId", targetWingId},        {"lockStatCount", lockStatCount},      {"isLockOwnedStat1", locks[0]},
                  {"isLockOwnedStat2", locks[1]},        {"isLockEquipmentStat1", locks[2]}, {"isLockEquipmentStat2", locks[3]},
                  {"isLockEquipmentStat3", locks[4]},    {"QA", ServerNetworkManager::isQA()}};
    Send(
        backend, backend.MakeRequest("resetWingStat", std::move(argument)),
        [onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            const Json r = ResultObject(result.FunctionResult);
            if (r.is_null() || ErrorTrue(r)) {
                if (onFailure) onFailure();
                return;
            }
            // The new stats are not read from the reply; the reload brings them and also decides
            // which callback runs.
            live.GetInventory(onSuccess, onFailure);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        DelayWhenAsked(backend, 1.f));
}

// Opens the wing body and stores its state locally, without an inventory reload.
void GearRequests::OpenWingBody(ServerNetworkManager& backend, Action onSuccess, Action onFailure) {
    Send(
        backend, backend.MakeRequest("openWingBody", Json{{"QA", ServerNetworkManager::isQA()}}),
        [onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            const Json r = ResultObject(result.FunctionResult);
            if (r.is_null() || ErrorTrue(r)) {
                if (onFailure) onFailure();
                return;
            }
            // A reply without "remainingFeather" sets the feathers to 0 here, whereas
            // UpgradeWingBody treats such a reply as a failure.
            if (live.Inventory()) live.Inventory()->Feather = IntegerOf(r, "remainingFeather").value_or(0);
            // Any earlier wing body object is replaced by an open one, at level 1 unless the reply
            // names another.
            live.wingBodyInfo = std::make_shared<WingBodyInstanceModel>(true, IntegerOf(r, "updatedLevel").value_or(1));
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        0);
}

// Tries to raise the wing body's level with feathers. As with runes, an attempt that fails still
// costs feathers and arrives as onSuccess(false), while onFailure means that there was no valid
// answer.
void GearRequests::UpgradeWingBody(ServerNetworkManager& backend, std::function<void(bool)> onSuccess, Action onFailure) {
    backend.isUsingFeather = true;
    const InventoryModel* inventory = backend.Inventory();
    Json argument{{"QA", ServerNetworkManager::isQA()},
                  {"hotTimeFeather", inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeFeather : 0}};
    Send(
        backend, backend.MakeRequest("upgradeWingBody", std::move(argument)),
        [onSuccess, onFailure](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            // Cleared before the reply is judged, so a refusal releases it too.
            live.isUsingFeather = false;
            const Json r = ResultObject(result.FunctionResult);
            const auto feathers = IntegerOf(r, "remainingFeather");
            // The feathers left are part of every success; an answer without them changes nothing.
            if (r.is_null() || ErrorTrue(r) || !feathers) {
                if (onFailure) onFailure();
                return;
            }
            if (live.Inventory()) {
                live.Inventory()->Feather = *feathers;
                // The hot-time feathers were sent with the request and belong to the amount just
                // stored, so they start again from 0.
                if (live.Inventory()->HotTimeItemContainer) live.Inventory()->HotTimeItemContainer->HotTimeFeather = 0;
            }
            const bool success = r.contains("isUpgradeSuccess") && r["isUpgradeSuccess"].is_boolean() && r["isUpgradeSuccess"].get<bool>();
            // The feathers above are stored for a failed attempt too; only the level waits for a
            // success. Without a local wing body the level is not recorded, but the callback still
            // gets the result.
            if (success && live.wingBodyInfo) {
                live.wingBodyInfo->IsOpen = true;
                live.wingBodyInfo->UpdateWingBodyLevel(IntegerOf(r, "updatedLevel").value_or(0));
            }
            if (onSuccess) onSuccess(success);
        },
        [onFailure](const BackendError&) {
            if (onFailure) onFailure();
        },
        DelayWhenAsked(backend, 1.f));
}

void GearRequests::PurchaseCostume(ServerNetworkManager& backend, const std::string& itemId, int32_t costValue,
                                   std::function<void(bool)> callback) {
    // The screens are refreshed from the success callback, which follows the reload, so they do
    // not draw the inventory from before the purchase. A failed reload gives the caller false,
    // just like a refused purchase.
    PurchaseAndReload(
        backend, itemId, "GE", costValue,
        [callback] {
            if (UIViewMain* main = UIViewMain::Instance()) main->RefreshTopbar();
            if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Refresh();
            if (callback) callback(true);
        },
        [callback] {
            if (callback) callback(false);
        });
}

// Draws a new extra buff for an owned costume. The callback always gets a code: NOT_FIND_ITEM at
// once, without a request, when the costume is not owned, and NET_ERROR when the answer is missing
// or never came.
void GearRequests::RefreshCostumeAddBuff(ServerNetworkManager& backend, COSTUMETYPE costumeType, const std::string& id,
                                         std::function<void(NetWorkErrorCode)> callback) {
    CostumeInstanceModel* costume = backend.GetCostumeInstanceModel(costumeType, id);
    if (!costume) {
        if (callback) callback(NetWorkErrorCode::NOT_FIND_ITEM);
        return;
    }
    // Set only after the costume was found; the early return above would otherwise leave the mark
    // standing with no request to clear it.
    backend.isUsingLAStone = true;
    // Kinds enough owned costumes of this kind already carry are not drawn again.
    const auto& owned = costumeType == COSTUMETYPE::Body ? backend.OwnedCostumeBodyList() : backend.OwnedCostumeWeaponList();
    Json excluded = Json::array();
    // Only the kinds are sent, by name; the cap that comes with each is not used.
    for (const auto& [kind, cap] : InGameUtil::GetOwnerCostumeAddBuffTypeCount(owned, nullptr)) excluded.push_back(EnumName(kind));
    const InventoryModel* inventory = backend.Inventory();
    Json argument{{"isQA", ServerNetworkManager::isQA()},
                  {"costumeType", EnumName(costumeType)},
                  {"ItemInstanceId", costume->ItemInstance.ItemInstanceId},
                  {"LA_Value", inventory ? inventory->LatentAbilityStone : 0},
                  {"itemId", id},
                  {"removeBuffList", excluded},
                  {"hotTimeLatentAbilityStone",
                   inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeLatentAbilityStone : 0},
                  {"HotTimeItemLimitContainerList", HotTimeLimitList(inventory)}};
    Send(
        backend, backend.MakeRequest("refreshCostumeAddBuff", std::move(argument)),
        [costumeType, id, callback](ServerNetworkManager& live, const ExecuteCloudScriptResult& result) {
            live.isUsingLAStone = false;
            const Json r = ResultObject(result.FunctionResult);
            // A missing result fails, while an object without "error" is a success, which is the
            // same reading as in RecordReply.
            const NetWorkErrorCode code = r.is_null() ? NetWorkErrorCode::NET_ERROR
                                                      : r.contains("error") ? FeatureReply::ErrorCode(r["error"], NetWorkErrorCode::NET_ERROR)
                                                                            : NetWorkErrorCode::NONE_ERROR;
            if (code != NetWorkErrorCode::NONE_ERROR) {
                if (callback) callback(code);
                return;
            }
            // The costume takes its new extra buff; the reroll's currency becomes the backend's amount.
            if (CostumeInstanceModel* rerolled = live.GetCostumeInstanceModel(costumeType, id)) {
                std::map<std::string, std::string> custom;
                if (auto data = r.find("customData"); data != r.end() && data->is_object())
                    for (const auto& [key, value] : data->items())
                        if (value.is_string()) custom[key] = value.get<std::string>();
                rerolled->SetAddBuffData(custom);
                const BalanceInfoManager* balance = BalanceInfoManager::Instance();
                auto row = balance ? balance->GetCostumeData(costumeType, id) : nullptr;
                const auto remain = IntegerOf(r, "remainCostValue");
                // The reply gives an amount without its currency; the costume's balance row tells
                // which one was spent. If the row, the amount or the inventory is missing, no
                // currency is touched.
                if (row && remain && live.Inventory()) {
                    // For a costume that costs stones, a remainder of 40 sets the stones to 40 and
                    // clears the hot-time stones, which were sent along. For one that costs gems,
                    // the same 40 sets the gems and the stones stay.
                    if (row->AddBuffCostType == GameItemType::LATENT_ABILITY_STONE) {
                        live.Inventory()->LatentAbilityStone = *remain;
                        if (live.Inventory()->HotTimeItemContainer) live.Inventory()->HotTimeItemContainer->HotTimeLatentAbilityStone = 0;
                    } else if (row->AddBuffCostType == GameItemType::GEM) {
                        live.Inventory()->Gem(*remain);
                    }
                }
            }
            // Fetches the costumes anew even when the local update above was skipped. The callback
            // does not depend on its outcome.
            live.GetInventory_Costume();
            if (callback) callback(NetWorkErrorCode::NONE_ERROR);
        },
        [callback](const BackendError&) {
            if (callback) callback(NetWorkErrorCode::NET_ERROR);
        },
        DelayWhenAsked(backend, 1.f));
}

void GearRequests::SummonOrb(ServerNetworkManager& backend, const std::string& gachaId, int32_t price, SummonCallback onSuccess,
                             Action onFailure) {
    const std::string itemId = ServerNetworkManager::isQA() ? gachaId + "_qa" : gachaId;
    engine::Ref<ServerNetworkManager> self(backend);
    // An owned orb's stack is its spare copies and the one in use.
    auto held = [self](const std::string& id) -> std::optional<int32_t> {
        auto orb = self.get() ? OwnedOrb(*self.get(), id) : nullptr;
        if (!orb) return std::nullopt;
        // With 2 spare copies this gives 3, so a stack of 5 in the answer means 2 gained. Without
        // the added one, the orb in use would be reported as a third.
        return orb->Count() + 1;
    };
    Summon(backend, itemId, price, held, {}, std::move(onSuccess), std::move(onFailure));
}

namespace {

// A request answered with one record of convention 3. `alerts`: a code, a missing result and a transport
// failure each show the NetError alert; without it only a code in the record does.
template <class Res>
void SendRecordRequest(ServerNetworkManager& backend, const char* function, Json argument, std::function<void(const Res&)> onSuccess,
                       GearRequests::Action onFailure, float delay, bool alerts) {
    Send(
        backend, backend.MakeRequest(function, std::move(argument)),
        [onSuccess, onFailure, alerts](ServerNetworkManager&, const ExecuteCloudScriptResult& result) {
            // The same flag serves as alertMissing, so a silent request stays silent for an
            // unreadable record as well.
            RecordReply<Res>(result, onSuccess, onFailure, alerts);
        },
        [onFailure, alerts](const BackendError&) {
            // The alert comes before the callback, so the message is requested even if the
            // callback changes the screen.
            if (alerts) TransportNetError();
            if (onFailure) onFailure();
        },
        delay);
}

} // namespace

// Sends several reinforcement steps in one request, with a delay chosen by the caller.
void GearRequests::LevelUpOrbReinforce(ServerNetworkManager& backend, const std::vector<OrbReinforceLvUpReq>& requestList,
                                       std::function<void(const OrbReinforceLvUpRes&)> onSuccess, Action onFailure, float delay) {
    // The controller's rollback answers a failure; only a code in the reply shows its alert.
    SendRecordRequest<OrbReinforceLvUpRes>(backend, "levelUpOrbReinforce", Json{{"OrbReinforceLvUpReqList", ListJson(requestList)}},
                                           std::move(onSuccess), std::move(onFailure), delay, false);
}

// Raises one orb's promotion. Here the alerts are on, so a missing reply and a transport failure
// show a message before onFailure.
void GearRequests::LevelUpOrbPromotion(ServerNetworkManager& backend, const OrbPromotionLvUpReq& request,
                                       std::function<void(const OrbPromotionLvUpRes&)> onSuccess, Action onFailure, float delay) {
    Json argument{{"IsQA", ServerNetworkManager::isQA()}, {"Id", request.id}, {"Level", request.level}, {"Count", request.count}};
    SendRecordRequest<OrbPromotionLvUpRes>(backend, "levelUpOrbPromotion", std::move(argument), std::move(onSuccess),
                                           std::move(onFailure), delay, true);
}

// Sends all orb merges at once and reports a plain yes or no. The owned orbs are not changed here.
void GearRequests::MergeOrb(ServerNetworkManager& backend, const std::vector<OrbUpdateInfo>& orbUpdateInfos, std::function<void(bool)> callback,
                            float delay) {
    Send(
        backend, backend.MakeRequest("mergeOrb", Json{{"UpdateInfos", ListJson(orbUpdateInfos)}}),
        [callback](ServerNetworkManager&, const ExecuteCloudScriptResult& result) {
            // The result is the code itself, a missing one 0; a script that failed took nothing.
            if (result.Error) {
                TransportNetError();
                if (callback) callback(false);
                return;
            }
            // Read directly and not through ResultObject, which would turn a bare number into null
            // and so hide the code.
            const Json& r = result.FunctionResult;
            const NetWorkErrorCode code = r.is_null() ? NetWorkErrorCode::NONE_ERROR : FeatureReply::ErrorCode(r, NetWorkErrorCode::NET_ERROR);
            if (code != NetWorkErrorCode::NONE_ERROR) NetErrorAlert(code);
            if (callback) callback(code == NetWorkErrorCode::NONE_ERROR);
        },
        [callback](const BackendError&) {
            TransportNetError();
            if (callback) callback(false);
        },
        delay);
}

// Sends the merge lock state wanted for one orb and hands the reply record to the caller, which
// applies it.
void GearRequests::OrbMergeLock(ServerNetworkManager& backend, const OrbMergeLockReq& request,
                                std::function<void(const OrbMergeLockRes&)> onSuccess, Action onFailure, float delay) {
    Json argument{{"IsQA", ServerNetworkManager::isQA()}, {"Id", request.id}, {"MergeLock", request.mergeLock}};
    SendRecordRequest<OrbMergeLockRes>(backend, "orbMergeLock", std::move(argument), std::move(onSuccess), std::move(onFailure),
                                       delay, true);
}

} // namespace game
