// The backend client's requests of accessories, the knight road and the enchant scrolls: growth the
// backend decides, with the local copies each answer updates.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "game/backend/BackendClient.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

using Handle = std::function<void(ServerNetworkManager&, const Json& result)>;

// A cloud function whose result (an object or the text of one; null otherwise) goes to onResult; a
// transport failure or a call refused before it left goes to onError.
void Call(ServerNetworkManager& backend, ExecuteCloudScriptRequest request, Handle onResult, std::function<void()> onError,
          float delay = 0) {
    // The callbacks may run long after this function returns, so they hold this handle and not the
    // raw reference, and ask it again whether the manager still exists.
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, onResult](const ExecuteCloudScriptResult& result) {
            // Once the manager is gone the answer is dropped whole: neither onResult nor onError
            // runs, so a caller cannot count on one of the two being called.
            ServerNetworkManager* live = self.get();
            if (!live) return;
            Json r = result.FunctionResult;
            // Some results arrive as text that holds JSON. The parse is told not to throw, so
            // malformed text becomes a discarded value, fails the object test below and reaches
            // the handler as null, just like an array or a number would.
            if (r.is_string()) r = Json::parse(r.get<std::string>(), nullptr, false);
            onResult(*live, r.is_object() ? r : Json());
        },
        [onError](const BackendError& error) {
            Debug::LogError(error.message);
            if (onError) onError();
        },
        delay);
    // A call refused at once is reported here, before Call returns. Callers must therefore have
    // their state ready beforehand, since onError can run synchronously.
    if (refused && onError) onError();
}

// The code of a convention-3 answer under key; a missing answer is NET_ERROR.
NetWorkErrorCode CodeOf(const Json& r, const char* key) {
    if (r.is_null()) return NetWorkErrorCode::NET_ERROR;
    // Success is the absence of the key: {"RemainGem": 5} gives NONE_ERROR, while an entry under
    // key is translated by ErrorCode, with NET_ERROR handed over as the fallback.
    return r.contains(key) ? FeatureReply::ErrorCode(r[key], NetWorkErrorCode::NET_ERROR) : NetWorkErrorCode::NONE_ERROR;
}

// A missing key, a fraction, a text or a reply that is no object all give the fallback. Passing
// the current value as the fallback therefore means "leave it unchanged".
int32_t IntegerOr(const Json& r, const char* key, int32_t fallback) {
    return r.is_object() && r.contains(key) && r[key].is_number_integer() ? r[key].get<int32_t>() : fallback;
}

void NetErrorAlert(NetWorkErrorCode code) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(OutgameController::NetErrorMessage(static_cast<int32_t>(code)));
}

// A missing answer counts as an error. A reply without "error", or with one that is not a boolean,
// passes as a success, so the flag has to be a literal true to fail the call.
bool ErrorTrue(const Json& r) { return r.is_null() || (r.contains("error") && r["error"].is_boolean() && r["error"].get<bool>()); }

// A slot or candidate text of an answer read into value, every option prepared; false when it does not read.
template <class T> bool ReadStatText(const Json& r, const char* key, T& value) {
    if (!r.contains(key) || !r[key].is_string()) return false;
    // The text is read into a separate object first, so a text that breaks off halfway cannot
    // leave value partly overwritten. A missing key returns false silently, a text that does not
    // read is logged.
    T read;
    if (!FromJson(read, r[key].get<std::string>())) {
        Debug::LogError(std::string(key) + ": the stat data does not read");
        return false;
    }
    value = std::move(read);
    return true;
}

// Has to run on freshly read slots before they are published, because reading the text alone does
// not prepare the groups.
void PrepareSlots(EnchantSlotModel& slots) {
    for (auto& group : slots.statSlotData) group.SetToInternalVariables();
}

