// Enchant scrolls: the scroll inventory the server keeps (ScrollInventory.h) and what a device uploads of
// it, bounded by what the server granted and the merges of those copies; a scroll use paid in rune dust
// at its row's price and rolled here (the row's "maxProbability" in percent, then distinct options of the
// equipment kind with values of the rank from the server's "enchant_stats" table), held as the candidate
// "enchant_stat_candidate" until the player confirms it into "enchant_stat_slot".
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "game/model/EnchantScrollIds.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/RecordJson.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/ScrollInventory.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

constexpr size_t kMaxScrollKinds = 1000;
constexpr const char* kSlots = "enchant_stat_slot";
constexpr const char* kCandidate = "enchant_stat_candidate";
constexpr const char* kScrolls = "scroll_inventory";
// The stage drops counted so far: {"at": the time of the last count, "room": drops the time since allowed}.
constexpr const char* kDropRoom = "enchant_scroll_drops";
constexpr const char* kKinds[] = {"Weapon", "Class", "Mercenary"};
// The most kills the hunt can make in an hour: a kill a second is beyond the fastest stage clear.
constexpr double kHuntKillsPerHour = 3600;
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

json Refusal(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The slot name of an equipment kind in any letter case ("weapon" -> "Weapon"); empty for any other.
std::string KindName(std::string_view kind) {
    for (const char* k : kKinds)
        if (SameText(kind, k)) return k;
    return {};
}

json ScrollRows(Call& c) {
    const json& document = TitleDocument(c.title, "enchant_scroll_data");
    auto rows = document.find("ScrollEnchant");
    return rows != document.end() && rows->is_array() ? *rows : json::array();
}

// A scroll of the table as the counts need it: its kind by its id, its rank and what merging makes of it.
struct ScrollRow {
    std::string id;
    std::string rank;
    int kind = 0;
    int rankValue = 0;
    std::string upgradeRank;
    std::int64_t upgradeCount = 0;
};

std::vector<ScrollRow> ReadScrollRows(Call& c) {
    std::vector<ScrollRow> rows;
    for (const json& row : ScrollRows(c)) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string()) continue;
        ScrollRow r;
        r.id = row["id"].get<std::string>();
        const auto kind = game::EnchantScrollKindOfId(r.id);
        r.rank = row.value("rank", json("")).is_string() ? row.value("rank", "") : "";
        const auto rank = game::EnchantScrollRankOfText(r.rank);
        if (!kind || !rank) continue;
        r.kind = *kind;
        r.rankValue = static_cast<int>(*rank);
        r.upgradeRank = row.value("upgradeRank", json("")).is_string() ? row.value("upgradeRank", "") : "";
        r.upgradeCount = std::clamp<std::int64_t>(RowNumber(row, "upgradeCount", 0), 0, 1000000);
        rows.push_back(std::move(r));
    }
    return rows;
}

