// The device's copy of the player's three save records between syncs: four text entries of the preference
// store, each key a fixed prefix followed directly by the player id. The out-of-battle controller writes
// it; the login reads it back and prefers it when it is newer than the backend's copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"

namespace game {

class LocalServerCache {
public:
    static constexpr std::string_view kInventoryFirst = "dt_iv_1";
    static constexpr std::string_view kInventorySecond = "dt_iv_2";
    static constexpr std::string_view kUser = "dt_us_1";
    static constexpr std::string_view kScroll = "dt_es_1";
    /// The alert shown once per run when a copy was set aside.
    static constexpr const char* kSetAsideMessage = "message_local_cache_set_aside";

    /// The inventory text as its two stored halves: the first ⌊L/2⌋ UTF-16 units (L the text's length
    /// in UTF-16 units) and the rest. A character is never cut: when the middle falls inside a pair of
    /// surrogates the whole character goes to the first half.
    static std::pair<std::string_view, std::string_view> SplitHalves(std::string_view json);

    /// Writes the four entries in their order. With `flush` the store reaches storage before this
    /// returns; otherwise at the store's next save (the frame loop's, at the end of the frame).
    static void Write(const std::string& playerId, std::string_view inventoryJson, const std::string& userJson,
                      const std::string& scrollJson, bool flush);

    /// The cached records; none when the entry is absent. A copy that does not read, or fails the checks
    /// of its record, is set aside (moved under another key, never deleted), the player is told once
    /// per run, and none is returned so that the backend's copy is used.
    static std::unique_ptr<ServerUserModel> ReadUser(const std::string& playerId);
    /// Both halves are needed: a lone half is set aside too.
    static std::unique_ptr<ServerInventoryModel> ReadInventory(const std::string& playerId);
    static std::unique_ptr<ServerScrollInventoryModel> ReadScroll(const std::string& playerId);

    /// True when any entry of the player exists.
    static bool Exists(const std::string& playerId);
    /// Removes the four entries (another device took over, or the backend reset the player).
    static void Delete(const std::string& playerId);

    /// Entries set aside since the program started, and the key prefix they were moved under.
    static int SetAsideCount() { return setAsideCount; }
    static constexpr std::string_view kSetAsidePrefix = "broken_";
    /// A fresh run: the count is 0 and the player has not been told.
    static void ResetForTests();

private:
    template <class Record> static std::unique_ptr<Record> ReadEntry(const std::string& key);
    static void SetAside(const std::string& key, const std::string& reason);
    static void TellPlayerOnce();
    static inline int setAsideCount = 0;
    static inline bool told = false;
};

} // namespace game
