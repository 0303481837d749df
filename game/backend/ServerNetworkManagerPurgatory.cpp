// The purgatory requests: the day's entries and floors, the start of a battle or a sweep, the end and
// the sweep with their rewards mirrored into the player's currencies (reply convention 2).
#include "game/live/TitleNamingController.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/backend/SideModeCall.h"
#include "game/model/GameItemType.h"
#include "game/model/NetWorkErrorCode.h"
#include "game/shell/Debug.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

using sidemodes::Int;
using sidemodes::Text;

constexpr int32_t kTransport = static_cast<int32_t>(NetWorkErrorCode::ARGS_SETTING_ERROR);
// Reported when SetCurrencyValue refuses a reward, which keeps that case apart from the transport
// code.
constexpr int32_t kRefusedReward = static_cast<int32_t>(NetWorkErrorCode::PURGATORY_NOTFINDREWAED);

// A reward type by its value name or its number in text; none for anything else ("None" included).
std::optional<GameItemType> RewardType(const std::string& type) {
    if (type.empty()) return std::nullopt;
    // Digits are tried before names. The range test must stay ahead of the cast, because
    // ConvertRewardModelId uses the result as an array index: "3" passes, while "0" and "15" give
    // none.
    if (auto number = ParseInt32(type)) {
        if (*number < 1 || *number > 14) return std::nullopt;
        return static_cast<GameItemType>(*number);
    }
    // An unknown name falls back to None, which the range test below turns into no value.
    const auto parsed = EnumHelper::Parse(type, GameItemType::None);
    const auto n = static_cast<int32_t>(parsed);
    if (n < 1 || n > 14) return std::nullopt;
    return parsed;
}

// Convention 2 for the three requests that take a code.
void PurgatoryCall(ServerNetworkManager_SideModes& requests, const char* function, Json argument, const char* tag,
                   std::function<void(const Json&)> onResult, ServerNetworkManager_SideModes::CodeFailure onFailure) {
    // Handles just the missing reply and the lost request. An error code inside a reply is left to
    // onResult, which is what allows EndPurgatory to skip the reply of a lost battle.
    auto fail = [onFailure](int32_t code) {
        if (onFailure) onFailure(code);
    };
    sidemodes::Send(
        requests, function, std::move(argument), 0, tag, std::string(tag) + " Result: ", std::move(onResult),
        [fail](bool) { fail(kTransport); });
}

} // namespace

std::string ServerNetworkManager_SideModes::ConvertRewardModelId(const std::string& type) {
    // Indexed by the number of the GameItemType. The 15 entries cover 0 to 14 and match the upper
    // bound in RewardType, so a new type needs both changed together. Type "1" gives "gold"; type
    // "7" gives "None", which SetPurgatoryResultData leaves out of its lists.
    static constexpr const char* kIds[] = {"None",          "gold",      "gem",        "feather",
                                           "rune_dust",     "heart",     "enhanceStone", "None",
                                           "latent_ability_stone", "vip", "keyOfAngel", "celestial_gem",
                                           "keyOfUriel",    "sky_ember", "echo_stone"};
    const auto kind = RewardType(type);
    return kind ? kIds[static_cast<int32_t>(*kind)] : "None";
}

// Adds the amount to the balance rather than replacing it. It returns false, with nothing changed,
// for an unreadable type, a missing inventory or a type without a case below. An unreadable amount
// counts as 0 and still returns true.
bool ServerNetworkManager_SideModes::SetCurrencyValue(const std::string& type, const std::string& amount) {
    // Must come before RewardType, which gives no value for "None" and would make a reply without
    // a reward look refused. An empty type does not match here and is refused.
    if (type == "None") return true;
    const auto kind = RewardType(type);
    InventoryModel* inventory = client().Inventory();
    if (!kind || !inventory) return false;
    auto small = [&] { return ParseInt32(amount).value_or(0); };
    auto big = [&] { return BigInteger::Parse(amount).value_or(BigInteger(0)); };
    switch (*kind) {
    case GameItemType::GOLD: inventory->Gold = inventory->Gold + big(); return true;
    case GameItemType::GEM: inventory->Gem(inventory->Gem() + small()); return true;
    case GameItemType::FEATHER: inventory->Feather += small(); return true;
    case GameItemType::HEART: inventory->Heart = inventory->Heart + big(); return true;
    case GameItemType::ENHANCE_STONE: inventory->EnhanceStone += ParseInt64(amount).value_or(0); return true;
    case GameItemType::ECHO_STONE: inventory->EchoStone += small(); return true;
    default: return false;
    }
}

