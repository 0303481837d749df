// The save form of the inventory with the backend client's gem counters: sent at every sync, kept by
// the backend as "inventory_data", cached on the device in two halves and read back at login.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/live/EventCostDB.h"
#include "game/model/HotTimeItemContainer.h"
#include "game/model/ModelBase.h"
#include "game/model/ServerHotTimeItemLimitContainer.h"

namespace game {

class InventoryModel;

// One owned item in the save form. FromLocalModel fills it by position, so swapping level and
// count here would compile and silently exchange the two values.
struct CountAndLevel : ModelBase {
    std::string id;
    int32_t level = 0;
    int32_t count = 0;
    bool isNew = false;
};
HALBERD_RECORD(CountAndLevel, id, level, count, isNew)

struct CountAndLevelExtended : ModelBase {
    // The first four members repeat CountAndLevel by name and type, which lets the same templates
    // search and sum both kinds of row. This type is also filled by position.
    std::string id;
    int32_t level = 0;
    int32_t count = 0;
    bool isNew = false;
    // Filled for pets; trophy rows carry 0.
    int32_t goldLevelUpCount = 0;
    int32_t heartLevelUpCount = 0;
    // Takes PetLevelUpCount for pets and TrophyLevelUpCount for trophies.
    int32_t mergeLevelUpCount = 0;
};
HALBERD_RECORD(CountAndLevelExtended, id, level, count, isNew, goldLevelUpCount, heartLevelUpCount,
               mergeLevelUpCount)

struct ServerHotTimeItemContainer : ModelBase {
    // The three counts stay 0 when the inventory has no hot-time container.
    int32_t HotTimeFeather = 0;
    int32_t HotTimeRuneDust = 0;
    int32_t HotTimeLatentAbilityStone = 0;
};
HALBERD_RECORD(ServerHotTimeItemContainer, HotTimeFeather, HotTimeRuneDust, HotTimeLatentAbilityStone)

struct ServerInventoryModel : ModelBase {
    // FromLocalModel writes a row for a currency even at count 0.
    std::vector<EventCostDB> EventCosts;
    double TimeStamp = 0; // whole seconds since 1970-01-01 UTC
    int64_t SyncVersion = 0;
    // Copied from the backend client, not from the inventory.
    int32_t UnsyncedGem = 0;
    int32_t AcquiredGem = 0;
    int32_t UsedGem = 0;
    // Optional, so a record without the value differs from one holding "0". FromLocalModel always
    // sets these five texts.
    std::optional<std::string> Gold; // decimal texts
    std::optional<std::string> Heart;
    std::optional<std::string> TicketRaid;
    std::optional<std::string> EnhanceStone;
    std::optional<std::string> EchoStone;
    std::optional<std::string> LastHotTimeDate;
    ServerHotTimeItemContainer HotTimeItemContainer;
    // FromLocalModel keeps EventId unique in this list.
    std::vector<ServerHotTimeItemLimitContainer> HotTimeItemLimitContainerList;
    // In the owned lists an id appears once when FromLocalModel built them; the first item of an
    // id gives the level and count.
    std::vector<CountAndLevel> OwnedClassList;
    std::vector<CountAndLevel> OwnedWeaponList;
    std::vector<CountAndLevel> OwnedMercenaryList;
    std::vector<CountAndLevel> OwnedRelicList;
    std::vector<CountAndLevel> OwnedLegendaryRelicList;
    std::vector<CountAndLevelExtended> OwnedPetList;
    std::vector<CountAndLevelExtended> OwnedTrophyList;
    std::vector<CountAndLevel> OwnedEchoList;
    // Two states mean no selection: FromLocalModel writes an empty text, while a record that was
    // never filled holds no value. Readers have to accept both.
    std::optional<std::string> ClassId;
    std::optional<std::string> WeaponId;
    std::optional<std::string> MercenaryId;
    // One entry per selected position, with an empty text for an empty one, so the index carries
    // meaning.
    std::optional<std::vector<std::string>> PetIdList;
    std::optional<std::string> MainPetId;
    std::optional<std::vector<std::string>> TrophyIdList;
    std::optional<std::vector<std::string>> OrbIdList;
    std::optional<std::string> MainOrbId;
    std::optional<std::vector<std::string>> EquippedEchoList;
    std::optional<std::string> MainEchoId;
    // The default is -1 because 0 could be taken for an index; FromLocalModel replaces it with the
    // inventory's value.
    int32_t WingIndex = -1;
    std::optional<std::string> AuraId;
    std::string EquipCostumeBodyIdx;
    std::string EquipCostumeWeaponIdx;

    /// Builds the record from the inventory and the backend client's gem counters.
    static std::unique_ptr<ServerInventoryModel> FromLocalModel(const InventoryModel& inventory);

    /// Levels plus rows over the gear, companion and trophy lists (not the echoes).
    int32_t ProgressPoint() const;
};
HALBERD_RECORD(ServerInventoryModel, EventCosts, TimeStamp, SyncVersion, UnsyncedGem, AcquiredGem, UsedGem, Gold, Heart,
               TicketRaid, EnhanceStone, EchoStone, LastHotTimeDate, HotTimeItemContainer,
               HotTimeItemLimitContainerList, OwnedClassList, OwnedWeaponList, OwnedMercenaryList, OwnedRelicList,
               OwnedLegendaryRelicList, OwnedPetList, OwnedTrophyList, OwnedEchoList, ClassId, WeaponId,
               MercenaryId, PetIdList, MainPetId, TrophyIdList, OrbIdList, MainOrbId, EquippedEchoList, MainEchoId,
               WingIndex, AuraId, EquipCostumeBodyIdx, EquipCostumeWeaponIdx)

} // namespace game
