// The players' kept records (user, inventory) as last read or written, beside their texts: a sync that
// finds the same text kept again takes the record as it was, not parsed again. The text decides: a
// record another function wrote, another server process wrote, or a write rolled back leaves another
// text in the store, which is then read anew. Bounded: the records of the players seen last.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/RecordJson.h"
#include "game/model/RecordSame.h"
#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "server/Accounts.h"
#include "server/Call.h"

namespace server {

/// Makes room for one more entry in `entries` (each with its `used` clock), which holds at most `most`:
/// the one used longest ago goes.
template <class Map> void MakeRoomForOne(Map& entries, size_t most) {
    if (entries.size() < most || entries.empty()) return;
    auto oldest = entries.begin();
    for (auto e = entries.begin(); e != entries.end(); ++e)
        if (e->second.used < oldest->second.used) oldest = e;
    entries.erase(oldest);
}

/// How a kept record reads from its text and whether two print alike; a document other than a record
/// brings its own.
template <class Record> struct RecordTexts {
    static bool Read(Record& record, std::string_view text) { return static_cast<bool>(game::FromJsonText(record, text)); }
    static bool PrintAlike(const Record& a, const Record& b) { return game::SamePrint(a, b); }
};

template <class Record, class Texts = RecordTexts<Record>> class KeptRecords {
public:
    /// The records of one kind in this process.
    static KeptRecords& Shared() {
        static KeptRecords records;
        return records;
    }

    /// A kept record as read: none without a text or when the text is no such record.
    struct Found {
        std::shared_ptr<const Record> record;
        bool printed = false; // its text is this process's own print of it
        std::shared_ptr<const game::PrintedText> print; // that print, where it came with its entries' ends
    };

    /// The record `text` reads as, kept under `key` for the player.
    Found Read(const std::string& playerId, std::string_view key, const std::optional<std::string>& text) {
        if (!text) return {};
        return ReadMatching(
            Slot(playerId, key), [&](const std::string& kept) { return kept == *text; }, [&] { return *text; });
    }
    /// The same of the text in `column` of `row`: compared where it stands, copied only to be read anew.
    Found Read(const std::string& playerId, std::string_view key, const Statement& row, int column) {
        return ReadMatching(
            Slot(playerId, key), [&](const std::string& kept) { return row.TextIs(column, kept); },
            [&] { return row.Text(column); });
    }

    /// Keeps `record` as what `text`, just written under `key` for the player, reads as.
    void Wrote(const std::string& playerId, std::string_view key, std::string text, std::shared_ptr<const Record> record) {
        Wrote(playerId, key, game::PrintedText{std::move(text), {}}, std::move(record));
    }
    /// The same of the record's own print with its entries' ends.
    void Wrote(const std::string& playerId, std::string_view key, game::PrintedText print,
               std::shared_ptr<const Record> record) {
        Keep(Slot(playerId, key), std::make_shared<const game::PrintedText>(std::move(print)), std::move(record), true);
    }

    /// Whether `record` prints as the text `found` was read from, known without printing it.
    static bool PrintsAs(const Found& found, const Record& record) {
        return found.record && found.printed && Texts::PrintAlike(*found.record, record);
    }

    /// The most records of the kind kept at once.
    static constexpr size_t kKept = 256;

private:
    struct Entry {
        std::shared_ptr<const game::PrintedText> text;
        std::shared_ptr<const Record> record;
        std::uint64_t used = 0;
        bool printed = false; // the text is the record's own print, not a text it was read from
    };
    static std::string Slot(const std::string& playerId, std::string_view key) {
        std::string slot = playerId;
        slot += '\n';
        slot += key;
        return slot;
    }
    template <class Matches, class TextOf> Found ReadMatching(const std::string& slot, Matches matches, TextOf textOf) {
        {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(slot); it != entries_.end() && matches(it->second.text->text)) {
                it->second.used = ++clock_;
                const Entry& e = it->second;
                return {e.record, e.printed, e.printed && !e.text->ends.empty() ? e.text : nullptr};
            }
        }
        std::string text = textOf();
        auto record = std::make_shared<Record>();
        if (!Texts::Read(*record, text)) return {};
        Keep(slot, std::make_shared<const game::PrintedText>(game::PrintedText{std::move(text), {}}), record, false);
        return {record, false, nullptr};
    }
    void Keep(const std::string& slot, std::shared_ptr<const game::PrintedText> text, std::shared_ptr<const Record> record,
              bool printed) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(slot);
        if (it == entries_.end()) {
            MakeRoomForOne(entries_, kKept);
            it = entries_.emplace(slot, Entry{}).first;
        }
        it->second = Entry{std::move(text), std::move(record), ++clock_, printed};
    }

    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t clock_ = 0;
};

