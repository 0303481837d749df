// Building and serialising the three save records of a late-game player, and one whole local-cache save
// as the game makes it every third second: the records written into the preference store and the
// store's commit to its file at the end of the frame. Both must stay well under a frame (aim: 1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/outgame/OutgameController.h"

namespace {

using namespace game;

// Numbers below ten get one leading zero and longer ones stay as they are: 7 gives "skill_07", 100
// gives "weapon_100". Each number therefore has its own id within a family.
std::string Id(const char* family, int n) {
    return std::string(family) + "_" + (n < 10 ? "0" : "") + std::to_string(n);
}

// Appends count separate items with rising levels, so the last is the highest: 120 weapons end
// with "weapon_119" at level 219. T needs a default constructor and the three fields set here.
template <class T> void Own(std::vector<std::shared_ptr<T>>& list, const char* family, int count) {
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<T>();
        item->Id = Id(family, i);
        item->Level = 100 + i;
        item->Count = 3;
        list.push_back(item);
    }
}

/// A player some months in: every skill, achievement and title row, full gear lists and costumes.
struct LatePlayer {
    // Declared first, so the engine exists before the constructor body creates the scene object,
    // and goes last of the members.
    engine::Engine engine;
    // Points at the component on the "Backend" object; not deleted here.
    ServerNetworkManager* backend = nullptr;
    // The build benchmark converts this record directly; the constructor also copies its list into
    // the backend's own scroll inventory.
    ScrollInventoryModel scrolls;

    LatePlayer() {
        auto& object = engine::SceneObject::Create("Backend");
        backend = &object.AddComponent<ServerNetworkManager>();
        auto& balance = object.AddComponent<BalanceInfoManager>();
        // These models must be in place before the references below are bound to them.
        backend->setting = std::make_shared<SettingModel>();
        backend->user = std::make_shared<UserModel>();
        backend->inventory = std::make_shared<InventoryModel>();
        UserModel& user = *backend->user;
        InventoryModel& inventory = *backend->inventory;

        // Each skill id goes into both the balance table and the user's record, so the two match.
        // The SkillExInfo rows go into the balance table alone.
        for (int i = 0; i < 40; ++i) {
            auto row = std::make_shared<SkillInfoModel>();
            row->Id = Id("skill", i);
            balance.SkillInfoList.Add(row);
            auto skill = std::make_shared<SkillModel>();
            skill->Id = row->Id;
            skill->Level = 500;
            user.SkillInfo.push_back(skill);
            auto ex = std::make_shared<SkillExInfoModel>();
            ex->Id = Id("skillex", i);
            balance.SkillExInfoList.Add(ex);
        }
        for (auto type : EnumValues<BasicAttackType>()) {
            auto row = std::make_shared<BasicAttackUpgradeValueInfoModel>();
            row->Type = type;
            balance.BasicAttackUpgradeValueInfo.Add(row);
        }
        for (int i = 0; i < 300; ++i) user.AchievementInfo.push_back({{}, Id("achievement", i), i, 1000, 12, false});
        // The first number repeats every 20 rows, so each of 0 to 19 occurs ten times, while the
        // second is different in every row.
        for (int i = 0; i < 200; ++i) user.TitleNamingProgress.push_back({{}, i % 20, i, 123456789});
        for (int i = 0; i < 150; ++i) user.TitleNamingComplets.push_back(i);
        user.TitleNamingRewards = user.TitleNamingComplets;

        Own(inventory.WeaponList, "weapon", 120);
        Own(inventory.ClassList, "class", 120);
        Own(inventory.MercenaryList, "mercenary", 60);
        Own(inventory.RelicList, "relic", 40);
        Own(inventory.LegendaryRelicList, "legendary_relic", 30);
        Own(inventory.PetList, "pet", 60);
        Own(inventory.TrophyList, "trophy", 40);
        Own(inventory.EchoList, "echo", 60);
        // back() needs a filled list, so the selections come after the Own calls. The pets
        // selected are the first six of 60; fewer than six would run past the end.
        inventory.SelectedWeapon = inventory.WeaponList.back();
        inventory.SelectedClass = inventory.ClassList.back();
        inventory.SelectedPetList.assign(inventory.PetList.begin(), inventory.PetList.begin() + 6);
        // 301 digits here and 170 for Heart, to make the big numbers costly to convert.
        // LocalCacheSave overwrites Gold with small values, so only Heart stays long there.
        inventory.Gold = BigInteger::Pow(BigInteger(10), 300);
        inventory.Heart = BigInteger::Pow(BigInteger(7), 200);
        inventory.HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
        for (int i = 0; i < 8; ++i) inventory.HotTimeItemLimitContainerList.push_back({{}, Id("hot", i), 1, 2, 3, 4, 5});

        // Odd numbers become bodies and even ones weapons, 20 of each; the list chosen below uses
        // the same parity as the id. The buff runs from 1 to 16 and starts over: i = 15 gives 16,
        // i = 16 gives 1.
        for (int i = 0; i < 40; ++i) {
            services::ItemInstance instance;
            instance.ItemId = Id(i % 2 ? "costume_Body" : "costume_weapon", i);
            auto costume = std::make_shared<CostumeInstanceModel>(nullptr, instance);
            costume->AddBuff = {{}, static_cast<COSTUME_BUFF>(1 + i % 16), 3, 12345};
            (i % 2 ? backend->ownedCostumeBodyList : backend->ownedCostumeWeaponList).push_back(costume);
        }
        for (int i = 0; i < 120; ++i) scrolls.OwnedScrollList.push_back({{}, Id("scroll", i), 9});
        // Nothing here makes scrollInventory, so the component has to bring its own.
        backend->scrollInventory->OwnedScrollList = scrolls.OwnedScrollList;
        // Part of the preference keys that LocalCacheSave reads back for its counter.
        user.PlayerId = "4F1C2A9B7D3E5F60";
    }
};

