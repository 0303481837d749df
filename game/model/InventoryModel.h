// The in-memory inventory of the player: currencies and counters, the owned gear and companions with
// the selected and equipped ones, the equipped wing, aura, costumes and orbs, and the event currencies.
// The backend client owns the one live inventory; every change of the gem count is booked into its
// acquired and used counters for the next sync. Moved, never copied: its items are one owner's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/EventCost.h"
#include "game/model/GameItemType.h"
#include "game/model/HotTimeItemContainer.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/ModelBase.h"
#include "game/model/PetModel.h"
#include "game/model/RelicModel.h"
#include "game/model/TrophyModel.h"
#include "game/model/WeaponModel.h"
#include "game/shell/BigInteger.h"

namespace game {

/// The date after which each event currency is removed, as the server stamps it ("" when none). Every
/// write, and every copy or move of the whole, takes a new revision from one count shared by all
/// inventories, so a reader that keeps what it parsed of the stamps knows by one number whether they
/// were written since, whichever inventory it reads.
class EventCostStamps {
public:
    EventCostStamps() = default;
    EventCostStamps(const EventCostStamps& other) : texts_(other.texts_) {}
    EventCostStamps(EventCostStamps&& other) noexcept : texts_(std::move(other.texts_)) { other.Touch(); }
    EventCostStamps& operator=(const EventCostStamps& other);
    EventCostStamps& operator=(EventCostStamps&& other) noexcept;

    /// The stamp of a currency; "" when it has none.
    const std::string& operator[](EVENT_COST kind) const;
    void Set(EVENT_COST kind, std::string text);
    uint64_t revision() const { return revision_; }

private:
    void Touch();

    std::map<EVENT_COST, std::string> texts_;
    uint64_t revision_ = NewRevision();
    static uint64_t NewRevision();
};

class InventoryModel : public ModelBase {
public:
    InventoryModel() = default;
    InventoryModel(const InventoryModel&) = delete;
    InventoryModel& operator=(const InventoryModel&) = delete;
    InventoryModel(InventoryModel&&) = default;
    InventoryModel& operator=(InventoryModel&&) = default;

    int64_t SyncVersion = 0;
    int32_t Feather = 0;
    int32_t GuildToken = 0;
    int32_t RuneDust = 0;
    int32_t LatentAbilityStone = 0;
    int32_t VipPoint = 0;
    int32_t BonusStat = 0; // extra levels of the three attack relics
    std::array<int32_t, 4> DailyRewardTicket{};
    BigInteger Gold;
    BigInteger Heart;
    int64_t EnhanceStone = 0;
    int32_t TicketRaid = 0;
    std::string LastHotTimeDate;
    int32_t SkyStone = 0;
    int32_t SkyEmber = 0;
    int32_t KeyOfAngel = 0;
    int32_t KeyOfUriel = 0;
    int32_t EchoStone = 0;
    std::unique_ptr<game::HotTimeItemContainer> HotTimeItemContainer;
    std::vector<HotTimeItemLimitContainer> HotTimeItemLimitContainerList;
    std::vector<std::shared_ptr<ClassModel>> ClassList;
    std::shared_ptr<ClassModel> SelectedClass;
    std::vector<std::shared_ptr<WeaponModel>> WeaponList;
    std::shared_ptr<WeaponModel> SelectedWeapon;
    std::vector<std::shared_ptr<MercenaryModel>> MercenaryList;
    std::vector<std::shared_ptr<EchoModel>> EchoList;
    std::vector<std::shared_ptr<EchoModel>> EquippedEchoList;
    std::vector<std::shared_ptr<RelicModel>> RelicList;
    std::vector<std::shared_ptr<PetModel>> PetList;
    std::vector<std::shared_ptr<PetModel>> SelectedPetList;
    std::vector<std::shared_ptr<LegendaryRelicModel>> LegendaryRelicList;
    std::vector<std::shared_ptr<TrophyModel>> TrophyList;
    std::vector<std::shared_ptr<TrophyModel>> SelectedTrophyList;
    int32_t WingIndex = -1; // -1 = none
    std::string AuraId;
    std::string EquipCostumeBodyIdx;
    std::string EquipCostumeWeaponIdx;
    std::vector<std::string> EquipedOrbIdList;
    std::string MainOrbId;
    // Event currencies held and the date after which each is removed; not part of the field form.
    std::map<EVENT_COST, int64_t> EventCosts;
    EventCostStamps EventCostDelTime;

