// Items that backend replies grant by id (mail attachments, daily rewards): mirrored in the local copies
// at once so the screens show them. Currencies and catalog items (runes, auras, orbs, costumes) live on
// the backend and are only mirrored; the device-kept families (gear, companions, relics, stones, enchant
// scrolls) live in the records the player-data sync sends, so their callers must sync afterwards.
#include <algorithm>

#include "game/backend/RewardApplication.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/EnchantScrollIds.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"

namespace game::rewards {

namespace {

bool Contains(std::string_view id, std::string_view part) { return id.find(part) != std::string_view::npos; }

// The type a relic's number names: relic_07 is the seventh type (6); a number outside the types takes
// the nearest one rather than a value the stat engine has no case for.
template <class Type> Type TypeOfNumber(std::string_view id, int last) {
    const int number = outgame::ItemIndex(id).value_or(1);
    return static_cast<Type>(std::clamp(number - 1, 0, last));
}

// A gear or companion grant: the owned record gains the copies; an id new to the player gets a record
// when its balance row exists (made by `make`), else nothing is added.
template <class Model, class Table, class Make>
void GrantOwned(std::vector<std::shared_ptr<Model>>& list, const Table& table, const std::string& id, int32_t count,
                Make make, int32_t newLevel = 1) {
    auto owned = lookup::FindById(list, id);
    if (!owned) {
        if (!table.FindById(id)) return;
        owned = std::make_shared<Model>();
        owned->Id = id;
        owned->Level = newLevel;
        owned->IsNew = true;
        make(*owned);
        list.push_back(owned);
    }
    owned->Count += count;
}

void NoExtra(auto&) {}

} // namespace

bool PostGetInventoryItem(ServerNetworkManager& backend, const std::string& itemId, int32_t count) {
    InventoryModel* inventory = backend.Inventory();
    if (!inventory) return false;
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    InventoryModel& inv = *inventory;
    auto grant = [&](auto& list, const auto BalanceInfoManager::*table, auto make, int32_t newLevel = 1) {
        if (balance) GrantOwned(list, balance->*table, itemId, count, make, newLevel);
        return true;
    };
    // a new weapon or class starts at the level of its granted copies; the other families at level 1
    if (Contains(itemId, "weapon_"))
        return grant(inv.WeaponList, &BalanceInfoManager::WeaponInfoList, NoExtra<WeaponModel>, count);
    if (Contains(itemId, "class_"))
        return grant(inv.ClassList, &BalanceInfoManager::ClassInfoList, NoExtra<ClassModel>, count);
    if (Contains(itemId, "pet_"))
        return grant(inv.PetList, &BalanceInfoManager::PetInfoList, [](PetModel& pet) {
            pet.GoldLevelUpCount = 0;
            pet.HeartLevelUpCount = 0;
            pet.PetLevelUpCount = 0;
        });
    if (Contains(itemId, "mercenary_"))
        return grant(inv.MercenaryList, &BalanceInfoManager::MercenaryInfoList, NoExtra<MercenaryModel>);
    if (Contains(itemId, "relic_") && itemId.size() <= 9)
        return grant(inv.RelicList, &BalanceInfoManager::RelicInfoList, [&](RelicModel& relic) {
            relic.RelicType = TypeOfNumber<RelicType>(itemId, static_cast<int>(RelicType::BOSS_HP));
        });
    if (Contains(itemId, "legendary_relic_"))
        return grant(inv.LegendaryRelicList, &BalanceInfoManager::LegendaryRelicInfoList, [&](LegendaryRelicModel& relic) {
            relic.LegendaryRelicType =
                TypeOfNumber<LegendaryRelicType>(itemId, static_cast<int>(LegendaryRelicType::BOSS_TIME));
        });
    if (itemId == "enhanceStone") {
        inv.EnhanceStone += count;
        return true;
    }
    if (itemId == "echo_stone") {
        inv.EchoStone += count;
        return true;
    }
    if (const auto kind = EnchantScrollKindOfId(itemId)) {
        ScrollInventoryModel& scrolls = *backend.scrollInventory;
        for (ScrollItemModel& owned : scrolls.OwnedScrollList)
            if (owned.Id == itemId) {
                owned.Count += count;
                return true;
            }
        scrolls.OwnedScrollList.push_back(ScrollItemModel{{}, itemId, count});
        NewEnchantScrollMark(scrolls, *kind) = true;
        if (OutgameController* controller = OutgameController::Instance()) controller->SaveLocalCache(true);
        return true;
    }
    return false;
}

GrantOutcome ApplyGrantedItem(ServerNetworkManager& backend, GrantRoad road, const std::string& itemId, int32_t count) {
    GrantOutcome outcome;
    InventoryModel* inventory = backend.Inventory();
    if (!inventory) {
        outcome.failed = true;
        return outcome;
    }
    InventoryModel& inv = *inventory;
    const bool daily = road == GrantRoad::DailyReward;
    const char* where = road == GrantRoad::AllMails ? "ServerNetworkManager.RequestAttachedItemAll" : "ServerNetworkManager.RequestAttachedItem";
    // Backend currencies: mirrored only.
    if (itemId == "gem") {
        inv.Gem(inv.Gem() + count);
        return outcome;
    }
    struct Counter {
        const char* id;
        int32_t InventoryModel::*field;
        bool daily;
    };
    static constexpr Counter kCounters[] = {
        {"vip", &InventoryModel::VipPoint, false},
        {"guild_token", &InventoryModel::GuildToken, false},
        {"feather", &InventoryModel::Feather, false},
        {"rune_dust", &InventoryModel::RuneDust, false},
        {"latent_ability_stone", &InventoryModel::LatentAbilityStone, true},
        {"celestial_gem", &InventoryModel::SkyStone, true},
        {"sky_ember", &InventoryModel::SkyEmber, true},
    };
    for (const Counter& counter : kCounters) {
        if (itemId != counter.id) continue;
        // A daily reward of a backend currency the daily road does not mirror comes with the inventory reload.
        if (daily && !counter.daily) {
            outcome.isInventoryLoad = true;
            return outcome;
        }
        inv.*counter.field += count;
        return outcome;
    }
    // One mail's echo stones go through the device-kept families below and ask for a sync.
    if (itemId == "echo_stone" && road != GrantRoad::OneMail) {
        inv.EchoStone += count;
        return outcome;
    }
    if (!daily && Contains(itemId, "rune_") && itemId.size() > 9) {
        for (const auto& owned : backend.ownedRuneList)
            if (owned && owned->RuneId == itemId) {
                owned->Count += count;
                return outcome;
            }
        BalanceInfoManager* balance = BalanceInfoManager::Instance();
        auto row = balance ? balance->RuneBalanceInfo.FindById(itemId) : nullptr;
        if (!row) {
            Debug::Log(std::string(where) + ": Can't find new rune in rune balance sheet !");
            outcome.failed = true;
            return outcome;
        }
        backend.ownedRuneList.push_back(
            std::make_shared<RuneInstanceModel>(itemId, row->Type, row->Rank, row->Power, count, nullptr));
        outcome.isNewRune = true;
        return outcome;
    }
    if (!daily && Contains(itemId, "aura_")) {
        for (const auto& owned : backend.ownedAuraList)
            if (owned && owned->ItemId == itemId) {
                owned->RemainingUses += count;
                return outcome;
            }
        BalanceInfoManager* balance = BalanceInfoManager::Instance();
        const bool known =
            balance && balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& row) { return row.ItemId == itemId; });
        if (!known) {
            Debug::Log("ServerNetworkManager.RequestAttachedItem: Can't find new Aura in Aura balance sheet !");
            return outcome;
        }
        backend.ownedAuraList.push_back(std::make_shared<AuraInstanceModel>(itemId, count));
        // Receiving all mails recomputes once after the whole list.
        if (road == GrantRoad::OneMail) backend.GetInventory_Aura();
        outcome.isNewRune = true;
        return outcome;
    }
    if (!daily && Contains(itemId, "Costume_")) {
        outcome.isInventoryLoad = true;
        return outcome;
    }
    if (!daily && Contains(itemId, "Orb_")) {
        backend.isOrbServerDataChanged = true;
        for (const auto& owned : backend.ownedOrbList)
            if (owned && owned->Id == itemId) {
                owned->AddCount(count);
                return outcome;
            }
        BalanceInfoManager* balance = BalanceInfoManager::Instance();
        auto row = balance ? balance->OrbInfo.FindById(itemId) : nullptr;
        if (!row) {
            Debug::Log("ServerNetworkManager.RequestAttachedItem: Can't find new Orb in OrbInfo sheet !");
            return outcome;
        }
        auto orb = std::make_shared<OrbModel>(row);
        orb->Cnt(count);
        backend.ownedOrbList.push_back(std::move(orb));
        backend.GetInventory_Orb();
        outcome.isNewRune = true;
        return outcome;
    }
    if (daily && itemId == "gold") {
        // Gold is kept by the device: a daily day of gold is paid here and carried by the sync.
        inv.Gold = inv.Gold + BigInteger(count);
        outcome.isSyncInventory = true;
        return outcome;
    }
    outcome.isSyncInventory = PostGetInventoryItem(backend, itemId, count);
    // A daily reward of no family of the device comes with the inventory reload.
    if (daily && !outcome.isSyncInventory) outcome.isInventoryLoad = true;
    return outcome;
}

} // namespace game::rewards
