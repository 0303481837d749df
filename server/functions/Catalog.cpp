// Purchases of catalog items for virtual currency: the price is the catalog's, the balance never goes
// below zero, a bundle grants its items and currencies, and a drop table in a bundle is rolled here with
// the server's random source. Every purchase is recorded.
#include "server/functions/Catalog.h"

#include <cctype>
#include <optional>

#include <sodium.h>

#include "server/Crypto.h"
#include "server/Server.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Shop.h"
#include "server/functions/TitleRules.h"
#include "server/JsonText.h"

namespace server {

using services::BackendErrorCode;
using nlohmann::json;

namespace {

// Bounds table nesting and bundle nesting separately: depths 0 to 7 run and depth 8 throws, so
// tables or bundles that name each other in a circle end in an error instead of endless recursion.
constexpr int kMaxDropDepth = 8;
constexpr std::int64_t kMaxBalance = 2147483647; // the client keeps balances as 32-bit numbers

const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Reads a whole number of 0 or more from a JSON object. Missing, non-integer and negative values
// all give none, while 0 is a real amount; PurchaseItem relies on that to tell a free item from
// one not sold for the currency.
std::optional<std::int64_t> Amount(const json* map, std::string_view code) {
    if (!map || !map->is_object()) return std::nullopt;
    auto it = map->find(std::string(code));
    if (it == map->end() || !it->is_number_integer()) return std::nullopt;
    const std::int64_t n = it->get<std::int64_t>();
    if (n < 0) return std::nullopt;
    return n;
}

// Stands in when the call's options carry no random source. sodium_init may be called again after
// it has succeeded, so each draw can begin with it.
std::uint32_t DefaultRandomBelow(std::uint32_t bound) {
    if (sodium_init() < 0) throw std::runtime_error("the random source is unavailable");
    return randombytes_uniform(bound);
}

// The item instance of a grant, as the inventory lists it.
json InstanceJson(Call& c, const std::string& instanceId) {
    auto st = c.store.Prepare("SELECT item_id, item_class, catalog_version, purchased_at, remaining_uses, custom_data "
                              "FROM items WHERE instance_id = ? AND player_id = ?");
    st.Bind(1, instanceId).Bind(2, c.playerId);
    if (!st.Step()) return json::object();
    json item{{"ItemInstanceId", instanceId},
              {"ItemId", st.Text(0)},
              {"ItemClass", st.Text(1)},
              {"CatalogVersion", st.Text(2)},
              {"PurchaseDate", IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(st.Int(3))))}};
    // A null count means the item has no counted uses, so the field is left out; writing 0 would
    // read as used up.
    if (!st.IsNull(4)) item["RemainingUses"] = st.Int(4);
    json custom = ParseBoundedJson(st.Text(5));
    item["CustomData"] = custom.is_object() ? custom : json::object();
    return item;
}

constexpr std::string_view kOrbBundle = "bundle_gacha_orb_";

// The summon level an orb bundle rolls at: "bundle_gacha_orb_" + pulls + "_" + level, two digits each,
// "_qa" after it on QA catalogs; none for any other id.
std::optional<std::int64_t> OrbBundleLevel(std::string_view id) {
    // For "bundle_gacha_orb_11_03_qa" the prefix goes first, leaving "11_03_qa", then the suffix,
    // leaving "11_03"; the size and underscore match, and "03" gives level 3.
    if (!id.starts_with(kOrbBundle)) return std::nullopt;
    id.remove_prefix(kOrbBundle.size());
    if (id.ends_with("_qa")) id.remove_suffix(3);
    if (id.size() != 5 || id[2] != '_') return std::nullopt;
    const std::string_view level = id.substr(3);
    if (!std::isdigit(static_cast<unsigned char>(level[0])) || !std::isdigit(static_cast<unsigned char>(level[1]))) return std::nullopt;
    return (level[0] - '0') * 10 + (level[1] - '0');
}

