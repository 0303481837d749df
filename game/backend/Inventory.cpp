// The inventory load: the player's backend item instances and balances rebuilt into the owned-item
// lists the backend owns, then every bonus total the stat engine reads from the profile.
#include <algorithm>
#include <cctype>
#include <limits>

#include "game/live/TitleNamingController.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HeldBonuses.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// Fetches the player's inventory and rebuilds the state derived from it. GetInventory parses the
// reply with ReadItemInstance and hands items and balances to ApplyInventory, which empties the
// owned lists, sorts each item by its id or class, and then runs the wing, aura, orb, echo and
// accessory passes over the result. Those passes write bonus totals into the user profile, and the
// skill levels are set last because they read the wing, rune and orb results. The equipped rune,
// orb and echo lists are inputs, so they must be filled before a load is applied.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char above 127 may be negative.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Accepts whole numbers that fit int32_t and gives nullopt for the rest, including strings and
// numbers stored as floating point such as 3.0. Nothing is truncated: 2147483647 passes,
// 2147483648 does not.
std::optional<int32_t> Int32Of(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    // Unsigned values are checked apart, because one above INT64_MAX would turn negative when read
    // as int64_t and could then pass the range test.
    if (v.is_number_unsigned()) {
        const uint64_t n = v.get<uint64_t>();
        return n <= static_cast<uint64_t>(INT32_MAX) ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
    }
    const int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out;
    // An addition overflows only when both operands have the same sign, so the sign of b alone
    // tells which limit was crossed: INT64_MAX + 1 stays INT64_MAX.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

int64_t SaturatingMultiply(int64_t a, int64_t b) {
    int64_t out;
    // Overflow means neither factor is zero, so differing signs mean the true product lies below
    // INT64_MIN, and equal signs mean it lies above INT64_MAX.
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return out;
}

// Gives the number of summons one use of a bundle stands for, or 0 when the id is no summon bundle
// of that family. ApplyInventory uses that 0 as "no match" in its else-if chain. For
// "bundle_gacha_rune_11" and "rune" the result is 11, so 3 uses add 33 to the rune count.
int32_t SummonMultiplier(std::string_view id, std::string_view family) {
    const std::string base = "bundle_gacha_" + std::string(family) + "_";
    if (Contains(id, base + "01")) return 1;
    if (Contains(id, base + "11")) return 11;
    if (Contains(id, base + "55")) return 55;
    return 0;
}

} // namespace

