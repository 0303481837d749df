// What a granted item id changes on the server. Balances and catalog items are the server's own; the
// gear, companions, stones and scrolls that the device keeps are raised in the kept save records, so
// that the next sync finds them there (it prices only the copies beyond the kept record) and a device
// that reads its state afresh gets them.
#include <algorithm>
#include <array>
#include <utility>

#include "game/model/ImportantItemInventoryModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/EnchantScrollIds.h"
#include "game/shell/BigInteger.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "server/functions/Mail.h"
#include "server/functions/ScrollInventory.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kMaxCount = 2147483647;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The balance code of a currency word the server keeps.
std::optional<std::string_view> CurrencyCode(std::string_view itemId) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCodes{{{"gem", "GE"},
                                                                                          {"vip", "VP"},
                                                                                          {"guild_token", "GT"},
                                                                                          {"feather", "FE"},
                                                                                          {"rune_dust", "RD"},
                                                                                          {"latent_ability_stone", "LA"}}};
    for (const auto& [word, code] : kCodes)
        if (word == itemId) return code;
    return std::nullopt;
}

// Whether a title document holds an object whose "Id" is the id, at any depth.
bool HasRow(const json& doc, std::string_view id) {
    // Depth-first over objects and arrays, stopping at the first match. Scalars fall through to
    // false, and so does the discarded value a failed parse leaves, so a document that does not
    // read holds no rows.
    if (doc.is_object()) {
        if (auto it = doc.find("Id"); it != doc.end() && it->is_string() && it->get<std::string>() == id) return true;
        for (const auto& [key, value] : doc.items())
            if (HasRow(value, id)) return true;
    } else if (doc.is_array()) {
        for (const auto& value : doc)
            if (HasRow(value, id)) return true;
    }
    return false;
}

bool TitleHasRow(Call& c, std::string_view document, std::string_view id) {
    auto it = c.title.title.find(document);
    if (it == c.title.title.end()) return false;
    return HasRow(json::parse(it->second, nullptr, false), id);
}

// Nullopt means that the caller must not write: the text did not read, or it is missing though
// required. A missing record that is not required comes back with its defaults, ready to be filled
// and written.
template <class Record> std::optional<Record> ReadRecord(Call& c, const char* key, bool required) {
    Record record;
    const auto text = ReadOnlyValue(c.store, c.playerId, key);
    if (!text) {
        if (required) return std::nullopt;
        return record;
    }
    if (!game::FromJson(record, *text)) return std::nullopt;
    return record;
}

template <class Record> void WriteRecord(Call& c, const char* key, const Record& record) {
    SetReadOnlyValue(c.store, c.playerId, key, game::ToJson(record), c.nowSeconds());
}

// Callers add in 64 bits first and narrow here: 2147483000 held plus 1000 granted is 2147484000,
// which is kept as 2147483647 instead of wrapping.
std::int32_t Saturated(std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kMaxCount)); }

// A row already held only gains copies; its level and new mark stay as they are. An id not held
// yet gets a row at level 1, marked new, and then takes the count the same way.
template <class Row> void AddCopies(std::vector<Row>& list, const std::string& id, std::int64_t count) {
    auto row = std::find_if(list.begin(), list.end(), [&](const Row& r) { return r.id == id; });
    if (row == list.end()) {
        Row fresh;
        fresh.id = id;
        fresh.level = 1;
        fresh.isNew = true;
        list.push_back(std::move(fresh));
        // push_back may move the list's storage, which leaves the old iterator invalid, so it is
        // taken again from the end.
        row = list.end() - 1;
    }
    row->count = Saturated(std::int64_t{row->count} + count);
}

// A decimal amount of the record plus the count; a text that is no number counts as 0.
std::string AddDecimal(const std::optional<std::string>& current, const game::BigInteger& count) {
    // Amounts are kept as text and can outgrow 64 bits, so nothing saturates here: "250" plus 50
    // gives "300", and a missing amount plus 50 gives "50".
    game::BigInteger sum = current ? game::BigInteger::Parse(*current).value_or(game::BigInteger()) : game::BigInteger();
    sum = sum + count;
    return sum.ToString();
}

// The kept inventory record with a change applied; DamagedRecord when it is missing or does not read,
// which the grant never writes over.
template <class Change> GrantResult ChangeInventory(Call& c, Change&& change) {
    auto record = ReadRecord<game::ServerInventoryModel>(c, "inventory_data", true);
    if (!record) return GrantResult::DamagedRecord;
    // The change has no way to refuse: whatever it leaves in the record is written back whole and
    // reported as granted, so callers check ids and amounts beforehand.
    change(*record);
    WriteRecord(c, "inventory_data", *record);
    return GrantResult::Granted;
}

GrantResult AddGear(Call& c, const std::string& id, std::int64_t count) {
    if (!TitleHasRow(c, "balance_inventory_growth", id)) return GrantResult::UnknownItem;
    return ChangeInventory(c, [&](game::ServerInventoryModel& r) {
        // The first match picks the list. Ordinary relics have no test of their own and take the
        // final branch, so the legendary test has to stand before it; a new kind of gear without a
        // branch here would land among the relics.
        if (Contains(id, "weapon_")) AddCopies(r.OwnedWeaponList, id, count);
        else if (Contains(id, "class_")) AddCopies(r.OwnedClassList, id, count);
        else if (Contains(id, "pet_")) AddCopies(r.OwnedPetList, id, count);
        else if (Contains(id, "mercenary_")) AddCopies(r.OwnedMercenaryList, id, count);
        else if (Contains(id, "legendary_relic_")) AddCopies(r.OwnedLegendaryRelicList, id, count);
        else AddCopies(r.OwnedRelicList, id, count);
    });
}

