// The reward requests: daily rewards, playtime, free gems, growth support, VIP, the supply box, the
// attendance event and the hot-time bookkeeping. The backend decides every amount; each reply handler
// mirrors what it granted in the local copies and calls exactly one callback.
#include <algorithm>
#include <limits>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/RewardApplication.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/DateText.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"

namespace game::rewards {

namespace {

// A 32-bit integer of an object result under key: a number, or a number in text; none otherwise.
std::optional<int32_t> Int32At(const Json& r, std::string_view key) {
    // The guard lets callers pass a reply of any kind: a null, array or text answer reads as "no
    // such key", so the caller's own default or skip applies.
    if (!r.is_object()) return std::nullopt;
    auto it = r.find(key);
    if (it == r.end()) return std::nullopt;
    std::optional<int64_t> n;
    // A fraction such as 3.0 is not an integer to the JSON library and leaves n empty, while 12
    // and "12" both read as 12.
    if (it->is_number_integer()) n = it->get<int64_t>();
    else if (it->is_string()) n = ParseInt64(it->get<std::string>());
    // The value is held in 64 bits up to here so the range can be tested before the cast:
    // 2147483648 yields none instead of turning into -2147483648.
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*n);
}

// Unlike Int32At this converts nothing: a number under the key gives none. None and an empty text
// stay distinct, which lets callers keep their old value when the key is absent.
std::optional<std::string> TextAt(const Json& r, std::string_view key) {
    if (!r.is_object()) return std::nullopt;
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Adds to a 32-bit counter, holding at its limits rather than wrapping round.
void AddClamped(int32_t& counter, int64_t amount) {
    // The sum is formed in 64 bits, then narrowed. A counter at 2147483640 given 10 makes
    // 2147483650 and stays at 2147483647. A negative amount lowers the counter under the same
    // rule, which is how spent VIP points are taken off.
    counter = static_cast<int32_t>(std::clamp<int64_t>(int64_t{counter} + amount, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
}

// The gem balance is reached through a getter and a setter, not a plain field, so it is copied
// out, clamped and written back. A negative amount lowers it; nothing here stops the balance at
// zero.
void AddGems(InventoryModel& inventory, int64_t amount) {
    int32_t gems = inventory.Gem();
    AddClamped(gems, amount);
    inventory.Gem(gems);
}

// Calling an empty std::function throws, so callbacks without arguments go through here and a
// caller may leave them out.
void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

// The "QA" flag and the three kind flags of the daily-reward requests (all false for the daily kind).
Json DailyFlags(DailyRewardType type) {
    return Json{{"isNewDaily", type == DailyRewardType::NewUser},
                {"isSpecialDaily", type == DailyRewardType::Special},
                {"isNewbiePackageDaily", type == DailyRewardType::NewbiePackage},
                {"QA", ServerNetworkManager::isQA()}};
}

// BooleanRequest runs this before it looks at the result, so a script that reports an error still
// leaves its own lines in the log.
void LogScriptLines(const ExecuteCloudScriptResult& result) {
    for (const BackendLogStatement& line : result.Logs) Debug::Log(line.Message);
}


// The client's own player-data sync after a grant the device keeps: its success goes on, a banned
// account quits the application, any other failure fails.
void SyncThen(ServerNetworkManager& backend, const std::string& origin, std::function<void()> onSuccess,
              std::function<void()> onFailure) {
    // Call this only after the grant has been written to the local records, because the sync is
    // what carries them to the backend. On "ban" neither callback runs, so a caller must not count
    // on one to release a waiting screen in that case.
    backend.SyncPlayerData(
        false, origin, [onSuccess] { Call(onSuccess); },
        [onFailure](const std::string& reason) {
            if (reason == "ban") {
                Debug::LogError("ServerNetworkManager.OnLogin: Account is banned");
                engine::Application::Quit();
                return;
            }
            Call(onFailure);
        },
        0);
}

// A request of the boolean reply convention: the script's log lines first, then a missing result
// ("<label>: No json result exists") or "error" true fails; otherwise `apply` mirrors the answer on the
// live client and onSuccess runs. Exactly one of the two callbacks runs (none when absent).
void BooleanRequest(ServerNetworkManager& backend, const std::string& function, std::optional<Json> argument,
                    const std::string& label, std::function<void(ServerNetworkManager&, const Json&)> apply,
                    std::function<void()> onSuccess, std::function<void()> onFailure) {
    // The lambda holds its own copy of onFailure, since the reply comes after this function has
    // returned and its parameters are gone.
    auto fail = [onFailure] { Call(onFailure); };
    // The reply handler keeps a Ref instead of the reference and asks it again when the answer
    // arrives. A null then means there is no client left to write to, and the request ends as a
    // failure.
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest(function, std::move(argument)),
        [self, label, apply, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            // Logged ahead of the checks below, which may return early.
            LogScriptLines(result);
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!r.is_object() || !live) {
                Debug::Log("ServerNetworkManager." + label + ": No json result exists");
                return fail();
            }
            // The error test comes before apply, so a refused request leaves the local copies as
            // they were.
            if (FeatureReply::BooleanError(r)) return fail();
            // The copies are written before onSuccess runs, so a callback can read the new values
            // from the client. The requests that return a number rely on this order too: apply
            // fills a shared value that onSuccess then reads.
            if (apply) apply(*live, r);
            Call(onSuccess);
        },
        [label, fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager." + label + ": " + error.message);
            fail();
        });
    // A request turned down at the call itself is reported here. The rule of one callback rests on
    // neither lambda running in that case.
    if (refused) fail();
}

} // namespace

// The day is taken from the Timer's UTC time, not from the device's time zone, so it changes at
// midnight UTC for players everywhere. Both playtime requests send this text, which keeps their
// day comparable.
std::string TodayOnServerClock() { return datetext::FormatDate(datetext::DateOf(Timer::NowUTC())); }

// Sends the kind as flags, then handles the reply in three ways: gems are added and reported at
// once, device-kept items wait for a player-data sync, and the rest wait for an inventory reload.
// onSuccess gets the item and count the backend named, not anything worked out here.
void RequestDailyReward(ServerNetworkManager& backend, DailyRewardType type, std::function<void(const DailyRewardModel&)> onSuccess,
                                              std::function<void()> onFailure) {
    const int index = static_cast<int>(type);
    auto fail = [onFailure] { Call(onFailure); };
    // The index later selects an entry of the ticket and count arrays, so a value outside the
    // kinds is refused before anything is sent.
    if (index < 0 || index >= static_cast<int>(DailyRewardType::MAXCNT)) return fail();
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("getDailyReward", DailyFlags(type)),
        [self, index, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            // Without a live inventory there is nowhere to write the grant, so the answer counts
            // as failed even if the backend paid it.
            if (!live || !live->inventory) return fail();
            if (!r.is_object()) {
                Debug::Log("ServerNetworkManager.RequestDailyReward: No json result exists");
                return fail();
            }
            if (FeatureReply::BooleanError(r)) return fail();
            DailyRewardModel model;
            model.ItemId = TextAt(r, "itemId").value_or("");
            model.ItemCount = Int32At(r, "count").value_or(0);
            InventoryModel& inventory = *live->inventory;
            const bool gems = model.ItemId == "gem";
            rewards::GrantOutcome outcome;
            if (gems) {
                if (AnalyticsController* analytics = AnalyticsController::Instance()) {
                    // The three gem figures are pushed before the two counters below are cleared;
                    // the other way round the acquired and used events would report zero.
                    analytics->SingleEventPush(AnalyticsController::EVENTNAME::total_gem_event, live->TotalGem(), true);
                    analytics->SingleEventPush(AnalyticsController::EVENTNAME::acquired_gem_event, live->AcquiredGem(), true);
                    analytics->SingleEventPush(AnalyticsController::EVENTNAME::use_gem_event, live->UsedGem(), true);
                }
                live->AcquiredGem(0);
                live->UsedGem(0);
                // Gems take this path instead of ApplyGrantedItem, whose gem branch adds without
                // the clamp.
                AddGems(inventory, model.ItemCount);
            } else {
                // The outcome decides how the request finishes. For example "gold" is added to the
                // device's gold and sets isSyncInventory, while "vip" is not mirrored on the daily
                // road and leaves that flag false, so it ends in the reload.
                outcome = ApplyGrantedItem(*live, GrantRoad::DailyReward, model.ItemId, model.ItemCount);
            }
            // One ticket is used and one receipt counted for the kind, whatever the item was. This
            // happens before the sync or reload starts, so a sync that then fails does not put the
            // ticket back.
            inventory.DailyRewardTicket[static_cast<size_t>(index)] -= 1;
            live->dailyRewardCount[static_cast<size_t>(index)] += 1;
            // The plain daily kind has index 0 and sends no event. The others are shifted by one,
            // so index 1 takes the first entry; a new kind needs its own entry in the table, in
            // enum order.
            if (AnalyticsController* analytics = AnalyticsController::Instance(); analytics && index > 0) {
                static constexpr AnalyticsController::EVENTNAME kEvents[] = {
                    AnalyticsController::EVENTNAME::New_User_Reward, AnalyticsController::EVENTNAME::Special_Daily_Reward,
                    AnalyticsController::EVENTNAME::NewbiePackage_Daily_Reward};
                analytics->SingleEventPush(kEvents[index - 1], live->dailyRewardCount[static_cast<size_t>(index)] + 1, true);
            }
            if (gems) {
                if (onSuccess) onSuccess(model);
                return;
            }
            // The sync has to succeed before the caller hears of success, since until then the
            // item exists only in the device's records.
            if (outcome.isSyncInventory) {
                return SyncThen(*live, "RequestDailyReward", [onSuccess, model] {
                    if (onSuccess) onSuccess(model);
                }, fail);
            }
            // The bool the reload hands over is ignored, so onSuccess runs whichever value it has.
            // The stats are refreshed first, so a screen opened by the callback shows figures that
            // include the reward.
            live->GetInventory([onSuccess, model](bool) {
                outgame::RefreshStats();
                if (onSuccess) onSuccess(model);
            });
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.RequestDailyReward: " + error.message);
            fail();
        });
    if (refused) fail();
}

