/*
 * Holds the game events, answers whether an event or its shop is open, keeps the event currencies
 * and sends event purchases and resets to the backend. The constructor registers the events;
 * LoadJson gives them their windows and item rows, and backend replies give them their progress. A
 * reload runs from ResetEventCost through LoadJson and GetGameEventInfo to ApplyGameEventInfo and
 * ResetExpiredEventCosts. The timer is stopped while such a fetch is under way and its answer
 * handlers start it again; a path that forgot this would leave day changes and event starts
 * unnoticed.
 */
#include "game/live/GameEventController.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>

#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventKinds.h"
#include "game/model/GameItemType.h"
#include "game/model/InventoryModel.h"
#include "game/model/WingInstanceModel.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/UIManager.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using namespace std::chrono;

// Ids as the save rows and the replies name them; a text of no id is None.
Event_ID EventIdOf(const Json& key) {
    return key.is_string() ? EnumHelper::Parse(key.get<std::string>(), Event_ID::None) : Event_ID::None;
}

// The progress map of an "eventProcess" reply: {"eventProcesses": [{"Key", "Value"}...]}, or null.
const Json* EventProcesses(const Json& result) {
    if (!result.is_object()) return nullptr;
    auto process = result.find("eventProcess");
    if (process == result.end() || !process->is_object()) return nullptr;
    auto list = process->find("eventProcesses");
    // An empty list is treated like a missing one. The pointer aims into the reply passed in, so
    // it must not outlive that reply.
    return list != process->end() && list->is_array() && !list->empty() ? &*list : nullptr;
}

// The text of a backend refusal: the code's name is the key of its text; a code without a name shows
// its number, and a key without a text the key itself.
std::string RefusalText(int64_t code) {
    const std::string key = EnumDefines<NetWorkErrorCode>(static_cast<int32_t>(code)) ? EnumName(static_cast<NetWorkErrorCode>(code))
                                                                                     : std::to_string(code);
    const std::string text = NetErrorText(key);
    return text.empty() ? key : text;
}

// A reply without a whole-number "error" gives -1 and so counts as a refusal; success needs an
// explicit 0.
int64_t ErrorCode(const Json& r) {
    const Json* error = r.is_object() && r.contains("error") ? &r["error"] : nullptr;
    return error && error->is_number_integer() ? error->get<int64_t>() : -1;
}

// Calls have to come in pairs: whoever shows the loading screen must hide it on the answer, on the
// network error and on an immediate refusal.
void Loading(bool show) {
    if (OutgameController* controller = OutgameController::Instance()) show ? controller->ShowLoading() : controller->HideLoading();
}

void Alert(const std::string& text, std::function<void()> onConfirm = {}) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(text, std::move(onConfirm));
}

} // namespace

// The order of registration matters: lookups take the first match, GetLastOpenEventMainInfo
// settles equal shop ends by it, and the timer pairs prvFreeTime_ with this list by position. The
// three stack events share one class and differ by their id.
GameEventController::GameEventController() {
    _eventMains.emplace_back(Event_ID::DefaultEventKillCount, std::make_unique<Event_MonsterKillCountEvent>());
    _eventMains.emplace_back(Event_ID::DefaultEventSlot, std::make_unique<Event_SlotEvent>());
    _eventMains.emplace_back(Event_ID::DefaultEventSlotStack, std::make_unique<Event_StackEvent>());
    _eventMains.emplace_back(Event_ID::DefaultDiceEvent, std::make_unique<Event_DiceEvent>());
    _eventMains.emplace_back(Event_ID::DefaultDiceEventStack, std::make_unique<Event_StackEvent>());
    _eventMains.emplace_back(Event_ID::BingoEvent, std::make_unique<Event_BingoEvent>());
    _eventMains.emplace_back(Event_ID::BingoEventStack, std::make_unique<Event_StackEvent>());
    _eventMains.emplace_back(Event_ID::DungeonPass, std::make_unique<Event_DungeonPassEvent>());
}

// The timer routine works on this object's members, so it has to end before the object does.
void GameEventController::OnDestroy() { StopTimer(); }