// Turns one JSON entry into an item. An entry that is no object or has no ItemId text is refused,
// and GetInventory then skips it without dropping the rest; other missing fields are left empty.
std::optional<services::ItemInstance> ServerNetworkManager::ReadItemInstance(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto text = [&](const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    services::ItemInstance item;
    item.ItemId = text("ItemId");
    if (item.ItemId.empty()) return std::nullopt;
    item.ItemInstanceId = text("ItemInstanceId");
    item.ItemClass = text("ItemClass");
    // A missing or out-of-range count leaves RemainingUses unset, which ApplyInventory reads as 0.
    if (auto uses = entry.find("RemainingUses"); uses != entry.end()) item.RemainingUses = Int32Of(*uses);
    // An empty object still sets CustomData. That matters for wings, where Get_Inventory_Wing
    // falls back to a default wing only when CustomData is unset. Values that are not strings are
    // left out of the map.
    if (auto custom = entry.find("CustomData"); custom != entry.end() && custom->is_object()) {
        std::map<std::string, std::string> data;
        for (auto it = custom->begin(); it != custom->end(); ++it)
            if (it->is_string()) data.emplace(it.key(), it->get<std::string>());
        item.CustomData = std::move(data);
    }
    return item;
}

// Sends the request and returns; the lists change only when the reply is handled. Either callback
// may be empty.
void ServerNetworkManager::GetInventory(std::function<void()> onSuccess, std::function<void()> onFailure) {
    loginChainPhaseText = "Retrieving Inventory Data";
    engine::Ref<ServerNetworkManager> self(*this);
    BackendClient::Call(
        "/Client/GetUserInventory", Json::object(),
        [self, onSuccess](const Json& answer) {
            // If the manager is gone by the time the reply arrives, neither callback is called, so
            // a caller must not count on one in that case.
            ServerNetworkManager* live = self.get();
            if (!live) return;
            std::vector<services::ItemInstance> items;
            // A reply without an Inventory array counts as an empty inventory: ApplyInventory
            // still runs and clears the lists, and onSuccess follows.
            if (auto list = answer.find("Inventory"); list != answer.end() && list->is_array())
                for (const auto& entry : *list)
                    if (auto item = ReadItemInstance(entry)) items.push_back(std::move(*item));
            // The std::less<> comparator lets ApplyInventory look up codes by const char* without
            // building a string. A balance that does not fit int32_t is dropped and so counts as
            // not reported.
            std::map<std::string, int32_t, std::less<>> balances;
            if (auto money = answer.find("VirtualCurrency"); money != answer.end() && money->is_object())
                for (auto it = money->begin(); it != money->end(); ++it)
                    if (auto n = Int32Of(*it)) balances.emplace(it.key(), *n);
            // The lists are rebuilt before onSuccess, so the callback already sees the new state.
            live->ApplyInventory(items, balances);
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        });
}

void ServerNetworkManager::GetInventory(std::function<void(bool)> resultCallback) {
    GetInventory([resultCallback] { if (resultCallback) resultCallback(true); },
                 [resultCallback] { if (resultCallback) resultCallback(false); });
}

// Rebuilds everything from the given items rather than merging, so applying the same reply twice
// does not double a list or a total. A list newly filled in the loop below must also be cleared
// here.
void ServerNetworkManager::ApplyInventory(const std::vector<services::ItemInstance>& items,
                                          const std::map<std::string, int32_t, std::less<>>& balances) {
    Debug::Log("ServerNetworkManager.GetInventory");
    purchasedGrowthPackageList.clear();
    purchasedBasicPackageList.clear();
    purchasedLimitedPackageList.clear();
    purchasedTimeBundleList.clear();
    purchasedWingList.clear();
    // Starts as a wing body that is not owned, so the pointer is never null when the bonuses are
    // read further down, even if no "wing_body" item arrives.
    wingBodyInfo = std::make_shared<WingBodyInstanceModel>(false, nullptr);
    ownedRuneList.clear();
    ownedAuraList.clear();
    ownedCostumeBodyList.clear();
    ownedCostumeWeaponList.clear();
    ownedPackageCostume.clear();
    ownedOrbList.clear();
    ownedAccessoryList.clear();
    runeSummonCount = auraSummonCount = orbSummonCount = 0;
    isUsedYT10Coupon = false;
    // The loop assigns these only for equipped runes, so a type without an equipped rune keeps the
    // 1 set here.
    if (user) {
        user->RuneGoldBonus = user->RuneAttackBonous = user->RuneCriticalAttackBonus = 1;
        user->RuneSuperAttackBonus = user->RuneUltimateAttackBonus = user->RuneHyperAttackBonus = 1;
    }

    // May be null. Runes, auras, costumes, orbs and accessories need their balance data and are
    // then left out, while packages, wings and summon counts are still handled.
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    std::vector<const services::ItemInstance*> wingItems;
    int64_t runeLevelSum = 0;
    // Adds in 64 bits and clamps to 0..INT32_MAX, so a large use count times 55 ends at INT32_MAX
    // instead of wrapping.
    auto addCount = [](int32_t& counter, int64_t add) {
        counter = static_cast<int32_t>(std::clamp<int64_t>(counter + add, 0, INT32_MAX));
    };

    // The first matching branch wins, so the order matters. "wing_body" must come before the
    // general "wing" test, and the summon bundles before "rune_", because "bundle_gacha_rune_01"
    // contains "rune_" as well.
    for (const auto& item : items) {
        const std::string& id = item.ItemId;
        const int32_t uses = item.RemainingUses.value_or(0);
        // The class is compared without regard to case and before the id, so a costume package
        // never lands in the package lists below.
        if (Lower(item.ItemClass) == "bundle_package_costume") {
            ownedPackageCostume.push_back(item);
        } else if (Contains(id, "package")) {
            if (Contains(id, "bundle_package_growth")) {
                purchasedGrowthPackageList.push_back(id);
            } else if (Contains(id, "bundle_package_time_limit")) {
                purchasedTimeBundleList.push_back(id);
            } else if (catalog) {
                // Other packages are recorded only if the catalog has them and marks them as
                // limited; without a catalog none are.
                auto package = std::find_if(catalog->NormalPackageList.begin(), catalog->NormalPackageList.end(),
                                            [&](const NormalPackageModel& p) { return p.Id == id; });
                if (package != catalog->NormalPackageList.end() && package->IsLimited) {
                    if (Contains(id, "bundle_package_basic_")) purchasedBasicPackageList.push_back(id);
                    else purchasedLimitedPackageList.push_back(id);
                }
            }
        } else if (id == "bundle_coupon_yt10") {
            isUsedYT10Coupon = true;
        } else if (id == "wing_body") {
            wingBodyInfo = std::make_shared<WingBodyInstanceModel>(true, item.CustomData ? &*item.CustomData : nullptr);
        } else if (Contains(id, "wing")) {
            // Wings are only collected here, because the QA pass has to see all of them before the
            // normal pass starts. The pointers refer to elements of items, which stays unchanged
            // during this call.
            wingItems.push_back(&item);
        } else if (int32_t n = SummonMultiplier(id, "rune")) {
            addCount(runeSummonCount, int64_t{uses} * n);
        } else if (int32_t n = SummonMultiplier(id, "aura")) {
            addCount(auraSummonCount, int64_t{uses} * n);
        } else if (int32_t n = SummonMultiplier(id, "orb")) {
            addCount(orbSummonCount, int64_t{uses} * n);
        } else if (Contains(id, "rune_")) {
            auto row = balance ? balance->RuneBalanceInfo.FindById(id) : nullptr;
            if (!row) continue;
            auto rune = std::make_shared<RuneInstanceModel>(id, row->Type, row->Rank, row->Power, uses,
                                                            item.CustomData ? &*item.CustomData : nullptr);
            // Whether a rune is equipped comes from equipedRuneList and not from the item, so that
            // list must be current before this runs.
            rune->IsEquipment = std::find(equipedRuneList.begin(), equipedRuneList.end(), id) != equipedRuneList.end();
            if (rune->IsEquipment && user) {
                const float value = rune->StatValue();
                // The value is assigned, not added: if two equipped runes share a type, the later
                // item sets the bonus.
                switch (rune->Type) {
                case RuneType::GOLD: user->RuneGoldBonus = value; break;
                case RuneType::ATTACK: user->RuneAttackBonous = value; break;
                case RuneType::CRITICAL: user->RuneCriticalAttackBonus = value; break;
                case RuneType::SUPER: user->RuneSuperAttackBonus = value; break;
                case RuneType::ULTIMATE: user->RuneUltimateAttackBonus = value; break;
                case RuneType::HYPER: user->RuneHyperAttackBonus = value; break;
                }
            }
            // Counts the levels of all runes added to the list, equipped or not; the sum becomes a
            // bonus level for the skills below.
            runeLevelSum += rune->Level;
            ownedRuneList.push_back(std::move(rune));
        } else if (Contains(item.ItemClass, "Aura")) {
            const bool known = balance && balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& a) { return a.ItemId == id; });
            if (!known) continue;
            auto aura = std::make_shared<AuraInstanceModel>(id, uses);
            aura->CustomData(item.CustomData ? &*item.CustomData : nullptr);
            ownedAuraList.push_back(std::move(aura));
        } else if (Contains(item.ItemClass, "Costume_Body") || Contains(item.ItemClass, "Costume_Weapon")) {
            const bool body = Contains(item.ItemClass, "Costume_Body");
            auto row = balance ? balance->GetCostumeData(body ? COSTUMETYPE::Body : COSTUMETYPE::Weapon, id) : nullptr;
            auto& list = body ? ownedCostumeBodyList : ownedCostumeWeaponList;
            // Keeps the first costume with a given id and skips repeats, so the title condition
            // below is not reported twice for it in one load.
            if (!row || std::any_of(list.begin(), list.end(), [&](const auto& c) { return c->ItemId == id; })) continue;
            list.push_back(std::make_shared<CostumeInstanceModel>(row, item));
            TitleNamingController::Instance()->UpdateCondition(
                body ? TitleNamingConditionType::COSTUME_CLASS_BUY : TitleNamingConditionType::COSTUME_WEAPONE_BUY, row->index);
        } else if (Contains(item.ItemClass, "Orb")) {
            auto row = balance ? balance->OrbInfo.FindById(id) : nullptr;
            // An orb needs a balance row, and a repeated id is skipped, so its bonuses count once
            // in GetInventory_Orb.
            if (!row || std::any_of(ownedOrbList.begin(), ownedOrbList.end(), [&](const auto& o) { return o->Id == id; }))
                continue;
            ownedOrbList.push_back(std::make_shared<OrbModel>(row, item));
        } else if (Contains(item.ItemClass, "Accessory")) {
            if (!balance) continue;
            auto options = balance->AccessoryOptionInfo.find(id);
            if (options == balance->AccessoryOptionInfo.end()) continue;
            ownedAccessoryList.push_back(std::make_shared<AccessoryModel>(options->second, item));
        }
    }

    wingStateInfo = WingStateInfo{};
    std::vector<int32_t> addWingIds;
    // For a QA player this pass goes first and records its wing numbers in addWingIds. The normal
    // pass then skips those numbers, so a QA wing numbered 3 replaces the normal wing 3 instead of
    // adding to its bonuses.
    if (isQA()) Get_Inventory_Wing(true, addWingIds, wingItems, wingStateInfo);
    Get_Inventory_Wing(false, addWingIds, wingItems, wingStateInfo);

    GetInventory_Aura();
    GetInventory_Costume();
    // Must run before the skill block below, which reads the OrbAllSkillLevelBonus set here.
    GetInventory_Orb();
    GetInventory_Echo();
    GetInventory_EnchantScroll();
    GetInventory_Accessory();
    CheckEquipedOrMainOrb();

    if (inventory) {
        // Writes the target only when the reply holds the code; otherwise the earlier value stays.
        auto take = [&](const char* code, int32_t& target) {
            if (auto it = balances.find(code); it != balances.end()) target = it->second;
        };
        // a balance the backend does not report is none held: the gems' "not loaded" mark must not stay,
        // or the next grant added on the device comes out one short
        auto gem = balances.find("GE");
        inventory->Gem(gem != balances.end() ? gem->second : 0);
        take("VP", inventory->VipPoint);
        take("BS", inventory->BonusStat);
        take("FE", inventory->Feather);
        take("GT", inventory->GuildToken);
        take("RD", inventory->RuneDust);
        take("LA", inventory->LatentAbilityStone);
        take("KA", inventory->KeyOfAngel);
        take("KU", inventory->KeyOfUriel);
    }

    if (user) {
        // The wing body's owned bonus scales both totals summed over the wings. The product stops
        // at the int64_t limits instead of wrapping.
        const int64_t multiplier = wingBodyInfo->OwnedStatBonusValue();
        user->TotalWingAttackBonus = SaturatingMultiply(wingStateInfo.totalWingAttackBonus, multiplier);
        user->TotalWingGoldBonus = SaturatingMultiply(wingStateInfo.totalWingGoldBonus, multiplier);
        const int32_t bodyBonus = wingBodyInfo->EquipmentStatBonusValue();
        const std::array<int32_t, 3> equipment{wingStateInfo.equipmentStatBonus1, wingStateInfo.equipmentStatBonus2,
                                               wingStateInfo.equipmentStatBonus3};
        const int32_t runeLevels = static_cast<int32_t>(std::min<int64_t>(runeLevelSum, INT32_MAX));
        // The equipped wing's three bonuses go to the first three skills by position. The size
        // test covers a shorter skill list, and empty slots are skipped.
        for (size_t i = 0; i < 3 && i < user->SkillInfo.size(); ++i) {
            SkillModel* skill = user->SkillInfo[i].get();
            if (!skill) continue;
            // The sum is made in 64 bits and clamped: an equipment bonus of INT32_MAX plus a body
            // bonus of 10 stays INT32_MAX.
            skill->BonusLevel = static_cast<int32_t>(std::clamp<int64_t>(int64_t{equipment[i]} + bodyBonus, INT32_MIN, INT32_MAX));
            skill->BonusLevelByRune = runeLevels;
            skill->BonusLevelByOrb = user->OrbAllSkillLevelBonus;
        }
    }
    // No wing in the list is marked as equipped, so the stored index must not go on pointing at
    // one.
    if (!wingStateInfo.isOwnedWingIndexAvailable && inventory) inventory->WingIndex = -1;
}

