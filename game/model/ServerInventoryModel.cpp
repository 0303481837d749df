/*
 * Turns the live inventory into its save form in one pass, and derives a progress figure from such
 * a form. FromLocalModel takes the gem counters from the backend client and the rest from the
 * inventory. Owned items become one row per id, while selected items become ids by position. Null
 * items, a missing selection and an absent backend client are tolerated: they give no row, an
 * empty id or zero counters. ProgressPoint reads just the finished rows, so it also works on a
 * form that was not built here.
 */
#include "game/model/ServerInventoryModel.h"

#include <algorithm>
#include <chrono>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/shell/Timer.h"

namespace game {

namespace {

double NowUnixSeconds() {
    // Floored to whole seconds before counting, so the double holds no fraction.
    const auto now = std::chrono::floor<std::chrono::seconds>(Timer::NowUTC());
    return static_cast<double>(now.time_since_epoch().count());
}

// Works on both row types because each spells its key `id`. The scan is linear, so building a list
// takes quadratic time in its length.
bool HasId(const auto& rows, const std::string& id) {
    for (const auto& row : rows)
        if (row.id == id) return true;
    return false;
}

/// One row per distinct id, the first occurrence winning.
template <class Item> std::vector<CountAndLevel> Rows(const std::vector<std::shared_ptr<Item>>& items) {
    std::vector<CountAndLevel> rows;
    rows.reserve(items.size());
    for (const auto& item : items) {
        if (!item || HasId(rows, item->Id)) continue;
        // The leading {} stands for the ModelBase part; the other values go by position and must
        // follow the member order of CountAndLevel.
        rows.push_back({{}, item->Id, item->Level, item->Count, item->IsNew});
    }
    return rows;
}

template <class Item> std::vector<std::string> Ids(const std::vector<std::shared_ptr<Item>>& items) {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    // Unlike Rows, this keeps null entries and duplicates, so positions survive: A, null, B gives
    // "A", "", "B".
    for (const auto& item : items) ids.push_back(item ? item->Id : std::string());
    return ids;
}

} // namespace

std::unique_ptr<ServerInventoryModel> ServerInventoryModel::FromLocalModel(const InventoryModel& inventory) {
    auto r = std::make_unique<ServerInventoryModel>();
    // 1.
    r->TimeStamp = NowUnixSeconds();
    r->SyncVersion = inventory.SyncVersion;
    // Without a backend client the three gem counters keep their default 0.
    if (const ServerNetworkManager* backend = ServerNetworkManager::Instance()) {
        r->UnsyncedGem = backend->UnsyncedGem;
        r->AcquiredGem = backend->AcquiredGem();
        r->UsedGem = backend->UsedGem();
    }
    if (const auto& hot = inventory.HotTimeItemContainer) {
        r->HotTimeItemContainer.HotTimeFeather = hot->HotTimeFeather;
        r->HotTimeItemContainer.HotTimeRuneDust = hot->HotTimeRuneDust;
        r->HotTimeItemContainer.HotTimeLatentAbilityStone = hot->HotTimeLatentAbilityStone;
    }
    r->LastHotTimeDate = inventory.LastHotTimeDate;

    // 2. One limit row per event id; the last container of an id wins.
    for (const auto& container : inventory.HotTimeItemLimitContainerList) {
        // The search runs over the rows written so far, so the row keeps the place of the event's
        // first container.
        auto same = std::find_if(r->HotTimeItemLimitContainerList.begin(), r->HotTimeItemLimitContainerList.end(),
                                 [&](const ServerHotTimeItemLimitContainer& row) { return row.EventId == container.EventId; });
        if (same == r->HotTimeItemLimitContainerList.end()) {
            r->HotTimeItemLimitContainerList.push_back(container.ToServerModel());
        } else {
            // Overwrites instead of adding: gem counts 3 and then 5 for one event leave 5. EventId
            // already matches and needs no copy.
            same->CurrentGemCount = container.CurrentGemCount;
            same->CurrentFeatherCount = container.CurrentFeatherCount;
            same->CurrentEnhanceStoneCount = container.CurrentEnhanceStoneCount;
            same->CurrentLatentAbilityStoneCount = container.CurrentLatentAbilityStoneCount;
            same->CurrentRuneDustCount = container.CurrentRuneDustCount;
        }
    }

    // 3.
    r->Gold = inventory.Gold.ToString();
    r->Heart = inventory.Heart.ToString();
    r->TicketRaid = std::to_string(inventory.TicketRaid);
    r->EnhanceStone = std::to_string(inventory.EnhanceStone);
    r->EchoStone = std::to_string(inventory.EchoStone);

    // 4.
    r->OwnedClassList = Rows(inventory.ClassList);
    r->OwnedWeaponList = Rows(inventory.WeaponList);
    r->OwnedMercenaryList = Rows(inventory.MercenaryList);
    r->OwnedRelicList = Rows(inventory.RelicList);
    r->OwnedLegendaryRelicList = Rows(inventory.LegendaryRelicList);
    for (const auto& pet : inventory.PetList) {
        // Written out here instead of through Rows because the extended row carries three more
        // counters; the rule is the same, with nulls skipped and the first id kept.
        if (!pet || HasId(r->OwnedPetList, pet->Id)) continue;
        r->OwnedPetList.push_back({{}, pet->Id, pet->Level, pet->Count, pet->IsNew, pet->GoldLevelUpCount,
                                   pet->HeartLevelUpCount, pet->PetLevelUpCount});
    }
    for (const auto& trophy : inventory.TrophyList) {
        if (!trophy || HasId(r->OwnedTrophyList, trophy->Id)) continue;
        // Trophies share the pets' row type: the new mark is fixed at false and the gold level-up
        // count at 0, and just the heart and merge counts are filled.
        r->OwnedTrophyList.push_back(
            {{}, trophy->Id, trophy->Level, trophy->Count, false, 0, trophy->HeartLevelUpCount, trophy->TrophyLevelUpCount});
    }

    // 5. A missing selection is written as no id rather than read through.
    r->ClassId = inventory.SelectedClass ? inventory.SelectedClass->Id : std::string();
    r->WeaponId = inventory.SelectedWeapon ? inventory.SelectedWeapon->Id : std::string();
    r->MercenaryId = inventory.SelectedMercenary() ? inventory.SelectedMercenary()->Id : std::string();
    r->PetIdList = Ids(inventory.SelectedPetList);
    r->MainPetId = inventory.MainPet() ? inventory.MainPet()->Id : std::string();
    r->TrophyIdList = Ids(inventory.SelectedTrophyList);
    r->OrbIdList = inventory.EquipedOrbIdList;
    r->MainOrbId = inventory.MainOrbId;
    r->WingIndex = inventory.WingIndex;
    r->AuraId = inventory.AuraId;

    // 6.
    r->OwnedEchoList = Rows(inventory.EchoList);
    r->EquippedEchoList = Ids(inventory.EquippedEchoList);
    r->MainEchoId = inventory.MainEcho() ? inventory.MainEcho()->Id : std::string();
    r->EquipCostumeBodyIdx = inventory.EquipCostumeBodyIdx;
    r->EquipCostumeWeaponIdx = inventory.EquipCostumeWeaponIdx;

    // 7. Every event currency, held or not, in key order.
    r->EventCosts.reserve(7);
    // Counts through the enum's numbers from 0, so DungeonPassPoint must stay the last value: a
    // currency numbered after it would not be saved.
    for (int k = 0; k <= static_cast<int>(EVENT_COST::DungeonPassPoint); ++k) {
        const auto key = static_cast<EVENT_COST>(k);
        EventCostDB row;
        row.itemType = EnumName(key);
        auto count = inventory.EventCosts.find(key);
        // find leaves the inventory's counts as they are; a currency without an entry is written
        // as 0.
        row.itemCount = count == inventory.EventCosts.end() ? 0 : static_cast<int32_t>(count->second);
        row.costDelDate = inventory.EventCostDelTime[key];
        r->EventCosts.push_back(std::move(row));
    }
    return r;
}

int32_t ServerInventoryModel::ProgressPoint() const {
    // Summed unsigned because an overflow then wraps instead of being undefined.
    uint32_t sum = 0;
    auto add = [&](const auto& rows) {
        // The extra 1 makes a level 0 item count too: rows at levels 0, 3 and 5 give 1 + 4 + 6 =
        // 11.
        for (const auto& row : rows) sum += static_cast<uint32_t>(row.level) + 1u;
    };
    add(OwnedClassList);
    add(OwnedWeaponList);
    add(OwnedMercenaryList);
    add(OwnedRelicList);
    add(OwnedLegendaryRelicList);
    add(OwnedPetList);
    add(OwnedTrophyList);
    return static_cast<int32_t>(sum);
}

} // namespace game