// With isQA the keys carry a prefix, as in "qa_game_event". A missing or unreadable event document
// ends the method before any fetch, while an unreadable mission table is merely logged.
void GameEventController::OnLoginTitleData(const std::map<std::string, std::string, std::less<>>& titleData, bool isQA) {
    const std::string prefix = isQA ? "qa_" : "";
    auto events = titleData.find(prefix + "game_event");
    if (events == titleData.end()) return;
    GameEventController* registry = Instance();
    if (auto status = registry->LoadJson(events->second); !status) {
        Debug::LogError("Event configuration: " + status.error);
        return;
    }
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    if (auto table = titleData.find(prefix + "event_daily_mission");
        table != titleData.end() && missions->EventID() != Event_ID::None)
        if (auto status = missions->LoadJson(table->second); !status) Debug::LogError("Event daily missions: " + status.error);
    // The configuration has just been read, so the first reset skips the download and fetches
    // progress alone.
    registry->ResetEventCost(true, {});
}

// A linked source takes precedence over the live inventory. The methods here test the result for
// null before they use it.
InventoryModel* GameEventController::Inventory() const {
    return links_.inventory ? links_.inventory() : ServerNetworkManager::LiveInventory();
}

bool GameEventController::OwnsItem(const std::string& itemId) const {
    // A linked check replaces the live lookup entirely; the owned lists are then not consulted.
    if (links_.ownsItem) return links_.ownsItem(itemId);
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return false;
    // the events name "Costume_Weapon_07" what the catalog holds as "costume_weapon_07": the case is
    // not compared
    auto same = [&itemId](const std::string& id) {
        // Lengths are compared first because std::equal is given no end for itemId and would read
        // past a shorter one. The characters are taken as unsigned char since std::tolower is
        // undefined for negative values.
        return id.size() == itemId.size() && std::equal(id.begin(), id.end(), itemId.begin(), [](unsigned char x, unsigned char y) {
                   return std::tolower(x) == std::tolower(y);
               });
    };
    for (const auto* list : {&live->ownedCostumeWeaponList, &live->ownedCostumeBodyList})
        for (const auto& costume : *list)
            if (costume && same(costume->ItemId)) return true;
    for (const auto& wing : live->PurchasedWingList())
        if (wing && same(wing->WingId)) return true;
    return false;
}

// ---- configuration --------------------------------------------------------------------------------------

RecordStatus GameEventController::LoadJson(std::string_view jsonString) {
    std::string error;
    const std::optional<Json> document = ParseJsonText(jsonString, "game_event", &error);
    if (!document) return RecordStatus::Fail(error);
    if (!document->is_object()) return RecordStatus::Fail("game_event: not an object");
    auto mains = document->find("EventMain");
    if (mains == document->end() || !mains->is_array()) return RecordStatus::Fail("game_event.EventMain: not a list");

    // Everything is read first, so a document that fails leaves the running events as they were.
    struct Configured {
        // Borrowed from _eventMains, which owns the event.
        EventMainInterface* event;
        EventMainModel main;
        std::vector<EventItemsModel> items;
    };
    std::vector<Configured> read;
    for (size_t i = 0; i < mains->size(); ++i) {
        const std::string where = "game_event.EventMain[" + std::to_string(i) + "]";
        EventMainModel main;
        if (auto status = FromJsonValue(main, (*mains)[i]); !status) return RecordStatus::Fail(where + ": " + status.error);
        const std::string name = EnumName(main.event_ID);
        EventMainInterface* event = main.event_ID == Event_ID::None ? nullptr : GetEventMainInfo(main.event_ID);
        // An event's item rows sit at the top level of the document under the event's own name,
        // beside "EventMain".
        auto rows = document->find(name);
        if (!event || rows == document->end()) continue; // an event without its rows stays as it was
        if (!rows->is_array()) return RecordStatus::Fail("game_event." + name + ": not a list");
        std::vector<EventItemsModel> items;
        for (size_t r = 0; r < rows->size(); ++r) {
            EventItemsModel item;
            if (auto status = FromJsonValue(item, (*rows)[r]); !status)
                return RecordStatus::Fail("game_event." + name + "[" + std::to_string(r) + "]: " + status.error);
            items.push_back(std::move(item));
        }
        read.push_back({event, std::move(main), std::move(items)});
    }
    // From here on nothing returns a failure, so the events are not left half updated by a bad
    // row. Each event gets its main row before its items.
    for (Configured& c : read) {
        c.event->JsonSettingMain(c.main);
        c.event->JsonSettingItems(std::move(c.items));
    }
    // Set even when no row matched a registered event: it says that a document was read, not that
    // an event is configured.
    _isLoadJsonEnd = true;
    return RecordStatus::Ok();
}