// One pass over the collected wings, for QA ids or for normal ones. It adds to info and addWingIds
// instead of resetting them, so both passes build one common result and the caller must start with
// both empty.
void ServerNetworkManager::Get_Inventory_Wing(bool qa, std::vector<int32_t>& addWingIds,
                                              const std::vector<const services::ItemInstance*>& wingItems,
                                              WingStateInfo& info) {
    for (const services::ItemInstance* item : wingItems) {
        if (!item) continue;
        const std::string& id = item->ItemId;
        auto number = WingNumber(id);
        if (!number) {
            Debug::LogWarning("Inventory item " + id + " is left out: a wing id without a number");
            continue;
        }
        // "wingQA_" does not contain "wing_", so this test leaves the QA wings to the QA pass.
        if (qa && Contains(id, "wing_")) continue;
        // Without the QA pass addWingIds starts empty, and QA wings are still left out by their
        // id. Since this pass records its numbers too, a second normal wing with the same number
        // is skipped.
        if (!qa && (Contains(id, "wingQA_") ||
                    std::find(addWingIds.begin(), addWingIds.end(), *number) != addWingIds.end()))
            continue;
        auto wing = item->CustomData ? std::make_shared<WingInstanceModel>(id, &*item->CustomData) : GetDefaultWingInstance(id);
        purchasedWingList.push_back(wing);
        // The three equipment bonuses are overwritten, so only the last equipped wing counts for
        // them, while the owned bonuses below add up over all wings kept.
        if (wing->IsEquipment) {
            info.isOwnedWingIndexAvailable = true;
            info.equipmentStatBonus1 = wing->EquipmentStatBonus1Value();
            info.equipmentStatBonus2 = wing->EquipmentStatBonus2Value();
            info.equipmentStatBonus3 = wing->EquipmentStatBonus3Value();
        }
        info.totalWingAttackBonus = SaturatingAdd(info.totalWingAttackBonus, wing->OwnedStatBonus1Value());
        info.totalWingGoldBonus = SaturatingAdd(info.totalWingGoldBonus, wing->OwnedStatBonus2Value());
        addWingIds.push_back(*number);
        TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::GETITEM_WING, *number);
    }
}

