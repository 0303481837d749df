/*
 * Implements the inventory's derived answers: the best gear, the slots the best class grants, the
 * relic list raised by bonus levels, heart costs, equipped checks and currency texts. Most of them
 * read the owned lists afresh on each call and skip null entries. Gem changes are the exception in
 * that they reach outside, adding their difference to the backend client's counters. The event
 * stamps keep a revision number that moves with each write, so that readers can tell when their
 * parsed copy is stale.
 */
#include "game/model/InventoryModel.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/Growth.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// The first of the greatest ids (ordinal), skipping what `skip` rules out.
template <class T, class Skip>
std::shared_ptr<T> Greatest(const std::vector<std::shared_ptr<T>>& items, Skip skip) {
    // Ids are compared as text, so numbers inside them rank correctly only when padded to equal
    // width: "class_10" beats "class_09" but would lose to "class_9". The strict comparison keeps
    // the earlier of two equal ids.
    std::shared_ptr<T> best;
    for (const auto& item : items) {
        if (!item || skip(*item)) continue;
        if (!best || item->Id > best->Id) best = item;
    }
    return best;
}

template <class T> bool Holds(const std::vector<std::shared_ptr<T>>& items, std::string_view id) {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item && item->Id == id; });
}

// "class_14" gives 14, which is above 12 but not above 15, so 5 slots. The steps are 10 to 12 for
// 4, 13 to 15 for 5, 16 to 18 for 6, 19 to 24 for 7 and 25 upwards for 8. The tests run from the
// highest down, so their order matters. The first six characters are skipped without being
// checked.
int32_t SlotsByClassNumber(const std::shared_ptr<ClassModel>& best) {
    // The number after "class_".
    if (!best || best->Id.size() <= 6) return 3;
    auto n = ParseInt32(std::string_view(best->Id).substr(6));
    if (!n) return 3;
    if (*n > 24) return 8;
    if (*n > 18) return 7;
    if (*n > 15) return 6;
    if (*n > 12) return 5;
    if (*n >= 10) return 4;
    return 3;
}

} // namespace

uint64_t EventCostStamps::NewRevision() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough because the counter has only to hand out distinct numbers; it does
    // not publish other data between threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void EventCostStamps::Touch() { revision_ = NewRevision(); }

// The copy takes a number of its own instead of the source's, so a reader that remembers this
// object's old revision sees that the texts were replaced.
EventCostStamps& EventCostStamps::operator=(const EventCostStamps& other) {
    texts_ = other.texts_;
    Touch();
    return *this;
}

EventCostStamps& EventCostStamps::operator=(EventCostStamps&& other) noexcept {
    texts_ = std::move(other.texts_);
    Touch();
    // The source has lost its texts, so it needs a new revision as well; otherwise a reader would
    // go on using what it parsed from them.
    other.Touch();
    return *this;
}

// The shared empty string gives the reference something lasting to point at, and the lookup adds
// no entry for a missing kind. A returned stamp should not be held across a later write.
const std::string& EventCostStamps::operator[](EVENT_COST kind) const {
    static const std::string none;
    auto it = texts_.find(kind);
    return it == texts_.end() ? none : it->second;
}

// Takes a new revision even when the text is the same as before, so a reader may parse again
// without need but never misses a change.
void EventCostStamps::Set(EVENT_COST kind, std::string text) {
    texts_[kind] = std::move(text);
    Touch();
}

void InventoryModel::Gem(int32_t value) {
    const int32_t old = _gem;
    Debug::Log(Format("Set Gem : value({0}), _gem({1})", value, old));
    if (auto* backend = ServerNetworkManager::Instance()) {
        // The starting count of -1 keeps the first load from being booked as a gain: -1 to 500
        // books nothing, while 500 to 520 adds 20 to the acquired gems and 520 to 490 adds 30 to
        // the used ones. The sums are made in 64 bits and then wrapped to 32.
        if (old >= 0 && value > old)
            backend->AcquiredGem(growth::WrapInt32(int64_t{backend->AcquiredGem()} + value - old));
        if (value < old) backend->UsedGem(growth::WrapInt32(int64_t{backend->UsedGem()} + old - value));
    }
    // Stored even without a backend client; the change is then simply not booked.
    _gem = value;
}

// Relics other than the three attack ones are shared with the inventory, so a change made through
// the returned list reaches the owned record. The attack relics always come last and in the order
// of kAttack, whatever their order in RelicList.
std::vector<std::shared_ptr<RelicModel>> InventoryModel::ExtendedRelicList() const {
    struct Attack {
        const char* id;
        RelicType type;
    };
    static constexpr std::array<Attack, 3> kAttack{{{"relic_02", RelicType::BASE_ATTACK},
                                                    {"relic_03", RelicType::CRITICAL_ATTACK},
                                                    {"relic_04", RelicType::SUPER_ATTACK}}};
    std::vector<std::shared_ptr<RelicModel>> list;
    for (const auto& relic : RelicList) {
        if (!relic) continue;
        const bool attack =
            std::any_of(kAttack.begin(), kAttack.end(), [&](const Attack& a) { return relic->Id == a.id; });
        if (!attack) list.push_back(relic);
    }
    for (const auto& a : kAttack) {
        auto owned = std::find_if(RelicList.begin(), RelicList.end(),
                                  [&](const auto& relic) { return relic && relic->Id == a.id; });
        // An attack relic the player does not own still appears once there are bonus levels, as a
        // record with count 1. With BonusStat 5, an owned relic at level 12 is listed at 17 and an
        // unowned one at 5.
        if (owned == RelicList.end() && BonusStat <= 0) continue;
        auto extended = std::make_shared<RelicModel>();
        extended->Id = a.id;
        extended->RelicType = a.type;
        if (owned != RelicList.end()) {
            extended->Count = (*owned)->Count;
            extended->Level = growth::WrapInt32(int64_t{(*owned)->Level} + BonusStat);
            extended->IsNew = false;
        } else {
            extended->Count = 1;
            extended->Level = BonusStat;
            extended->IsNew = true;
        }
        list.push_back(std::move(extended));
    }
    return list;
}

