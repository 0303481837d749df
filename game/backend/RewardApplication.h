// Items that backend replies grant by id (mail attachments, daily rewards), mirrored in the backend
// client's local copies at once. Kept out of ServerNetworkManager.h, which nearly every file includes.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class ServerNetworkManager;

namespace rewards {

/// The road a granted item came by; the dispatch differs a little between them.
enum class GrantRoad { OneMail, AllMails, DailyReward };

/// What applying a granted item did: isNewRune (a rune, aura or orb record was made: recompute the
/// stats), isInventoryLoad (reload the backend inventory before going on), isSyncInventory (the change
/// lives in the device-kept records: the player-data sync must carry it); failed for a rune the rune
/// balance lacks (nothing applied).
struct GrantOutcome {
    bool failed = false;
    bool isNewRune = false;
    bool isInventoryLoad = false;
    bool isSyncInventory = false;
};

/// Mirrors one granted item (id, count) in the local copies, by its family. Receiving all mails
/// recomputes the aura totals once after its list (`backend.GetInventory_Aura()`), the other roads here.
GrantOutcome ApplyGrantedItem(ServerNetworkManager& backend, GrantRoad road, const std::string& itemId, int32_t count);

/// One granted item of a device-kept family (weapons, classes, pets, mercenaries, relics, legendary
/// relics, enhance and echo stones, enchant scrolls): true when the id is of such a family, also when
/// its balance row is missing and nothing was added; false and no change for any other id.
bool PostGetInventoryItem(ServerNetworkManager& backend, const std::string& itemId, int32_t count);

} // namespace rewards
} // namespace game