std::shared_ptr<WingInstanceModel> ServerNetworkManager::GetDefaultWingInstance(const std::string& wingId) {
    return std::make_shared<WingInstanceModel>(wingId, WingOwnedStatBonusModel{}, WingEquipmentStatBonusModel{});
}

// Sums the auras held into six bonuses and six final bonuses. The results are assigned at the end,
// so no reset is needed and a type without an aura gets the starting value of AuraTotals.
void ServerNetworkManager::GetInventory_Aura() {
    if (!user) return;
    UserModel& u = *user;
    float* bonus[] = {&u.AuraGoldBonus, &u.AuraAttackBonous, &u.AuraCriticalAttackBonus,
                      &u.AuraSuperAttackBonus, &u.AuraUltimateAttackBonus, &u.AuraHyperAttackBonus};
    float* final[] = {&u.FinalAuraGoldBonus, &u.FinalAuraAttackBonous, &u.FinalAuraCriticalAttackBonus,
                      &u.FinalAuraSuperAttackBonus, &u.FinalAuraUltimateAttackBonus, &u.FinalAuraHyperAttackBonus};
    // The three arrays run in parallel: entry i names the state whose totals go to bonus[i] and
    // final[i]. A new state needs an entry at the same position in each, and a higher loop limit
    // below.
    const EAURASTATE states[] = {EAURASTATE::GOLD, EAURASTATE::BASEATTACK, EAURASTATE::CRITICAL,
                                 EAURASTATE::SUPER, EAURASTATE::UTIMATE, EAURASTATE::HYPER};
    AuraTotals totals;
    for (const auto& aura : ownedAuraList) {
        // An aura with no uses left stays in ownedAuraList but gives no bonus; one without a
        // balance row is passed over as well.
        if (!aura || aura->RemainingUses <= 0) continue;
        if (const AuraBalance* row = aura->BalanceInfo()) totals.Add(*row, aura->ReinfoceLevel);
    }
    for (size_t i = 0; i < 6; ++i) {
        *bonus[i] = totals.state[static_cast<size_t>(states[i])];
        *final[i] = totals.final[static_cast<size_t>(states[i])];
    }
}