// ---- windows --------------------------------------------------------------------------------------------

EventMainInterface* GameEventController::GetEventMainInfo(Event_ID event_ID) const {
    // Gives null for an id that is not registered, Event_ID::None included; callers have to test
    // for it.
    for (const auto& [id, event] : _eventMains)
        if (id == event_ID) return event.get();
    return nullptr;
}

std::vector<EventMainInterface*> GameEventController::GetEventMainInfos(EVENT_TYPE event_Type) const {
    std::vector<EventMainInterface*> out;
    // Events that have not been given a main row yet are left out.
    for (const auto& [id, event] : _eventMains)
        if (event->MainModel() && event->MainModel()->event_Type == event_Type) out.push_back(event.get());
    return out;
}

// Picks the open shop of this type that closes last. With shops closing in 10, 12 and 12 hours,
// the third replaces the second and is returned.
std::pair<EventMainInterface*, Event_ID> GameEventController::GetLastOpenEventMainInfo(EVENT_TYPE event_Type) const {
    const UtcTime now = Timer::NowUTC();
    std::pair<EventMainInterface*, Event_ID> found{nullptr, Event_ID::None};
    for (const auto& [id, event] : _eventMains) {
        const EventMainModel* main = event->MainModel();
        // The shop test also guards the comparison below, which reads shopEndTime without checking
        // that it is set.
        if (!main || main->event_Type != event_Type || !event->IsEventShopOpen(now)) continue;
        // a stable order by shop end, the last taken: on equal ends the one registered later
        if (!found.first || *main->shopEndTime >= *found.first->MainModel()->shopEndTime) found = {event.get(), id};
    }
    // Asked again with a fresh clock reading, so a shop that closed during the search is not
    // handed out.
    if (!found.first || !found.first->IsEventShopOpen(Timer::NowUTC())) return {nullptr, Event_ID::None};
    return found;
}

bool GameEventController::IsEventShopOpen(Event_ID event_ID) const {
    const EventMainInterface* event = GetEventMainInfo(event_ID);
    return event && event->IsEventShopOpen(Timer::NowUTC());
}

bool GameEventController::IsEventShopOpen(EVENT_TYPE eventType) const {
    return GetLastOpenEventMainInfo(eventType).first != nullptr;
}

bool GameEventController::IsAfterEventStarted(Event_ID event_ID) const {
    const EventMainInterface* event = GetEventMainInfo(event_ID);
    return event && event->IsEventStartAfter(Timer::NowUTC());
}

bool GameEventController::IsPeriodEvent(Event_ID event_ID) const {
    const EventMainInterface* event = GetEventMainInfo(event_ID);
    if (!event) return false;
    // One clock reading serves both questions, so the moment between an event's end and its shop's
    // start cannot be judged by two different times.
    const UtcTime now = Timer::NowUTC();
    return event->IsEventing(now) || event->IsEventShopOpen(now);
}

bool GameEventController::IsGetEventCost(Event_ID event_ID) const {
    const EventMainInterface* event = GetEventMainInfo(event_ID);
    // Looks at the event window alone: while just the shop is open this is false, though
    // IsPeriodEvent is true.
    return event && event->IsEventing(Timer::NowUTC());
}

bool GameEventController::IsGetEventCost(EVENT_COST costType) const {
    const UtcTime now = Timer::NowUTC();
    for (const auto& [id, event] : _eventMains) {
        // Several events may list the same currency; one of them running is enough.
        const auto& kinds = event->Event_CostTypes();
        if (std::find(kinds.begin(), kinds.end(), costType) != kinds.end() && event->IsEventing(now)) return true;
    }
    return false;
}

bool GameEventController::HaveSpecialDungeonPass() const {
    // The cast gives null for an unregistered event as well as for one of another class, so the
    // single test of pass covers both.
    const auto* pass = dynamic_cast<const Event_DungeonPassEvent*>(GetEventMainInfo(Event_ID::DungeonPass));
    return pass && pass->IsEventing(Timer::NowUTC()) &&
           pass->GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::SpecialPassActive) > 0;
}

