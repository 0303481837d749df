// The tower requests of the backend client: refresh, floors, deploy, retreat, the climb without a fight
// and the battle's start and end reports, mirrored into the tower copies.
#include <cmath>

#include "game/live/TitleNamingController.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// A reply value as text: texts as they are, numbers in their JSON form.
std::optional<std::string> TextOf(const Json& r, const char* key) {
    // Null counts as absent, so a key sent as null leaves the caller's field alone just as a
    // missing key does. Arrays and objects also give nothing, which means nested data is only
    // picked up when the backend sends it as JSON inside a text.
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::nullopt;
}

// Going through text lets the backend send 1.5 or "1.5" and get the same value. Text that does not
// parse gives nothing rather than 0, so callers can keep what they have.
std::optional<double> DecimalOf(const Json& r, const char* key) {
    auto text = TextOf(r, key);
    return text ? ParseDouble(*text) : std::nullopt;
}

// Two parses are tried because a JSON number stored as a double is written out with its decimal
// point: 12 becomes the text "12" and is read directly, while 12.0 becomes "12.0" and needs the
// decimal route below.
std::optional<int32_t> IntegerOf(const Json& r, const char* key) {
    auto text = TextOf(r, key);
    if (!text) return std::nullopt;
    if (auto n = ParseInt32(*text)) return n;
    // a whole number written as a decimal
    if (auto d = ParseDouble(*text); d && std::isfinite(*d)) return TruncateToInt32(*d);
    return std::nullopt;
}

// The tower keys of a reply into the record; absent keys leave their fields.
void ReadTowerKeys(TowerModel& tower, const Json& r) {
    if (auto v = DecimalOf(r, "collectedGems")) tower.CollectedGems = static_cast<float>(*v);
    if (auto v = DecimalOf(r, "collectedFeathers")) tower.CollectedFeathers = static_cast<float>(*v);
    if (auto v = DecimalOf(r, "collectedLatentAbilityStones")) tower.CollectedLatentAbilityStones = static_cast<float>(*v);
    if (auto v = IntegerOf(r, "currentFloor")) tower.Floor = *v;
    if (auto v = IntegerOf(r, "secondLeft")) tower.SecondLeft = *v;
    if (auto v = IntegerOf(r, "rewardRate")) tower.RewardRate = static_cast<float>(*v);
    if (auto v = IntegerOf(r, "rewardFeatherRate")) tower.RewardFeatherRate = static_cast<float>(*v);
    if (auto v = IntegerOf(r, "rewardLatentAbilityStoneRate")) tower.RewardLatentAbilityStoneRate = static_cast<float>(*v);
    // The log arrives as a text holding a JSON array, so it needs a second parse. An absent or
    // empty text keeps the current log without a warning.
    if (auto text = TextOf(r, "defenceRecords"); text && !text->empty()) {
        // a damaged log keeps the one the record had
        const Json records = Json::parse(*text, nullptr, false);
        std::vector<TowerBattleLogModel> log;
        // One flag covers the whole log: a single entry that does not read turns it false, the
        // remaining entries are no longer converted, and the half-filled list is dropped. The
        // record therefore holds either the complete new log or the complete old one. An empty
        // array is readable and clears the log.
        bool readable = records.is_array();
        for (const Json& entry : readable ? records : Json::array()) {
            TowerBattleLogModel record;
            readable = readable && entry.is_object() && FromJsonValue(record, entry);
            log.push_back(std::move(record));
        }
        if (readable) tower.BattleLog = std::move(log);
        else Debug::LogWarning("ServerNetworkManager: the tower's defence records do not read");
    }
}

using Handler = std::function<void(ServerNetworkManager&, const Json&)>;