// The attack bonus comes from equipped orbs alone, while the critical bonus and the skill levels
// come from every owned orb. Both bonuses restart at 0 because the loops add to them.
void ServerNetworkManager::GetInventory_Orb() {
    if (!user) return;
    user->OrbAttackBonus = 0;
    user->OrbAllCriticalBonus = 0;
    int64_t skillLevels = 0;
    // Finds an owned orb by id, or gives nullptr. An equipped id that is no longer owned therefore
    // adds nothing, even though CheckEquipedOrMainOrb removes such ids only later.
    auto owned = [&](std::string_view id) -> OrbModel* {
        for (const auto& orb : ownedOrbList)
            if (orb && orb->Id == id) return orb.get();
        return nullptr;
    };
    if (inventory)
        for (const auto& id : inventory->EquipedOrbIdList)
            if (OrbModel* orb = owned(id)) user->OrbAttackBonus += orb->BaseAtkPower();
    for (const auto& orb : ownedOrbList) {
        if (!orb) continue;
        user->OrbAllCriticalBonus += orb->AllCritPower();
        // The first promotion level gives no skill level: level 4 adds 3, level 1 adds 0, and
        // level 0 is held at 0 instead of taking one away.
        skillLevels += std::max(orb->PromotionLevel - 1, 0);
    }
    user->OrbAllSkillLevelBonus = static_cast<int32_t>(std::min<int64_t>(skillLevels, INT32_MAX));
}