bool GameEventController::HavePremiumDungeonPass() const {
    const auto* pass = dynamic_cast<const Event_DungeonPassEvent*>(GetEventMainInfo(Event_ID::DungeonPass));
    return pass && pass->IsEventing(Timer::NowUTC()) &&
           pass->GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::PremiumPassActive) > 0;
}

// ---- currencies -----------------------------------------------------------------------------------------

bool GameEventController::IsEventCostValid(EVENT_COST costType) {
    // This is more than a question: it may stamp a deletion date or clear the held amount. The
    // first registered event that lists the currency and is in its free time supplies the date;
    // without such an event the currency is invalid and nothing is changed.
    const UtcTime now = Timer::NowUTC();
    const EventMainInterface* owner = nullptr;
    for (const auto& [id, event] : _eventMains) {
        const auto& kinds = event->Event_CostTypes();
        if (std::find(kinds.begin(), kinds.end(), costType) != kinds.end() && event->IsFreeTime(now)) {
            owner = event.get();
            break;
        }
    }
    const std::optional<UtcTime> deletion = owner ? owner->LastEnd() : std::nullopt;
    InventoryModel* inventory = Inventory();
    if (!deletion || !inventory) return false;
    EventCostStamps& stamps = inventory->EventCostDelTime;
    // the screens ask every refresh: a stamp read once is kept until the stamps are written again
    StampCache& cache = stampCache_[static_cast<size_t>(costType) % stampCache_.size()];
    // The text is parsed again after the stamps' revision has moved. An empty or unreadable stamp
    // leaves no time in the cache and is handled below as missing.
    if (cache.revision != stamps.revision()) {
        const std::string& stored = stamps[costType];
        cache = {stamps.revision(), stored.empty() ? std::nullopt : datetext::Parse(stored)};
    }
    // Without a stamp the held amount is kept and tied to the end of the current event.
    if (!cache.time) {
        stamps.Set(costType, datetext::FormatDateTime(*deletion));
        return true;
    }
    // Say the stamp is at hour 10, now is hour 12 and the new event ends at hour 50: the amount
    // becomes 0, the stamp moves to 50 and this call answers false. A later call compares with 50
    // and answers true. A stamp equal to now is still valid.
    if (*cache.time < now) {
        // the currency's last event is over: the amount goes, the next event's end is stamped
        inventory->EventCosts[costType] = 0;
        stamps.Set(costType, datetext::FormatDateTime(*deletion));
        return false;
    }
    return true;
}

int64_t GameEventController::GetPoint(EVENT_COST eventCostType) {
    // Has to come before the read, because the check itself may clear an amount left over from an
    // earlier event.
    if (!IsEventCostValid(eventCostType)) return 0;
    InventoryModel* inventory = Inventory();
    return inventory ? inventory->EventCosts[eventCostType] : 0; // a missing entry is made with 0
}

void GameEventController::SetPoint(EVENT_COST eventCostType, int64_t pointValue) {
    InventoryModel* inventory = Inventory();
    if (!inventory) return;
    // Changes an existing entry and ignores a currency that has none. GetPoint creates the entry
    // for a valid currency.
    if (auto it = inventory->EventCosts.find(eventCostType); it != inventory->EventCosts.end()) it->second = pointValue;
}

void GameEventController::AddPoint(EVENT_COST eventCostType, int64_t addValue) {
    InventoryModel* inventory = Inventory();
    if (!inventory) return;
    // Follows the same rule as SetPoint: without an entry the points are dropped, not stored.
    if (auto it = inventory->EventCosts.find(eventCostType); it != inventory->EventCosts.end()) it->second += addValue;
}

void GameEventController::ResetExpiredEventCosts() {
    InventoryModel* inventory = Inventory();
    if (!inventory) return;
    // Walks the currencies by their enum values 1 to 6; one numbered higher would not be reached.
    for (int kind = 1; kind <= 6; ++kind) {
        const auto cost = static_cast<EVENT_COST>(kind);
        // The contains test comes first, so a currency without an entry is neither checked nor
        // stamped. The check may stamp a valid currency that had no date yet.
        if (!inventory->EventCosts.contains(cost) || IsEventCostValid(cost)) continue;
        inventory->EventCosts[cost] = 0;
        // Also wipes the stamp the check may have written a moment ago. If a new event is running,
        // the next check finds no stamp, writes that event's end and accepts the currency with its
        // amount of 0.
        inventory->EventCostDelTime.Set(cost, {});
    }
}

