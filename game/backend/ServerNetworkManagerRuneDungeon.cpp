// The rune dungeon's requests: the day's state and floors, the start, the end and the sweep with their
// runes and dust, and the floor unlock paid in rune dust (hot-time dust handed over with it).
#include "engine/Prefs.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/backend/SideModeCall.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

using sidemodes::Int;

// Convention 1: a true "error" fails with its reason.
void RuneCall(ServerNetworkManager_SideModes& requests, const char* function, Json argument, const char* tag,
              const char* resultLine, std::function<void(const Json&)> onResult,
              ServerNetworkManager_SideModes::ReasonFailure onFailure) {
    // Wraps the callback once so that both the refused reply and the missing one can report
    // without testing for an empty function.
    auto fail = [onFailure](const std::string& reason) {
        if (onFailure) onFailure(reason);
    };
    sidemodes::Send(
        requests, function, std::move(argument), 0, tag, resultLine,
        [onResult, fail](const Json& r) {
            // Returns before onResult, so the handlers given to this helper see only replies
            // without an error.
            if (auto reason = FeatureReply::BooleanError(r)) return fail(*reason);
            onResult(r);
        },
        [fail](bool) { fail("unknown"); });
}

} // namespace

void ServerNetworkManager_SideModes::RefreshRuneDungeon(std::function<void(bool)> onSuccess, Action onFailure) {
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    RuneCall(
        *this, "runeDungeonRefresh", Json::object(), "ServerNetworkManager.RefreshRuneDungeon",
        "   >>>>>> Refresh RuneDungeon Result: ",
        [self, onSuccess](const Json& r) {
            ServerNetworkManager& live = self->client();
            // The three values are independent: one that is absent or unreadable keeps its old
            // copy and does not stop the others.
            if (auto v = Int(r, "dailyLimitLeft")) live.runeDungeon.DailyLimitLeft = *v;
            if (auto v = Int(r, "unlockedRuneFloor")) live.highestUnlockRuneDungeonFloor = *v;
            if (auto v = Int(r, "clearedRuneFloor")) live.highestClearedRuneDungeonFloor = *v;
            const bool meets = ServerNetworkManager::CheckMinVersion(r);
            if (onSuccess) onSuccess(meets);
        },
        [onFailure](const std::string&) {
            // The reason is dropped, because this method's failure callback takes no argument.
            if (onFailure) onFailure();
        });
}