// One tower function: a true "error", a missing result or a transport failure calls onFailure(reason).
void TowerCall(ServerNetworkManager_Arena& requests, const char* function, Json argument, float delay, const char* tag,
               const char* label, Handler onResult, std::function<void(const std::string&)> onFailure) {
    // The flag is written into the argument itself, so callers must pass a JSON object, even an
    // empty one.
    argument["QA"] = ServerNetworkManager::isQA();
    auto request = requests.client().MakeRequest(function, std::move(argument), true, true);
    // The reply comes back after this function has returned, so the callback holds a reference it
    // can test instead of the bare component, which may be gone by then.
    engine::Ref<ServerNetworkManager_Arena> self(requests);
    // Every failure path ends here, so the caller's onFailure may be empty and is tested in one
    // place.
    auto fail = [onFailure](const std::string& reason) {
        if (onFailure) onFailure(reason);
    };
    // The return value is set when the call is refused at once. That case is reported at the
    // bottom of this function, separately from the transport callback.
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, tag, label, onResult, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager_Arena* live = self.get();
            const Json& r = result.FunctionResult;
            // A component that no longer exists is treated like a missing result: the caller still
            // hears "unknown", and no handler runs against a client that cannot be reached.
            if (!live || !r.is_object()) {
                Debug::Log(std::string(tag) + ": No json result exists");
                return fail("unknown");
            }
            Debug::Log(std::string("   >>>>>> ") + label + " Result: " + r.dump());
            // The server time is taken before the error check, so a reply that refuses the request
            // still updates it.
            FeatureReply::ApplyServerTime(r);
            // Handlers run only past this point, so they can rely on an object without a reported
            // error and need no checks of their own. Nothing in the tower copies changes on a
            // refusal.
            if (auto reason = FeatureReply::BooleanError(r)) return fail(*reason);
            onResult(live->client(), r);
        },
        [fail](const BackendError& error) {
            Debug::LogWarning(error.message);
            fail("unknown");
        },
        delay);
    if (refused) fail("unknown");
}

// Adapts callers that do not care why a request failed: the reason is dropped and only the event
// is passed on.
std::function<void(const std::string&)> Silent(std::function<void()> onFailure) {
    return [onFailure](const std::string&) {
        if (onFailure) onFailure();
    };
}

} // namespace

void ServerNetworkManager_Arena::RefreshTower(std::function<void(bool)> onSuccess, std::function<void()> onFailure,
                                        float delayTime) {
    // A delay of 0 is replaced by 1, so a caller cannot ask for an undelayed refresh; any other
    // value is passed on as given.
    TowerCall(
        *this, "towerRefresh", Json::object(), delayTime == 0 ? 1.0f : delayTime, "ServerNetworkManager.RefreshTower",
        "Refresh Tower",
        [onSuccess](ServerNetworkManager& live, const Json& r) {
            // The refresh starts from a blank record, so keys the reply leaves out end at their
            // defaults. The other tower requests read into the existing record and keep such
            // fields.
            live.myTowerData = TowerModel{};
            ReadTowerKeys(live.myTowerData, r);
            TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::TOWER_FLOOR, live.myTowerData.Floor);
            // The cooldowns and the daily limit live on the client, not in the tower record, so
            // resetting the record above does not touch them and an absent key keeps the last
            // known value.
            if (auto v = IntegerOf(r, "cooldownLeft")) live.TowerCooldownLeft = *v;
            if (auto v = IntegerOf(r, "cooldownDeployLeft")) live.TowerCooldownDeployLeft = *v;
            if (auto v = IntegerOf(r, "dailyLimitLeft")) live.TowerDailyLimitLeft = *v;
            const bool meets = ServerNetworkManager::CheckMinVersion(r);
            // Both flags are derived here, not read from the reply, and must follow ReadTowerKeys.
            // Floor 0 means not deployed. Floor 3 with 40 seconds left is deployed but not
            // completed, and floor 3 with 0 seconds left is both. Testing IsDeployed first keeps
            // an empty record, whose seconds may also be 0, from counting as completed.
            live.myTowerData.IsDeployed = live.myTowerData.Floor != 0;
            live.myTowerData.IsCompleted = live.myTowerData.IsDeployed && live.myTowerData.SecondLeft <= 0;
            if (onSuccess) onSuccess(meets);
        },
        Silent(onFailure));
}