// Sends the seconds counted on the device and takes back the backend's record, which then replaces
// the local one in memory and in the preferences. The failure callback gets an error code rather
// than a text.
void RefreshDailyPlaytime(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void(int32_t)> onFailure) {
    auto fail = [onFailure](int32_t code) {
        if (onFailure) onFailure(code);
    };
    // The day is read once and captured. If midnight passes while the answer is on its way, the
    // preferences still store the day that the sent seconds belong to.
    const std::string today = TodayOnServerClock();
    // A client that has no playtime record yet reports 0 seconds.
    Json argument{{"playtime", backend.dailyPlaytimeInfo ? backend.dailyPlaytimeInfo->PlaytimeSecond : 0}, {"lastTimeDay", today}};
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("refreshDailyPlaytime", std::move(argument)),
        [self, today, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!live) return fail(static_cast<int32_t>(NetWorkErrorCode::NET_ERROR));
            const int32_t code = FeatureReply::IntegerError(r, -10000);
            // This code is only given a log line of its own; like any code other than 0 it goes on
            // to the failure callback below.
            if (code == -10302) Debug::Log("There is no compensation to receive.");
            if (code != 0) return fail(code);
            // The record arrives as JSON text inside the JSON reply, so it is parsed a second
            // time. It is read into a fresh object and swapped in only when the whole text reads;
            // a bad text keeps the previous record and the request still succeeds.
            if (auto text = TextAt(r, "playtimeReward")) {
                auto read = std::make_shared<DailyPlaytimeInfo>();
                if (auto status = FromJson(*read, *text); status) live->dailyPlaytimeInfo = std::move(read);
                else Debug::LogError("refreshDailyPlaytime: " + status.error);
            }
            // The lines below and later callers use the record without asking, so a default one is
            // made when neither the reply nor an earlier call supplied it.
            if (!live->dailyPlaytimeInfo) live->dailyPlaytimeInfo = std::make_shared<DailyPlaytimeInfo>();
            if (live->user) {
                // The keys begin with the player's id, which keeps the playtime of several
                // accounts on one device apart. Seconds and day are stored as a pair, since the
                // seconds mean nothing without their day.
                engine::Prefs::SetInt(live->user->PlayerId + "_local_playtime", live->dailyPlaytimeInfo->PlaytimeSecond);
                engine::Prefs::SetString(live->user->PlayerId + "_local_lastTimeDay", today);
            }
            Call(onSuccess);
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.RefreshDailyPlaytime: " + error.message);
            fail(-10000);
        });
    if (refused) fail(-10000);
}