Json ServerNetworkManager_SideModes::BeforeSyncInventoryData() const {
    const InventoryModel* inventory = client().Inventory();
    // Keeps the same three keys when there is no inventory. Gold and Heart are text in both forms,
    // since they are BigInteger values, and EnhanceStone is a plain number.
    if (!inventory) return Json{{"Gold", "0"}, {"Heart", "0"}, {"EnhanceStone", 0}};
    return Json{{"Gold", inventory->Gold.ToString()},
                {"Heart", inventory->Heart.ToString()},
                {"EnhanceStone", inventory->EnhanceStone}};
}

void ServerNetworkManager_SideModes::RefreshPurgatory(std::function<void(bool)> onSuccess, Action onFailed) {
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    sidemodes::Send(
        *this, "refreshPurgatory", Json::object(), 0, "ServerNetworkManager.RefreshPurgatory",
        "   >>>>>> Refresh Purgatory Result: ",
        [self, onSuccess](const Json& r) {
            // the refresh's "error" is not examined
            PurgatoryUserInfoModel& info = self->client().PurgatoryUserInfo;
            // Each count is replaced only when the reply has a readable one; otherwise the last
            // known value stays.
            if (auto v = Int(r, "leftEnterCount")) info.leftEnterCount = *v;
            if (auto v = Int(r, "clearedFloor")) {
                info.clearedFloor = *v;
                // The title condition is updated with the floor just stored, so it is skipped when
                // the reply names no floor.
                TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::PURGATORY_FLOOR, *v);
            }
            const bool meets = ServerNetworkManager::CheckMinVersion(r);
            if (onSuccess) onSuccess(meets);
        },
        [onFailed](bool replied) {
            // Warns for a lost request only; Send has already logged a reply without a JSON
            // object.
            if (!replied) Debug::LogWarning("Fail Refresh Purgatory Popup");
            if (onFailed) onFailed();
        });
}

void ServerNetworkManager_SideModes::StartPurgatory(Action onSuccess, CodeFailure onFailure, int32_t count, bool isSweep) {
    // A battle sends the stored floor and a count of 1, whatever count was passed. A sweep sends
    // the floor below and the caller's count. With clearedFloor 12, a battle sends floor 12, and a
    // sweep of 5 sends floor 11 with Count 5.
    const int32_t cleared = client().PurgatoryUserInfo.clearedFloor;
    PurgatoryCall(
        *this, "purgatoryStart", Json{{"floor", isSweep ? cleared - 1 : cleared}, {"Count", isSweep ? count : 1}},
        "ServerNetworkManager.StartPurgatory",
        [onSuccess, onFailure](const Json& r) {
            if (const int32_t code = FeatureReply::IntegerError(r, kTransport)) {
                if (onFailure) onFailure(code);
                return;
            }
            if (onSuccess) onSuccess();
        },
        onFailure);
}

