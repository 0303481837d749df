/*
 * Turns a player's save records into text entries of the preference store and back into records.
 * Writing cuts the inventory text in two and stores both halves beside the user and scroll texts;
 * reading joins the halves again. Text read back passes through one shared path: parse, object
 * check, field conversion, then the value checks of its record type. The first failure moves the
 * text under another key, triggers the alert and returns null, which is also the answer for an
 * absent entry. The set-aside count and the told flag are static, so they are shared by all
 * players of a run.
 */
#include "game/outgame/LocalServerCache.h"

#include <cmath>

#include "engine/Prefs.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

// The player id follows the prefix with no separator, so player 42 has the user key dt_us_142.
std::string KeyOf(std::string_view prefix, const std::string& playerId) { return std::string(prefix) + playerId; }

// UTF-16 units of the UTF-8 sequence that starts with this byte: 2 for a four-byte sequence (a pair of
// surrogates), 0 for a continuation byte, else 1.
int Utf16Units(unsigned char lead) {
    // Summed over a text this gives its UTF-16 length: the bytes C3 A9 count 1 + 0 = 1, and F0 9F
    // 98 80 count 2 + 0 + 0 + 0 = 2.
    if ((lead & 0xC0) == 0x80) return 0;
    return lead >= 0xF0 ? 2 : 1;
}

// The checks every cached record passes before it may replace the backend's: a stamp that compares as
// a time (an infinite one would win over every later backend copy), and no currency text the login
// would silently skip.
std::string CheckStamp(double stamp) {
    // NaN is refused as well: every ordering comparison with it is false, so it could be called
    // neither newer nor older.
    if (!std::isfinite(stamp)) return "TimeStamp is not a time";
    return {};
}

std::string CheckInventory(const ServerInventoryModel& r) {
    if (auto problem = CheckStamp(r.TimeStamp); !problem.empty()) return problem;
    // An absent field passes, because only text that is present can be malformed. Zero is accepted
    // and a negative amount is not.
    auto big = [](const std::optional<std::string>& text) {
        if (!text) return true;
        auto v = BigInteger::Parse(*text, NumberStyle::Permissive);
        return v && v->Sign() >= 0;
    };
    if (!big(r.Gold)) return "Gold is not a number";
    if (!big(r.Heart)) return "Heart is not a number";
    // For these three counts only whether the text parses matters; the parsed value is dropped and
    // the record keeps its text. EnhanceStone is read as 64 bits, the other two as 32.
    if (r.TicketRaid && !ParseInt32(*r.TicketRaid, NumberStyle::Permissive)) return "TicketRaid is not a number";
    if (r.EchoStone && !ParseInt32(*r.EchoStone, NumberStyle::Permissive)) return "EchoStone is not a number";
    if (r.EnhanceStone && !ParseInt64(*r.EnhanceStone, NumberStyle::Permissive)) return "EnhanceStone is not a number";
    return {};
}

// ReadInto calls CheckRecord by the record's type, so a new cached record type needs its own
// overload here. Only the inventory has currency text to check besides the stamp.
std::string CheckRecord(const ServerUserModel& r) { return CheckStamp(r.TimeStamp); }
std::string CheckRecord(const ServerInventoryModel& r) { return CheckInventory(r); }
std::string CheckRecord(const ServerScrollInventoryModel& r) { return CheckStamp(r.TimeStamp); }

// Reads a record from cached text: the reason it cannot be used, or empty.
template <class Record> std::string ReadInto(Record& record, std::string_view text) {
    // The steps go from the text's form to its values and stop at the first problem. The record
    // may already be partly filled when a reason comes back, so callers must discard it then, as
    // ReadEntry and ReadInventory do.
    std::string error;
    auto parsed = ParseJsonText(text, record::RecordName<Record>(), &error);
    if (!parsed) return error;
    if (!parsed->is_object()) return std::string(record::RecordName<Record>()) + ": not an object";
    if (auto status = FromJsonValue(record, *parsed); !status) return status.error;
    return CheckRecord(record);
}

} // namespace

// Both results are views into the given text, which must outlive them; joined in order they give
// it back byte for byte. For "a😀b" the length is 4 units and half is 2: "a" counts 1, the emoji
// brings it to 3, so the halves are "a😀" and "b". A text of one unit has half 0, which leaves the
// first part empty.
std::pair<std::string_view, std::string_view> LocalServerCache::SplitHalves(std::string_view json) {
    size_t units = 0;
    for (unsigned char c : json) units += static_cast<size_t>(Utf16Units(c));
    const size_t half = units / 2;
    size_t counted = 0, at = 0;
    while (at < json.size() && counted < half) {
        counted += static_cast<size_t>(Utf16Units(static_cast<unsigned char>(json[at])));
        // Continuation bytes stay with their lead byte, so the cut falls between characters and
        // each half is valid UTF-8 when the whole text is.
        ++at;
        while (at < json.size() && Utf16Units(static_cast<unsigned char>(json[at])) == 0) ++at;
    }
    return {json.substr(0, at), json.substr(at)};
}