void BuildAndSerializeSaveRecords(benchmark::State& state) {
    LatePlayer player;
    size_t bytes = 0;
    // The player is built once, outside the loop; the conversions and the JSON text are made
    // afresh in each iteration, all of it timed.
    for (auto _ : state) {
        auto user = ServerUserModel::FromLocalModel(*player.backend->user);
        auto inventory = ServerInventoryModel::FromLocalModel(*player.backend->inventory);
        auto scrolls = ServerScrollInventoryModel::FromLocalModel(player.scrolls);
        const std::string a = ToJson(*user);
        const std::string b = ToJson(*inventory);
        const std::string c = ToJson(*scrolls);
        bytes = a.size() + b.size() + c.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BuildAndSerializeSaveRecords)->Unit(benchmark::kMicrosecond);

void LocalCacheSave(benchmark::State& state) {
    LatePlayer player;
    auto& controller = engine::SceneObject::Create("Outgame").AddComponent<OutgameController>();
    // The process id keeps two runs at the same time off each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("halberd-bench-cache-" + std::to_string(getpid()) + ".db");
    engine::Prefs::OpenFile(file);
    int64_t gold = 0;
    for (auto _ : state) {
        // Gold is 1 at the first save and 2 at the second, so no two saves carry the same
        // inventory.
        player.backend->inventory->Gold = BigInteger(++gold); // a kill between two saves
        controller.SaveLocalCache(false);
        // The loop never steps the engine, so the commit is called by hand to be part of the
        // measured time.
        engine::Prefs::SaveIfDirty(); // the frame's end
    }
    // Adds the lengths of the values under both keys, read while the store is still open.
    state.counters["inventory_bytes"] = static_cast<double>(
        engine::Prefs::GetString("dt_iv_1" + player.backend->user->PlayerId).size() +
        engine::Prefs::GetString("dt_iv_2" + player.backend->user->PlayerId).size());
    engine::Prefs::Close();
    // Runs after Close, when the store has let go of its files. remove returns false for a side
    // file that does not exist, so a missing one does no harm.
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}
BENCHMARK(LocalCacheSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