// The slot answers of "getEnchantSlotData" and "confirmEnchantStat".
void SlotReply(ServerNetworkManager& backend, const char* function, GearRequests::Action onSuccess, GearRequests::TextCallback onFailure,
               float delay) {
    Call(
        backend, backend.MakeRequest(function, std::nullopt, true, true),
        [onSuccess, onFailure](ServerNetworkManager& live, const Json& r) {
            // The server's reason is not passed on: a missing answer, a reported error and a
            // failed transport all reach the caller as "unknown".
            if (ErrorTrue(r)) {
                if (onFailure) onFailure("unknown");
                return;
            }
            EnchantSlotModel slots;
            // Slots that are absent or do not read do not fail the call. EnchantSlot then keeps
            // its earlier content and onSuccess still runs.
            if (ReadStatText(r, "statSlotData", slots)) {
                PrepareSlots(slots);
                // A new object replaces the old one, and it is complete and prepared before the
                // pointer changes, so readers never meet slots that are half filled.
                live.EnchantSlot = std::make_shared<EnchantSlotModel>(std::move(slots));
            }
            if (onSuccess) onSuccess();
        },
        [onFailure] {
            if (onFailure) onFailure("unknown");
        },
        delay);
}

// Whole seconds since the Unix epoch by the device's clock, so the value moves whenever that clock
// is set.
int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json ScrollList(const ScrollInventoryModel& inventory) {
    // Starting from an explicit array makes an empty inventory go out as [] and not as null.
    // Scrolls with a count of zero are listed too, unlike in ScrollInventoryText.
    Json list = Json::array();
    for (const auto& scroll : inventory.OwnedScrollList) list.push_back({{"Id", scroll.Id}, {"Count", scroll.Count}});
    return list;
}

bool SameKind(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal takes its length from a alone
    // and would otherwise read past a shorter b. The casts are needed since tolower is undefined
    // for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The greatest id, in text order, among the player's gear of that kind; empty for any other kind.
template <class List> std::string GreatestId(const List& list) {
    // Null entries are skipped and an empty list returns the empty text. The comparison goes
    // character by character, so "a10" beats "a09".
    std::string best;
    for (const auto& item : list)
        if (item && item->Id > best) best = item->Id;
    return best;
}

} // namespace

// The granted item is handed to onSuccess and not stored here; adding it to the inventory is left
// to the callback.
void GearRequests::GrantAccessory(ServerNetworkManager& backend, const std::string& openAccessoryId, const std::string& prevAccessoryId,
                                  bool isFirstItem, std::function<void(const services::ItemInstance&)> onSuccess, CodeCallback onFailure) {
    Json argument{{"isQA", ServerNetworkManager::isQA()},
                  {"openAccessoryId", openAccessoryId},
                  {"prevAccessoryId", prevAccessoryId},
                  {"isFirstItem", isFirstItem}};
    Call(
        backend, backend.MakeRequest("grantAccessory", std::move(argument), std::nullopt),
        [onSuccess, onFailure](ServerNetworkManager&, const Json& r) {
            NetWorkErrorCode code = CodeOf(r, "Error");
            std::optional<services::ItemInstance> item;
            if (code == NetWorkErrorCode::NONE_ERROR && r.contains("ItemInstance")) item = ServerNetworkManager::ReadItemInstance(r["ItemInstance"]);
            // A reply that reports no error but carries no readable item is turned into NET_ERROR.
            // This is what allows the dereference of item further down.
            if (code == NetWorkErrorCode::NONE_ERROR && !item) code = NetWorkErrorCode::NET_ERROR;
            if (code != NetWorkErrorCode::NONE_ERROR) {
                if (onFailure) onFailure(code);
                return;
            }
            if (onSuccess) onSuccess(*item);
        },
        [onFailure] {
            if (onFailure) onFailure(NetWorkErrorCode::NET_ERROR);
        });
}

