// The companions and keepsakes, decided on the device: pet slots, the main pet, pet level-ups and sales;
// echo slots, the main echo, echo merges and level-ups; trophy slots, level-ups and sales.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/ServerNetworkManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"

namespace game {

namespace {

// Lookup goes by id through the same helper that searches the owned lists, so a record counts as
// slotted when its id matches. The add and remove methods below use this as their guard.
template <class T> bool InSlots(const std::vector<std::shared_ptr<T>>& slots, const std::string& id) {
    return lookup::FindById(slots, id) != nullptr;
}

// Erases the first entry with this id and keeps the order of the rest, which decides what
// FirstSlotted picks next. One erase is enough because the add methods refuse an id that is
// already slotted. Null entries are skipped, and an absent id changes nothing.
template <class T> void RemoveFromSlots(std::vector<std::shared_ptr<T>>& slots, const std::string& id) {
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& e) { return e && e->Id == id; });
    if (it != slots.end()) slots.erase(it);
}

// The first remaining slotted record, or none.
template <class T> std::shared_ptr<T> FirstSlotted(const std::vector<std::shared_ptr<T>>& slots) {
    for (const auto& e : slots)
        if (e) return e;
    return nullptr;
}

// Without a running battle there is no instance and nothing to reset, so the slot methods can call
// this from the lobby as well.
void ResetPets() {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ResetPets(false);
}

// The battle is told which echo was the main one before the change, so callers must read that id
// before they replace the main echo.
void ResetEcho(const std::string& previousMainEchoId) {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ResetEcho(false, previousMainEchoId);
}

// The echo bonus totals follow the equipped echoes and their levels.
void RefreshEchoBonus() {
    // Callers run this after the slots or the level have changed and before RefreshStats.
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance()) backend->GetInventory_Echo();
}

// Pads the number to two digits, so 7 gives "Echo_07" and 12 gives "Echo_12". Merging relies on
// this to build the id of the next echo from an index.
std::string EchoId(int32_t number) { return Format("Echo_{0:D2}", number); }

// Five copies of an echo make one of the next; the echo keeps only the rest, equipped or not.
bool MergeEchoCopies(InventoryModel& inventory, int32_t totalEchoCount, const std::string& echoId) {
    auto echo = lookup::FindById(inventory.EchoList, echoId);
    const auto index = outgame::ItemIndex(echoId);
    // The last echo has no successor, hence >= on the total: with 20 echoes, number 19 can still
    // merge into 20, but 20 itself is refused. An id without a readable number is refused too.
    if (!echo || !index || *index >= totalEchoCount || echo->Count < 5) return false;
    const int32_t used = echo->Count;
    // With 17 copies, 17 % 5 leaves 2 here and 17 / 5 gives 3 to the next echo. The old count is
    // kept in a local because both results are worked out from it.
    echo->Count = used % 5;
    outgame::GiveCopies(inventory.EchoList, EchoId(*index + 1), used / 5);
    return true;
}

// A sale pays hearts for spare copies; one copy always stays. False when there is no spare copy or the
// reward does not read.
template <class T> bool SellCopies(T& item, BigInteger& hearts, const BigInteger& reward, bool all) {
    // A count of 1 is the copy that must stay, so selling starts at 2. A negative reward would
    // take hearts away for a sale and is refused before anything changes.
    if (item.Count < 2 || reward.IsNegative()) return false;
    // With 4 copies, selling all sells 3 and pays three times the reward, while a single sale pays
    // once and leaves 3.
    const int32_t sold = all ? item.Count - 1 : 1;
    hearts += reward * BigInteger(sold);
    item.Count -= sold;
    return true;
}

} // namespace

// ---- pets ------------------------------------------------------------------------------------------

void OutgameController::SetMainPet(const std::string& petId) {
    // LiveRecords stands for the inventory and setting that these methods work on. It tests false
    // when they can't be used, so each method checks it before following either pointer.
    outgame::LiveRecords live;
    if (!live) return;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    // The main pet has to be one of the slotted pets. RemovePetFromSlot keeps the same rule from
    // the other side by replacing the main pet when it leaves its slot.
    if (!pet || !InSlots(live.inventory->SelectedPetList, petId)) return;
    live.inventory->MainPet(pet);
    ResetPets();
}