// ---- fetch, reload and the timer ------------------------------------------------------------------------

void GameEventController::ApplyGameEventInfo(const Json& result) {
    if (const Json* processes = EventProcesses(result)) {
        for (const Json& entry : *processes) {
            if (!entry.is_object()) continue;
            // An entry without "Key" becomes Event_ID::None, which is not registered, so event is
            // null.
            EventMainInterface* event = GetEventMainInfo(EventIdOf(entry.value("Key", Json())));
            auto values = entry.find("Value");
            // Testing event first matters: it keeps entry["Key"] from being evaluated on an entry
            // that lacks the key, which a const Json does not allow. Empty progress lists are
            // skipped.
            if (event && EventIdOf(entry["Key"]) != Event_ID::None && values != entry.end() && values->is_array() &&
                !values->empty())
                event->SettingEventProcess(*values);
        }
    }
}

// Fetches the progress of the events. The callback runs after a good answer alone; on a refusal, a
// lost answer or a request that could not start it is not called.
void GameEventController::GetGameEventInfo(std::function<void()> callback) {
    // Stopped first, so that a tick cannot start a second fetch while this one is waiting.
    StopTimer();
    ExecuteCloudScriptRequest request;
    request.FunctionName = "getGameEventInfo";
    request.FunctionParameter = Json{{"QA", ServerNetworkManager::isQA()}};
    request.GeneratePlayStreamEvent = true;
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance()) live->DevRevisionCheck(request);
    // The answer may arrive after this object is gone; the handlers ask the reference again and
    // leave when it gives null.
    engine::Ref<GameEventController> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, callback](const ExecuteCloudScriptResult& reply) {
            GameEventController* live = self.get();
            if (!live) return;
            const Json& r = reply.FunctionResult;
            const Json* error = r.is_object() && r.contains("error") ? &r["error"] : nullptr;
            // A missing or non-integer "error" counts as failure too. The timer then starts
            // without a retry, unlike the lost answer below.
            const bool failed = !error || !error->is_number_integer() || error->get<int64_t>() != 0;
            if (failed) {
                Debug::LogWarning("getGameEventInfo: no event progress in the answer");
                live->StartTimer();
                return;
            }
            // Progress goes in first, then expired currencies are cleared. The timer starts last,
            // since its routine records the events' state as its baseline.
            live->ApplyGameEventInfo(r);
            live->ResetExpiredEventCosts();
            live->StartTimer();
            if (callback) callback();
        },
        [self](const BackendError& error) {
            Debug::LogWarning("getGameEventInfo: " + error.message);
            // a lost answer must not stop the events for the rest of the run: asked again at the next tick
            if (GameEventController* live = self.get()) live->RetryAtNextTick(Retry::Fetch);
        });
    if (refused) {
        Debug::LogWarning("getGameEventInfo: " + refused->message);
        RetryAtNextTick(Retry::Fetch);
    }
}

void GameEventController::RetryAtNextTick(Retry what) {
    // StartTimer clears retry_, so the request to retry must be noted after it; the other way
    // round it would be lost.
    StartTimer();
    retry_ = what;
}

