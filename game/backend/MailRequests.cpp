// The mailbox requests. Player mail is taken on the backend and mirrored on the device at once (the
// granted item's family decides whether the next sync must carry it); system mail is applied by the
// backend alone and reaches the device through a fresh login.
#include "game/backend/MailRequests.h"

#include "game/backend/FeatureReply.h"
#include "game/backend/RewardApplication.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"

namespace game::mail {

namespace {

using Self = engine::Ref<ServerNetworkManager>;
using Done = std::function<void()>;

// Calling an empty std::function throws std::bad_function_call, so the callbacks without arguments
// go through this check and a caller may leave either one out.
void Call(const Done& callback) {
    if (callback) callback();
}

// Accepted calls this before it judges the reply, so the script's own messages reach the log for
// refused replies too.
void LogScript(const ExecuteCloudScriptResult& result) {
    for (const auto& line : result.Logs) Debug::Log(result.FunctionName + ": " + line.Message);
}

// A reply value read as a record: a JSON text, or the object itself.
template <class T> bool ReadValue(const Json& value, T& out, const std::string& what) {
    // The same value can arrive in two forms: text such as "{...}" has to be parsed first, while a
    // nested object is read as it stands. Both ways end in one status, so a failure is logged with
    // the name of the value and returned as false.
    RecordStatus status = value.is_string() ? FromJson(out, value.get<std::string>()) : FromJsonValue(out, value);
    if (!status) Debug::LogError(what + ": " + status.error);
    return static_cast<bool>(status);
}

// The mailbox value of a read-only data answer, when present and readable.
template <class T> void ReadBox(const Json& data, const char* key, T& target) {
    // Each key of the answer holds an object whose "Value" member carries the box, as in {"inbox":
    // {"Value": ...}}. When either level is absent the function returns before it touches target.
    auto entry = data.find(key);
    if (entry == data.end() || !entry->is_object()) return;
    auto value = entry->find("Value");
    if (value == entry->end()) return;
    // The value is read into a local and moved over only after the whole read succeeded. Reading
    // straight into target could leave the client with a half-filled mailbox when the value is
    // damaged.
    T read;
    if (ReadValue(*value, read, key)) target = std::move(read);
}

// Stops at the first post whose message has no UI text, since one is enough to make the title data
// worth fetching. An empty box gives false.
template <class List> bool HasUnknownMessage(const List& list) {
    for (const auto& post : list.MailList)
        if (UiText(post.Message).empty()) return true;
    return false;
}

// Runs onDone on each way out: texts added, entry absent, entry unreadable or request failed.
// Missing texts are therefore logged at most, and never turn a mailbox read that worked into a
// failure.
void AddMailTexts(const Done& onDone) {
    BackendClient::GetTitleData(
        {"mailLanguage"},
        [onDone](const Json& answer) {
            auto data = answer.find("Data");
            if (data != answer.end() && data->is_object())
                if (auto text = data->find("mailLanguage"); text != data->end()) {
                    MailLanguageInfo info;
                    if (ReadValue(*text, info, "mailLanguage"))
                        if (LanguageManager* language = LanguageManager::Instance()) language->AddInboxMessage(info.LangInfos);
                }
            Call(onDone);
        },
        [onDone](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.GetUserMailList: " + error.message);
            Call(onDone);
        });
}

// The reply of a cloud request of convention 1: the result object, or none after logging why.
const Json* Accepted(const ExecuteCloudScriptResult& result, const std::string& name) {
    // Logging comes first because the checks below can return early.
    LogScript(result);
    const Json& r = result.FunctionResult;
    if (FeatureReply::Missing(r)) {
        Debug::Log("ServerNetworkManager." + name + ": No json result exists");
        return nullptr;
    }
    // A reply that carries a boolean error, or that is no object, is turned down without a further
    // log line. Callers can use find on what they get back without testing its type again.
    if (FeatureReply::BooleanError(r) || !r.is_object()) return nullptr;
    // The pointer leads into the result and is valid only as long as the result is, that is,
    // during the reply handler. Whatever a later callback needs must be copied out first, as
    // RequestAttachedItem does with itemId and count.
    return &r;
}

// A count that is absent or not a JSON integer reads as 0. Larger values are held at the int32_t
// limits instead of wrapping: 3000000000 becomes 2147483647.
int32_t CountOf(const Json& r) {
    auto it = r.find("count");
    if (it == r.end() || !it->is_number_integer()) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX));
}

void SaveLocalCache() {
    if (OutgameController* controller = OutgameController::Instance()) controller->SaveLocalCache(true);
}

