// The naming titles' and the guide missions' server side: the rewards of claimed titles and of guide
// missions, paid once each from the server's own tables, and the worn title, a profile tag only the server
// writes, for a title the synced record holds claimed and the server's own records show met.
#include <algorithm>
#include <optional>
#include <string>

#include "game/live/TitleNamingDataModel.h"
#include "game/model/GameItemType.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Accounts.h"
#include "server/functions/Functions.h"
#include "server/functions/GemEarnings.h"
#include "server/functions/Rewards.h"
#include "server/functions/TitleProgress.h"
#include "server/functions/TitleRules.h"

namespace server {

using nlohmann::json;

namespace {

constexpr std::string_view kTagPrefix = "namingTitle_";

const json& ArgsOf(FunctionCall& f) {
    static const json kNone = json::object();
    if (f.args.is_null()) return kNone;
    if (!f.args.is_object()) throw ScriptError("InvalidParams", "an argument object is required");
    return f.args;
}

// The backend's currency code of a reward kind; none for what the device keeps.
std::optional<std::string> RewardCode(game::GameItemType type) {
    switch (type) {
    case game::GameItemType::GEM: return "GE";
    case game::GameItemType::FEATHER: return "FE";
    case game::GameItemType::RUNEDUST: return "RD";
    case game::GameItemType::LATENT_ABILITY_STONE: return "LA";
    case game::GameItemType::VIP: return "VP";
    case game::GameItemType::KEY_OF_ANGEL: return "KA";
    case game::GameItemType::KEY_OF_URIEL: return "KU";
    default: return std::nullopt;
    }
}

json Document(Call& c, bool qa, const char* key) {
    json document = TitleDocument(c.title, (qa ? "qa_" + std::string(key) : std::string(key)).c_str());
    if (qa && document.empty()) document = TitleDocument(c.title, key);
    return document;
}

/// The title table as the server holds it, with every row linked to its condition info.
std::vector<game::TitleNamingDataModel> TitleRows(Call& c, bool qa) {
    const json document = Document(c, qa, "balance_titlenaming");
    game::TitleNamingTable table;
    if (!game::FromJsonValue(table, document)) return {};
    game::LinkConditionInfo(table.TitleNaming, table.ConditionInfo);
    return table.TitleNaming;
}

std::optional<game::ServerUserModel> SyncedUser(Call& c) {
    auto text = ReadOnlyValue(c.store, c.playerId, "user_data");
    game::ServerUserModel user;
    if (!text || !game::FromJson(user, *text)) return std::nullopt;
    return user;
}

bool Holds(const std::vector<std::int32_t>& list, std::int64_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

/// Records a reward once under its claim key and pays it into the balance of `code` when the server holds
/// that kind; false when it was recorded before.
bool PayOnce(Call& c, std::int64_t claimKey, const std::string& code, std::int64_t amount, bool serverHeld,
             const std::string& note) {
    auto st = c.store.Prepare("INSERT INTO title_reward_claims (player_id, title_index, item_code, count, at) "
                              "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id, title_index) DO NOTHING");
    st.Bind(1, c.playerId).Bind(2, claimKey).Bind(3, code).Bind(4, amount).Bind(5, c.nowSeconds()).Run();
    if (c.store.Changes() == 0) return false;
    if (serverHeld) AddCurrency(c, code, amount, note);
    return true;
}

} // namespace

// {"isQa", "indexes"} -> {"error", "granted" (the indexes paid), "rewards": [{"index", "itemType", "count"}],
// "refused" (the indexes the server's records do not show earned)}: the backend-held rewards of claimed
// naming titles. Each title is paid once, only when the synced record holds it claimed and the server's
// own records meet its condition, and by the title table's kind and amount, whatever else the device sent.
json TimeNamingGetCurrentReward(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    auto indexes = args.find("indexes");
    if (indexes == args.end() || !indexes->is_array())
        throw ScriptError("InvalidParams", "indexes must be a list of title indexes");
    const auto rows = TitleRows(c, args.value("isQa", false));
    const auto user = SyncedUser(c);
    json granted = json::array(), rewards = json::array(), refused = json::array();
    for (const json& entry : *indexes) {
        if (!entry.is_number_integer()) continue;
        const std::int64_t index = entry.get<std::int64_t>();
        if (!user || !Holds(user->TitleNamingComplets, index)) {
            f.Log("Info", "title reward not claimed in the synced record", std::to_string(index));
            continue;
        }
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Index == index; });
        if (row == rows.end()) continue;
        if (!TitleEarned(c, *row)) {
            f.Log("Info", "title reward not earned by the server's records", std::to_string(index));
            refused.push_back(index);
            continue;
        }
        const std::optional<std::string> code = RewardCode(row->RewardItemType);
        if (!code || row->RewardCount <= 0) continue;
        if (!PayOnce(c, index, *code, row->RewardCount, true, "naming title " + std::to_string(index))) continue;
        granted.push_back(index);
        rewards.push_back({{"index", index}, {"itemType", game::EnumName(row->RewardItemType)}, {"count", row->RewardCount}});
    }
    return {{"error", false}, {"granted", granted}, {"rewards", rewards}, {"refused", refused}};
}

