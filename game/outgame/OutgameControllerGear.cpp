// The equipment screen's actions, decided on the device: equipping, merging and levelling weapons,
// classes and mercenaries, and the level-ups and refunds of relics and legendary relics.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Debug.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Gold levels roll a real number in [0, 100], both ends included, against the level's chance.
bool RollPercent(int32_t chancePercent) { return engine::Random::Range(0.0f, 100.0f) <= static_cast<float>(chancePercent); }

// The weapon and class actions call this after a change of selection. With no battle controller
// alive there is no hero to redraw, and the call does nothing.
void RefreshHeroLook() {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(false);
}

// Five copies make one of the next item. The equipped item keeps one copy of its own. False (nothing
// changed) for the last item of its family, an id without a two-digit number, or too few copies.
template <class T>
bool MergeFive(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& selected, const std::string& id,
               int32_t totalCount, const std::string& prefix) {
    // The checks all come before the first write, so a refusal leaves both the counts and the list
    // as they were. Item numbers start at 1, which is why an index equal to totalCount is already
    // the last item and has nothing to merge into.
    auto item = lookup::FindById(list, id);
    const std::optional<int32_t> index = outgame::ItemIndex(id);
    if (!item || !index || *index >= totalCount) return false;
    int32_t used = 0;
    // This compares pointers, not ids: the selection has to hold the same object as the list.
    // Equip provides for that by handing on the pointer it found in the list.
    if (item == selected) {
        // Six copies are the minimum here, five to use and one to stay equipped. With 13 copies,
        // 12 are used: 12 % 5 + 1 = 3 remain and 12 / 5 = 2 new items are made, and 3 + 2 * 5
        // gives the 13 again.
        if (item->Count < 6) return false;
        used = item->Count - 1;
        item->Count = used % 5 + 1;
    } else {
        if (item->Count < 5) return false;
        // All copies may go when the item is not equipped. 13 copies leave 3 and make 2; exactly 5
        // leave 0, and the record then stays in the list with a count of zero, which Equip and
        // LevelUpGear both refuse.
        used = item->Count;
        item->Count = used % 5;
    }
    // The next id is padded to two digits: index 8 gives "09", index 9 gives "10". The number of
    // new items comes from used, because Count has already been overwritten with the remainder.
    outgame::GiveCopies(list, prefix + (*index < 9 ? "0" : "") + std::to_string(*index + 1), used / 5);
    return true;
}

// A weapon's or a class's next level: gold with the level's chance up to level 100, gems above, where
// every level succeeds. Empty when refused.
template <class T> std::optional<bool> LevelUpGear(const std::shared_ptr<T>& item, outgame::LiveRecords& live) {
    // The null test comes first, so callers can pass the result of a lookup straight in. An item
    // with no copies left keeps its record but cannot be levelled.
    if (!item || item->Count <= 0 || item->Level >= live.setting->MaxItemLevel) return std::nullopt;
    // The price is read before Level changes, so the player pays for the level the item has now
    // and not for the one it reaches.
    const BigInteger cost = item->LevelupCost();
    // The test is on the current level: the step from 100 to 101 still costs gold and rolls, and
    // the step from 101 to 102 is the first one paid in gems.
    if (item->Level > 100) {
        ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (!outgame::CanPay(backend->TotalGem(), cost)) return std::nullopt;
        item->Level += 1;
        outgame::SpendGems(*backend, *live.user, cost.ToInt64());
        // The stats are recomputed after the level has gone up, otherwise they would still reflect
        // the old level.
        outgame::RefreshStats();
        return true;
    }
    if (!outgame::CanPay(live.inventory->Gold, cost)) return std::nullopt;
    // The gold is spent whether the roll succeeds or not.
    live.inventory->Gold -= cost;
    // This false is a value inside the optional and differs from nullopt: the attempt was made and
    // paid for, but the level did not rise. Callers test the optional for a refusal and its
    // content for the outcome. The stats need no refresh here, since the level is unchanged.
    if (!RollPercent(item->LevelUpChancePercent())) return false;
    item->Level += 1;
    outgame::RefreshStats();
    return true;
}

// One copy is the relic itself and cannot be used up: a count of 1 has no spare, a count of 2 has
// one.
template <class R> bool HasSpareCopy(const R& relic) { return relic.Count - 1 > 0; }

// A cap of -1 means that the relic can rise without limit. Any other value is a real bound, so a
// cap of 0 stops a relic at level 0 from rising.
template <class R> bool BelowMaxLevel(const R& relic) {
    const int32_t max = relic.MaxLevel();
    return max == -1 || relic.Level < max;
}

// Only a relic at its cap refunds its spare copies; a row whose cap does not read refunds nothing.
template <class R> bool Refundable(const R& relic) {
    // Both -1 and 0 fail the max > 0 test, so an uncapped relic is not refundable. For a positive
    // cap this is the opposite of BelowMaxLevel: a relic with spare copies can either be levelled
    // or be refunded, not both.
    const int32_t max = relic.MaxLevel();
    return HasSpareCopy(relic) && max > 0 && relic.Level >= max;
}