    /// Gems confirmed by the backend; -1 until loaded.
    int32_t Gem() const { return _gem; }
    /// Stores the count and books a gain or a spend with the backend client (not the first load).
    void Gem(int32_t value);

    const std::shared_ptr<MercenaryModel>& SelectedMercenary() const { return selectedMercenary; }
    void SelectedMercenary(std::shared_ptr<MercenaryModel> value) { selectedMercenary = std::move(value); }
    const std::shared_ptr<EchoModel>& MainEcho() const { return _mainEcho; }
    void MainEcho(std::shared_ptr<EchoModel> value) { _mainEcho = std::move(value); }
    const std::shared_ptr<PetModel>& MainPet() const { return mainPet; }
    void MainPet(std::shared_ptr<PetModel> value) { mainPet = std::move(value); }

    /// The relics as the stat engine sees them: the three attack relics raised by BonusStat (new
    /// records; the owned ones keep their levels), appended after the others. A new list each call.
    std::vector<std::shared_ptr<RelicModel>> ExtendedRelicList() const;

    /// The owned item with the greatest id in text order (the first of equals), or none.
    std::shared_ptr<ClassModel> BestClass() const;
    std::shared_ptr<WeaponModel> BestWeapon() const;
    /// As above among the pets that have a balance row; pets without one stay owned and are named
    /// once in the log.
    std::shared_ptr<PetModel> BestPet() const;

    /// Slots granted by the best class: 3 to 8 by its number; 3 without a readable best class.
    int32_t PetCountByBestClass() const;
    int32_t TrophyCountByBestClass() const;

    /// The heart level-up costs of every owned pet, then every trophy; items without a price add nothing.
    BigInteger TotalHeartCost() const;

    bool IsEquipedWeapon(std::string_view weaponId) const;
    bool IsEquipedClass(std::string_view classId) const;
    bool IsEquipedMercenary(std::string_view mercenaryId) const;
    bool IsEquipedAura(std::string_view auraId) const { return AuraId == auraId; }
    bool IsEquipPet(std::string_view petId) const;
    bool IsEquipTrophy(std::string_view trophyId) const;
    bool IsEquippedEcho(std::string_view echoId) const;

    /// The first owned legendary relic of that type, or none.
    const LegendaryRelicModel* FirstLegendaryRelic(LegendaryRelicType type) const;

    /// The display text of one currency of the live inventory; empty for kinds that are no currency.
    std::string GetCurrencyString(GameItemType itemType) const;

private:
    int32_t _gem = -1;
    std::shared_ptr<MercenaryModel> selectedMercenary;
    std::shared_ptr<EchoModel> _mainEcho;
    std::shared_ptr<PetModel> mainPet;
    mutable bool isPetRefresh = false; // the pets without a row have been reported
};
HALBERD_RECORD(InventoryModel, SyncVersion, Feather, GuildToken, RuneDust, LatentAbilityStone, VipPoint,
               BonusStat, DailyRewardTicket, Gold, Heart, EnhanceStone, TicketRaid, LastHotTimeDate, SkyStone,
               SkyEmber, KeyOfAngel, KeyOfUriel, EchoStone, HotTimeItemContainer,
               HotTimeItemLimitContainerList, ClassList, SelectedClass, WeaponList, SelectedWeapon,
               MercenaryList, EchoList, EquippedEchoList, RelicList, PetList, SelectedPetList,
               LegendaryRelicList, TrophyList, SelectedTrophyList, WingIndex, AuraId, EquipCostumeBodyIdx,
               EquipCostumeWeaponIdx, EquipedOrbIdList, MainOrbId)

} // namespace game