/// A value of the player's read-only data as it stands: its text (none without one) and when it was
/// written.
struct KeptValue {
    std::optional<std::string> text;
    std::int64_t updatedAt = 0;
};

/// The player's kept record under `key` as read now, and when its row was written.
template <class Record> struct KeptRead {
    typename KeptRecords<Record>::Found found;
    std::int64_t updatedAt = 0;
};

/// The same from the columns of a row read with others: the value at `column`, its time after it.
template <class Record>
KeptRead<Record> ReadKept(Call& c, std::string_view key, const Statement& row, int column) {
    if (row.IsNull(column)) return {};
    return {KeptRecords<Record>::Shared().Read(c.playerId, key, row, column), row.Int(column + 1)};
}

template <class Record> KeptRead<Record> ReadKept(Call& c, std::string_view key) {
    auto st = c.store.Prepare("SELECT value, updated_at FROM read_only_data WHERE player_id = ? AND key = ?");
    st.Bind(1, c.playerId).Bind(2, key);
    if (!st.Step()) return {};
    return ReadKept<Record>(c, key, st, 0);
}

/// The player's kept record under `key`, as KeptRecords holds it or read now.
template <class Record> std::shared_ptr<const Record> ReadKeptRecord(Call& c, std::string_view key) {
    return ReadKept<Record>(c, key).found.record;
}

/// A kept record printed to be written with the request's other values, and held once written.
template <class Record> struct PrintedRecord {
    std::string_view key;
    game::PrintedText print;
    std::shared_ptr<const Record> record;
    ReadOnlyWrite Value() const { return {key, print.text}; }
};

/// The record printed straight to text as the player's kept one under `key`; over the kept record
/// `found`, where this process printed it, each of its fields that stayed is copied from its text.
template <class Record>
PrintedRecord<Record> PrintKeptRecord(std::string_view key, std::shared_ptr<const Record> record,
                                      const typename KeptRecords<Record>::Found& found = {}) {
    game::PrintedText print = found.print ? game::PrintOver(*record, found.record.get(), found.print.get())
                                          : game::PrintOver(*record);
    return {key, std::move(print), std::move(record)};
}
/// The same over the row `kept` read before: none for a record that prints as the kept text, written
/// again within the second it was, which would leave the row as it is.
template <class Record>
std::optional<PrintedRecord<Record>> PrintKeptRecord(Call& c, std::string_view key,
                                                     std::shared_ptr<const Record> record,
                                                     const KeptRead<Record>& kept) {
    if (kept.updatedAt == c.nowSeconds() && KeptRecords<Record>::PrintsAs(kept.found, *record))
        return std::nullopt;
    return PrintKeptRecord(key, std::move(record), kept.found);
}

/// Holds the printed record, just written.
template <class Record> void HoldWritten(Call& c, PrintedRecord<Record> printed) {
    KeptRecords<Record>::Shared().Wrote(c.playerId, printed.key, std::move(printed.print),
                                        std::move(printed.record));
}

/// Writes the record as the player's kept one under `key`, printed straight to text, and holds it.
template <class Record>
void WriteKeptRecord(Call& c, std::string_view key, std::shared_ptr<const Record> record) {
    PrintedRecord<Record> printed = PrintKeptRecord(key, std::move(record));
    SetReadOnlyValue(c.store, c.playerId, key, printed.print.text, c.nowSeconds());
    HoldWritten(c, std::move(printed));
}

} // namespace server