// Turns all copies but one into gems. The caller must have checked that count is above 1 and price
// is not negative, because the amount is booked as a negative spend and a wrong sign would charge
// the player instead.
int32_t RefundGems(outgame::LiveRecords& live, int32_t& count, int32_t price) {
    // The product is taken in 64 bits, so a large count times a large price does not overflow. A
    // price of 20 and a count of 5 give 20 * 4 = 80 gems. It must be computed before count is
    // reset.
    const int64_t gems = int64_t{price} * (count - 1);
    outgame::SpendGems(*ServerNetworkManager::Instance(), *live.user, -gems);
    count = 1;
    outgame::RefreshBars();
    // Only the reported number is capped to 32 bits; the full amount has already been credited
    // above.
    return static_cast<int32_t>(std::min<int64_t>(gems, std::numeric_limits<int32_t>::max()));
}

} // namespace

// ---- equip -----------------------------------------------------------------------------------------

namespace {

// Selects an owned item with at least one copy and recomputes the stage numbers; false when there is none.
template <class T, class Select>
bool Equip(const std::vector<std::shared_ptr<T>>& list, const std::string& id, Select select) {
    auto item = lookup::FindById(list, id);
    if (!item || item->Count <= 0) return false;
    // The selection has to change before the stats are recomputed, as they depend on what is
    // equipped.
    select(std::move(item));
    outgame::RefreshStats();
    return true;
}

// What follows a merge: the error line of a refusal, or the bars and the callback.
void AfterMerge(bool merged, const char* action, const std::string& id, const std::function<void(bool)>& onSuccess) {
    // A refused merge does not reach the callback, so onSuccess only ever receives true from here.
    if (!merged) {
        Debug::LogError(std::string(action) + ": " + id + " cannot merge");
        return;
    }
    outgame::RefreshBars();
    if (onSuccess) onSuccess(true);
}

} // namespace

void OutgameController::EquipWeapon(const std::string& weaponId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    // The test of live must stay first: the short circuit keeps live.inventory from being read
    // when the records are not available. A failed equip ends silently, without a log line or the
    // callback.
    if (!live || !Equip(live.inventory->WeaponList, weaponId, [&](auto w) { live.inventory->SelectedWeapon = w; }))
        return;
    RefreshHeroLook();
    if (onSuccess) onSuccess();
}

void OutgameController::EquipClass(const std::string& classId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live || !Equip(live.inventory->ClassList, classId, [&](auto c) { live.inventory->SelectedClass = c; }))
        return;
    RefreshHeroLook();
    if (onSuccess) onSuccess();
}

void OutgameController::EquipMercenary(const std::string& mercenaryId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live ||
        !Equip(live.inventory->MercenaryList, mercenaryId, [&](auto m) { live.inventory->SelectedMercenary(m); }))
        return;
    // A mercenary change touches the skill buttons and the mercenary in battle, not the hero's
    // look, so this differs from the other two equip actions. Either part is skipped when its
    // screen or battle does not exist.
    if (UIViewMain* view = UIViewMain::Instance()) view->RefreshSkillButtons();
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ResetMercenary(false);
    if (onSuccess) onSuccess();
}

// ---- merge -----------------------------------------------------------------------------------------

void OutgameController::MergeWeapon(const std::string& weaponId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    // MergeFive runs while the arguments are evaluated, so the counts are final before AfterMerge
    // refreshes the bars. The prefix must match the family of the list, because the next item's id
    // is built from it.
    AfterMerge(MergeFive(live.inventory->WeaponList, live.inventory->SelectedWeapon, weaponId,
                         live.setting->TotalWeaponCount, "weapon_"),
               "MergeWeapon", weaponId, onSuccess);
}

void OutgameController::MergeClass(const std::string& classId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    AfterMerge(MergeFive(live.inventory->ClassList, live.inventory->SelectedClass, classId,
                         live.setting->TotalClassCount, "class_"),
               "MergeClass", classId, onSuccess);
}

void OutgameController::MergeMercenary(const std::string& mercenaryId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    AfterMerge(MergeFive(live.inventory->MercenaryList, live.inventory->SelectedMercenary(), mercenaryId,
                         live.setting->TotalMercenaryCount, "mercenary_"),
               "MergeMercenary", mercenaryId, onSuccess);
}

// ---- level-ups -------------------------------------------------------------------------------------

void OutgameController::UpgradeWeapon(const std::string& weaponId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const auto result = LevelUpGear(lookup::FindById(live.inventory->WeaponList, weaponId), live);
    if (!result) {
        Debug::LogError("UpgradeWeapon: " + weaponId + " cannot level up");
        return;
    }
    // A failed roll gets here too, since its gold is gone and the bars must show it. The callback
    // then receives false.
    outgame::RefreshBars();
    if (onSuccess) onSuccess(*result);
}