// Claims several playtime rewards in one request. The amounts come back as gems and feathers to
// add, while "position" is a state to overwrite.
void ReceivePlaytimeReward(ServerNetworkManager& backend, const std::vector<int32_t>& rewardIndexes, std::function<void()> onSuccess,
                                                 std::function<void(int32_t)> onFailure) {
    auto fail = [onFailure](int32_t code) {
        if (onFailure) onFailure(code);
    };
    // The count is derived from the list, so the two cannot disagree in the request.
    Json argument{{"rewardCount", static_cast<int32_t>(rewardIndexes.size())},
                  {"rewardIndexes", rewardIndexes},
                  {"playtime", backend.dailyPlaytimeInfo ? backend.dailyPlaytimeInfo->PlaytimeSecond : 0},
                  {"lastTimeDay", TodayOnServerClock()},
                  {"QA", ServerNetworkManager::isQA()}};
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("receivePlaytimeReward", std::move(argument)),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            // An empty answer changes nothing and still counts as received.
            if (r.is_null() || !live) return Call(onSuccess);
            // Checked before any write: a reply with a code other than 0 changes neither the
            // position nor the balances.
            if (const int32_t code = FeatureReply::IntegerError(r, -10000); code != 0) return fail(code);
            // An absent position keeps the old one, where an absent amount below counts as 0.
            if (auto position = Int32At(r, "position"); position && live->dailyPlaytimeInfo)
                live->dailyPlaytimeInfo->Position = *position;
            if (live->inventory) {
                AddGems(*live->inventory, Int32At(r, "addGemAmount").value_or(0));
                AddClamped(live->inventory->Feather, Int32At(r, "addFeatherAmount").value_or(0));
            }
            Call(onSuccess);
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.ReceivePlaytimeReward: " + error.message);
            fail(-10000);
        });
    if (refused) fail(-10000);
}