// {"isQa", "index"} -> {"error", "titleKey"}: wears the title of that index, or takes the worn one off for
// -1. The title must be claimed in the synced record and the server's own records must meet its
// condition; otherwise {"error": true, "reasonOfError": "TitleNotEarned"} and the tags stay.
json SetNamingTitle(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const json indexArg = args.value("index", json());
    if (!indexArg.is_number_integer()) throw ScriptError("InvalidParams", "index must be a title index or -1");
    const std::int64_t index = indexArg.get<std::int64_t>();
    std::string key;
    if (index >= 0) {
        const auto rows = TitleRows(c, args.value("isQa", false));
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Index == index; });
        const auto user = SyncedUser(c);
        const bool earned = row != rows.end() && !row->TitleText.empty() && user &&
                            Holds(user->TitleNamingComplets, index) && TitleEarned(c, *row);
        if (!earned) {
            f.Log("Info", "a title not earned cannot be worn", std::to_string(index));
            return {{"error", true}, {"reasonOfError", "TitleNotEarned"}};
        }
        key = row->TitleText;
    }
    for (const std::string& tag : ProfileTags(c.store, c.playerId))
        if (tag.find(kTagPrefix) != std::string::npos) SetProfileTag(c.store, c.playerId, tag, false);
    if (!key.empty()) SetProfileTag(c.store, c.playerId, std::string(kTagPrefix) + key, true);
    return {{"error", false}, {"titleKey", key}};
}

// {"isQa", "position"} -> {"error", "itemType", "count"}: the reward of the guide mission at that position of
// the server's chain, paid once per position (claim keys below zero, apart from the titles'). Backend-held
// kinds go into the balances here; the device adds device-held kinds from the answer. A position outside
// the chain, or one paid before, is refused.
json GuideMissionReward(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const json positionArg = args.value("position", json());
    if (!positionArg.is_number_integer()) throw ScriptError("InvalidParams", "position must be a chain position");
    const std::int64_t position = positionArg.get<std::int64_t>();
    game::GuideMissionModelData chain;
    const json document = Document(c, args.value("isQa", false), "balance_guide_mission");
    if (!game::FromJsonValue(chain, document)) return {{"error", true}, {"reasonOfError", "NoChain"}};
    if (position < 0 || position >= static_cast<std::int64_t>(chain.GuideMissionTable.size()))
        return {{"error", true}, {"reasonOfError", "OutOfChain"}};
    const game::GuideMissionModel& row = chain.GuideMissionTable[static_cast<size_t>(position)];
    const std::string kind = game::EnumName(row.rewardItem);
    const std::optional<std::string> code = RewardCode(row.rewardItem);
    // gem rows reach the balance through the device's unsynced gems, which the sync counts once (GemEarnings.h)
    if (row.RewardCount <= 0 || row.rewardItem == game::GameItemType::GEM || row.rewardItem == game::GameItemType::None)
        return {{"error", true}, {"reasonOfError", "NotPaidHere"}};
    if (!CountGuideMissionsThrough(c, position)) {
        f.Log("Info", "a guide mission the server does not see met", std::to_string(position));
        return {{"error", true}, {"reasonOfError", "NotMet"}};
    }
    if (!PayOnce(c, -1 - position, code.value_or(kind), row.RewardCount, code.has_value(),
                 "guide mission " + std::to_string(position)))
        return {{"error", true}, {"reasonOfError", "AlreadyPaid"}};
    return {{"error", false}, {"itemType", kind}, {"count", row.RewardCount}};
}

} // namespace server