void ServerNetworkManager_SideModes::StartRuneDungeon(Action onSuccess, ReasonFailure onFailure) {
    RuneCall(
        *this, "runeDungeonStart", Json::object(), "ServerNetworkManager.StartRuneDungeon",
        "   >>>>>> Start RuneDungeon Result: ",
        [onSuccess](const Json&) {
            // The reply's content is not read; the daily limit is updated by RefreshRuneDungeon.
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

// Books the reply of both the end and the sweep into the client's copies, then passes the rune ids
// and the dust on. Without an inventory the gems and dust are not booked, but runes are still
// added, since their list belongs to the client.
void ServerNetworkManager_SideModes::ApplyRuneReward(const Json& r, const RuneReward& onSuccess) {
    ServerNetworkManager& live = client();
    InventoryModel* inventory = live.Inventory();
    if (auto gems = Int(r, "requiredGem"); gems && inventory) inventory->Gem(inventory->Gem() - *gems);
    std::vector<std::string> runeIds;
    // The runes arrive as JSON text inside the reply, such as ["a","b"] in one string, and need a
    // second parse. With exceptions turned off, bad text gives a discarded value that is not an
    // array, so it ends in the warning instead of a throw.
    if (auto text = sidemodes::Text(r, "rewardRunes")) {
        const Json list = Json::parse(*text, nullptr, false);
        if (list.is_array()) {
            for (const Json& id : list)
                if (id.is_string()) runeIds.push_back(id.get<std::string>());
        } else {
            Debug::LogWarning("ServerNetworkManager: the rewarded runes do not read: " + *text);
        }
    }
    const bool isNew = r.is_object() && r.value("isNew", false) == true;
    // Stays -1 when the reply names no dust, which lets the callback tell that apart from a reward
    // of 0. The -1 is not added to the inventory.
    int32_t dust = -1;
    if (auto v = Int(r, "rewardRuneDust")) {
        dust = *v;
        if (inventory) inventory->RuneDust += dust;
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    for (const std::string& id : runeIds) {
        // The balance row supplies the type, rank and power of a new rune. Without the balance, no
        // rune is booked. The id still reaches onSuccess in either case, because runeIds is passed
        // on whole.
        auto row = balance ? balance->RuneBalanceInfo.FindById(id) : nullptr;
        if (!row) continue; // a rune the balance does not know changes nothing
        bool owned = false;
        // The list is searched again for each id, so repeats add up: a new rune named twice is
        // created with count 1 by the first pass and raised to 2 by the second. Null entries in
        // the owned list are passed over.
        for (auto& rune : live.ownedRuneList)
            if (rune && rune->RuneId == id) {
                rune->Count += 1;
                owned = true;
                break;
            }
        if (!owned)
            live.ownedRuneList.push_back(
                std::make_shared<RuneInstanceModel>(id, row->Type, row->Rank, row->Power, 1, nullptr));
    }
    if (isNew) engine::Prefs::SetInt("reddot_UIPopupRune", 1);
    if (onSuccess) onSuccess(runeIds, dust);
}

// The result of the run is only sent along. What gets booked depends on the reply alone, for a
// lost run as for a won one.
void ServerNetworkManager_SideModes::EndRuneDungeon(bool didWin, int32_t floor, RuneReward onSuccess,
                                                    ReasonFailure onFailure) {
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    RuneCall(
        *this, "runeDungeonEnd", Json{{"didWin", didWin}, {"floor", floor}}, "ServerNetworkManager.EndRuneDungeon",
        "   >>>>>> End RuneDungeon Result: ", [self, onSuccess](const Json& r) { self->ApplyRuneReward(r, onSuccess); },
        std::move(onFailure));
}

void ServerNetworkManager_SideModes::SweepRuneDungeon(int32_t floor, int32_t loopNumber, RuneReward onSuccess,
                                                      ReasonFailure onFailure) {
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    RuneCall(
        *this, "runeDungeonSweep", Json{{"floor", floor}, {"loopNumber", loopNumber}},
        "ServerNetworkManager.runeDungeonSweep", "   >>>>>>  runeDungeonSweep Result: ",
        [self, onSuccess](const Json& r) { self->ApplyRuneReward(r, onSuccess); }, std::move(onFailure));
}

void ServerNetworkManager_SideModes::UnlockRuneDungeonFloor(int32_t floor, Action onSuccess, ReasonFailure onFailure) {
    ServerNetworkManager& live = client();
    InventoryModel* inventory = live.Inventory();
    // Raised before the request goes out and lowered when a reply arrives, so it covers the time
    // in which the local rune dust may be out of date.
    live.isUsingRuneDust = true;
    // Stays 0 when the inventory or its hot-time container is missing, so the field is still sent.
    const int32_t hotTimeDust =
        inventory && inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeRuneDust : 0;
    Json argument{{"targetFloor", floor},
                  {"hotTimeRuneDust", hotTimeDust},
                  {"HotTimeItemLimitContainerList", GearRequests::HotTimeLimitList(inventory)}};
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    auto fail = [onFailure](const std::string& reason) {
        if (onFailure) onFailure(reason);
    };
    // Calls Send directly instead of RuneCall, because the flag must also be lowered on a reply
    // that carries an error, and RuneCall hides both that reply and whether one arrived at all.
    sidemodes::Send(
        *this, "runeDungeonFloorUnlock", std::move(argument), 0, "ServerNetworkManager.UnlockRuneDungeon",
        "   >>>>>> Unlock RuneDungeon Result: ",
        [self, onSuccess, fail](const Json& r) {
            ServerNetworkManager& live = self->client();
            // Lowered before the error check; after the early return below, a refused unlock would
            // otherwise leave it raised.
            live.isUsingRuneDust = false;
            if (auto reason = FeatureReply::BooleanError(r)) return fail(*reason);
            if (InventoryModel* inventory = live.Inventory()) {
                // The reply gives the balance left, so it replaces the local amount instead of
                // being subtracted from it.
                inventory->RuneDust = Int(r, "remainingRuneDust").value_or(0);
                // This dust was handed over with the request; emptying it keeps the next unlock
                // from sending it again.
                if (inventory->HotTimeItemContainer) inventory->HotTimeItemContainer->HotTimeRuneDust = 0;
            }
            if (onSuccess) onSuccess();
        },
        [self, fail](bool replied) {
            // a reply of any kind ends the spend; a lost request leaves it for the next reply
            if (replied && self.get()) self->client().isUsingRuneDust = false;
            // Reported even when the component is gone, since fail holds just the caller's
            // callback.
            fail("unknown");
        });
}

} // namespace game