// Brings the equipped orbs and the main orb into line with ownedOrbList, so it must run after that
// list is rebuilt. With no orbs owned, both end up empty.
void ServerNetworkManager::CheckEquipedOrMainOrb() {
    if (!inventory) return;
    auto owned = [&](std::string_view id) {
        return std::any_of(ownedOrbList.begin(), ownedOrbList.end(), [&](const auto& o) { return o && o->Id == id; });
    };
    auto& equipped = inventory->EquipedOrbIdList;
    // remove_if moves the ids to keep to the front in their old order, and erase cuts off the
    // rest.
    equipped.erase(std::remove_if(equipped.begin(), equipped.end(), [&](const std::string& id) { return !owned(id); }),
                   equipped.end());
    if (!owned(inventory->MainOrbId)) inventory->MainOrbId.clear();
}

void ServerNetworkManager::GetInventory_Echo() {
    if (!user) return;
    user->EchoAttackBonus = 0;
    user->EchoAllCriticalBonus = 0;
    // Checked after the reset, so a user without an inventory ends with echo bonuses of 0 rather
    // than those of an earlier load.
    if (!inventory) return;
    for (const auto& slot : inventory->EquippedEchoList) {
        if (!slot) continue;
        // The slot supplies only the id. The multiplier is read from the matching entry in
        // EchoList, and a slot whose echo is not in that list adds nothing.
        auto found = std::find_if(inventory->EchoList.begin(), inventory->EchoList.end(),
                                  [&](const auto& e) { return e && e->Id == slot->Id; });
        if (found != inventory->EchoList.end()) user->EchoAttackBonus += (*found)->EchoAttackMultiplier();
    }
    // Every echo in the list adds its critical power, equipped or not.
    for (const auto& echo : inventory->EchoList)
        if (echo) user->EchoAllCriticalBonus += echo->AllCriticalPower();
}