// The reply carries balances after the payment, not the price, so the local amounts are
// overwritten and nothing is computed on the device.
void GearRequests::LevelUpAccessory(ServerNetworkManager& backend, const std::string& id, int32_t levelUpCount,
                                    std::function<void(int32_t, int32_t)> onSuccess, CodeCallback onFailure) {
    Json argument{{"isQA", ServerNetworkManager::isQA()}, {"id", id}, {"levelUpCount", levelUpCount}};
    Call(
        backend, backend.MakeRequest("levelUpAccessory", std::move(argument)),
        [onSuccess, onFailure](ServerNetworkManager& live, const Json& r) {
            const NetWorkErrorCode code = CodeOf(r, "Error");
            if (code != NetWorkErrorCode::NONE_ERROR) {
                if (onFailure) onFailure(code);
                return;
            }
            if (InventoryModel* inventory = live.Inventory()) {
                // Without "RemainGem" the fallback is the present amount, which makes this a write
                // of the same value. The sky stones below follow the same rule.
                inventory->Gem(IntegerOr(r, "RemainGem", inventory->Gem()));
                inventory->SkyStone = IntegerOr(r, "RemainSkyStone", inventory->SkyStone);
            }
            // The callback gets the level before and after. Either one is 0 when the reply lacks
            // it, and the callback runs even when there is no local inventory to update.
            if (onSuccess) onSuccess(IntegerOr(r, "BeforeLevel", 0), IntegerOr(r, "AfterLevel", 0));
        },
        [onFailure] {
            if (onFailure) onFailure(NetWorkErrorCode::NET_ERROR);
        });
}

void GearRequests::ReinforceKnightRoadTorch(ServerNetworkManager& backend, const std::vector<TorchReinforceReq>& req, Action onSuccess,
                                            Action onFailure) {
    // An explicit array keeps an empty request as [] in the argument.
    Json list = Json::array();
    for (const auto& entry : req) list.push_back({{"option", entry.option}, {"levelUpCount", entry.levelUpCount}});
    Call(
        backend, backend.MakeRequest("reinforceKnightRoadTorch", Json{{"isQa", ServerNetworkManager::isQA()}, {"TorchReinforceInfo", list}}),
        [onSuccess, onFailure](ServerNetworkManager& live, const Json& r) {
            const NetWorkErrorCode code = CodeOf(r, "error");
            TorchReinforceRes reply;
            // The reply is const, so a copy is made from which "error" can be removed; what
            // remains holds just the fields of the record that is read next.
            Json rest = r;
            if (rest.is_object()) rest.erase("error");
            // The record is read only after the code showed no error, so reply stays at its
            // defaults for a refused call. A reply that does not read fails without an alert,
            // since its code is still NONE_ERROR.
            const bool read = code == NetWorkErrorCode::NONE_ERROR && static_cast<bool>(FromJsonValue(reply, rest));
            if (!read) {
                // A missing answer counts as a failed call, which shows nothing.
                if (code != NetWorkErrorCode::NONE_ERROR && !r.is_null()) NetErrorAlert(code);
                if (onFailure) onFailure();
                return;
            }
            const BalanceInfoManager* balance = BalanceInfoManager::Instance();
            static const KnightRoadModel noTable;
            const KnightRoadModel& table = balance ? balance->KnightRoadInfo : noTable;
            for (const auto& info : reply.torchReinforceInfos) {
                const TorchOption option = EnumHelper::Parse(info.option, TorchOption::NONE);
                // The torch is looked up by its parsed option. Null entries are tested first,
                // because the list may hold them.
                auto owned = std::find_if(live.ownedTorchList.begin(), live.ownedTorchList.end(),
                                          [&](const auto& torch) { return torch && torch->Option() == option; });
                // An owned torch has its level set to the one in the reply, not raised by the
                // requested count: at level 3 with a reply of 5 it becomes 5. A torch not owned
                // yet is created with the promotion level in force.
                if (owned != live.ownedTorchList.end()) (*owned)->SetLevel(info.level);
                else live.ownedTorchList.push_back(std::make_shared<TorchInfoModel>(info.option, info.level, table, live.knightRoadPromotionLevel));
            }
            if (live.Inventory()) live.Inventory()->SkyEmber = reply.skyEmber;
            if (onSuccess) onSuccess();
        },
        onFailure);
}