// The orb summon level the player reached, counted the way the device counts it from the orb pulls the
// server sold: each summon adds its pulls to the experience and rises at most one level, when the
// experience covers the requirement of the summon-level row after the level's own.
std::int64_t ReachedOrbSummonLevel(Call& c) {
    // The level is not stored: it is replayed from the purchases on each call. PurchaseItem
    // records a purchase after this check, so a bundle is judged by the level reached before its
    // own pulls count.
    const json& growth = TitleDocument(c.title, "balance_inventory_growth");
    const json rows = growth.value("SummonInfo", json::array());
    const std::int64_t cap = RemoteSettings(c.title, false).MaxSummonLevel;
    std::int64_t level = 1;
    std::int64_t exp = 0;
    // Row order matters because a summon lifts the level by one at most, so the same pulls in
    // another order could end elsewhere. In LIKE an underscore matches any character, and
    // OrbBundleLevel in the loop drops ids that match by that alone.
    auto st = c.store.Prepare("SELECT item_id FROM purchases WHERE player_id = ? AND item_id LIKE 'bundle_gacha_orb_%' ORDER BY rowid");
    st.Bind(1, c.playerId);
    while (st.Step()) {
        const std::string id = st.Text(0);
        if (!OrbBundleLevel(id)) continue;
        const std::string_view pulls = std::string_view(id).substr(kOrbBundle.size(), 2);
        exp += (pulls[0] - '0') * 10 + (pulls[1] - '0');
        // Rows count from 0 and levels from 1, so rows[level] is already the next level's row:
        // level 1 reads the second row. At the cap or past the last row the level stays, though
        // the experience still adds up.
        if (level >= cap || !rows.is_array() || static_cast<size_t>(level) >= rows.size()) continue;
        // The -1 default marks a row without a requirement, and the test below then holds the
        // level there.
        const std::int64_t need = args::RowNumber(rows[static_cast<size_t>(level)], "SummonExp", -1);
        if (need >= 0 && exp >= need) {
            // What is left over counts toward the next level. With a requirement of 20, two
            // summons of 11 pulls make 22: the level becomes 2 and 2 experience remain.
            exp -= need;
            level += 1;
        }
    }
    return level;
}

// A summon bundle holds one pull or whole blocks of eleven, and an orb bundle rolls only at a summon
// level the player reached; anything else is refused before a gem moves. The pulls it holds; 0 for an
// item that is no summon.
size_t CheckSummonBundle(Call& c, const std::string& itemId, const json& item) {
    if (item.value("ItemClass", "") != "bundle_gacha") return 0;
    const json* bundle = Member(item, "Bundle");
    const json* items = bundle ? Member(*bundle, "BundledItems") : nullptr;
    // A missing or malformed bundle counts as 0 pulls and is refused below. Zero needs its own
    // test there, since 0 % 11 is 0 as well; 1, 11 and 22 pass, 12 does not.
    const size_t pulls = items && items->is_array() ? items->size() : 0;
    if (pulls != 1 && (pulls == 0 || pulls % 11 != 0))
        throw ApiError(BackendErrorCode::InvalidParams, itemId + " holds " + std::to_string(pulls) + " pulls");
    // A summon whose id carries no orb level skips this check.
    if (auto level = OrbBundleLevel(itemId); level && *level > ReachedOrbSummonLevel(c))
        throw ApiError(BackendErrorCode::InvalidParams, itemId + " is above the orb summon level reached");
    return pulls;
}

} // namespace

// Scans the catalog from the start and returns the first match. The pointer leads into
// title.catalog, so it holds only while that catalog stays unchanged.
const json* CatalogEntry(const TitleData& title, std::string_view itemId) {
    for (const auto& item : title.catalog)
        if (item.value("ItemId", "") == itemId) return &item;
    return nullptr;
}