// Reads the mailboxes again, then (after a costume) the inventory, then finish.
void ReloadThen(const Self& self, bool inventoryLoad, Done finish, Done onFailure) {
    // With the client gone there is no mailbox to refresh, so the chain ends here and neither
    // callback runs.
    ServerNetworkManager* backend = self.get();
    if (!backend) return;
    GetUserMailList(
        *backend,
        [self, inventoryLoad, finish] {
            // The client is looked up again because it may have gone while the mailboxes were
            // being read. In that case finish still runs, just without the inventory step.
            ServerNetworkManager* live = self.get();
            if (!inventoryLoad || !live) return Call(finish);
            // The bool that GetInventory reports is ignored: the attachment has been taken by
            // then, so finish runs for either value.
            live->GetInventory([finish](bool) { Call(finish); });
        },
        onFailure);
}

// Reads into a local for the same reason as ReadBox: an absent or unreadable box leaves systemPost
// as it was.
void TakeSystemBox(ServerNetworkManager& backend, const Json& r) {
    if (auto box = r.find("updatedSystemPost"); box != r.end()) {
        SystemPostListModel read;
        if (ReadValue(*box, read, "updatedSystemPost")) backend.systemPost = std::move(read);
    }
}

} // namespace

void GetUserMailList(ServerNetworkManager& backend, Done onSuccess, Done onFailure) {
    // The handlers keep this reference instead of the plain reference, because the answer comes
    // later and the client may be gone by then. Each handler that needs the client asks for it
    // again and tests for null.
    Self self(backend);
    BackendClient::Call(
        "/Client/GetUserReadOnlyData", Json{{"Keys", {"inbox", "inbox_system"}}},
        [self, onSuccess](const Json& answer) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            if (auto data = answer.find("Data"); data != answer.end() && data->is_object()) {
                ReadBox(*data, "inbox", live->post);
                ReadBox(*data, "inbox_system", live->systemPost);
            }
            // The test looks at the stored boxes after the update, so a box that kept its earlier
            // copy is checked as well. The extra request for title data is made only if some
            // message has no text yet.
            if (!HasUnknownMessage(live->post) && !HasUnknownMessage(live->systemPost)) return Call(onSuccess);
            // onSuccess is handed on as the step to run afterwards, so the caller hears of success
            // only once the texts have been tried and can show the mails at once.
            AddMailTexts(onSuccess);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.GetUserMailList: " + error.message);
            Call(onFailure);
        });
}

void RequestAttachedItem(ServerNetworkManager& backend, int32_t mailId, TakenOne onSuccess, Done onFailure,
                         float delayTime) {
    Debug::Log("ServerNetworkManager.RequestAttachedItem.Mail ID: " + std::to_string(mailId));
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestAttachedItem", Json{{"mailId", mailId}}),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            // Accepted runs before the client is tested, so the script's log lines are written
            // even when the client has gone.
            const Json* r = Accepted(result, "RequestAttachedItem");
            if (!live) return;
            if (!r) return Call(onFailure);
            const std::string itemId = r->value("itemId", std::string());
            const int32_t count = CountOf(*r);
            // The item is applied to the client's own data here, before any reload. The outcome
            // says what must follow: isInventoryLoad asks for an inventory read, and isNewRune and
            // isSyncInventory go on to the caller.
            const rewards::GrantOutcome outcome = rewards::ApplyGrantedItem(*live, rewards::GrantRoad::OneMail, itemId, count);
            if (outcome.failed) return Call(onFailure);
            // The cache is saved before the reload starts, so the mirrored item is stored even if
            // reading the mailboxes then fails. For the same reason an onFailure from the reload
            // does not mean that nothing was taken.
            SaveLocalCache();
            ReloadThen(self, outcome.isInventoryLoad,
                       [onSuccess, itemId, count, outcome] {
                           if (onSuccess) onSuccess(itemId, count, outcome.isNewRune, outcome.isSyncInventory);
                       },
                       onFailure);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RequestAttachedItem: " + error.message);
            Call(onFailure);
        },
        delayTime);
    // A call refused on the spot is reported from here, so the caller still gets its onFailure.
    if (refused) Call(onFailure);
}