// Only the left limit is updated. A reply without the number still succeeds and leaves the last
// known limit standing.
void GetFreeGemDailyLeftLimit(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure) {
    BooleanRequest(
        backend, "requestFreeGemDailyLeftLimit", std::nullopt, "GetFreeGemDailyLeftLimit",
        [](ServerNetworkManager& live, const Json& r) {
            if (auto left = Int32At(r, "leftLimit")) live.freeGemDailyLeftLimit = *left;
        },
        std::move(onSuccess), std::move(onFailure));
}

void GetFreeGemAds(ServerNetworkManager& backend, std::function<void(int32_t)> onSuccess, std::function<void()> onFailure) {
    // BooleanRequest's onSuccess takes no arguments, so the gem count travels in a shared value:
    // apply writes it and the success lambda reads it. It has to be shared because the two lambdas
    // outlive this function.
    auto gems = std::make_shared<int32_t>(0);
    BooleanRequest(
        backend, "getFreeGemAds", std::nullopt, "GetFreeGemAds",
        [gems](ServerNetworkManager& live, const Json& r) {
            *gems = Int32At(r, "gemCount").value_or(0);
            if (auto next = Int32At(r, "nextFreeGemAdsTimeStamp")) live.nextFreeGemAdsTimeStamp = *next;
            if (auto left = Int32At(r, "leftLimit")) live.freeGemDailyLeftLimit = *left;
            // The limits above are stored even without an inventory; only the gem balance needs
            // one. The callback is told the granted count in both cases.
            if (live.inventory) AddGems(*live.inventory, *gems);
        },
        [gems, onSuccess] {
            if (onSuccess) onSuccess(*gems);
        },
        std::move(onFailure));
}

