// What the device-decided growth actions share: the live records they change, the price test, and the
// refreshes that follow a change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/BigInteger.h"

namespace game::outgame {

/// The signed-in player's profile, inventory and settings; false while any is missing.
struct LiveRecords {
    UserModel* user = ServerNetworkManager::LiveUser();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    SettingModel* setting = ServerNetworkManager::LiveSetting();
    explicit operator bool() const { return user && inventory && setting; }
};

/// A price the balance covers. A negative price is none (a missing or unreadable row): nothing is paid
/// with it, so it can never add to the balance.
inline bool CanPay(const BigInteger& balance, const BigInteger& price) { return !price.IsNegative() && balance >= price; }

/// Gems the device spends (a negative amount: grants) go to the unsynced ledger, one change each; the
/// ledger holds at the 32-bit limits rather than wrapping round.
inline void SpendGems(ServerNetworkManager& backend, UserModel& user, int64_t gems) {
    backend.UnsyncedGem = static_cast<int32_t>(std::clamp<int64_t>(int64_t{backend.UnsyncedGem} - gems,
                                                                   std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max()));
    user.UnsyncedGemChangeCount += 1;
}

/// An item's number: the last two characters of its id as digits ("weapon_09" is 9); none otherwise.
inline std::optional<int32_t> ItemIndex(std::string_view id) {
    if (id.size() < 2) return std::nullopt;
    const char a = id[id.size() - 2], b = id[id.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

/// Copies a merge gives the next item of its family: the owned record gains them, else a new record at
/// level 1 holds them.
template <class T> void GiveCopies(std::vector<std::shared_ptr<T>>& list, const std::string& id, int32_t copies) {
    if (auto owned = lookup::FindById(list, id)) {
        owned->Count += copies;
        return;
    }
    auto made = std::make_shared<T>();
    made->Id = id;
    made->Level = 1;
    made->Count = copies;
    list.push_back(std::move(made));
}

/// The stage numbers recompute from the live records.
void RefreshStats();
/// The main screen's top bar and right bar show the new balances and levels.
void RefreshBars();
/// The main screen's top bar only.
void RefreshTopbar();

} // namespace game::outgame