void ServerNetworkManager_Arena::RefreshTowerFloors(std::function<void()> onSuccess, std::function<void()> onFailure) {
    TowerCall(
        *this, "towerRefreshFloors", Json::object(), 0, "ServerNetworkManager.RefreshTowerFloors", "Refresh Tower Floors",
        [onSuccess](ServerNetworkManager& live, const Json& r) {
            // The floors also come as a text holding JSON. If the key is absent or its content is
            // not a list, the previous floors stay and onSuccess is still called, so success does
            // not prove that the list was renewed.
            if (auto text = TextOf(r, "floorPlayers")) {
                const Json floors = Json::parse(*text, nullptr, false);
                if (!floors.is_array()) {
                    Debug::LogWarning("ServerNetworkManager.RefreshTowerFloors: floorPlayers is no list of floors");
                } else {
                    // The conditional produces a temporary vector, which this reference keeps
                    // alive to the end of the block. Without settings the sizes are empty, and
                    // every floor gets -1 below.
                    const std::vector<int32_t>& sizes = live.Setting() ? live.Setting()->TowerSizes : std::vector<int32_t>{};
                    std::vector<TowerFloorModel> list;
                    for (size_t i = 0; i < floors.size(); ++i) {
                        TowerFloorModel floor;
                        // Floors count from 1 while the list counts from 0: the first element is
                        // floor 1 and takes sizes[0].
                        floor.Floor = static_cast<int32_t>(i + 1);
                        // a floor past the settings' sizes holds any number
                        floor.MaxAllowedPlayersNumber = i < sizes.size() ? sizes[i] : -1;
                        // Each floor is an object keyed by player id. A floor of another shape is
                        // still added, without players, because skipping it would shift the
                        // position of those after it. A player that does not read is left out
                        // alone.
                        if (floors[i].is_object())
                            for (const auto& [id, player] : floors[i].items()) {
                                TowerFloorUser floorUser;
                                if (player.is_object() && FromJsonValue(floorUser, player))
                                    floor.CurrentPlayers[id] = std::move(floorUser);
                            }
                        list.push_back(std::move(floor));
                    }
                    // The new list replaces the old one only once it is fully built.
                    live.TowerFloorPlayers = std::move(list);
                }
            }
            if (onSuccess) onSuccess();
        },
        Silent(onFailure));
}

void ServerNetworkManager_Arena::DeployTower(std::function<void()> onSuccess, std::function<void()> onFailure) {
    TowerCall(
        *this, "towerDeploy", Json::object(), 1, "ServerNetworkManager.TowerDeploy", "Tower Deploy",
        [onSuccess](ServerNetworkManager& live, const Json& r) {
            ReadTowerKeys(live.myTowerData, r);
            // ReadTowerKeys never sets these flags, so each request has to. A fresh deployment
            // counts as unfinished whatever the seconds left say.
            live.myTowerData.IsDeployed = true;
            live.myTowerData.IsCompleted = false;
            if (onSuccess) onSuccess();
        },
        Silent(onFailure));
}

