// Enchant scrolls: the scroll inventory the device keeps (scrolls drop in the stage battle and merge on the
// device) taken for the record when every row names a scroll of "enchant_scroll_data"; a scroll use paid
// in rune dust at its row's price and rolled here (the row's "maxProbability" in percent, then distinct
// options of the equipment kind with values of the rank from the server's "enchant_stats" table), held as
// the candidate "enchant_stat_candidate" until the player confirms it into "enchant_stat_slot".
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <optional>

#include "game/model/EnchantSlotModel.h"
#include "game/model/RecordJson.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

constexpr size_t kMaxScrollKinds = 1000;
constexpr const char* kSlots = "enchant_stat_slot";
constexpr const char* kCandidate = "enchant_stat_candidate";
constexpr const char* kKinds[] = {"Weapon", "Class", "Mercenary"};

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

bool KnownScroll(const json& rows, const std::string& id) {
    return std::any_of(rows.begin(), rows.end(), [&](const json& row) { return row.is_object() && row.value("id", "") == id; });
}

// A scroll inventory as the device sends it; refused when a row names no scroll of the table or a count
// is out of range.
game::ServerScrollInventoryModel ReadUpload(Call& c, const json& upload) {
    const json rows = ScrollRows(c);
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
        if (!KnownScroll(rows, item.Id)) Refuse("no enchant scroll " + item.Id);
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

// {"TimeStamp", the three new-scroll marks, "OwnedScrollList"} -> {"error"}.
json UpdateEnchantScrollInventory(FunctionCall& f) {
    Call& c = f.call;
    const game::ServerScrollInventoryModel record = ReadUpload(c, Object(f.args));
    SetReadOnlyValue(c.store, c.playerId, "scroll_inventory", game::ToJson(record), c.nowSeconds());
    return {{"error", false}};
}

// {"IsQA", "hotTimeRuneDust", "rank", "enchantEquipment", "scrollInventory", "topRankedEquipment"} ->
// {"error", "isSucceed", "newStatData"?, "remainingRuneDust"}. The scroll of that rank and kind must be held
// in the kept inventory and one fewer in the sent one, which then becomes the kept inventory (its
// new-scroll marks kept as they were).
json UpdateEnchantStatSlot(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string rank = TextIn(args, "rank");
    const std::string kind = KindName(TextIn(args, "enchantEquipment"));
    TextIn(args, "topRankedEquipment");
    auto upload = args.find("scrollInventory");
    if (upload == args.end() || !upload->is_object()) Refuse("scrollInventory must be a scroll inventory");
    game::ServerScrollInventoryModel sent = ReadUpload(c, *upload);
    const json rows = ScrollRows(c);
    auto row = std::find_if(rows.begin(), rows.end(), [&](const json& r) {
        return r.is_object() && r.value("rank", "") == rank && !kind.empty() && KindName(r.value("enchantEquipment", "")) == kind;
    });
    if (row == rows.end()) return Refusal("no_scroll_row");
    const std::string scrollId = row->value("id", "");
    auto kept = Stored<game::ServerScrollInventoryModel>(c, "scroll_inventory");
    if (!kept) return Refusal("damaged_scroll_inventory");
    const std::int64_t held = CountOf(*kept, scrollId);
    if (held < 1 || CountOf(sent, scrollId) > held - 1) return Refusal("not_owned");
    if (row->value("costItem", "") != "rune_dust") return Refusal("no_price");
    const std::int64_t price = RowNumber(*row, "costItemCount", -1);
    if (price < 0) return Refusal("no_price");
    auto group = RollGroup(c, *row, kind);
    if (!group) return Refusal("no_stat_table");
    if (!PayRuneDust(c, args, price)) return Refusal("not_enough_rune_dust");

    sent.IsNewWeaponScrollObtained = kept->IsNewWeaponScrollObtained;
    sent.IsNewClassScrollObtained = kept->IsNewClassScrollObtained;
    sent.IsNewMercenaryScrollObtained = kept->IsNewMercenaryScrollObtained;
    SetReadOnlyValue(c.store, c.playerId, "scroll_inventory", game::ToJson(sent), c.nowSeconds());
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