namespace {

// "updatedReceivedRewardList": a JSON text holding an array of texts; none when it does not read.
std::optional<std::vector<std::string>> ReceivedList(const Json& r) {
    // The middle argument of parse is for a parser callback, and the false turns exceptions off: a
    // broken text gives a discarded value, which is not an array and so yields none. Entries that
    // are not texts are skipped and the others kept.
    auto text = TextAt(r, "updatedReceivedRewardList");
    if (!text) return std::nullopt;
    const Json list = Json::parse(*text, nullptr, false);
    if (!list.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const Json& id : list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

} // namespace

// The reply carries gems to add and the full list of rewards received so far. The list replaces
// the local one, so it must not be appended to.
void RequestGrowthSupportFreeReward(ServerNetworkManager& backend, const std::string& targetRewardId, int32_t index,
                                    std::function<void()> onSuccess, std::function<void()> onFailure) {
    BooleanRequest(
        backend, "requestGrowthSupportFree",
        Json{{"growthSupportRewardId", targetRewardId}, {"index", index}, {"QA", ServerNetworkManager::isQA()}},
        "RequestGrowthSupportFreeReward",
        [](ServerNetworkManager& live, const Json& r) {
            // Each part is taken on its own: a reply with gems but no readable list still adds the
            // gems and leaves the old list in place.
            if (auto gems = Int32At(r, "rewardGemAmount"); gems && live.inventory) AddGems(*live.inventory, *gems);
            if (auto list = ReceivedList(r)) live.receivedGrowthSupportFreeRewardList = std::move(*list);
        },
        std::move(onSuccess), std::move(onFailure));
}

void RequestGrowthSupportReward(ServerNetworkManager& backend, const std::string& targetRewardId, int32_t index,
                                int32_t packageNumber, std::function<void()> onSuccess, std::function<void()> onFailure) {
    BooleanRequest(
        backend, "requestGrowthSupport",
        Json{{"growthSupportRewardId", targetRewardId},
             {"index", index},
             {"packageNumber", packageNumber},
             {"QA", ServerNetworkManager::isQA()}},
        "RequestGrowthSupportSecondReward",
        [packageNumber](ServerNetworkManager& live, const Json& r) {
            if (auto gems = Int32At(r, "rewardGemAmount"); gems && live.inventory) AddGems(*live.inventory, *gems);
            // Package numbers start at 1 and the lists at 0. With one list held and package 3
            // answered, the outer list grows to three, slot 2 is written and slot 1 stays empty
            // until its own package answers. A number below 1 has no slot, so its list is dropped.
            if (auto list = ReceivedList(r); list && packageNumber >= 1) {
                auto& lists = live.receivedGrowthSupportRewardList;
                if (lists.size() < static_cast<size_t>(packageNumber)) lists.resize(static_cast<size_t>(packageNumber));
                lists[static_cast<size_t>(packageNumber - 1)] = std::move(*list);
            }
        },
        std::move(onSuccess), std::move(onFailure));
}

// Trades VIP points for gems. The backend names both amounts, so the points are not compared with
// a price here.
void RequestVIPReward(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure) {
    BooleanRequest(
        backend, "requestVIPReward", Json::object(), "RequestVIPReward",
        [](ServerNetworkManager& live, const Json& r) {
            if (!live.inventory) return;
            // The value is widened before the minus sign, because the lowest 32-bit number has no
            // positive counterpart in 32 bits.
            if (auto used = Int32At(r, "usedVIPPoint")) AddClamped(live.inventory->VipPoint, -int64_t{*used});
            if (auto gems = Int32At(r, "rewardGemAmount")) AddGems(*live.inventory, *gems);
        },
        std::move(onSuccess), std::move(onFailure));
}

// Asks how many minutes have passed for the supply box and hands them to onSuccess; no local copy
// is changed. A missing or negative number becomes 0, so the caller never works out an income from
// negative time.
void RefreshSupplyBox(ServerNetworkManager& backend, std::function<void(int32_t)> onSuccess, std::function<void()> onFailure) {
    auto minutes = std::make_shared<int32_t>(0);
    BooleanRequest(
        backend, "requestSupplyBox", std::nullopt, "RefreshSupplyBox",
        [minutes](ServerNetworkManager&, const Json& r) { *minutes = std::max(Int32At(r, "minPassed").value_or(0), 0); },
        [minutes, onSuccess] {
            if (onSuccess) onSuccess(*minutes);
        },
        std::move(onFailure));
}

// Reports the figures of a supply box payout and expects nothing back: the caller is not told
// whether it arrived. The gold amounts go as text, since a BigInteger can exceed what a JSON
// number holds exactly.
void RefreshSupplyBoxResult(ServerNetworkManager& backend, const BigInteger& prvGold, const BigInteger& nowGold,
                                                  int32_t minsPassedServer, int32_t minsPassedLocal,
                                                  const BigInteger& finalSupplyBoxIncome, const BigInteger& receiveGold) {
    Json argument{{"prvGold", prvGold.ToString()},
                  {"nowGold", nowGold.ToString()},
                  {"minsPassedServer", minsPassedServer},
                  {"minsPassedLocal", minsPassedLocal},
                  {"finalSupplyBoxIncome", finalSupplyBoxIncome.ToString()},
                  {"receiveGold", receiveGold.ToString()}};
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestSupplyBoxResult", std::move(argument)), [](const ExecuteCloudScriptResult&) {},
        [](const BackendError& error) { Debug::Log("ServerNetworkManager.RefreshSupplyBoxResult: " + error.message); });
}

// Reads the event and the last attendance stamp. Failures carry a reason: the backend's own when
// it reports one, otherwise "unknown".
void RefreshAttendanceEventInfo(ServerNetworkManager& backend, std::function<void()> onSuccess,
                                                      std::function<void(const std::string&)> onFailure) {
    auto fail = [onFailure](const std::string& reason) {
        if (onFailure) onFailure(reason);
    };
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestAttendanceEventInfo", Json{{"QA", ServerNetworkManager::isQA()}}),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!r.is_object() || !live) {
                Debug::Log("ServerNetworkManager.RefreshAttendanceEventInfo: No json result exists");
                return fail("unknown");
            }
            // The stamp and the event are taken even from an answer that reports an error.
            if (auto stamp = Int32At(r, "lastAttendanceTimeStamp")) live->lastAttendanceTimestampday = *stamp;
            if (auto text = TextAt(r, "attendanceEventInfo")) {
                auto read = std::make_shared<AttendanceEventInfoModel>();
                // Parsed into a new object first, so a text that does not read leaves the event
                // the screens already use untouched.
                if (auto status = FromJson(*read, *text); status) live->attendanceEventInfo = std::move(read);
                else Debug::LogError("requestAttendanceEventInfo: " + status.error);
            }
            if (auto reason = FeatureReply::BooleanError(r)) return fail(*reason);
            Call(onSuccess);
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.RefreshAttendanceEventInfo: " + error.message);
            fail("unknown");
        });
    if (refused) fail("unknown");
}