void RequestAttachedItemAll(ServerNetworkManager& backend, TakenAll onSuccess, Done onFailure) {
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestAttachedItemAll", std::nullopt),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json* r = Accepted(result, "requestAttachedItemAll");
            if (!live) return;
            // Without a reply the iterator is only a default one that belongs to no object and
            // must not be compared. The condition below tests !r first, so the comparison with
            // end() is reached only when r exists.
            auto list = r ? r->find("receiveItemList") : Json::const_iterator();
            // The list is needed again after the reload, long after this handler has returned. The
            // shared pointer keeps it alive, and copies of the callback share one list.
            auto received = std::make_shared<PostRewardListModel>();
            if (!r || list == r->end() || !ReadValue(*list, *received, "receiveItemList")) {
                if (r) Debug::Log("ServerNetworkManager.requestAttachedItemAll: No json result exists");
                return Call(onFailure);
            }
            // The flags collect over the whole list: one item that sets a flag is enough. With
            // three items of which only the second needs an inventory load, isInventoryLoad ends
            // true and the inventory is read once, not per item.
            bool isNewRune = false, isSyncInventory = false, isInventoryLoad = false, newAura = false;
            for (const PostRewardModel& item : received->ItemList) {
                const auto outcome = rewards::ApplyGrantedItem(*live, rewards::GrantRoad::AllMails, item.ItemId, item.Count);
                if (outcome.failed) return Call(onFailure);
                isNewRune = isNewRune || outcome.isNewRune;
                isSyncInventory = isSyncInventory || outcome.isSyncInventory;
                isInventoryLoad = isInventoryLoad || outcome.isInventoryLoad;
                // Counts as a new aura only if the item was reported new and its id contains
                // "aura_" at any position; an aura already held does not set it.
                newAura = newAura || (outcome.isNewRune && item.ItemId.find("aura_") != std::string::npos);
            }
            // Done once after the loop, however many new auras the list held.
            if (newAura) live->GetInventory_Aura();
            SaveLocalCache();
            ReloadThen(self, isInventoryLoad,
                       [onSuccess, received, isNewRune, isSyncInventory] {
                           if (onSuccess) onSuccess(*received, isNewRune, isSyncInventory);
                       },
                       onFailure);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RequestAttachedItemAll: " + error.message);
            Call(onFailure);
        });
    if (refused) Call(onFailure);
}

void RequestDeleteMail(ServerNetworkManager& backend, int32_t mailId, Done onSuccess, Done onFailure) {
    Debug::Log("ServerNetworkManager.RequestDeleteMail.Mail ID: " + std::to_string(mailId));
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestDeleteMail", Json{{"mailId", mailId}}),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            // The client is not tested here because nothing of it is used; ReloadThen makes that
            // test itself.
            if (!Accepted(result, "RequestDeleteMail")) return Call(onFailure);
            // A deletion grants nothing, so the inventory read is left out and only the mailboxes
            // are refreshed.
            ReloadThen(self, false, onSuccess, onFailure);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RequestDeleteMail: " + error.message);
            Call(onFailure);
        });
    if (refused) Call(onFailure);
}

void RequestAttachedItemSystemMailItemAll(ServerNetworkManager& backend,
                                          std::function<void(const SystemPostRewardListModel&)> onSuccess,
                                          Done onFailure) {
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestAttachedItemSystemMailItemAll", std::nullopt),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json* r = Accepted(result, "requestAttachedItemSystemMailItemAll");
            if (!live) return;
            if (!r) return Call(onFailure);
            SystemPostRewardListModel received;
            // The list only informs the caller. If it is absent, received stays as constructed and
            // the request still counts as a success.
            if (auto list = r->find("receiveItemList"); list != r->end()) ReadValue(*list, received, "receiveItemList");
            // The box is replaced before onSuccess runs, so a callback that redraws the mails sees
            // the new state. The reply carries the box itself, so no second read is needed.
            TakeSystemBox(*live, *r);
            if (onSuccess) onSuccess(received);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RequestAttachedItemSystemMailItemAll: " + error.message);
            Call(onFailure);
        });
    if (refused) Call(onFailure);
}

void RequestDeleteSystemMail(ServerNetworkManager& backend, int32_t mailId, Done onSuccess, Done onFailure) {
    Debug::Log("ServerNetworkManager.RequestDeleteSystemMail.Mail ID: " + std::to_string(mailId));
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestDeleteSystemMail", Json{{"mailId", mailId}}),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json* r = Accepted(result, "RequestDeleteSystemMail");
            if (!live) return;
            if (!r) return Call(onFailure);
            // As with taking the system mails, systemPost is updated before the callback, and the
            // mailboxes are not requested again.
            TakeSystemBox(*live, *r);
            Call(onSuccess);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RequestDeleteSystemMail: " + error.message);
            Call(onFailure);
        });
    if (refused) Call(onFailure);
}

} // namespace game::mail
