// The knight road decided by the backend: torch levels bought with sky embers at the promotion's price per
// level ("emberCost" of the promotion row, the price the torch screen shows and takes) up to its torch cap,
// and the promotion to the next level once every torch stands at the cap, for no embers: the promotion
// screen shows no price. The progress is the read-only record
// "knightroad_Progress" the device reads at sign-in; a damaged one is refused, never overwritten.
#include <algorithm>
#include <optional>

#include "game/model/KnightRoadServerModel.h"
#include "game/model/RecordJson.h"
#include "game/model/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Functions.h"
#include "server/functions/ImportantItems.h"

namespace server {

using nlohmann::json;
using namespace args;
using game::NetWorkErrorCode;

namespace {

constexpr const char* kProgress = "knightroad_Progress";
constexpr const char* kTorches[] = {"ATTACK", "CIRITICAL_ATTACK", "BASE_GOLD", "BOSS_DAMAGEUP", "SKILL_DAMAGEUP"};
constexpr std::int64_t kMaxLevelUps = 100000;

json Code(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

// The stored progress with all five torches (level 1 when never raised) at promotion 1 or above; none
// when the record does not read.
std::optional<game::KnightRoadServerModel> LoadProgress(Call& c) {
    game::KnightRoadServerModel progress;
    if (auto text = ReadOnlyValue(c.store, c.playerId, kProgress))
        if (!game::FromJson(progress, *text)) return std::nullopt;
    progress.promotionLevel = std::max(progress.promotionLevel, 1);
    for (const char* option : kTorches)
        if (std::none_of(progress.ownedTorchList.begin(), progress.ownedTorchList.end(), [&](const auto& t) { return t.option == option; })) {
            game::TorchServerInfoModel torch;
            torch.option = option;
            torch.level = 1;
            progress.ownedTorchList.push_back(std::move(torch));
        }
    return progress;
}

game::TorchServerInfoModel* Torch(game::KnightRoadServerModel& progress, const std::string& option) {
    auto it = std::find_if(progress.ownedTorchList.begin(), progress.ownedTorchList.end(), [&](const auto& t) { return t.option == option; });
    return it != progress.ownedTorchList.end() ? &*it : nullptr;
}

// The promotion row of that level; null when the table has none.
const json* PromotionRow(const json& table, std::int64_t level) {
    auto rows = table.find("KnightRoad");
    if (rows == table.end() || !rows->is_array()) return nullptr;
    for (const auto& row : *rows)
        if (row.is_object() && RowNumber(row, "id", -1) == level) return &row;
    return nullptr;
}

bool IsTorch(const std::string& option) {
    return std::any_of(std::begin(kTorches), std::end(kTorches), [&](const char* t) { return option == t; });
}

} // namespace

// {"isQa", "TorchReinforceInfo": [{"option", "levelUpCount"}]} -> {"error", "torchReinforceInfos", "skyEmber"}.
json ReinforceKnightRoadTorch(FunctionCall& f) {
    Call& c = f.call;
    const json& list = ListIn(f.args, "TorchReinforceInfo", 50);
    auto progress = LoadProgress(c);
    if (!progress) return Code(NetWorkErrorCode::NULL_INVENTORY);
    const json& table = TitleDocument(c.title, "balance_knightroad");
    const json* row = PromotionRow(table, progress->promotionLevel);
    const std::int64_t cap = row ? RowNumber(*row, "torchMaxLevel", -1) : -1;
    const std::int64_t price = row ? RowNumber(*row, "emberCost", -1) : -1;
    if (cap < 1 || price < 0) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    std::int64_t cost = 0;
    std::vector<std::string> changed;
    for (const auto& entry : list) {
        const std::string option = TextIn(entry, "option");
        const std::int64_t count = IntegerIn(entry, "levelUpCount", 1, kMaxLevelUps);
        if (!IsTorch(option)) return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
        game::TorchServerInfoModel& torch = *Torch(*progress, option);
        if (torch.level + count > cap) return Code(NetWorkErrorCode::ALREADY_MAX_LEVEL);
        torch.level += static_cast<std::int32_t>(count);
        cost += count * price;
        if (std::find(changed.begin(), changed.end(), option) == changed.end()) changed.push_back(option);
    }
    const std::int64_t embers = ImportantItem(c, kSkyEmber);
    if (embers < cost) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    SetImportantItem(c, kSkyEmber, embers - cost);
    SetReadOnlyValue(c.store, c.playerId, kProgress, game::ToJson(*progress), c.nowSeconds());
    json infos = json::array();
    for (const auto& option : changed) infos.push_back({{"option", option}, {"level", Torch(*progress, option)->level}});
    return {{"error", 0}, {"torchReinforceInfos", infos}, {"skyEmber", embers - cost}};
}

// {"isQa"} -> {"error", "promotionLevel"}.
json LevelUpKnightRoadPromotion(FunctionCall& f) {
    Call& c = f.call;
    Object(f.args);
    auto progress = LoadProgress(c);
    if (!progress) return Code(NetWorkErrorCode::NULL_INVENTORY);
    const json& table = TitleDocument(c.title, "balance_knightroad");
    const json* row = PromotionRow(table, progress->promotionLevel);
    if (!row) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    if (!PromotionRow(table, progress->promotionLevel + 1)) return Code(NetWorkErrorCode::ALREADY_MAX_LEVEL);
    const std::int64_t cap = RowNumber(*row, "torchMaxLevel", -1);
    if (cap < 1) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    // Every torch must have reached this promotion's cap.
    if (std::any_of(progress->ownedTorchList.begin(), progress->ownedTorchList.end(),
                    [&](const auto& t) { return IsTorch(t.option) && t.level < cap; }))
        return Code(NetWorkErrorCode::NOT_OPEN_CONTENT);
    progress->promotionLevel += 1;
    SetReadOnlyValue(c.store, c.playerId, kProgress, game::ToJson(*progress), c.nowSeconds());
    return {{"error", 0}, {"promotionLevel", progress->promotionLevel}};
}

} // namespace server