// An instance with no uses left still counts as held, because remaining_uses is not looked at.
bool OwnsItem(Call& c, std::string_view itemId) {
    auto st = c.store.Prepare("SELECT 1 FROM items WHERE player_id = ? AND item_id = ? LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, itemId);
    return st.Step();
}

std::int64_t Balance(Store& store, const std::string& playerId, std::string_view code) {
    auto st = store.Prepare("SELECT amount FROM currencies WHERE player_id = ? AND code = ?");
    st.Bind(1, playerId).Bind(2, code);
    return st.Step() ? st.Int(0) : 0;
}

std::int64_t ChangeBalance(Store& store, const std::string& playerId, std::string_view code, std::int64_t delta) {
    const std::int64_t before = Balance(store, playerId, code);
    // Thrown before the write, so a refused spend leaves the stored amount as it was.
    if (delta < 0 && before < -delta)
        throw ApiError(BackendErrorCode::InsufficientFunds, "Not enough " + std::string(code));
    // The gain is capped before the addition so that the sum cannot overflow, and the sum is
    // capped again: 2147483000 plus 1000 is stored as 2147483647.
    const std::int64_t after = delta > 0 ? std::min(kMaxBalance, before + std::min(delta, kMaxBalance)) : before + delta;
    store.Prepare("INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?) "
                  "ON CONFLICT(player_id, code) DO UPDATE SET amount = excluded.amount")
        .Bind(1, playerId)
        .Bind(2, code)
        .Bind(3, after)
        .Run();
    return after;
}

// Adds up the usable weights, draws a number below the total, then walks the nodes subtracting
// weights until the draw falls inside one. Both loops must skip the same nodes, or the draw would
// no longer match the total.
std::string RollDropTable(const TitleData& title, std::string_view tableId, const RandomBelow& randomBelow, int depth) {
    auto table = title.dropTables.find(std::string(tableId));
    if (table == title.dropTables.end()) throw ApiError(BackendErrorCode::ItemNotFound, "No drop table " + std::string(tableId));
    if (depth >= kMaxDropDepth) throw std::runtime_error("drop table " + std::string(tableId) + " nests too deeply");
    const json& nodes = table->at("Nodes");
    std::uint64_t total = 0;
    for (const auto& node : nodes) {
        const auto weight = Amount(&node, "Weight");
        if (weight && node.value("ResultItem", "") != "") total += static_cast<std::uint64_t>(*weight);
    }
    // The random source takes a 32-bit bound above 0, so a total outside that range cannot be
    // drawn from.
    if (total == 0 || total > 0xFFFFFFFFull) throw std::runtime_error("drop table " + std::string(tableId) + " has no usable weights");
    // With weights 10, 30 and 60 the total is 100. A draw of 35 passes the first node, becomes 25,
    // and lands in the second because 25 is below 30.
    std::uint64_t pick = (randomBelow ? randomBelow : DefaultRandomBelow)(static_cast<std::uint32_t>(total));
    for (const auto& node : nodes) {
        const auto weight = Amount(&node, "Weight");
        const std::string result = node.value("ResultItem", "");
        if (!weight || result.empty() || *weight == 0) continue;
        if (pick < static_cast<std::uint64_t>(*weight)) {
            // Type 1 names another table.
            if (node.value("ResultItemType", 0) == 1) return RollDropTable(title, result, randomBelow, depth + 1);
            return result;
        }
        pick -= static_cast<std::uint64_t>(*weight);
    }
    // A draw below the total ends inside the loop, so this is reached only if the random source
    // returns a number at or above its bound.
    throw std::runtime_error("drop table roll fell outside its table");
}

// Grants the item itself, then what its bundle holds by calling itself one level deeper. The
// result lists the outer item first and its contents after it, in bundle order.
std::vector<json> GrantCatalogItem(Call& c, std::string_view itemId, const RandomBelow& randomBelow, int depth) {
    if (depth >= kMaxDropDepth) throw std::runtime_error("bundle " + std::string(itemId) + " nests too deeply");
    std::string id(itemId);
    // An id that names a drop table is rolled even if the catalog has an item of the same id. The
    // roll counts its nesting from 0, apart from the bundle depth.
    if (c.title.dropTables.contains(id)) id = RollDropTable(c.title, id, randomBelow);
    const json* item = CatalogEntry(c.title, id);
    if (!item) throw ApiError(BackendErrorCode::ItemNotFound, "No catalog item " + id);

    std::vector<json> granted;
    const json* consumable = Member(*item, "Consumable");
    const auto usage = Amount(consumable, "UsageCount");
    // Stacking needs both the flag and a usage count; an item with the flag alone gets a new
    // instance on each grant.
    const bool stackable = item->value("IsStackable", false) && usage;
    std::string instanceId;
    if (stackable) {
        auto st = c.store.Prepare("SELECT instance_id FROM items WHERE player_id = ? AND item_id = ? LIMIT 1");
        st.Bind(1, c.playerId).Bind(2, id);
        if (st.Step()) instanceId = st.Text(0);
    }
    if (!instanceId.empty()) {
        // A stored null counts as 0 uses. The limit is written out in the SQL and must stay equal
        // to kMaxBalance, which caps a new instance below.
        c.store.Prepare("UPDATE items SET remaining_uses = CASE WHEN COALESCE(remaining_uses, 0) + ?1 > 2147483647 "
                        "THEN 2147483647 ELSE COALESCE(remaining_uses, 0) + ?1 END WHERE instance_id = ?2")
            .Bind(1, *usage)
            .Bind(2, instanceId)
            .Run();
    } else {
        instanceId = RandomHex(8);
        auto st = c.store.Prepare("INSERT INTO items (instance_id, player_id, item_id, item_class, catalog_version, "
                                  "purchased_at, remaining_uses, custom_data) VALUES (?, ?, ?, ?, ?, ?, ?, '{}')");
        st.Bind(1, instanceId).Bind(2, c.playerId).Bind(3, id).Bind(4, item->value("ItemClass", ""));
        st.Bind(5, c.title.catalogVersion).Bind(6, c.nowSeconds());
        if (usage) st.Bind(7, std::min<std::int64_t>(*usage, kMaxBalance));
        else st.BindNull(7);
        st.Run();
    }
    // Read back after the write, so for a stack RemainingUses is the new total, not the uses just
    // added. A bundle holding the same stackable twice lists its instance twice, each with the
    // total at that moment.
    granted.push_back(InstanceJson(c, instanceId));

    if (const json* bundle = Member(*item, "Bundle"); bundle && bundle->is_object()) {
        if (const json* items = Member(*bundle, "BundledItems"); items && items->is_array())
            for (const auto& each : *items)
                if (each.is_string())
                    for (auto& g : GrantCatalogItem(c, each.get<std::string>(), randomBelow, depth + 1)) granted.push_back(std::move(g));
        // Currencies go straight to the balance and do not appear among the returned items. "RM"
        // is real money and has no balance to add to.
        if (const json* money = Member(*bundle, "BundledVirtualCurrencies"); money && money->is_object())
            for (const auto& [code, amount] : money->items())
                if (code != "RM" && amount.is_number_integer() && amount.get<std::int64_t>() > 0)
                    ChangeBalance(c.store, c.playerId, code, amount.get<std::int64_t>());
    }
    return granted;
}

// Runs the checks first, then takes the price, grants, records the purchase and counts the
// summons. An error in a check comes before the balance changes.
json PurchaseItem(Call& c) {
    const std::string itemId = TextParam(c.body, "ItemId");
    const std::string currency = TextParam(c.body, "VirtualCurrency");
    if (itemId.empty() || currency.empty()) throw ApiError(BackendErrorCode::InvalidParams, "ItemId and VirtualCurrency are required");
    auto price = c.body.find("Price");
    if (price == c.body.end() || !price->is_number_integer())
        throw ApiError(BackendErrorCode::InvalidParams, "Price must be an integer");
    const std::string version = TextParam(c.body, "CatalogVersion");
    // The version is optional; when sent, it must be the one now served.
    if (!version.empty() && version != c.title.catalogVersion)
        throw ApiError(BackendErrorCode::InvalidParams, "No catalog of version " + version);
    const json* item = CatalogEntry(c.title, itemId);
    if (!item) throw ApiError(BackendErrorCode::ItemNotFound, "No catalog item " + itemId);
    // Real money is paid in a store, never with a balance.
    const auto listed = currency == "RM" ? std::optional<std::int64_t>() : Amount(Member(*item, "VirtualCurrencyPrices"), currency);
    if (!listed) throw ApiError(BackendErrorCode::WrongVirtualCurrency, itemId + " is not sold for " + currency);
    // The price sent is used only for this comparison, and the amount charged is the catalog's. A
    // device holding an old price gets WrongPrice instead of paying a sum it did not show.
    if (price->get<std::int64_t>() != *listed)
        throw ApiError(BackendErrorCode::WrongPrice, itemId + " costs " + std::to_string(*listed) + " " + currency);

    const size_t pulls = CheckSummonBundle(c, itemId, *item);
    // a free time-limited package is claimed only once its timer has run out
    if (IsTimePackageId(itemId)) ClaimTimePackage(c, itemId);
    // Paid before the grant, so a balance that is too small stops the purchase before an item
    // exists, and currencies inside the bundle cannot help pay for it. A free item skips the
    // balance.
    if (*listed > 0) ChangeBalance(c.store, c.playerId, currency, -*listed);
    std::vector<json> granted = GrantCatalogItem(c, itemId, c.options.randomBelow);

    // These are the ids really granted, with drop tables already replaced by what they rolled.
    json ids = json::array();
    for (const auto& g : granted) ids.push_back(g.value("ItemId", ""));
    // ReachedOrbSummonLevel replays these rows, so an orb purchase left out here would not raise
    // the summon level.
    c.store.Prepare("INSERT INTO purchases (player_id, item_id, currency, price, granted, at) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, itemId)
        .Bind(3, currency)
        .Bind(4, *listed)
        .Bind(5, ids.dump())
        .Bind(6, c.nowSeconds())
        .Run();
    // the summon achievement counts the pulls the server rolled
    if (pulls > 0) CountProgress(c, "summons", static_cast<std::int64_t>(pulls));
    return {{"Items", granted}};
}

} // namespace server