// Adds up the options of all owned accessories by type. Sums start at 0, and those used as factors
// become 1 at the end if nothing was added: two attack options of 1.5 and 2 give 3.5, none gives
// 1.
void ServerNetworkManager::GetInventory_Accessory() {
    if (!user) return;
    UserModel& u = *user;
    double* doubles[] = {&u.AccessoryAttackBonus,         &u.AccessoryCriticalAttackBonus,
                         &u.AccessorySuperAttackBonus,    &u.AccessoryUltimateAttackBonus,
                         &u.AccessoryHyperAttackBonus,    &u.AccessoryExceedAttackBonus,
                         &u.AccessoryGoldBonus,           &u.AccessoryFeverGoldBonus,
                         &u.AccessoryScrollDropBonus,     &u.AccessoryNormalMonsterDamageBonus,
                         &u.AccessoryWeaponAttackBonus,   &u.AccessoryMercenaryAttackBonus,
                         &u.AccessoryPetAttackBonus,      &u.AccessoryOrbAttackBonus};
    for (double* d : doubles) *d = 0;
    // These three are reset by name because the array above can hold only pointers to double. A
    // new double bonus belongs in that array, or it gets neither the reset nor the final 1.
    u.AccessoryMonsterSpeedBonus = u.AccessoryCoolTimeDownBonus = u.AccessoryDoubleAttackBonus = 0;
    for (const auto& accessory : ownedAccessoryList) {
        if (!accessory) continue;
        for (const auto& option : accessory->Options) {
            const float value = accessory->GetPowerValue(option.OptionType);
            switch (option.OptionType) {
            case AccessoryOption::ATTACK: u.AccessoryAttackBonus += value; break;
            case AccessoryOption::CIRITICAL_ATTACK: u.AccessoryCriticalAttackBonus += value; break;
            case AccessoryOption::SUPER_ATTACK: u.AccessorySuperAttackBonus += value; break;
            case AccessoryOption::ULTRA_ATTACK: u.AccessoryUltimateAttackBonus += value; break;
            case AccessoryOption::HYPER_ATTACK: u.AccessoryHyperAttackBonus += value; break;
            case AccessoryOption::EXCEED_ATTACK: u.AccessoryExceedAttackBonus += value; break;
            case AccessoryOption::BASE_GOLD: u.AccessoryGoldBonus += value; break;
            case AccessoryOption::FEVER_GOLD: u.AccessoryFeverGoldBonus += value; break;
            case AccessoryOption::SCROLL_FARMING: u.AccessoryScrollDropBonus += value; break;
            case AccessoryOption::MONSTER_SPEED: u.AccessoryMonsterSpeedBonus += value; break;
            case AccessoryOption::NORMALMONSTER_DAMAGE_UP: u.AccessoryNormalMonsterDamageBonus += value; break;
            case AccessoryOption::COOLTIMEDOWN: u.AccessoryCoolTimeDownBonus += value; break;
            case AccessoryOption::DOUBLEATTACKRATE: u.AccessoryDoubleAttackBonus += value; break;
            case AccessoryOption::WEAPON_ATTACK: u.AccessoryWeaponAttackBonus += value; break;
            case AccessoryOption::MERCENARY_ATTACK: u.AccessoryMercenaryAttackBonus += value; break;
            case AccessoryOption::PET_ATTACK: u.AccessoryPetAttackBonus += value; break;
            case AccessoryOption::ORB_ATTACK: u.AccessoryOrbAttackBonus += value; break;
            // An option type without a case here adds nothing to the totals.
            default: break;
            }
        }
    }
    // Written as a negated test so that NaN also becomes 1, along with zero and negative sums. It
    // has to follow the loop, or the 1 would be added into the sum.
    for (double* d : doubles)
        if (!(*d > 0)) *d = 1;
    // Monster speed gets the same floor, while the cooldown and double-attack bonuses are left at
    // 0 when no option adds to them.
    if (!(u.AccessoryMonsterSpeedBonus > 0)) u.AccessoryMonsterSpeedBonus = 1;
}

} // namespace game