void GearRequests::LevelUpKnightRoadPromotion(ServerNetworkManager& backend, Action onSuccess, Action onFailure) {
    Call(
        backend, backend.MakeRequest("levelUpKnightRoadPromotion", Json{{"isQa", ServerNetworkManager::isQA()}}),
        [onSuccess, onFailure](ServerNetworkManager& live, const Json& r) {
            const NetWorkErrorCode code = CodeOf(r, "error");
            // The code is tested first, so a missing answer stops here as NET_ERROR before any key
            // is looked up.
            if (code != NetWorkErrorCode::NONE_ERROR || !r.contains("promotionLevel") || !r["promotionLevel"].is_number_integer()) {
                // An alert appears for a code the server sent. A missing answer, or one without a
                // whole "promotionLevel", fails silently.
                if (code != NetWorkErrorCode::NONE_ERROR && !r.is_null()) NetErrorAlert(code);
                if (onFailure) onFailure();
                return;
            }
            // Must be stored before the loop, which passes this member to every torch; in the
            // other order the torches would be computed from the previous promotion.
            live.knightRoadPromotionLevel = r["promotionLevel"].get<int32_t>();
            // Power and start level depend on the promotion, so each owned torch is recomputed
            // from the table. Without balance data the new level is kept, the torches stay as they
            // were and the call still succeeds.
            if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
                for (const auto& torch : live.ownedTorchList)
                    if (torch) {
                        torch->SetPower(EnumName(torch->Option()), balance->KnightRoadInfo, live.knightRoadPromotionLevel);
                        torch->SetStartLevel(balance->KnightRoadInfo, live.knightRoadPromotionLevel);
                    }
            if (onSuccess) onSuccess();
        },
        onFailure);
}

void GearRequests::GetEnchantSlotData(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay) {
    SlotReply(backend, "getEnchantSlotData", std::move(onSuccess), std::move(onFailure), delay);
}

// The answer has the same form as that of GetEnchantSlotData, so a confirmed stat arrives as a
// full set of slots. TempStatGroup is not cleared here.
void GearRequests::ConfirmEnchantStat(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay) {
    SlotReply(backend, "confirmEnchantStat", std::move(onSuccess), std::move(onFailure), delay);
}

void GearRequests::SendEnchantScrollInvetory(ServerNetworkManager& backend, Action onSuccess, TextCallback onFailure, float delay) {
    // The scroll inventory must exist before this is called. Its content is copied into the
    // argument now, so changes made during the delay are not part of what is sent.
    const ScrollInventoryModel& scrolls = *backend.ScrollInventory();
    Json argument{{"TimeStamp", UnixSeconds()},
                  {"IsNewWeaponScrollObtained", scrolls.IsNewWeaponScrollObtained},
                  {"IsNewClassScrollObtained", scrolls.IsNewClassScrollObtained},
                  {"IsNewMercenaryScrollObtained", scrolls.IsNewMercenaryScrollObtained},
                  {"OwnedScrollList", ScrollList(scrolls)}};
    Call(
        backend, backend.MakeRequest("updateEnchantScrollInventory", std::move(argument)),
        [onSuccess, onFailure](ServerNetworkManager&, const Json& r) {
            if (ErrorTrue(r)) {
                if (onFailure) onFailure("unknown");
                return;
            }
            // Nothing is read back from the answer: the device's inventory is the source here and
            // the server receives the copy.
            if (onSuccess) onSuccess();
        },
        [onFailure] {
            if (onFailure) onFailure("unknown");
        },
        delay);
}