// Pays the chosen reward by its item code: currencies are mirrored and finish at once, a relic
// goes into the device's records and needs a sync, and any other code fails.
void RequestAttendanceEventReward(ServerNetworkManager& backend, int32_t selectedRewardIndex, std::function<void()> onSuccess,
                                                        std::function<void()> onFailure) {
    auto fail = [onFailure] { Call(onFailure); };
    engine::Ref<ServerNetworkManager> self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("requestAttendanceEventReward", Json{{"selectedRewardIndex", selectedRewardIndex}, {"QA", ServerNetworkManager::isQA()}}),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!r.is_object() || !live || !live->inventory) {
                Debug::Log("ServerNetworkManager.RequestAttendanceEventReward: No json result exists");
                return fail();
            }
            if (FeatureReply::BooleanError(r)) return fail();
            AttendanceEventRewardModel reward;
            reward.ItemId = TextAt(r, "itemId").value_or("");
            reward.ItemCode = TextAt(r, "itemCode").value_or("");
            reward.ItemCount = Int32At(r, "count").value_or(0);
            if (auto stamp = Int32At(r, "lastAttendanceTimeStamp")) live->lastAttendanceTimestampday = *stamp;
            InventoryModel& inventory = *live->inventory;
            // Gems are handled apart from the table below because they have no plain field that a
            // member pointer could name.
            if (reward.ItemCode == "GE") {
                AddGems(inventory, reward.ItemCount);
                return Call(onSuccess);
            }
            // The other backend currencies are paid into their balances too: mirrored, not a failure.
            static constexpr std::pair<std::string_view, int32_t InventoryModel::*> kBalances[] = {
                {"FE", &InventoryModel::Feather},
                {"RD", &InventoryModel::RuneDust},
                {"LA", &InventoryModel::LatentAbilityStone},
                {"VP", &InventoryModel::VipPoint}};
            // The first matching code ends the request. These balances are kept by the backend, so
            // no sync follows.
            for (const auto& [code, counter] : kBalances)
                if (reward.ItemCode == code) {
                    AddClamped(inventory.*counter, reward.ItemCount);
                    return Call(onSuccess);
                }
            if (reward.ItemCode != "relic") return fail();
            // A relic already owned gains copies and keeps its level; only a new id gets a record,
            // at level 1 and marked new.
            if (auto owned = lookup::FindById(inventory.RelicList, reward.ItemId)) {
                owned->Count += reward.ItemCount;
            } else {
                auto relic = std::make_shared<RelicModel>();
                relic->Id = reward.ItemId;
                relic->Count = reward.ItemCount;
                relic->Level = 1;
                relic->IsNew = true;
                const int32_t number = outgame::ItemIndex(reward.ItemId).value_or(1);
                // Ids count from 1 and the enum from 0, so relic_07 becomes 6. An id without a
                // readable number counts as 1 and takes the first type, and a number past the last
                // type takes BOSS_HP.
                relic->RelicType = static_cast<RelicType>(std::clamp(number - 1, 0, static_cast<int>(RelicType::BOSS_HP)));
                inventory.RelicList.push_back(std::move(relic));
            }
            // The relic is already in the list by now, so the sync carries it. If the sync fails,
            // the caller hears of a failure while the local record stays.
            SyncThen(*live, "RequestAttendanceEventReward", onSuccess, fail);
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.RequestAttendanceEventReward: " + error.message);
            fail();
        });
    if (refused) fail();
}

