/*
 * Checks client arguments and moves a player's items between the database and memory for the
 * growth functions. A reader that meets a missing or ill-typed argument throws through Refuse, so
 * its caller goes on only with a value that passed; lookups in title rows are lenient instead and
 * give null or a fallback. Items are loaded as copies, changed by the caller, and reach the table
 * again only through WriteItem. The loaders and WriteItem filter by the calling player's id, so
 * another player's instance id finds nothing.
 */
#include "server/functions/Arguments.h"

#include <algorithm>
#include <cstdlib>

#include <sodium.h>

#include "server/Server.h"
#include "server/functions/Functions.h"
#include "server/JsonText.h"

namespace server::args {

using nlohmann::json;

void Refuse(const std::string& why) { throw ScriptError("InvalidParams", why); }

namespace {

// The pointer leads into entry and is valid only while that document lives unchanged. A key
// holding JSON null is still found, so callers must check the type too.
const json* Find(const json& entry, const char* key) {
    if (!entry.is_object()) return nullptr;
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

// Reads columns by position, in the order of kItemColumns. Custom data that is not an object
// becomes an empty one, so key lookups on it work.
OwnedItem ReadItem(Statement& st) {
    json custom = ParseBoundedJson(st.Text(4));
    OwnedItem item{st.Text(0), st.Text(1), st.Text(2), std::nullopt, custom.is_object() ? custom : json::object()};
    if (!st.IsNull(3)) item.remainingUses = st.Int(3);
    return item;
}

constexpr const char* kItemColumns = "SELECT instance_id, item_id, item_class, remaining_uses, custom_data FROM items ";

} // namespace

std::int64_t IntegerIn(const json& entry, const char* key, std::int64_t min, std::int64_t max) {
    const json* value = Find(entry, key);
    if (!value || !value->is_number_integer()) Refuse(std::string(key) + " must be an integer");
    // Both ends are allowed: with min 1 and max 10, 10 passes and 11 is refused. A value written
    // 5.0 was already refused above, as it is not an integer type.
    const std::int64_t n = value->get<std::int64_t>();
    if (n < min || n > max) Refuse(std::string(key) + " is out of range");
    return n;
}

std::string TextIn(const json& entry, const char* key) {
    const json* value = Find(entry, key);
    if (!value || !value->is_string() || value->get_ref<const std::string&>().size() > 100)
        Refuse(std::string(key) + " must be a short text");
    return value->get<std::string>();
}

bool BoolIn(const json& entry, const char* key) {
    const json* value = Find(entry, key);
    if (!value || !value->is_boolean()) Refuse(std::string(key) + " must be a boolean");
    return value->get<bool>();
}

const json& Object(const json& args) {
    if (!args.is_object()) Refuse("the argument must be an object");
    return args;
}

const json& ListIn(const json& args, const char* key, size_t maxEntries) {
    const json* list = Find(Object(args), key);
    if (!list || !list->is_array() || list->empty() || list->size() > maxEntries)
        Refuse(std::string(key) + " must be a list of 1 to " + std::to_string(maxEntries) + " entries");
    return *list;
}

const json* Row(const json& document, const char* table, const char* idKey, const std::string& id) {
    const json* rows = Find(document, table);
    if (!rows || !rows->is_array()) return nullptr;
    for (const auto& row : *rows) {
        const json* value = Find(row, idKey);
        if (!value) continue;
        if (value->is_string() && value->get_ref<const std::string&>() == id) return &row;
        // Tables may keep ids as numbers: a row with 7 matches the id "7" but not "07".
        if (value->is_number_integer() && std::to_string(value->get<std::int64_t>()) == id) return &row;
    }
    return nullptr;
}

std::int64_t RowNumber(const json& row, const char* key, std::int64_t fallback) {
    const json* value = Find(row, key);
    if (!value) return fallback;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (!value->is_string()) return fallback;
    const std::string& text = value->get_ref<const std::string&>();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12a", an empty text or one beyond 64
    // bits gives the fallback.
    if (text.empty() || errno != 0 || *end != '\0') return fallback;
    return n;
}

std::int64_t OwnedItem::CustomNumber(const char* key, std::int64_t fallback) const { return RowNumber(custom, key, fallback); }

std::optional<OwnedItem> FindOwned(Call& c, const char* column, const std::string& value) {
    // A column name cannot be bound as a parameter, so column must be a fixed name from the code,
    // never client text.
    auto st = c.store.Prepare(std::string(kItemColumns) + "WHERE player_id = ? AND " + column + " = ? ORDER BY rowid LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, value);
    if (!st.Step()) return std::nullopt;
    return ReadItem(st);
}

std::optional<OwnedItem> FindOwnedOfClass(Call& c, const std::string& itemId, const char* classPart) {
    auto st = c.store.Prepare(std::string(kItemColumns) +
                              "WHERE player_id = ? AND item_id = ? AND instr(item_class, ?) > 0 ORDER BY rowid LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, itemId).Bind(3, classPart);
    if (!st.Step()) return std::nullopt;
    return ReadItem(st);
}

std::vector<OwnedItem> OwnedOfClass(Call& c, const char* classPart) {
    auto st = c.store.Prepare(std::string(kItemColumns) + "WHERE player_id = ? AND instr(item_class, ?) > 0 ORDER BY rowid");
    st.Bind(1, c.playerId).Bind(2, classPart);
    std::vector<OwnedItem> out;
    while (st.Step()) out.push_back(ReadItem(st));
    return out;
}

void WriteItem(Call& c, const OwnedItem& item) {
    // Only these two columns are saved; changes to the item's id or class are not. If the row is
    // gone, the update matches nothing and raises no error.
    auto st = c.store.Prepare("UPDATE items SET custom_data = ?, remaining_uses = ? WHERE instance_id = ? AND player_id = ?");
    st.Bind(1, item.custom.dump());
    // An absent count is stored as NULL, which keeps it distinct from zero uses left.
    if (item.remainingUses) st.Bind(2, *item.remainingUses);
    else st.BindNull(2);
    st.Bind(3, item.instanceId).Bind(4, c.playerId).Run();
}

std::uint32_t Draw(Call& c, std::uint32_t bound) {
    if (bound == 0) return 0;
    if (c.options.randomBelow) return c.options.randomBelow(bound);
    // sodium_init may be called repeatedly: it returns 1 when already set up, and only a negative
    // result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("the random source is unavailable");
    return randombytes_uniform(bound);
}

// Only writes the journal row; spent is stored as JSON text and no balance is changed here.
void RecordBatch(Call& c, const char* function, size_t entries, const json& spent) {
    c.store.Prepare("INSERT INTO journal_batches (player_id, function, entries, spent, at) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, function)
        .Bind(3, static_cast<std::int64_t>(entries))
        .Bind(4, spent.dump())
        .Bind(5, c.nowSeconds())
        .Run();
}

} // namespace server::args