bool IsGearId(std::string_view id) {
    // The length test admits short relic ids alone: relic_02 has 8 characters and passes, while
    // legendary_relic_02 has 18 and gets in by its own test.
    return Contains(id, "weapon_") || Contains(id, "class_") || Contains(id, "pet_") || Contains(id, "mercenary_") ||
           (Contains(id, "relic_") && id.size() <= 9) || Contains(id, "legendary_relic_");
}

GrantResult AddImportant(Call& c, bool skyStone, std::int64_t count) {
    // Unlike the inventory, this record may be missing: the first grant then starts from the
    // defaults and writes it.
    auto record = ReadRecord<game::ImportantItemInventoryModel>(c, "important_item_inventory", false);
    if (!record) return GrantResult::DamagedRecord;
    std::int32_t& target = skyStone ? record->SkyStone : record->SkyEmber;
    target = Saturated(std::int64_t{target} + count);
    WriteRecord(c, "important_item_inventory", *record);
    return GrantResult::Granted;
}

GrantResult AddCatalogItem(Call& c, const std::string& id, std::int64_t count) {
    auto entry = std::find_if(c.title.catalog.begin(), c.title.catalog.end(),
                              [&](const json& item) { return item.value("ItemId", "") == id; });
    if (entry == c.title.catalog.end()) return GrantResult::UnknownItem;
    for (std::int64_t i = 0; i < count; ++i) GrantCatalogItem(c, id, c.options.randomBelow);
    return GrantResult::Granted;
}

} // namespace

// Routes an id to the store that keeps it. Exact words are tried first, then parts of the id,
// where the order matters: an id such as costume_weapon_1 holds both costume_ and weapon_, and the
// catalog test has to see it before the gear test does.
GrantResult GrantItemById(Call& c, const std::string& itemId, std::int64_t count) {
    if (count <= 0 || count > kMaxCount) return GrantResult::UnknownItem;
    if (auto code = CurrencyCode(itemId)) {
        ChangeBalance(c.store, c.playerId, *code, count);
        return GrantResult::Granted;
    }
    if (itemId == "celestial_gem") return AddImportant(c, true, count);
    if (itemId == "sky_ember") return AddImportant(c, false, count);
    if (itemId == "enhanceStone" || itemId == "echo_stone")
        return ChangeInventory(c, [&](game::ServerInventoryModel& r) {
            auto& field = itemId == "enhanceStone" ? r.EnhanceStone : r.EchoStone;
            field = AddDecimal(field, game::BigInteger(count));
        });
    // catalog items the server holds: runes, auras, orbs, costumes
    if ((Contains(itemId, "rune_") && itemId.size() > 9) || Contains(itemId, "aura_") || Contains(itemId, "Orb_") ||
        Contains(itemId, "Costume_") || Contains(itemId, "costume_"))
        return AddCatalogItem(c, itemId, std::min<std::int64_t>(count, 1000));
    if (game::IsEnchantScrollId(itemId)) return GrantScrolls(c, itemId, count);
    if (IsGearId(itemId)) return AddGear(c, itemId, count);
    return GrantResult::UnknownItem;
}

GrantResult AddToInventoryAmount(Call& c, const char* field, const std::string& amount) {
    auto value = game::BigInteger::Parse(amount);
    if (!value || *value <= game::BigInteger(0)) return GrantResult::UnknownItem;
    return ChangeInventory(c, [&](game::ServerInventoryModel& r) {
        // Any field name but Gold selects Heart, so callers must pass one of the two exactly.
        auto& target = std::string_view(field) == "Gold" ? r.Gold : r.Heart;
        target = AddDecimal(target, *value);
    });
}

GrantResult GrantSystemItem(Call& c, const std::string& itemId, const std::string& itemCode, const std::string& count) {
    // Gold and heart branch off before the 32-bit limit below, since their amounts may be larger:
    // 5000000000 gold is accepted as an amount, while 5000000000 gems are refused.
    if (itemId == "gold") return AddToInventoryAmount(c, "Gold", count);
    if (itemId == "heart") return AddToInventoryAmount(c, "Heart", count);
    auto value = game::BigInteger::Parse(count);
    if (!value || *value <= game::BigInteger(0) || *value > game::BigInteger(kMaxCount)) return GrantResult::UnknownItem;
    // The range check above comes first because std::stoll throws on a number that does not fit 64
    // bits.
    const std::int64_t n = std::stoll(value->ToString());
    if (itemId == "gem") return GrantItemById(c, "gem", n);
    if (itemId == "ticket_raid")
        return ChangeInventory(c, [&](game::ServerInventoryModel& r) { r.TicketRaid = AddDecimal(r.TicketRaid, *value); });
    static constexpr std::array<std::string_view, 4> kKinds{"weapon", "class", "pet", "mercenary"};
    // The code must carry the kind it was sent under: weapon with weapon_12 goes on to AddGear,
    // weapon with pet_3 is refused as unknown.
    if (std::find(kKinds.begin(), kKinds.end(), itemId) != kKinds.end() && itemCode.starts_with(itemId + "_"))
        return AddGear(c, itemCode, n);
    return GrantResult::UnknownItem;
}

} // namespace server