void LocalServerCache::Write(const std::string& playerId, std::string_view inventoryJson, const std::string& userJson,
                             const std::string& scrollJson, bool flush) {
    // The halves are copied into strings of their own below, while the inventory text they point
    // into is still alive.
    const auto [first, second] = SplitHalves(inventoryJson);
    engine::Prefs::SetString(KeyOf(kInventoryFirst, playerId), std::string(first));
    engine::Prefs::SetString(KeyOf(kInventorySecond, playerId), std::string(second));
    engine::Prefs::SetString(KeyOf(kUser, playerId), userJson);
    engine::Prefs::SetString(KeyOf(kScroll, playerId), scrollJson);
    if (flush) engine::Prefs::Flush();
}

template <class Record> std::unique_ptr<Record> LocalServerCache::ReadEntry(const std::string& key) {
    // An absent entry is normal and returns null silently. An entry that exists but holds no text
    // still goes to the parser, because it is the key that is tested and not the text.
    if (!engine::Prefs::HasKey(key)) return nullptr;
    auto record = std::make_unique<Record>();
    if (auto problem = ReadInto(*record, engine::Prefs::GetString(key)); !problem.empty()) {
        SetAside(key, problem);
        TellPlayerOnce();
        return nullptr;
    }
    return record;
}

std::unique_ptr<ServerUserModel> LocalServerCache::ReadUser(const std::string& playerId) {
    return ReadEntry<ServerUserModel>(KeyOf(kUser, playerId));
}

std::unique_ptr<ServerInventoryModel> LocalServerCache::ReadInventory(const std::string& playerId) {
    const std::string first = KeyOf(kInventoryFirst, playerId), second = KeyOf(kInventorySecond, playerId);
    const bool hasFirst = engine::Prefs::HasKey(first), hasSecond = engine::Prefs::HasKey(second);
    // With neither half present there is simply no cached inventory: nothing is moved and the
    // player is not told.
    if (!hasFirst && !hasSecond) return nullptr;
    // This reason holds for a lone half; when both are present it is replaced by the result of
    // reading the joined text.
    std::string problem = "one half of the inventory is missing";
    auto record = std::make_unique<ServerInventoryModel>();
    if (hasFirst && hasSecond) {
        problem = ReadInto(*record, engine::Prefs::GetString(first) + engine::Prefs::GetString(second));
        if (problem.empty()) return record;
    }
    // The halves are only readable together, so a failed read moves each one that exists, under
    // its own key and with the same reason. Two halves raise the count by 2 but lead to a single
    // call for the alert.
    if (hasFirst) SetAside(first, problem);
    if (hasSecond) SetAside(second, problem);
    TellPlayerOnce();
    return nullptr;
}

std::unique_ptr<ServerScrollInventoryModel> LocalServerCache::ReadScroll(const std::string& playerId) {
    return ReadEntry<ServerScrollInventoryModel>(KeyOf(kScroll, playerId));
}

bool LocalServerCache::Exists(const std::string& playerId) {
    // The set-aside prefix is not among these, so a player whose only remaining texts were moved
    // away counts as having no local copy.
    for (std::string_view prefix : {kInventoryFirst, kInventorySecond, kUser, kScroll})
        if (engine::Prefs::HasKey(KeyOf(prefix, playerId))) return true;
    return false;
}

// Copies already set aside stay in the store. Nothing is flushed here, unlike in SetAside, so the
// removal waits for a later save of the store.
void LocalServerCache::Delete(const std::string& playerId) {
    for (std::string_view prefix : {kInventoryFirst, kInventorySecond, kUser, kScroll})
        engine::Prefs::DeleteKey(KeyOf(prefix, playerId));
}

void LocalServerCache::SetAside(const std::string& key, const std::string& reason) {
    // The text is kept as it was under the new key, so that nothing the device held is lost; the old
    // key goes, so the next login reads the backend's copy without asking again.
    const std::string base = std::string(kSetAsidePrefix) + key;
    // An earlier copy is never overwritten: for dt_us_142 the names tried are broken_dt_us_142,
    // then broken_dt_us_142_2, then broken_dt_us_142_3, until one is free.
    std::string target = base;
    for (int n = 2; engine::Prefs::HasKey(target); ++n) target = base + "_" + std::to_string(n);
    // The text is written under its new key before the old key is deleted, so the store holds it
    // at every moment in between. The flush makes the move lasting at once.
    engine::Prefs::SetString(target, engine::Prefs::GetString(key));
    engine::Prefs::DeleteKey(key);
    engine::Prefs::Flush();
    ++setAsideCount;
    Debug::LogWarning("LocalServerCache: the local copy " + key + " cannot be used (" + reason + "); kept as " +
                      target + ", the backend's copy is used");
}

void LocalServerCache::TellPlayerOnce() {
    if (told) return;
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the flag stays false, so a later set-aside in the same run can still
    // show the alert.
    if (!ui) return;
    told = true;
    ui->ShowAlertLocalized(kSetAsideMessage, {}, {}, true);
}

void LocalServerCache::ResetForTests() {
    setAsideCount = 0;
    told = false;
}

} // namespace game