void OutgameController::UpgradeClass(const std::string& classId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    const auto result = LevelUpGear(lookup::FindById(live.inventory->ClassList, classId), live);
    if (!result) {
        Debug::LogError("UpgradeClass: " + classId + " cannot level up");
        return;
    }
    outgame::RefreshBars();
    if (onSuccess) onSuccess(*result);
}

void OutgameController::UpgradeMercenary(const std::string& mercenaryId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto mercenary = lookup::FindById(live.inventory->MercenaryList, mercenaryId);
    // The -1 only gives cost a value when the mercenary was not found; the null test below refuses
    // before that price is looked at.
    const BigInteger cost = mercenary ? mercenary->LevelupCost() : BigInteger(-1);
    if (!mercenary || mercenary->Count <= 0 || mercenary->Level >= live.setting->MaxMercenaryLevel ||
        !outgame::CanPay(live.inventory->Heart, cost)) {
        Debug::LogError("UpgradeMercenary: " + mercenaryId + " cannot level up");
        return;
    }
    // Hearts are taken before the roll and are not returned when it fails. Mercenaries have no gem
    // stage: the chance applies at each level up to MaxMercenaryLevel.
    live.inventory->Heart -= cost;
    const bool rose = RollPercent(mercenary->LevelUpChancePercent());
    if (rose) {
        mercenary->Level += 1;
        outgame::RefreshStats();
    }
    outgame::RefreshBars();
    if (onSuccess) onSuccess(rose);
}

// ---- relics ----------------------------------------------------------------------------------------

void OutgameController::UpgradeRelic(const std::string& relicId, std::function<void(bool)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto relic = lookup::FindById(live.inventory->RelicList, relicId);
    // The last owned copy cannot be spent, so a relic needs a count of at least 2 as well as room
    // below its cap.
    if (!relic || !relic->InfoModel() || !HasSpareCopy(*relic) || !BelowMaxLevel(*relic)) {
        Debug::LogError("UpgradeRelic: " + relicId + " cannot level up");
        return;
    }
    // A spare copy is used up whether the roll succeeds or not.
    const bool rose = RollPercent(relic->LevelUpChancePercent());
    relic->Count -= 1;
    if (rose) {
        relic->Level += 1;
        outgame::RefreshStats();
    }
    // The achievement counts attempts, so a failed roll adds 1 as well.
    UpdateAchievement("achievement_10", 1);
    outgame::RefreshBars();
    if (onSuccess) onSuccess(rose);
}

void OutgameController::UpgradeLegendaryRelic(const std::string& legendaryRelicId, std::function<void()> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto relic = lookup::FindById(live.inventory->LegendaryRelicList, legendaryRelicId);
    if (!relic || !relic->InfoModel() || !HasSpareCopy(*relic) || !BelowMaxLevel(*relic)) {
        Debug::LogError("UpgradeLegendaryRelic: " + legendaryRelicId + " cannot level up");
        return;
    }
    // There is no roll here: the spare copy buys the level for certain, which is why the callback
    // takes no result.
    relic->Level += 1;
    relic->Count -= 1;
    UpdateAchievement("achievement_10", 1);
    outgame::RefreshStats();
    outgame::RefreshBars();
    if (onSuccess) onSuccess();
}

void OutgameController::RefundRelic(const std::string& relicId, std::function<void(int32_t)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto relic = lookup::FindById(live.inventory->RelicList, relicId);
    // A negative price is refused because RefundGems would turn it into a charge.
    if (!relic || !relic->InfoModel() || !Refundable(*relic) || live.setting->RefundRelicPrice < 0) {
        Debug::LogError("RefundRelic: " + relicId + " cannot be refunded");
        return;
    }
    // Count goes in by reference and comes back as 1, so a second refund right after this one is
    // refused for lack of spare copies.
    const int32_t gems = RefundGems(live, relic->Count, live.setting->RefundRelicPrice);
    if (onSuccess) onSuccess(gems);
}

void OutgameController::RefundLegendaryRelic(const std::string& legendaryRelicId, std::function<void(int32_t)> onSuccess) {
    outgame::LiveRecords live;
    if (!live) return;
    auto relic = lookup::FindById(live.inventory->LegendaryRelicList, legendaryRelicId);
    // The same conditions as for an ordinary relic, but with the legendary price, which is a
    // setting of its own.
    if (!relic || !relic->InfoModel() || !Refundable(*relic) || live.setting->RefundLegendaryRelicPrice < 0) {
        Debug::LogError("RefundLegendaryRelic: " + legendaryRelicId + " cannot be refunded");
        return;
    }
    const int32_t gems = RefundGems(live, relic->Count, live.setting->RefundLegendaryRelicPrice);
    if (onSuccess) onSuccess(gems);
}

} // namespace game