void GearRequests::UpdateEnchantStatSlot(ServerNetworkManager& backend, const std::string& scrollId, std::function<void(bool)> onSuccess,
                                         TextCallback onFailure, float delay) {
    // Stays true while the request is under way. Both the answer and the failure path clear it, so
    // a new way out of this function has to do the same.
    backend.isUsingRuneDust = true;
    // The server takes the inventory with the used copy gone; the device's own count follows only once the
    // server confirmed the use, so a refused or lost request leaves the count as it stands.
    ScrollInventoryModel scrolls = *backend.ScrollInventory();
    // This changes the copy alone. With three scrolls owned the server is sent 2, the device keeps
    // 3, and the confirmed answer below brings it to 2.
    for (auto& scroll : scrolls.OwnedScrollList)
        if (scroll.Id == scrollId) scroll.Count -= 1;
    const auto& table = ServerNetworkManager::EnchantScrollList();
    // An id that is not in the table does not stop the request: rank, kind and top ranked
    // equipment then go out as empty texts.
    auto row = std::find_if(table.begin(), table.end(), [&](const ScrollEnchantModel& r) { return r.Id == scrollId; });
    const std::string kind = row != table.end() ? row->EnchantEquipment : std::string();
    std::string top;
    if (const InventoryModel* inventory = backend.Inventory()) {
        if (SameKind(kind, "Weapon")) top = GreatestId(inventory->WeaponList);
        else if (SameKind(kind, "Class")) top = GreatestId(inventory->ClassList);
        else if (SameKind(kind, "Mercenary")) top = GreatestId(inventory->MercenaryList);
    }
    const InventoryModel* inventory = backend.Inventory();
    // The three "new scroll" marks are sent as false whatever the device holds, whereas
    // SendEnchantScrollInvetory sends their real state.
    Json argument{{"IsQA", ServerNetworkManager::isQA()},
                  {"hotTimeRuneDust", inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeRuneDust : 0},
                  {"rank", row != table.end() ? row->Rank : std::string()},
                  {"enchantEquipment", kind},
                  {"scrollInventory",
                   {{"TimeStamp", UnixSeconds()},
                    {"IsNewWeaponScrollObtained", false},
                    {"IsNewClassScrollObtained", false},
                    {"IsNewMercenaryScrollObtained", false},
                    {"OwnedScrollList", ScrollList(scrolls)}}},
                  {"topRankedEquipment", top}};
    Call(
        backend, backend.MakeRequest("updateEnchantStatSlot", std::move(argument)),
        [onSuccess, onFailure, scrollId](ServerNetworkManager& live, const Json& r) {
            // Cleared before the outcome is examined, so both callbacks already find the flag down
            // and may start the next use themselves.
            live.isUsingRuneDust = false;
            if (ErrorTrue(r)) {
                if (onFailure) onFailure("unknown");
                return;
            }
            // The scroll is found again by its id, because the list may have changed while the
            // request was out and a kept pointer or index could be stale.
            if (ScrollInventoryModel* owned = live.ScrollInventory())
                for (auto& scroll : owned->OwnedScrollList)
                    if (scroll.Id == scrollId) scroll.Count -= 1;
            // The enchantment itself may fail although the request succeeded. The scroll is spent
            // in both cases, and onSuccess receives the outcome as its argument.
            const bool isSucceed = r.contains("isSucceed") && r["isSucceed"].is_boolean() && r["isSucceed"].get<bool>();
            ScrollStatGruopModel candidate;
            // The rolled stats are kept apart as a candidate in TempStatGroup, and EnchantSlot is
            // not touched. Without readable stats the earlier candidate stays.
            if (ReadStatText(r, "newStatData", candidate)) {
                candidate.SetToInternalVariables();
                live.TempStatGroup = std::make_shared<ScrollStatGruopModel>(std::move(candidate));
            }
            // The amount left replaces the local one; a reply without it leaves the rune dust
            // unchanged.
            if (r.contains("remainingRuneDust") && r["remainingRuneDust"].is_number_integer() && live.Inventory())
                live.Inventory()->RuneDust = r["remainingRuneDust"].get<int32_t>();
            if (onSuccess) onSuccess(isSucceed);
        },
        [onFailure] {
            // Failure continuations get no manager passed in, so the current instance is looked up
            // and may be absent. The caller is told in either case.
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (live) live->isUsingRuneDust = false;
            if (onFailure) onFailure("unknown");
        },
        delay);
}

// Builds one line for the log and skips scrolls with a count of zero: a with 2 and b with 0 gives
// "Full Inventory { ( a : 2 ), }".
std::string GearRequests::ScrollInventoryText(const ScrollInventoryModel& inventory) {
    std::string text = "Full Inventory { ";
    for (const auto& scroll : inventory.OwnedScrollList)
        if (scroll.Count != 0) text += Format("( {0} : {1} ),", scroll.Id, scroll.Count);
    return text + " }";
}

void GearRequests::LogEnchantScrollDrops(ServerNetworkManager& backend, const std::string& item, int32_t stage) {
    Json argument{{"dropInfo", Format("Dropped Item : {0} / Stage : {1} / ", item, stage)},
                  {"scrollInventoryFullInfo", ScrollInventoryText(*backend.ScrollInventory())}};
    // Nobody waits for this log entry. The empty failure continuation is allowed because Call
    // tests it before use; a transport error is still written to the debug log.
    Call(backend, backend.MakeRequest("logEnchantScrollDrops", std::move(argument)), [](ServerNetworkManager&, const Json&) {}, {});
}

} // namespace game