// Sends the time zone, the hot-time limits and an account of pending drops settled on reply. It
// has no callbacks, so callers learn the result only from the changed balances.
void UpdateLocTimeValAndHotTimeDrops(ServerNetworkManager& backend) {
    const auto offset = std::chrono::duration_cast<std::chrono::seconds>(Timer::NowLocal().time_since_epoch() -
                                                                         Timer::NowUTC().time_since_epoch());
    // Whole hours, cut towards zero: a zone at +5:30 gives 5 and one at -3:30 gives -3.
    const int32_t localTimeValue = static_cast<int32_t>(offset.count() / 3600);
    // Starts as an array so that a client without an inventory or limits sends an empty list and
    // not a null.
    Json limits = Json::array();
    if (InventoryModel* inventory = backend.Inventory())
        for (const HotTimeItemLimitContainer& entry : inventory->HotTimeItemLimitContainerList)
            limits.push_back(Json(ToJsonValue(entry.ToServerModel())));
    // What is pending now is what the backend pays; drops that come while the answer is on its way stay.
    HotTimeItemContainer sent;
    // This is a copy by value, not a pointer: the live container goes on changing while the
    // request runs, and the reply needs the figures as they were at sending.
    if (InventoryModel* inventory = backend.Inventory(); inventory && inventory->HotTimeItemContainer)
        sent = *inventory->HotTimeItemContainer;
    engine::Ref<ServerNetworkManager> self(backend);
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("updateLocTimeValAndHotTimeDrops",
                    Json{{"localTimeValue", localTimeValue}, {"HotTimeItemLimitContainerList", std::move(limits)}}),
        [self, sent](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live || !live->inventory) return;
            InventoryModel& inv = *live->inventory;
            if (HotTimeItemContainer* held = inv.HotTimeItemContainer.get()) {
                // Only what was pending at sending is taken off. With 5 pending then and 2 more
                // dropped since, 7 - 5 leaves 2 for the next request. The floor of 0 covers a
                // container that was emptied or replaced in between.
                held->HotTimeFeather = std::max(held->HotTimeFeather - sent.HotTimeFeather, 0);
                held->HotTimeRuneDust = std::max(held->HotTimeRuneDust - sent.HotTimeRuneDust, 0);
                held->HotTimeLatentAbilityStone = std::max(held->HotTimeLatentAbilityStone - sent.HotTimeLatentAbilityStone, 0);
            }
            const Json& r = result.FunctionResult;
            if (!r.is_object()) return;
            // These are the backend's totals, so they overwrite the balances. Adding them would
            // count the old balance twice.
            if (auto n = Int32At(r, "currentFeatherAmount")) inv.Feather = *n;
            if (auto n = Int32At(r, "currentRuneDustAmount")) inv.RuneDust = *n;
            if (auto n = Int32At(r, "currentLatentAbilityStoneAmount")) inv.LatentAbilityStone = *n;
        },
        [](const BackendError&) { Debug::LogError("updateLocTimeValAndHotTimeDrops 실패"); });
}

// Writes one drop to the backend's log as a line of text. Nothing local changes, and a failure is
// only logged.
void LogHotTimeEventDrops(ServerNetworkManager& backend, const std::string& item, int32_t count, int32_t stage) {
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("logHotTimeEventDrops",
                    Json{{"dropInfo", Format("Dropped Item : {0} / Count : {1} / Stage : {2}", item, count, stage)}}),
        [](const ExecuteCloudScriptResult&) {},
        [](const BackendError& error) { Debug::Log("ServerNetworkManager.LogHotTimeEventDrops: " + error.message); });
}