// Shared by the end and the sweep. The order is: refuse on an error code, add the rewards to the
// inventory, take the gem cost, then hand the display ids and amounts to the caller.
void ServerNetworkManager_SideModes::SetPurgatoryResultData(const Json& r, bool withFirstClear,
                                                            const PurgatoryReward& onSuccess,
                                                            const CodeFailure& onFailure) {
    if (const int32_t code = FeatureReply::IntegerError(r, kTransport)) {
        if (onFailure) onFailure(code);
        return;
    }
    struct Reward {
        std::string id, count;
    };
    // Text also accepts numbers, so a count of 500 and a count of "500" read alike. A missing id
    // becomes empty text, which SetCurrencyValue refuses; "None" is the id that passes without a
    // reward.
    std::vector<Reward> rewards{{Text(r, "RewardItemId").value_or(""), Text(r, "RewardItemCount").value_or("0")}};
    if (withFirstClear)
        rewards.push_back({Text(r, "FirstClearItemId").value_or(""), Text(r, "FirstClearItemCount").value_or("0")});
    const int32_t exEnterCost = Int(r, "exEnterCost").value_or(0);
    for (const Reward& reward : rewards)
        if (!SetCurrencyValue(reward.id, reward.count)) {
            Debug::LogWarning("Reward item id converting error(string to GameItemType)");
            if (onFailure) onFailure(kRefusedReward);
            return;
        }
    // Reached only after no reward was refused. A missing exEnterCost was read as 0 and leaves the
    // gems unchanged.
    if (InventoryModel* inventory = client().Inventory()) inventory->Gem(inventory->Gem() - exEnterCost);
    std::vector<std::string> ids;
    std::vector<BigInteger> amounts;
    for (const Reward& reward : rewards) {
        const std::string id = ServerNetworkManager_SideModes::ConvertRewardModelId(reward.id);
        // Skipped before either list grows, so ids and amounts keep matching indexes. A gold
        // reward beside a "None" first clear leaves one entry in each list.
        if (id == "None") continue;
        ids.push_back(id);
        amounts.push_back(BigInteger::Parse(reward.count).value_or(BigInteger(0)));
    }
    // The pointers refer to local lists and are valid only during the call; a callback that needs
    // them later must copy the contents.
    if (onSuccess) onSuccess(&ids, &amounts);
}

void ServerNetworkManager_SideModes::EndPurgatory(bool isWin, PurgatoryReward onSuccess, CodeFailure onFailure) {
    ServerNetworkManager& live = client();
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    PurgatoryCall(
        *this, "purgatoryEnd",
        Json{{"isWin", isWin}, {"floor", live.PurgatoryUserInfo.clearedFloor}, {"beforeAmount", BeforeSyncInventoryData()}},
        "ServerNetworkManager.EndPurgatory",
        [self, isWin, onSuccess, onFailure](const Json& r) {
            // a lost battle's reply is not read
            if (!isWin) {
                // Two null pointers mark a lost battle, so the callback must test them before
                // reading. A won battle passes real lists, which may be empty.
                if (onSuccess) onSuccess(nullptr, nullptr);
                return;
            }
            // A won battle also reads the first-clear fields. The sweep passes false, and those
            // fields are then ignored.
            self->SetPurgatoryResultData(r, true, onSuccess, onFailure);
        },
        onFailure);
}

// Sends the floor below the stored one, as StartPurgatory does for a sweep: clearedFloor 8 sends
// 7. The balances in beforeAmount are read when the request is built, before any reward of this
// sweep is added.
void ServerNetworkManager_SideModes::SweepPurgatory(int32_t sweepCount, PurgatoryReward onSuccess, CodeFailure onFailure) {
    ServerNetworkManager& live = client();
    engine::Ref<ServerNetworkManager_SideModes> self(*this);
    PurgatoryCall(
        *this, "purgatorySweep",
        Json{{"floor", live.PurgatoryUserInfo.clearedFloor - 1}, {"beforeAmount", BeforeSyncInventoryData()}, {"count", sweepCount}},
        "ServerNetworkManager.SweepPurgatory",
        [self, onSuccess, onFailure](const Json& r) { self->SetPurgatoryResultData(r, false, onSuccess, onFailure); },
        onFailure);
}

} // namespace game
