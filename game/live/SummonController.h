// The summons rolled on the device: weapons, classes, mercenaries, echoes, relics, legendary relics and
// pets. A summon pays gems into the unsynced-gem ledger, draws ids from the weights of the kind's balance
// rows, adds the copies to the owned lists and raises the kind's summon level; the next player-data sync
// carries it all to the backend. The out-of-battle controller is the only caller.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/SummonType.h"

namespace game {

struct SettingModel;

/// What one summon call did. On failure nothing changed and the lists are empty.
struct SummonResult {
    bool success = false;
    /// The id of every pull, in pull order.
    std::vector<std::string> summonItemIdList;
    /// Per pull: that pull created the owned record.
    std::vector<bool> newInfoList;
    /// The new records above the kind's good-pull number, in pull order.
    std::vector<std::string> goodSummonIdList;
};

class SummonController : public engine::Behaviour {
public:
    static SummonController* Instance() { return instance.get(); }

    // Each pulls `amount` times (1, 11 or 55 on the summon screen).
    SummonResult SummonWeapons(int32_t amount);
    SummonResult SummonClass(int32_t amount);
    SummonResult SummonMercenary(int32_t amount);
    SummonResult SummonEcho(int32_t amount);
    SummonResult SummonRelic(int32_t amount);
    SummonResult SummonLegendaryRelic(int32_t amount);
    SummonResult SummonPet(int32_t amount);
    /// The summon of a device-decided kind; any other kind fails.
    SummonResult Summon(SummonType type, int32_t amount);

    /// First summonable row of the kind at the player's summon level, at most the last row of the kind.
    int32_t MinimumIndexOfWeaponSummon() const;
    int32_t MinimumIndexOfClassSummon() const;
    int32_t MinimumIndexOfMercenarySummon() const;
    int32_t MinimumIndexOfEchoSummon() const;
    int32_t MinimumIndexOfPetSummon() const { return 0; }
    /// The same rule at any summon level (the odds screen browses the levels): the level row's minimum
    /// index (echoes: `EchoMinIndex`) within 0 .. total - 1, 0 at a level without a row.
    static int32_t MinimumIndexAtLevel(int32_t level, bool echo, int32_t total);

    /// The normalised weights of the kind's pool, one per pool row in table order.
    std::vector<float> WeaponSummonTable() const;
    std::vector<float> ClassSummonTable() const;
    std::vector<float> MercenarySummonTable() const;
    std::vector<float> EchoSummonTable() const;
    std::vector<float> RelicSummonTable() const;
    std::vector<float> LegendaryRelicSummonTable() const;
    std::vector<float> PetSummonTable() const;
    /// The legendary relics the player can still grow, in table order; empty when every one is full.
    std::vector<std::string> PossibleLegendaryRelicIds() const;

    /// The gems a summon of that kind and count costs: one pull, or whole blocks of eleven. None for a
    /// count that is neither 1 nor a multiple of 11 (its odd pulls would come free), for a kind the
    /// device does not roll, and for a negative price.
    static std::optional<int64_t> SummonPrice(SummonType type, int32_t amount, const SettingModel& setting);
    /// Pulls of an item with a number above this are good; -1 for the kinds without good pulls.
    static int32_t GoodSummonNumber(SummonType type);
    /// The number an item id ends in (its last two characters), or none.
    static std::optional<int32_t> ItemNumber(const std::string& id);

    /// The summons' own random source; the game seeds it from the device's entropy when the controller
    /// wakes, tests seed it to replay draws.
    void Seed(uint32_t seed) { random.seed(seed); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pool;
    Pool BuildPool(SummonType type) const;
    std::vector<float> Table(SummonType type) const;
    /// A uniform draw in [0, 1], both ends included.
    float NextDraw();

    std::mt19937 random{std::random_device{}()};
    static inline engine::Ref<SummonController> instance;
};

} // namespace game