namespace {

/// A text member of an object reply; empty when absent or of another kind.
std::string TextAt(const Json& object, const char* key) {
    // Searching a JSON value that is not an object finds nothing, so no separate test is needed.
    // Calls below with a literal key pick this overload over the earlier one, and here an absent
    // key and an empty text look the same.
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// Unlike most requests above, this one changes no local record: the granted types and counts are
// handed to the callback, and applying them is the caller's part. Success can come with some
// indexes refused, so both lists need reading.
void TitleNamingGetCurrentReward(ServerNetworkManager& backend, const std::vector<int32_t>& indexes,
                                 std::function<void(bool success, const GrantedRewards& granted,
                                                    const std::vector<int32_t>& refused)> callback) {
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("timeNamingGetCurrentReward", Json{{"isQa", ServerNetworkManager::isQA()}, {"indexes", indexes}}),
        [callback](const ExecuteCloudScriptResult& result) {
            GrantedRewards granted;
            std::vector<int32_t> refused;
            // The order matters: the object test guards the reads that follow. When any of the
            // tests fails, both lists stay empty and the callback gets false.
            const bool ok = !result.Error && result.FunctionResult.is_object() && !FeatureReply::BooleanError(result.FunctionResult);
            if (ok) {
                if (auto list = result.FunctionResult.find("rewards");
                    list != result.FunctionResult.end() && list->is_array())
                    for (const Json& entry : *list) {
                        // value() throws on anything but an object, so other entries are skipped
                        // first.
                        if (!entry.is_object()) continue;
                        const auto type = EnumHelper::Parse(TextAt(entry, "itemType"), GameItemType::None);
                        const Json count = entry.value("count", Json());
                        // An unknown item type, a missing count and a count of zero or less are
                        // left out one by one; the remaining rewards are still passed on.
                        if (type != GameItemType::None && count.is_number_integer() && count.get<int64_t>() > 0)
                            granted.emplace_back(type, count.get<int64_t>());
                    }
                if (auto list = result.FunctionResult.find("refused"); list != result.FunctionResult.end() && list->is_array())
                    for (const Json& index : *list)
                        if (index.is_number_integer()) refused.push_back(index.get<int32_t>());
            }
            if (!ok) Debug::Log("ServerNetworkManager.TitleNamingGetCurrentReward: refused");
            if (callback) callback(ok, granted, refused);
        },
        [callback](const BackendError& error) {
            Debug::Log("ServerNetworkManager.TitleNamingGetCurrentReward: " + error.message);
            if (callback) callback(false, {}, {});
        });
}

// The caller gets the title's key from the reply and stores or shows it itself. A reply without a
// text key counts as a failure, so on success the key is one the backend sent.
void SetNamingTitle(ServerNetworkManager& backend, int32_t index,
                    std::function<void(bool success, const std::string& titleKey)> callback) {
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("setNamingTitle", Json{{"isQa", ServerNetworkManager::isQA()}, {"index", index}}),
        [callback](const ExecuteCloudScriptResult& result) {
            const bool ok = !result.Error && result.FunctionResult.is_object() && !FeatureReply::BooleanError(result.FunctionResult) &&
                            result.FunctionResult.value("titleKey", Json()).is_string();
            // The reply is const, and reading an absent key of a const object by brackets is
            // undefined, so it is read only once ok has proved the key is there.
            if (callback) callback(ok, ok ? result.FunctionResult["titleKey"].get<std::string>() : std::string());
        },
        [callback](const BackendError& error) {
            Debug::Log("ServerNetworkManager.SetNamingTitle: " + error.message);
            if (callback) callback(false, {});
        });
}

// Reports the reward of one guide mission without applying it. A count that is an integer is
// required for success; the type is not, so a caller must be ready for GameItemType::None together
// with true.
void GuideMissionReward(ServerNetworkManager& backend, int32_t position,
                        std::function<void(bool success, GameItemType type, int64_t count, const std::string& reason)> callback) {
    (void)BackendClient::ExecuteCloudScript(
        backend.MakeRequest("guideMissionReward", Json{{"isQa", ServerNetworkManager::isQA()}, {"position", position}}),
        [callback](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            const bool ok = !result.Error && r.is_object() && !FeatureReply::BooleanError(r) && r.value("count", Json()).is_number_integer();
            const auto type = ok ? EnumHelper::Parse(TextAt(r, "itemType"), GameItemType::None) : GameItemType::None;
            // The reason is filled only for a refusal that came as an object. It is empty when the
            // transport failed or the answer had no readable reason, so an empty reason does not
            // mean success.
            const std::string reason = !ok && r.is_object() ? TextAt(r, "reasonOfError") : std::string();
            // The count is read only when ok holds, since that is what proved it present and an
            // integer; otherwise the callback gets 0.
            if (callback) callback(ok, type, ok ? r["count"].get<int64_t>() : 0, reason);
        },
        [callback](const BackendError& error) {
            Debug::Log("ServerNetworkManager.GuideMissionReward: " + error.message);
            if (callback) callback(false, GameItemType::None, 0, {});
        });
}

} // namespace game::rewards