std::shared_ptr<ClassModel> InventoryModel::BestClass() const {
    return Greatest(ClassList, [](const ClassModel&) { return false; });
}

std::shared_ptr<WeaponModel> InventoryModel::BestWeapon() const {
    return Greatest(WeaponList, [](const WeaponModel&) { return false; });
}

std::shared_ptr<PetModel> InventoryModel::BestPet() const {
    // Pets without a balance row are kept: the backend still owns them. They only take no part here.
    if (!isPetRefresh) {
        for (const auto& pet : PetList)
            if (pet && !pet->InfoModel()) Debug::LogError("Error PetInfo null : " + pet->Id);
        isPetRefresh = true;
    }
    return Greatest(PetList, [](const PetModel& pet) { return pet.InfoModel() == nullptr; });
}

int32_t InventoryModel::PetCountByBestClass() const {
    return SlotsByClassNumber(BestClass());
}

int32_t InventoryModel::TrophyCountByBestClass() const {
    return SlotsByClassNumber(BestClass());
}

// A negative cost marks an item that has no price. Adding it would lower the total, so it is left
// out.
BigInteger InventoryModel::TotalHeartCost() const {
    BigInteger total;
    for (const auto& pet : PetList) {
        if (!pet) continue;
        auto cost = pet->HeartLevelupCost();
        if (!cost.IsNegative()) total += cost;
    }
    for (const auto& trophy : TrophyList) {
        if (!trophy) continue;
        auto cost = trophy->HeartLevelupCost();
        if (!cost.IsNegative()) total += cost;
    }
    return total;
}

bool InventoryModel::IsEquipedWeapon(std::string_view weaponId) const {
    return SelectedWeapon && SelectedWeapon->Id == weaponId;
}

bool InventoryModel::IsEquipedClass(std::string_view classId) const {
    return SelectedClass && SelectedClass->Id == classId;
}

bool InventoryModel::IsEquipedMercenary(std::string_view mercenaryId) const {
    return selectedMercenary && selectedMercenary->Id == mercenaryId;
}

// Compares ids, not pointers, so an equipped entry matches even if it is a different object from
// the one in the owned list.
bool InventoryModel::IsEquipPet(std::string_view petId) const {
    return Holds(SelectedPetList, petId);
}

bool InventoryModel::IsEquipTrophy(std::string_view trophyId) const {
    return Holds(SelectedTrophyList, trophyId);
}

bool InventoryModel::IsEquippedEcho(std::string_view echoId) const {
    return Holds(EquippedEchoList, echoId);
}

std::string InventoryModel::GetCurrencyString(GameItemType itemType) const {
    auto* backend = ServerNetworkManager::Instance();
    // The backend client's inventory takes precedence over the object this is called on, so
    // calling it on another inventory still shows the live balances. The object itself serves only
    // when there is no live one.
    const InventoryModel& live = backend && backend->Inventory() ? *backend->Inventory() : *this;
    auto n0 = [](int64_t value) { return FormatValue(value, "N0"); };
    auto large = [](const BigInteger& value) {
        const auto* language = LanguageManager::Instance();
        // Gold and hearts are big integers, shown in the current language's number form, or as
        // plain digits while no language manager exists.
        return language ? language->NumberToString(value) : value.ToString();
    };
    switch (itemType) {
    case GameItemType::GOLD:
        return large(live.Gold);
    case GameItemType::HEART:
        return large(live.Heart);
    case GameItemType::GEM:
        // With a backend client, the gem text shows its total, not this inventory's own count.
        return n0(backend ? backend->TotalGem() : live.Gem());
    case GameItemType::FEATHER:
        return n0(live.Feather);
    case GameItemType::RUNEDUST:
        return n0(live.RuneDust);
    case GameItemType::LATENT_ABILITY_STONE:
        return n0(live.LatentAbilityStone);
    case GameItemType::VIP:
        return n0(live.VipPoint);
    case GameItemType::KEY_OF_ANGEL:
        return n0(live.KeyOfAngel);
    case GameItemType::SKY_STONE:
        return n0(live.SkyStone);
    case GameItemType::KEY_OF_URIEL:
        return n0(live.KeyOfUriel);
    case GameItemType::SKY_EMBER:
        return n0(live.SkyEmber);
    case GameItemType::ECHO_STONE:
        return n0(live.EchoStone);
    case GameItemType::GUILD_TOKEN:
        return n0(live.GuildToken);
    case GameItemType::RAID_TICKET:
        return n0(live.TicketRaid);
    case GameItemType::ENHANCE_STONE:
        return n0(live.EnhanceStone);
    default:
        return {};
    }
}

// The relic stays owned by the list; the pointer must not outlive its entry there.
const LegendaryRelicModel* InventoryModel::FirstLegendaryRelic(LegendaryRelicType type) const {
    for (const auto& relic : LegendaryRelicList)
        if (relic && relic->LegendaryRelicType == type) return relic.get();
    return nullptr;
}

} // namespace game