void OutgameController::AddPetToSlot(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    if (!pet || InSlots(live.inventory->SelectedPetList, petId)) return;
    // How many slots there are is the pet screen's rule.
    live.inventory->SelectedPetList.push_back(pet);
    // The first pet slotted while there is no main pet becomes the main one. A later addition
    // leaves the current choice alone.
    if (!live.inventory->MainPet()) live.inventory->MainPet(pet);
    ResetPets();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

void OutgameController::RemovePetFromSlot(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return;
    InventoryModel& inventory = *live.inventory;
    if (!lookup::FindById(inventory.PetList, petId) || !InSlots(inventory.SelectedPetList, petId)) return;
    RemoveFromSlots(inventory.SelectedPetList, petId);
    // This has to follow the removal, otherwise FirstSlotted could return the pet that is just
    // leaving. When no slot is filled any more, the main pet becomes null.
    if (inventory.MainPet() && inventory.MainPet()->Id == petId) inventory.MainPet(FirstSlotted(inventory.SelectedPetList));
    ResetPets();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

bool OutgameController::GoldLevelUpPet(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return false;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    if (!pet || pet->Level >= live.setting->MaxPetLevel) return false;
    // The price is read once, before the level rises, so the amount checked by CanPay is exactly
    // the amount taken.
    const BigInteger cost = pet->GoldLevelupCost();
    if (!outgame::CanPay(live.inventory->Gold, cost)) return false;
    live.inventory->Gold -= cost;
    pet->Level += 1;
    pet->GoldLevelUpCount += 1;
    outgame::RefreshStats();
    outgame::RefreshTopbar();
    return true;
}

bool OutgameController::PetLevelUpPet(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return false;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    // Ten levels are gained at once and must not pass the cap: with a maximum of 100, level 90 may
    // go to 100 but 91 is refused. Widening to 64 bits keeps the subtraction from overflowing.
    if (!pet || int64_t{pet->Level} > int64_t{live.setting->MaxPetLevel} - 10) return false;
    const int32_t copies = pet->PetLevelupCost();
    // A negative price is refused, since subtracting it would add copies instead of using them up.
    if (copies < 0 || pet->Count < copies) return false;
    pet->Count -= copies;
    pet->Level += 10;
    pet->PetLevelUpCount += 1;
    outgame::RefreshStats();
    outgame::RefreshTopbar();
    return true;
}

bool OutgameController::HeartLevelUpPet(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return false;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    // The same cap rule as for levelling with copies, but for a step of five: with a maximum of
    // 100, level 95 is the last that qualifies.
    if (!pet || int64_t{pet->Level} > int64_t{live.setting->MaxPetLevel} - 5) return false;
    const BigInteger cost = pet->HeartLevelupCost();
    if (!outgame::CanPay(live.inventory->Heart, cost)) return false;
    live.inventory->Heart -= cost;
    pet->Level += 5;
    pet->HeartLevelUpCount += 1;
    outgame::RefreshStats();
    outgame::RefreshTopbar();
    return true;
}

void OutgameController::SellPet(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    // The main screen is redrawn only when a copy was really sold. A pet with a single copy leaves
    // both the hearts and the screen as they were.
    if (pet && SellCopies(*pet, live.inventory->Heart, pet->PetSellReward(), false)) RefreshMainScreen();
}

void OutgameController::SellAllPet(const std::string& petId) {
    outgame::LiveRecords live;
    if (!live) return;
    auto pet = lookup::FindById(live.inventory->PetList, petId);
    if (pet && SellCopies(*pet, live.inventory->Heart, pet->PetSellReward(), true)) RefreshMainScreen();
}

// ---- echoes ----------------------------------------------------------------------------------------

void OutgameController::SetMainEcho(const std::string& echoId) {
    outgame::LiveRecords live;
    if (!live) return;
    auto echo = lookup::FindById(live.inventory->EchoList, echoId);
    if (!echo || !InSlots(live.inventory->EquippedEchoList, echoId)) return;
    // Read before the main echo is replaced, because ResetEcho needs the id of the one being taken
    // over from.
    const std::string previous = live.inventory->MainEcho() ? live.inventory->MainEcho()->Id : std::string();
    live.inventory->MainEcho(echo);
    ResetEcho(previous);
}

void OutgameController::AddEchoToSlot(const std::string& echoId) {
    outgame::LiveRecords live;
    if (!live) return;
    InventoryModel& inventory = *live.inventory;
    auto echo = lookup::FindById(inventory.EchoList, echoId);
    if (!echo || InSlots(inventory.EquippedEchoList, echoId)) return;
    inventory.EquippedEchoList.push_back(echo);
    // Stays unset when there was no main echo. In that case the new echo takes the place itself,
    // and the battle is told that nothing preceded it.
    std::string previous;
    if (inventory.MainEcho())
        previous = inventory.MainEcho()->Id;
    else
        inventory.MainEcho(echo);
    ResetEcho(previous);
    RefreshEchoBonus();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

void OutgameController::RemoveEchoFromSlot(const std::string& echoId) {
    outgame::LiveRecords live;
    if (!live) return;
    InventoryModel& inventory = *live.inventory;
    if (!lookup::FindById(inventory.EchoList, echoId) || !InSlots(inventory.EquippedEchoList, echoId)) return;
    RemoveFromSlots(inventory.EquippedEchoList, echoId);
    const std::string previous = inventory.MainEcho() ? inventory.MainEcho()->Id : std::string();
    // The main echo changes only if it is the one that left. Its id was saved beforehand, so
    // ResetEcho still receives it after the replacement, which may be null when no slot is filled.
    if (previous == echoId) inventory.MainEcho(FirstSlotted(inventory.EquippedEchoList));
    ResetEcho(previous);
    RefreshEchoBonus();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

void OutgameController::MergeEcho(const std::string& echoId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    // Nothing is redrawn and onSuccess stays silent unless copies were merged, so a caller can
    // take the callback as proof of a merge.
    if (!live || !MergeEchoCopies(*live.inventory, live.setting->TotalEchoCount, echoId)) return;
    outgame::RefreshBars();
    if (onSuccess) onSuccess();
}

void OutgameController::MergeAllEcho(std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    // Upward, so that the copies one merge gives the next echo are merged again at the next step.
    Json log = Json::array();
    for (int32_t number = 1; number <= live.setting->TotalEchoCount; ++number) {
        const std::string id = EchoId(number);
        auto echo = lookup::FindById(live.inventory->EchoList, id);
        if (!echo) continue;
        // Includes the copies that the step before has just handed over. If Echo_01 has 25 copies
        // and Echo_02 has none, Echo_01 goes from 25 to 0 and Echo_02 is then logged from 5 to 0.
        const int32_t before = echo->Count;
        MergeEchoCopies(*live.inventory, live.setting->TotalEchoCount, id);
        // Owned echoes are logged whether or not they merged, so equal counts before and after are
        // normal. The pointer still refers to the shared record, so its count here is the one left
        // by the merge.
        log.push_back({{"Id", id}, {"BeforeCount", before}, {"AfterCount", echo->Count}});
    }
    outgame::RefreshBars();
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance()) backend->BatchMergeLog(log);
    if (onSuccess) onSuccess();
}

void OutgameController::LevelUpEcho(const std::string& echoId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto echo = lookup::FindById(live.inventory->EchoList, echoId);
    const auto index = outgame::ItemIndex(echoId);
    // Unlike merging, the last echo is allowed here, hence > rather than >=: levelling needs no
    // successor.
    if (!echo || !index || *index > live.setting->TotalEchoCount || echo->Level >= live.setting->MaxEchoLevel) return;
    const int32_t cost = echo->LevelUpCost();
    // The cost is read before the level goes up and is compared with the stones held. A negative
    // cost would add stones and is refused.
    if (cost < 0 || live.inventory->EchoStone < cost) return;
    echo->Level += 1;
    live.inventory->EchoStone -= cost;
    RefreshEchoBonus();
    outgame::RefreshStats();
    outgame::RefreshBars();
    if (onSuccess) onSuccess();
}

// ---- trophies --------------------------------------------------------------------------------------

void OutgameController::AddTrophyToSlot(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return;
    auto trophy = lookup::FindById(live.inventory->TrophyList, trophyId);
    // Trophies have no main one and no battle to reset, so slotting only needs the ownership and
    // duplicate checks, followed by a topbar refresh.
    if (!trophy || InSlots(live.inventory->SelectedTrophyList, trophyId)) return;
    live.inventory->SelectedTrophyList.push_back(trophy);
    outgame::RefreshTopbar();
}

void OutgameController::RemoveTrophyFromSlot(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return;
    if (!lookup::FindById(live.inventory->TrophyList, trophyId) || !InSlots(live.inventory->SelectedTrophyList, trophyId))
        return;
    RemoveFromSlots(live.inventory->SelectedTrophyList, trophyId);
    outgame::RefreshTopbar();
}

bool OutgameController::TrophyLevelUpTrophy(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return false;
    auto trophy = lookup::FindById(live.inventory->TrophyList, trophyId);
    if (!trophy || trophy->Level >= live.setting->MaxTrophyLevel) return false;
    const int32_t copies = trophy->TrophyLevelupCost();
    // Copies are the currency here, and the check allows the count to reach 0: a trophy with 3
    // copies can pay a price of 3. Only sales insist on keeping one.
    if (copies < 0 || trophy->Count < copies) return false;
    trophy->Count -= copies;
    trophy->Level += 1;
    trophy->TrophyLevelUpCount += 1;
    outgame::RefreshTopbar();
    return true;
}

bool OutgameController::HeartLevelUpTrophy(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return false;
    auto trophy = lookup::FindById(live.inventory->TrophyList, trophyId);
    if (!trophy || trophy->Level >= live.setting->MaxTrophyLevel) return false;
    // Paid in hearts rather than copies, so the trophy's count is untouched. Both ways of
    // levelling raise the level by one and keep separate counters of how often each was used.
    const BigInteger cost = trophy->HeartLevelupCost();
    if (!outgame::CanPay(live.inventory->Heart, cost)) return false;
    live.inventory->Heart -= cost;
    trophy->Level += 1;
    trophy->HeartLevelUpCount += 1;
    outgame::RefreshTopbar();
    return true;
}

void OutgameController::SellTrophy(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return;
    if (auto trophy = lookup::FindById(live.inventory->TrophyList, trophyId))
        SellCopies(*trophy, live.inventory->Heart, BigInteger(trophy->TrophySellReward()), false);
}

void OutgameController::SellAllTrophy(const std::string& trophyId) {
    outgame::LiveRecords live;
    if (!live) return;
    // The reward is turned into a BigInteger to fit the shared sale rule, which still refuses it
    // when negative.
    if (auto trophy = lookup::FindById(live.inventory->TrophyList, trophyId))
        SellCopies(*trophy, live.inventory->Heart, BigInteger(trophy->TrophySellReward()), true);
}

} // namespace game