const ScrollRow* FindScroll(const std::vector<ScrollRow>& rows, const std::string& id) {
    for (const ScrollRow& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// A scroll inventory as the device sends it; refused when a row or a count is malformed. Rows naming no
// scroll of the table are read and left for the bound to drop.
game::ServerScrollInventoryModel ReadUpload(const json& upload) {
    game::ServerScrollInventoryModel record;
    record.TimeStamp = static_cast<double>(IntegerIn(upload, "TimeStamp", 0, 1LL << 40));
    record.IsNewWeaponScrollObtained = BoolIn(upload, "IsNewWeaponScrollObtained");
    record.IsNewClassScrollObtained = BoolIn(upload, "IsNewClassScrollObtained");
    record.IsNewMercenaryScrollObtained = BoolIn(upload, "IsNewMercenaryScrollObtained");
    auto list = upload.find("OwnedScrollList");
    if (list == upload.end() || !list->is_array() || list->size() > kMaxScrollKinds) Refuse("OwnedScrollList must be a list of scrolls");
    for (const auto& scroll : *list) {
        game::ServerScrollItemModel item;
        item.Id = TextIn(scroll, "Id");
        item.Count = static_cast<std::int32_t>(IntegerIn(scroll, "Count", 0, INT32_MAX));
        record.OwnedScrollList.push_back(std::move(item));
    }
    return record;
}

std::int64_t CountOf(const game::ServerScrollInventoryModel& record, const std::string& id) {
    std::int64_t n = 0;
    for (const auto& row : record.OwnedScrollList)
        if (row.Id == id) n += row.Count;
    return n;
}

template <class Record> std::optional<Record> Stored(Call& c, const char* key) {
    Record record;
    if (auto text = ReadOnlyValue(c.store, c.playerId, key))
        if (!game::FromJson(record, *text)) return std::nullopt;
    return record;
}

// The counts to keep of one kind's ranks, lowest first, where each rank merges into the next by
// `upgradeCount` copies. The merges the sent counts ask for are read from the top down (a rank above what
// is kept was merged from below); then, from the bottom up, each rank merges only the copies it holds.
std::vector<std::int64_t> BoundChain(const std::vector<const ScrollRow*>& chain, const std::vector<std::int64_t>& kept,
                                     const std::vector<std::int64_t>& sent) {
    const size_t n = chain.size();
    constexpr std::int64_t kCap = std::int64_t{1} << 50;
    std::vector<int> next(n, -1);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n && chain[i]->upgradeCount > 0; ++j)
            if (chain[j]->rank == chain[i]->upgradeRank) {
                next[i] = static_cast<int>(j);
                break;
            }
    std::vector<std::int64_t> asked(n, 0); // merges into a rank that its sent count asks for
    std::vector<std::int64_t> out(n, 0);   // merges out of a rank
    for (size_t k = n; k-- > 0;) {
        out[k] = next[k] >= 0 ? asked[static_cast<size_t>(next[k])] : 0;
        const std::int64_t each = chain[k]->upgradeCount;
        const std::int64_t needed = each > 0 && out[k] > kCap / each ? kCap : sent[k] + each * out[k] - kept[k];
        asked[k] = std::clamp<std::int64_t>(needed, 0, kCap);
    }
    std::vector<std::int64_t> in(n, 0), result(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const std::int64_t held = kept[k] + in[k];
        const std::int64_t made = chain[k]->upgradeCount > 0 ? std::min(out[k], held / chain[k]->upgradeCount) : 0;
        result[k] = held - made * chain[k]->upgradeCount;
        if (next[k] >= 0) in[static_cast<size_t>(next[k])] += made;
    }
    return result;
}

game::ServerScrollInventoryModel Bound(const std::vector<ScrollRow>& rows, const game::ServerScrollInventoryModel& kept,
                                       const game::ServerScrollInventoryModel& sent) {
    std::map<std::string, std::int64_t> counts; // by id: the kept count, then the bound one
    for (const auto& row : kept.OwnedScrollList) counts[row.Id] += row.Count;
    for (int kind = 0; kind < 3; ++kind) {
        // the kind's ranks, one row a rank, lowest first
        std::vector<const ScrollRow*> chain;
        for (const ScrollRow& row : rows)
            if (row.kind == kind && std::none_of(chain.begin(), chain.end(), [&](const ScrollRow* r) { return r->rank == row.rank; }))
                chain.push_back(&row);
        std::stable_sort(chain.begin(), chain.end(), [](const ScrollRow* a, const ScrollRow* b) { return a->rankValue < b->rankValue; });
        std::vector<std::int64_t> keptCounts, sentCounts;
        for (const ScrollRow* row : chain) {
            keptCounts.push_back(CountOf(kept, row->id));
            sentCounts.push_back(CountOf(sent, row->id));
        }
        const std::vector<std::int64_t> bound = BoundChain(chain, keptCounts, sentCounts);
        for (size_t k = 0; k < chain.size(); ++k) counts[chain[k]->id] = bound[k];
    }
    game::ServerScrollInventoryModel record;
    record.TimeStamp = sent.TimeStamp;
    record.IsNewWeaponScrollObtained = sent.IsNewWeaponScrollObtained;
    record.IsNewClassScrollObtained = sent.IsNewClassScrollObtained;
    record.IsNewMercenaryScrollObtained = sent.IsNewMercenaryScrollObtained;
    // the sent order, then what only the kept record names; a sent row of no scroll the server holds goes
    std::vector<std::string> order;
    auto note = [&](const std::string& id) {
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    };
    auto isKept = [&](const std::string& id) {
        return std::any_of(kept.OwnedScrollList.begin(), kept.OwnedScrollList.end(), [&](const auto& r) { return r.Id == id; });
    };
    for (const auto& row : sent.OwnedScrollList)
        if (FindScroll(rows, row.Id) || isKept(row.Id)) note(row.Id);
    for (const auto& row : kept.OwnedScrollList) note(row.Id);
    for (const ScrollRow& row : rows) // copies the merges made of a scroll neither side named
        if (counts[row.id] > 0) note(row.id);
    for (const std::string& id : order) {
        game::ServerScrollItemModel item;
        item.Id = id;
        item.Count = static_cast<std::int32_t>(std::clamp<std::int64_t>(counts[id], 0, kMaxCount));
        record.OwnedScrollList.push_back(std::move(item));
    }
    return record;
}

// The stage row of a stage in the title's stage table; null when there is none.
const json* StageRow(Call& c, std::int64_t stage) {
    const json& document = TitleDocument(c.title, "balance_main_growth");
    auto rows = document.find("StageInfo");
    if (rows == document.end() || !rows->is_array() || stage < 1 || static_cast<size_t>(stage) > rows->size()) return nullptr;
    const json& row = (*rows)[static_cast<size_t>(stage - 1)];
    return row.is_object() ? &row : nullptr;
}

std::string RowText(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The most the accessories can raise the scroll drop chance by: every scroll-drop option at its most, and
// 1 (no raise) without any.
double AccessoryScrollDropBound(Call& c) {
    double total = 0;
    for (const auto& [key, rows] : TitleDocument(c.title, "balance_accessory").items()) {
        if (!rows.is_array()) continue;
        for (const json& option : rows)
            if (option.is_object() && option.value("optionType", json("")) == "SCROLL_FARMING" && option.contains("maxValue") &&
                option["maxValue"].is_number())
                total += std::max(option["maxValue"].get<double>(), 0.0);
    }
    return total > 0 ? total : 1;
}

// "Dropped Item : {id} / Stage : {stage} / " as the device writes it; none for any other text.
std::optional<std::pair<std::string, std::int64_t>> ReadDropInfo(const std::string& text) {
    constexpr std::string_view kItem = "Dropped Item : ", kStage = " / Stage : ", kEnd = " / ";
    if (!text.starts_with(kItem) || !text.ends_with(kEnd)) return std::nullopt;
    const size_t stageAt = text.find(kStage, kItem.size());
    if (stageAt == std::string::npos) return std::nullopt;
    const std::string digits = text.substr(stageAt + kStage.size(), text.size() - kEnd.size() - stageAt - kStage.size());
    const auto stage = game::ParseInt64(digits);
    if (!stage || digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        return std::nullopt;
    return std::pair{text.substr(kItem.size(), stageAt - kItem.size()), *stage};
}

// The rolled group of a scroll row: rankOptionCount distinct options of the kind, each valued within the
// rank's range in hundredths.
std::optional<game::ScrollStatGruopModel> RollGroup(Call& c, const json& row, const std::string& kind) {
    auto table = c.title.tables.find("enchant_stats");
    const json stats = table == c.title.tables.end() ? json() : json::parse(table->second, nullptr, false);
    if (!stats.is_object()) return std::nullopt;
    const std::string rank = row.value("rank", "");
    auto member = [&](const char* table, const std::string& key) {
        auto it = stats.find(table);
        return it != stats.end() && it->is_object() && it->contains(key) ? (*it)[key] : json();
    };
    const json options = member("Options", kind);
    const json values = member("Values", rank);
    if (!options.is_array() || !values.is_object()) return std::nullopt;
    const std::int64_t low = RowNumber(values, "min", -1), high = RowNumber(values, "max", -1);
    const std::int64_t wanted = RowNumber(row, "rankOptionCount", 0);
    std::vector<std::string> pool;
    for (const auto& option : options)
        if (option.is_string()) pool.push_back(option.get<std::string>());
    if (low < 0 || high < low || wanted < 1 || static_cast<size_t>(wanted) > pool.size()) return std::nullopt;
    game::ScrollStatGruopModel group;
    group.enchantEquipment = kind;
    group.rank = rank;
    for (std::int64_t i = 0; i < wanted; ++i) {
        const size_t pick = Draw(c, static_cast<std::uint32_t>(pool.size()));
        const std::int64_t hundredths = low + Draw(c, static_cast<std::uint32_t>(high - low + 1));
        char value[32];
        std::snprintf(value, sizeof value, "%lld.%02lld", static_cast<long long>(hundredths / 100), static_cast<long long>(hundredths % 100));
        game::ScrollStatModel option;
        option.buffTypeId = pool[pick];
        option.buffValue = value;
        group.enchantOptionList.push_back(std::move(option));
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return group;
}

// Three empty groups, one per kind, for a player whose slots were never confirmed.
game::EnchantSlotModel EmptySlots() {
    game::EnchantSlotModel slots;
    for (const char* kind : kKinds) {
        game::ScrollStatGruopModel group;
        group.enchantEquipment = kind;
        slots.statSlotData.push_back(std::move(group));
    }
    return slots;
}

} // namespace

// {} -> {"error", "statSlotData"?}: the confirmed slots as text.
json GetEnchantSlotData(FunctionCall& f) {
    Call& c = f.call;
    json reply{{"error", false}};
    if (auto slots = ReadOnlyValue(c.store, c.playerId, kSlots)) reply["statSlotData"] = *slots;
    return reply;
}

bool KnownScroll(Call& c, const std::string& id) { return FindScroll(ReadScrollRows(c), id) != nullptr; }

GrantResult GrantScrolls(Call& c, const std::string& id, std::int64_t count) {
    const std::vector<ScrollRow> rows = ReadScrollRows(c);
    const ScrollRow* row = FindScroll(rows, id);
    if (!row || count <= 0) return GrantResult::UnknownItem;
    auto record = Stored<game::ServerScrollInventoryModel>(c, kScrolls);
    if (!record) return GrantResult::DamagedRecord;
    auto owned = std::find_if(record->OwnedScrollList.begin(), record->OwnedScrollList.end(),
                              [&](const game::ServerScrollItemModel& r) { return r.Id == id; });
    if (owned == record->OwnedScrollList.end()) {
        game::ServerScrollItemModel fresh;
        fresh.Id = id;
        record->OwnedScrollList.push_back(std::move(fresh));
        owned = record->OwnedScrollList.end() - 1;
        game::NewEnchantScrollMark(*record, row->kind) = true;
    }
    owned->Count = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{owned->Count} + count, kMaxCount));
    SetReadOnlyValue(c.store, c.playerId, kScrolls, game::ToJson(*record), c.nowSeconds());
    return GrantResult::Granted;
}

std::optional<game::ServerScrollInventoryModel> BoundScrollUpload(Call& c, const game::ServerScrollInventoryModel& sent) {
    auto kept = Stored<game::ServerScrollInventoryModel>(c, kScrolls);
    if (!kept) return std::nullopt;
    return Bound(ReadScrollRows(c), *kept, sent);
}

std::optional<std::string> CountEnchantScrollDrop(Call& c, const json& args) {
    const auto drop = ReadDropInfo(args.is_object() && args.contains("dropInfo") && args["dropInfo"].is_string()
                                       ? args["dropInfo"].get<std::string>()
                                       : std::string());
    if (!drop) return "no drop";
    const auto& [id, stage] = *drop;
    const std::vector<ScrollRow> rows = ReadScrollRows(c);
    const ScrollRow* scroll = FindScroll(rows, id);
    if (!scroll) return "no enchant scroll " + id;
    if (stage > ReachableStage(c)) return "stage " + std::to_string(stage) + " not reached";
    const json* stageRow = StageRow(c, stage);
    if (!stageRow) return "no stage " + std::to_string(stage);
    // the stage drops the first scroll of the kind with its rank
    const std::string rank = RowText(*stageRow, "ScrollRank");
    auto dropped = std::find_if(rows.begin(), rows.end(), [&](const ScrollRow& r) { return r.kind == scroll->kind && r.rank == rank; });
    if (rank.empty() || dropped == rows.end() || dropped->id != id) return "stage " + std::to_string(stage) + " drops no " + id;
    const double chance = std::clamp(game::ParseDouble(RowText(*stageRow, "ScrollChance")).value_or(0.0), 0.0, 1.0);
    const double perHour = kHuntKillsPerHour * chance * AccessoryScrollDropBound(c);
    if (!(perHour > 0)) return "stage " + std::to_string(stage) + " drops nothing";

    // the room grows with the time at the stage's pace, up to an hour of drops; a new player starts with one
    const json kept = json::parse(ReadOnlyValue(c.store, c.playerId, kDropRoom).value_or("{}"), nullptr, false);
    std::int64_t at = 0;
    double room = 1;
    if (kept.is_object() && kept.contains("at") && kept["at"].is_number_integer() && kept.contains("room") && kept["room"].is_number()) {
        at = kept["at"].get<std::int64_t>();
        room = kept["room"].get<double>();
    } else if (auto player = LoadPlayer(c.store, c.playerId)) {
        at = player->createdAt;
    }
    const std::int64_t since = std::clamp<std::int64_t>(c.nowSeconds() - at, 0, 366 * 86400);
    room = std::min(std::max(room, 0.0) + perHour * static_cast<double>(since) / 3600, std::max(perHour, 1.0));
    const bool counted = room >= 1;
    if (counted) room -= 1;
    SetReadOnlyValue(c.store, c.playerId, kDropRoom, json{{"at", c.nowSeconds()}, {"room", room}}.dump(), c.nowSeconds());
    if (!counted) return "no room for a drop at stage " + std::to_string(stage);
    if (GrantScrolls(c, id, 1) != GrantResult::Granted) return "the kept scroll inventory does not read";
    return std::nullopt;
}

// {"TimeStamp", the three new-scroll marks, "OwnedScrollList"} -> {"error"}: the kept inventory becomes
// the sent one as far as the server's counts bound it.
json UpdateEnchantScrollInventory(FunctionCall& f) {
    Call& c = f.call;
    const game::ServerScrollInventoryModel sent = ReadUpload(Object(f.args));
    auto record = BoundScrollUpload(c, sent);
    if (!record) return Refusal("damaged_scroll_inventory");
    SetReadOnlyValue(c.store, c.playerId, kScrolls, game::ToJson(*record), c.nowSeconds());
    return {{"error", false}};
}

// {"IsQA", "hotTimeRuneDust", "rank", "enchantEquipment", "scrollInventory", "topRankedEquipment"} ->
// {"error", "isSucceed", "newStatData"?, "remainingRuneDust"}. The scroll of that rank and kind must be held
// in the kept inventory; one copy is spent there, and the sent inventory, bounded by what is left, is kept
// (with the kept new-scroll marks).
json UpdateEnchantStatSlot(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string rank = TextIn(args, "rank");
    const std::string kind = KindName(TextIn(args, "enchantEquipment"));
    TextIn(args, "topRankedEquipment");
    auto upload = args.find("scrollInventory");
    if (upload == args.end() || !upload->is_object()) Refuse("scrollInventory must be a scroll inventory");
    const game::ServerScrollInventoryModel sent = ReadUpload(*upload);
    const json rows = ScrollRows(c);
    auto row = std::find_if(rows.begin(), rows.end(), [&](const json& r) {
        return r.is_object() && r.value("rank", "") == rank && !kind.empty() && KindName(r.value("enchantEquipment", "")) == kind;
    });
    if (row == rows.end()) return Refusal("no_scroll_row");
    const std::string scrollId = row->value("id", "");
    auto kept = Stored<game::ServerScrollInventoryModel>(c, kScrolls);
    if (!kept) return Refusal("damaged_scroll_inventory");
    auto used = std::find_if(kept->OwnedScrollList.begin(), kept->OwnedScrollList.end(),
                             [&](const game::ServerScrollItemModel& r) { return r.Id == scrollId && r.Count > 0; });
    if (used == kept->OwnedScrollList.end()) return Refusal("not_owned");
    if (row->value("costItem", "") != "rune_dust") return Refusal("no_price");
    const std::int64_t price = RowNumber(*row, "costItemCount", -1);
    if (price < 0) return Refusal("no_price");
    auto group = RollGroup(c, *row, kind);
    if (!group) return Refusal("no_stat_table");
    if (!PayRuneDust(c, args, price)) return Refusal("not_enough_rune_dust");

    used->Count -= 1;
    game::ServerScrollInventoryModel left = Bound(ReadScrollRows(c), *kept, sent);
    left.IsNewWeaponScrollObtained = kept->IsNewWeaponScrollObtained;
    left.IsNewClassScrollObtained = kept->IsNewClassScrollObtained;
    left.IsNewMercenaryScrollObtained = kept->IsNewMercenaryScrollObtained;
    SetReadOnlyValue(c.store, c.playerId, kScrolls, game::ToJson(left), c.nowSeconds());
    const bool success = Draw(c, 100) < std::clamp<std::int64_t>(RowNumber(*row, "maxProbability", 0), 0, 100);
    json reply{{"error", false}, {"isSucceed", success}};
    if (success) {
        const std::string text = game::ToJson(*group);
        SetReadOnlyValue(c.store, c.playerId, kCandidate, text, c.nowSeconds());
        reply["newStatData"] = text;
    } else {
        SetReadOnlyValue(c.store, c.playerId, kCandidate, "{}", c.nowSeconds());
    }
    reply["remainingRuneDust"] = Balance(c.store, c.playerId, "RD");
    return reply;
}

// {} -> {"error", "statSlotData"}: the candidate becomes its kind's slot; refused without one.
json ConfirmEnchantStat(FunctionCall& f) {
    Call& c = f.call;
    auto candidate = Stored<game::ScrollStatGruopModel>(c, kCandidate);
    if (!candidate || KindName(candidate->enchantEquipment).empty()) return Refusal("no_candidate");
    auto slots = Stored<game::EnchantSlotModel>(c, kSlots);
    if (!slots) return Refusal("damaged_slots");
    if (slots->statSlotData.empty()) *slots = EmptySlots();
    auto slot = std::find_if(slots->statSlotData.begin(), slots->statSlotData.end(),
                             [&](const game::ScrollStatGruopModel& g) { return SameText(g.enchantEquipment, candidate->enchantEquipment); });
    if (slot != slots->statSlotData.end()) *slot = *candidate;
    else slots->statSlotData.push_back(*candidate);
    const std::string text = game::ToJson(*slots);
    SetReadOnlyValue(c.store, c.playerId, kSlots, text, c.nowSeconds());
    SetReadOnlyValue(c.store, c.playerId, kCandidate, "{}", c.nowSeconds());
    return {{"error", false}, {"statSlotData", text}};
}

} // namespace server
