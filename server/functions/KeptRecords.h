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

    /// The record `text` reads as, kept under `key` for the player; none without a text or when it is
    /// no such record.
    std::shared_ptr<const Record> Read(const std::string& playerId, std::string_view key, const std::optional<std::string>& text) {
        if (!text) return nullptr;
        const std::string slot = Slot(playerId, key);
        {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(slot); it != entries_.end() && it->second.text == *text) {
                it->second.used = ++clock_;
                return it->second.record;
            }
        }
        auto record = std::make_shared<Record>();
        if (!Texts::Read(*record, *text)) return nullptr;
        Keep(slot, *text, record, false);
        return record;
    }

    /// Keeps `record` as what `text`, just written under `key` for the player, reads as.
    void Wrote(const std::string& playerId, std::string_view key, std::string text, std::shared_ptr<const Record> record) {
        Keep(Slot(playerId, key), std::move(text), std::move(record), true);
    }

    /// Whether `record` prints as `text`, known without printing it: the record kept under `key` was
    /// printed here as `text`, and `record` prints as that one does.
    bool PrintsAs(const std::string& playerId, std::string_view key, const std::string& text, const Record& record) {
        std::shared_ptr<const Record> printed;
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(Slot(playerId, key));
            if (it == entries_.end() || !it->second.printed || it->second.text != text) return false;
            printed = it->second.record;
        }
        return Texts::PrintAlike(*printed, record);
    }

    /// The most records of the kind kept at once.
    static constexpr size_t kKept = 256;

private:
    struct Entry {
        std::string text;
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
    void Keep(const std::string& slot, std::string text, std::shared_ptr<const Record> record, bool printed) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(slot);
        if (it == entries_.end()) {
            if (entries_.size() >= kKept) {
                // the one used longest ago makes room
                auto oldest = entries_.begin();
                for (auto e = entries_.begin(); e != entries_.end(); ++e)
                    if (e->second.used < oldest->second.used) oldest = e;
                entries_.erase(oldest);
            }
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

inline KeptValue ReadKeptValue(Call& c, std::string_view key) {
    auto st = c.store.Prepare("SELECT value, updated_at FROM read_only_data WHERE player_id = ? AND key = ?");
    st.Bind(1, c.playerId).Bind(2, key);
    if (!st.Step()) return {};
    return {st.Text(0), st.Int(1)};
}

/// The player's kept record under `key`, as KeptRecords holds it or read now.
template <class Record> std::shared_ptr<const Record> ReadKeptRecord(Call& c, std::string_view key) {
    return KeptRecords<Record>::Shared().Read(c.playerId, key, ReadOnlyValue(c.store, c.playerId, key));
}
/// The same of a value the caller read.
template <class Record> std::shared_ptr<const Record> ReadKeptRecord(Call& c, std::string_view key, const KeptValue& kept) {
    return KeptRecords<Record>::Shared().Read(c.playerId, key, kept.text);
}

/// Writes the record as the player's kept one under `key`, printed straight to text, and holds it.
template <class Record> void WriteKeptRecord(Call& c, std::string_view key, std::shared_ptr<const Record> record) {
    std::string text = game::ToJsonText(*record);
    SetReadOnlyValue(c.store, c.playerId, key, text, c.nowSeconds());
    KeptRecords<Record>::Shared().Wrote(c.playerId, key, std::move(text), std::move(record));
}
/// The same over the value `kept` read before: a record that prints as the kept text, written again
/// within the second it was, would leave the row as it is, and is not.
template <class Record>
void WriteKeptRecord(Call& c, std::string_view key, std::shared_ptr<const Record> record, const KeptValue& kept) {
    if (kept.text && kept.updatedAt == c.nowSeconds() &&
        KeptRecords<Record>::Shared().PrintsAs(c.playerId, key, *kept.text, *record))
        return;
    WriteKeptRecord(c, key, std::move(record));
}

} // namespace server