void GameEventController::PuchargeEventItem(Event_ID event_ID, std::vector<int32_t> eventSubIds, bool isConsumable,
                                            std::function<void(bool)> resultCallback, bool isUiRefresh, float delay) {
    auto done = [resultCallback](bool ok) {
        if (resultCallback) resultCallback(ok);
    };
    EventMainInterface* event = GetEventMainInfo(event_ID);
    // The empty test has to precede the reads of element 0. Just the first sub id is checked
    // against the item rows, and it alone decides the currency whose held amount is sent along.
    if (!event || eventSubIds.empty() || eventSubIds[0] < 0 ||
        static_cast<size_t>(eventSubIds[0]) >= event->EventItemsModels().size())
        return done(false);
    const EVENT_COST costType = event->EventItemsModels()[static_cast<size_t>(eventSubIds[0])].event_Cost.Type;
    int64_t held = 0;
    if (InventoryModel* inventory = Inventory())
        if (auto it = inventory->EventCosts.find(costType); it != inventory->EventCosts.end()) held = it->second;
    ExecuteCloudScriptRequest request;
    request.FunctionName = "purchargeEventItem";
    request.FunctionParameter = Json{{"eventID", EnumName(event_ID)}, {"eventSubId", eventSubIds}, {"intput_Cost_Count", held},
                                     {"isConsumable", isConsumable}, {"QA", ServerNetworkManager::isQA()}};
    request.GeneratePlayStreamEvent = true;
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance()) live->DevRevisionCheck(request);
    auto loading = [](bool show) { Loading(show); };
    auto alert = [](const std::string& text) { Alert(text); };
    loading(true);
    engine::Ref<GameEventController> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, event_ID, isUiRefresh, done, loading, alert](const ExecuteCloudScriptResult& reply) {
            loading(false);
            const Json& r = reply.FunctionResult;
            const int64_t code = ErrorCode(r);
            GameEventController* live = self.get();
            // The currency and its balance are read before the code is looked at, because a
            // refusal can carry them too. A negative count is stored as 0.
            const EVENT_COST spent = r.contains("cost_Type") && r["cost_Type"].is_string()
                                         ? EnumHelper::Parse(r["cost_Type"].get<std::string>(), EVENT_COST::None)
                                         : EVENT_COST::None;
            // the amount the backend counts, answered beside a purchase and beside a refusal for too few
            if (InventoryModel* inventory = live ? live->Inventory() : nullptr;
                inventory && spent != EVENT_COST::None && r.contains("cost_count") && r["cost_count"].is_number_integer())
                inventory->EventCosts[spent] = std::max<int64_t>(r["cost_count"].get<int64_t>(), 0);
            if (code != 0 || !live) {
                alert(RefusalText(code));
                if (live && isUiRefresh)
                    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                return done(false);
            }
            // a play answers the points of the stack it feeds, counted by the backend: the screens take
            // them from here instead of counting on a copy of their own
            const EVENT_COST stack = r.contains("stack_Type") && r["stack_Type"].is_string()
                                         ? EnumHelper::Parse(r["stack_Type"].get<std::string>(), EVENT_COST::None)
                                         : EVENT_COST::None;
            if (InventoryModel* inventory = live->Inventory(); inventory && stack != EVENT_COST::None &&
                                                               r.contains("stack_count") && r["stack_count"].is_number_integer())
                inventory->EventCosts[stack] = r["stack_count"].get<int64_t>();
            // The balances are already updated here, so the event, the refreshed view and the
            // caller's callback, in that order, see the new amounts.
            if (EventMainInterface* event = live->GetEventMainInfo(event_ID)) event->PuchargeEventItem(r);
            if (isUiRefresh)
                if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
            done(true);
        },
        [done, loading, alert](const BackendError&) {
            loading(false);
            alert(NetErrorText("NET_ERROR"));
            done(false);
        },
        delay);
    // The request did not start: the loading screen is taken down and the caller told, with a log
    // line instead of an alert.
    if (refused) {
        loading(false);
        Debug::LogWarning("purchargeEventItem: " + refused->message);
        done(false);
    }
}

// Follows the course of a purchase without touching balances: loading on, request, loading off,
// then either the refusal text or the event's own ResetEvent with the reply. The result callback
// hears false for an unregistered event before anything is sent.
void GameEventController::ResetEvent(Event_ID event_ID, std::function<void(bool)> resultCallback) {
    auto done = [resultCallback](bool ok) {
        if (resultCallback) resultCallback(ok);
    };
    if (!GetEventMainInfo(event_ID)) return done(false);
    ExecuteCloudScriptRequest request;
    request.FunctionName = "resetEvent";
    request.FunctionParameter = Json{{"eventID", EnumName(event_ID)}, {"QA", ServerNetworkManager::isQA()}};
    request.GeneratePlayStreamEvent = true;
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance()) live->DevRevisionCheck(request);
    Loading(true);
    engine::Ref<GameEventController> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, event_ID, done](const ExecuteCloudScriptResult& reply) {
            Loading(false);
            const Json& r = reply.FunctionResult;
            GameEventController* live = self.get();
            if (const int64_t code = ErrorCode(r); code != 0 || !live) {
                Alert(RefusalText(code));
                return done(false);
            }
            if (EventMainInterface* event = live->GetEventMainInfo(event_ID)) event->ResetEvent(r);
            done(true);
        },
        [done](const BackendError&) {
            Loading(false);
            Alert(NetErrorText("NET_ERROR"));
            done(false);
        });
    if (refused) {
        Loading(false);
        Debug::LogWarning("resetEvent: " + refused->message);
        done(false);
    }
}

