/*
 * Sends the shop's requests and turns each reply into the caller's callbacks. Most go through
 * Send, which applies the server time and splits results from transport failures; BooleanReply
 * then handles the requests that share the usual missing-result and error checks, while the others
 * judge their result themselves. Catalog purchases bypass Send and call the client API directly.
 * No state is kept here: the gem bonus and the costume purchase reach back into the backend
 * client, through a reference tested when the reply arrives, and the dungeon pass hands its reply
 * to the event controller.
 */
#include "game/backend/ShopRequests.h"

#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GameEventController.h"

namespace game {

namespace {

using Reply = std::function<void(const Json& result)>;

// One cloud function through the queue: the result to onResult, a failed call (or a refusal before it
// left) to onTransport.
void Send(ServerNetworkManager& self, const char* function, std::optional<Json> argument, std::optional<bool> playStream,
          Reply onResult, std::function<void(const BackendError&)> onTransport, float delay = 0) {
    // The server time is applied before the handler sees the result, so handlers that go on to
    // reject the reply have still updated it.
    const auto refused = BackendClient::ExecuteCloudScript(
        self.MakeRequest(function, std::move(argument), playStream),
        [onResult](const ExecuteCloudScriptResult& result) {
            FeatureReply::ApplyServerTime(result.FunctionResult);
            onResult(result.FunctionResult);
        },
        onTransport, delay);
    // A refused call is reported through the same callback as a failed one, so callers need one
    // failure path. This runs before Send returns, so callers must be ready for it.
    if (refused && onTransport) onTransport(*refused);
}

// Lets callers leave a callback empty; invoking an empty std::function would throw.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// Convention 1 with the reply logs of the package requests: the tag (with the id when given), the label.
Reply BooleanReply(std::string tag, std::string id, std::string label, std::function<void(const Json&)> onSuccess,
                   std::function<void()> onFailure) {
    // The strings are moved into the closure because it runs after the function that built it has
    // returned.
    return [tag = std::move(tag), id = std::move(id), label = std::move(label), onSuccess, onFailure](const Json& r) {
        if (FeatureReply::Missing(r)) {
            Debug::Log(tag + ": No json result exists");
            return Call(onFailure);
        }
        // The id is joined to the tag only when there is one: tag "A" with id "p1" logs as "A.p1",
        // and with an empty id as "A".
        Debug::Log((id.empty() ? tag : tag + "." + id) + ": " + label + " " + r.dump());
        // The backend's reason is only visible in the log line above; the caller learns just that
        // the request failed.
        if (FeatureReply::BooleanError(r)) return Call(onFailure);
        if (onSuccess) onSuccess(r);
    };
}

// Drops the error after logging it, for requests whose callers make no difference between a lost
// connection and a refusal.
std::function<void(const BackendError&)> TransportFailure(std::function<void()> onFailure) {
    return [onFailure](const BackendError& error) {
        Debug::Log(error.message);
        Call(onFailure);
    };
}

// Position carries meaning in these lists, since each entry belongs to a package slot. An entry
// that is not an integer therefore becomes 0 instead of being skipped: [1, "x", 3] gives 1, 0, 3.
// Values beyond 32 bits are clamped, so 3000000000 becomes 2147483647.
std::vector<int32_t> IntegerList(const Json& result, const char* key) {
    std::vector<int32_t> out;
    auto it = result.find(key);
    if (it == result.end() || !it->is_array()) return out;
    for (const auto& n : *it)
        out.push_back(n.is_number_integer() ? static_cast<int32_t>(std::clamp<int64_t>(n.get<int64_t>(), INT32_MIN, INT32_MAX)) : 0);
    return out;
}

// A whole result read as a boolean: true, a non-zero number or the text "true"; anything else false.
bool AsBoolean(const Json& result) {
    // Examples: 1 and "TRUE" are true, while 0, "1" and null are false. Text counts only when it
    // spells the whole word, without spaces around it.
    if (result.is_boolean()) return result.get<bool>();
    if (result.is_number()) return result.get<double>() != 0;
    if (result.is_string()) {
        std::string text = result.get<std::string>();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of non-ASCII text can have where char is signed.
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text == "true";
    }
    return false;
}

} // namespace

void ShopRequests::ConfirmStorePurchase(ServerNetworkManager& backend, const std::string& productId, const std::string& receipt,
                                                std::function<void()> onSuccess,
                                                std::function<void(const std::string&)> onFailure) {
    // Does not use BooleanReply because the caller needs the reason itself, which BooleanReply
    // would drop.
    Send(
        backend, "confirmStorePurchase", Json{{"productId", productId}, {"receipt", receipt}}, true,
        [productId, onSuccess, onFailure](const Json& r) {
            if (auto reason = FeatureReply::BooleanError(r)) {
                Debug::Log("ServerNetworkManager.ConfirmStorePurchase." + productId + ": " + *reason);
                if (onFailure) onFailure(*reason);
                return;
            }
            Call(onSuccess);
        },
        [onFailure](const BackendError& error) {
            Debug::Log(error.message);
            // A fixed word stands in for the transport error, so the caller can tell a call that
            // failed on the way from a reason given by the backend. A refusal before sending ends
            // here too.
            if (onFailure) onFailure("network");
        });
}

void ShopRequests::RequestGemBonus(ServerNetworkManager& backend, const std::string& purchasedGemBundleId, std::function<void()> onSuccess,
                                           std::function<void()> onFailure) {
    // The reply may arrive after the client is gone, so the handler tests this reference first. In
    // that case neither callback runs.
    engine::Ref<ServerNetworkManager> self(backend);
    Send(backend, "requestGemBonus", Json{{"purchasedGemBundleId", purchasedGemBundleId}}, true,
         BooleanReply("ServerNetworkManager.RequestGemBonus", purchasedGemBundleId, "Request Gem Bonus",
                      [self, onSuccess](const Json& r) {
                          ServerNetworkManager* live = self.get();
                          if (!live) return;
                          // The list is replaced, not merged, so bundles missing from the answer
                          // disappear from the local copy. Without the key, or with something
                          // other than an array, the old list stays; entries that are not texts
                          // are dropped.
                          if (auto list = r.find("updatedPurchasedGemBundleList"); list != r.end() && list->is_array()) {
                              live->purchasedGemBundleList.clear();
                              for (const auto& id : *list)
                                  if (id.is_string()) live->purchasedGemBundleList.push_back(id.get<std::string>());
                          }
                          if (auto bonus = r.find("bonusGemAmount"); bonus != r.end() && bonus->is_number_integer() && live->inventory) {
                              // The sum is made in 64 bits and then limited to 0 up to the largest
                              // 32-bit value, so a large bonus cannot wrap into a negative
                              // balance. With 100 gems and a bonus of 50 the result is 100 + 2 *
                              // 50 = 200.
                              const int64_t gems = int64_t{live->inventory->Gem()} + 2 * bonus->get<int64_t>();
                              live->inventory->Gem(static_cast<int32_t>(std::clamp<int64_t>(gems, 0, INT32_MAX)));
                          }
                          // Reached even when no bonus was credited, for example without a loaded
                          // inventory, so success means the backend accepted the request and not
                          // that the gems changed.
                          Call(onSuccess);
                      },
                      onFailure),
         TransportFailure(onFailure));
}

void ShopRequests::CheckLimitedPackageAvailable(ServerNetworkManager& backend, const std::string& targetPackageId, std::function<void()> onSuccess,
                                                        std::function<void()> onFailure) {
    // The answer lies entirely in the error flag: an accepted request means available, and the
    // rest of the reply is only logged. A failed connection therefore looks the same to the caller
    // as an unavailable package.
    Send(backend, "checkLimitedPackageAvailable", Json{{"targetPackageId", targetPackageId}}, true,
         BooleanReply("ServerNetworkManager.CheckLimitedPackageAvailable", targetPackageId,
                      "Request Check Limited Package Available", [onSuccess](const Json&) { Call(onSuccess); }, onFailure),
         TransportFailure(onFailure));
}

void ShopRequests::CheckDailyWeeklyPackageAvailable(ServerNetworkManager& backend, PackageAvailLists onSuccess, std::function<void()> onFailure) {
    Send(backend, "checkDailyWeeklyPackageAvailableV2", std::nullopt, true,
         BooleanReply("ServerNetworkManager.CheckDailyWeeklyPackageAvailable", "",
                      "Request Check Daily Weekly Package Available",
                      [onSuccess](const Json& r) {
                          // All four lists have the same type, so the compiler cannot catch a
                          // swap; their order must match the parameters of PackageAvailLists.
                          if (onSuccess)
                              onSuccess(IntegerList(r, "dailyPackage1Avail"), IntegerList(r, "dailyPackage3Avail"),
                                        IntegerList(r, "weeklyPackage1Avail"), IntegerList(r, "weeklyPackage3Avail"));
                      },
                      onFailure),
         TransportFailure(onFailure));
}

void ShopRequests::UseDailyWeeklyPackageIfAvailAndAsked(ServerNetworkManager& backend, const std::string& targetPackageId, bool askForUsing,
                                                                std::function<void()> onSuccess,
                                                                std::function<void()> onFailure) {
    // The same call serves for asking and for using, and only askForUsing tells them apart, so it
    // must be passed on unchanged. The reply's contents are not handed back in either case.
    Send(backend, "useDailyWeeklyPackageIfAvailV2", Json{{"targetPackageId", targetPackageId}, {"askForUsing", askForUsing}},
         true,
         BooleanReply("ServerNetworkManager.UseDailyWeeklyPackageIfAvail", targetPackageId,
                      "Request Use Daily Weekly Package If Avail", [onSuccess](const Json&) { Call(onSuccess); }, onFailure),
         TransportFailure(onFailure));
}

void ShopRequests::AddTimePackageProgress(ServerNetworkManager& backend, const std::string& packageId,
                                                  std::function<void(const std::string&)> onSuccess,
                                                  std::function<void()> onFailure) {
    Send(
        backend, "addTimePackageProgress", Json{{"isQA", ServerNetworkManager::isQA()}, {"packageId", packageId}}, std::nullopt,
        [onSuccess, onFailure](const Json& r) {
            // This reply reports errors as a code, not as a true "error", so BooleanReply does not
            // fit. The object test is still needed because a result that is no object may carry no
            // code at all.
            const NetWorkErrorCode code = FeatureReply::ErrorCodeOf(r, NetWorkErrorCode::NONE_ERROR);
            if (code != NetWorkErrorCode::NONE_ERROR || !r.is_object()) return Call(onFailure);
            auto target = r.find("TargetTime");
            // A missing or non-text time still counts as success and yields an empty text, so
            // callers must handle an empty time before parsing it.
            const std::string text = target != r.end() && target->is_string() ? target->get<std::string>() : std::string();
            if (onSuccess) onSuccess(text);
        },
        TransportFailure(onFailure));
}

void ShopRequests::CheckTimePackageFree(ServerNetworkManager& backend, const std::string& packageId, std::function<void(bool)> onSuccess) {
    Send(
        backend, "checkTimePackageFree", Json{{"packageId", packageId}}, std::nullopt,
        [onSuccess](const Json& r) {
            // The entire result is the answer, not a key inside it. An empty result reads as
            // false, whereas a failed connection is only logged and never reaches onSuccess.
            if (onSuccess) onSuccess(AsBoolean(r));
        },
        [](const BackendError& error) { Debug::Log("ServerNetworkManager.CheckTimePackageFree: " + error.message); });
}

void ShopRequests::UpdatePurchaseDungeonPass(ServerNetworkManager& backend, const std::string& itemId, std::function<void()> onSuccess,
                                                     std::function<void()> onFailure, float delay) {
    Send(
        backend, "updatePurchaseDungeonPass", Json{{"isQA", ServerNetworkManager::isQA()}, {"pid", itemId}}, true,
        [onSuccess, onFailure](const Json& r) {
            if (FeatureReply::BooleanError(r)) return Call(onFailure);
            // The event takes in the reply before onSuccess runs, so the callback already sees the
            // updated pass. Without a controller the update is skipped and the purchase is still
            // reported as successful.
            if (GameEventController* events = GameEventController::Instance())
                events->UpdateEventProcess(Event_ID::DungeonPass, r);
            Call(onSuccess);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            Call(onFailure);
        },
        delay);
}

void ShopRequests::PurchaseCatalogItem(const std::string& itemId, const std::string& virtualCurrency,
                                               int32_t price, std::function<void()> onSuccess,
                                               std::function<void()> onFailure) {
    // Success only says that the purchase went through: the reply is ignored and no local balance
    // or item changes, so the caller has to reload or adjust its copies.
    BackendClient::Call(
        "/Client/PurchaseItem", Json{{"ItemId", itemId}, {"VirtualCurrency", virtualCurrency}, {"Price", price}},
        [onSuccess](const Json&) { Call(onSuccess); }, TransportFailure(onFailure));
}

void ShopRequests::PurchaseCostume(ServerNetworkManager& backend, const std::string& itemId, int32_t price, std::function<void(bool)> callback) {
    engine::Ref<ServerNetworkManager> self(backend);
    // Shared by the failed purchase and the inventory reload, so the caller gets a single result
    // callback for both steps.
    auto done = [callback](bool ok) {
        if (callback) callback(ok);
    };
    PurchaseCatalogItem(
        itemId, "GE", price,
        [self, done] {
            // The reload starts only after a successful purchase, and its result becomes the final
            // answer. A false can therefore also follow a completed purchase whose reload failed,
            // so it does not prove that nothing was bought. If the client is gone by now, the
            // callback is not called.
            if (ServerNetworkManager* live = self.get()) live->GetInventory(done);
        },
        [done] { done(false); });
}

} // namespace game