void ServerNetworkManager_Arena::RetreatTower(std::function<void(int32_t, int32_t, int32_t)> onSuccess,
                                        std::function<void()> onFailure) {
    TowerCall(
        *this, "towerRetreat", Json::object(), 1, "ServerNetworkManager.RetreatTowerTeam", "Retreat Tower Team",
        [onSuccess](ServerNetworkManager& live, const Json& r) {
            // A reward the reply does not name counts as 0, so the sums below and the callback
            // need no special case.
            const int32_t gems = IntegerOf(r, "rewardGem").value_or(0);
            const int32_t feathers = IntegerOf(r, "rewardFeather").value_or(0);
            const int32_t stones = IntegerOf(r, "rewardLatentAbilityStone").value_or(0);
            // Without a loaded inventory the credit is skipped, yet the callback still receives
            // the amounts, so they tell what the backend granted and not what was added locally.
            if (live.inventory) {
                live.inventory->Gem(live.inventory->Gem() + gems);
                live.inventory->Feather += feathers;
                live.inventory->LatentAbilityStone += stones;
            }
            ReadTowerKeys(live.myTowerData, r);
            if (auto v = IntegerOf(r, "cooldownDeployLeft")) live.TowerCooldownDeployLeft = *v;
            if (auto v = IntegerOf(r, "dailyLimitLeft")) live.TowerDailyLimitLeft = *v;
            // The flags are cleared regardless of the floor the reply carries, since a retreated
            // team is neither deployed nor completed.
            live.myTowerData.IsDeployed = false;
            live.myTowerData.IsCompleted = false;
            if (onSuccess) onSuccess(gems, feathers, stones);
        },
        Silent(onFailure));
}

void ServerNetworkManager_Arena::AdvanceTowerWithNoBattle(std::function<void()> onSuccess, std::function<void()> onFailure) {
    TowerCall(
        *this, "towerAdvanceWithNoBattle", Json::object(), 2.5f, "ServerNetworkManager.AdvanceTowerWithNoBattle",
        "Advance Tower With No Battle",
        [onSuccess](ServerNetworkManager& live, const Json& r) {
            ReadTowerKeys(live.myTowerData, r);
            live.myTowerData.IsDeployed = true;
            // Unlike a deployment, this can finish at once, so completion follows the seconds
            // left. If the reply omits "secondLeft", the value already in the record decides.
            live.myTowerData.IsCompleted = live.myTowerData.SecondLeft <= 0;
            if (onSuccess) onSuccess();
        },
        Silent(onFailure));
}

void ServerNetworkManager_Arena::ReportTowerBattleStart(
    const std::string& opponentId,
    std::function<void(bool, const std::string&, const std::string&, int32_t)> onSuccess,
    std::function<void(const std::string&)> onFailure) {
    // The only request here that hands its failure reason to the caller, so onFailure goes in
    // directly instead of through Silent. It leaves the tower copies unchanged.
    TowerCall(
        *this, "towerBattleStart", Json{{"opponentId", opponentId}}, 0, "ServerNetworkManager.ReportTowerBattleStart",
        "Report Tower Battle Start",
        [onSuccess](ServerNetworkManager&, const Json& r) {
            // A JSON boolean turns into the text "true" or "false", so booleans and texts share
            // the comparison below. An absent key means no skip.
            const std::string skip = TextOf(r, "canSkipBecauseOpponentFinished").value_or("false");
            // "True" or "False" in any case
            const bool canSkip = skip.size() == 4 && (skip[0] | 0x20) == 't' && (skip[1] | 0x20) == 'r' &&
                                 (skip[2] | 0x20) == 'u' && (skip[3] | 0x20) == 'e';
            if (onSuccess)
                onSuccess(canSkip, TextOf(r, "opponentUserData").value_or(""), TextOf(r, "opponentInventoryData").value_or(""),
                          IntegerOf(r, "opponentBonusStat").value_or(0));
        },
        onFailure);
}

void ServerNetworkManager_Arena::ReportTowerBattleEnd(bool isWin, std::function<void()> onSuccess,
                                                std::function<void()> onFailure) {
    // The reply is only an acknowledgement: the tower copies keep their values until another
    // request reads new ones.
    TowerCall(
        *this, "towerBattleEnd", Json{{"isWin", isWin}}, 2, "ServerNetworkManager.ReportTowerBattleEnd",
        "Report Tower Battle End",
        [onSuccess](ServerNetworkManager&, const Json&) {
            if (onSuccess) onSuccess();
        },
        Silent(onFailure));
}

} // namespace game