void GameEventController::OpenEventPopup(Event_ID eventID) {
    if (!IsEventShopOpen(eventID)) return Alert(NetErrorText("GAMEEVENT_EVENTTIMEOVER"));
    // No null test is needed, as an unregistered event already failed IsEventShopOpen above.
    GetEventMainInfo(eventID)->OpenEventPopup();
}

void GameEventController::SettingReward(const Json& rewardItem) {
    InventoryModel* inventory = Inventory();
    if (!inventory || !rewardItem.is_object() || !rewardItem.contains("reward_type") || !rewardItem["reward_type"].is_string())
        return;
    const GameItemType type = EnumHelper::Parse(rewardItem["reward_type"].get<std::string>(), GameItemType::None);
    // A missing or non-integer count becomes 0, which leaves the held amount as it is.
    const int64_t count = rewardItem.contains("reward_count") && rewardItem["reward_count"].is_number_integer()
                              ? rewardItem["reward_count"].get<int64_t>()
                              : 0;
    auto sum = [count](int32_t held) {
        // Added in 64 bits and held to the int32 range: 2147483600 + 100 would be 2147483700 and
        // is stored as 2147483647.
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{held} + count, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    // Feathers and gems are credited here; a reward of another type changes nothing.
    if (type == GameItemType::FEATHER) inventory->Feather = sum(inventory->Feather);
    else if (type == GameItemType::GEM) inventory->Gem(sum(inventory->Gem()));
}

std::string GameEventController::GetDurationOfEventText(Event_ID event_ID, bool isShopTime, const std::string& shopTextKey,
                                                        const std::string& eventTextKey) const {
    const EventMainInterface* event = GetEventMainInfo(event_ID);
    const EventMainModel* main = event ? event->MainModel() : nullptr;
    if (!main) return {};
    // The same flag chooses both the window and the text key, so the text always speaks of the
    // dates it is given.
    const auto& from = isShopTime ? main->shopStartTime : main->startTime;
    const auto& to = isShopTime ? main->shopEndTime : main->endTime;
    const std::string key = isShopTime ? (shopTextKey.empty() ? "Duration_of_eventshop" : shopTextKey)
                                       : (eventTextKey.empty() ? "Duration_of_event" : eventTextKey);
    const std::string format = UiText(key);
    // Without the text or either end of the window the result is empty, and the two times can be
    // read freely below.
    if (format.empty() || !from || !to) return {};
    auto parts = [](UtcTime utc) {
        const LocalTime local{utc.time_since_epoch() + Timer::LocalOffset(LocalTime{utc.time_since_epoch()})};
        const auto day = floor<days>(local);
        const year_month_day date{day};
        // Whole hours since local midnight, 0 to 23: a window starting at 17:45 shows 17.
        const auto hour = duration_cast<hours>(local - day).count();
        return std::array<int64_t, 4>{int64_t{static_cast<int>(date.year())}, int64_t{static_cast<unsigned>(date.month())},
                                      int64_t{static_cast<unsigned>(date.day())}, int64_t{hour}};
    };
    const auto a = parts(*from), b = parts(*to);
    // The text takes eight values: year, month, day and hour of the start, then the same four of
    // the end.
    return Format(format, a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]);
}

void GameEventController::ResetEventCost(bool isFirstReset, std::function<void()> callback) {
    StopTimer();
    if (isFirstReset) {
        // On the first reset the callback is called at once, without waiting for the progress. On
        // a later reset it is handed on and runs when the progress has arrived.
        GetGameEventInfo({});
        if (callback) callback();
        return;
    }
    // The configuration is public title data: the client's own read serves it, with no developer key.
    const std::string key = ServerNetworkManager::isQA() ? "qa_game_event" : "game_event";
    engine::Ref<GameEventController> self(*this);
    BackendClient::GetTitleData(
        {key},
        [self, key, callback](const Json& data) {
            GameEventController* live = self.get();
            if (!live) return;
            const Json* documents = data.is_object() && data.contains("Data") ? &data["Data"] : nullptr;
            // An answer without the document starts the timer again and ends the reload; the
            // callback is not called.
            if (!documents || !documents->is_object() || !documents->contains(key) || !(*documents)[key].is_string()) {
                live->StartTimer();
                return;
            }
            // A document that fails is logged and the events keep their earlier configuration;
            // their progress is fetched all the same.
            if (auto status = live->LoadJson((*documents)[key].get<std::string>()); !status)
                Debug::LogError("Event configuration: " + status.error);
            live->GetGameEventInfo(callback);
        },
        [self](const BackendError& error) {
            Debug::LogWarning("game_event: " + error.message);
            if (GameEventController* live = self.get()) live->RetryAtNextTick(Retry::Reload);
        });
}

void GameEventController::UpdateEventProcess(Event_ID event_ID, const Json& jsonResult) {
    EventMainInterface* event = GetEventMainInfo(event_ID);
    const Json* processes = EventProcesses(jsonResult);
    if (!event || !processes) return;
    // Takes the first entry for this event and ignores the rest of the map. An empty "Value" list
    // is passed on here, whereas ApplyGameEventInfo skips it.
    for (const Json& entry : *processes)
        if (entry.is_object() && EventIdOf(entry.value("Key", Json())) == event_ID && entry.contains("Value") &&
            entry["Value"].is_array()) {
            event->SettingEventProcess(entry["Value"]);
            return;
        }
}

void GameEventController::StartTimer() {
    // Ends a routine that is still running, so that two timers do not tick side by side.
    StopTimer();
    retry_ = Retry::None;
    _eventTimerCheakCoroutine = StartCoroutine(EventTimerCheak());
}

void GameEventController::StopTimer() {
    if (_eventTimerCheakCoroutine.running()) StopCoroutine(_eventTimerCheakCoroutine);
    // The handle is emptied as well: the timer routine looks at it to learn that a reload it
    // started has stopped it.
    _eventTimerCheakCoroutine = {};
}

engine::Routine GameEventController::EventTimerCheak() {
    auto remember = [this] {
        prvTime = Timer::NowUTC();
        // Filled in the order of _eventMains, so that position i in both lists means the same
        // event.
        prvFreeTime_.clear();
        for (const auto& [id, event] : _eventMains) prvFreeTime_.push_back(event->IsFreeTime(prvTime));
    };
    remember();
    for (;;) {
        co_await engine::WaitForSeconds(2);
        const UtcTime now = Timer::NowUTC();
        if (retry_ != Retry::None) {
            // Copied and cleared before the call: a fetch refused at once sets retry_ anew, and
            // clearing it afterwards would throw that away.
            const Retry what = retry_;
            retry_ = Retry::None;
            if (what == Retry::Fetch) GetGameEventInfo({});
            else ResetEventCost(false, {});
            co_return; // the answer starts the timer again
        }
        const year_month_day before{floor<days>(prvTime)}, after{floor<days>(now)};
        const auto dayOfYear = [](const year_month_day& d) {
            // Days since 1 January of the date's own year: 0 for that day, 364 for 31 December of
            // a common year. The turn of the year therefore shows as a change from 364 to 0.
            return (sys_days{d} - sys_days{d.year() / January / 1}).count();
        };
        if (dayOfYear(before) != dayOfYear(after)) {
            Debug::Log("Daily Change!!!!!");
            ResetEventCost(false, {});
        } else {
            // Reacts to an event that was outside its free time at the last tick and is inside it
            // now; one that ends causes no reload. The first hit is enough, as a reload covers the
            // whole list.
            for (size_t i = 0; i < _eventMains.size(); ++i)
                if (i < prvFreeTime_.size() && !prvFreeTime_[i] && _eventMains[i].second->IsFreeTime(now)) {
                    ResetEventCost(false, {});
                    break;
                }
        }
        // a reload stops this routine; it ends here and the reload's answer starts a new one
        if (!_eventTimerCheakCoroutine.running()) co_return;
        // Moves the baseline on, so the next tick compares with the state two seconds earlier and
        // not with the start of the routine.
        remember();
    }
}

// Events without a main row have no window to work with and are passed over.
void GameEventController::Update() {
    for (const auto& [id, event] : _eventMains)
        if (event->MainModel()) event->Update();
}

} // namespace game
