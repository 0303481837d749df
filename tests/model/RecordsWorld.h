// A world with the live records in place: a backend client holding a fresh profile, inventory and
// settings, and empty balance tables that a test fills with the rows it needs.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "support/OwnedItem.h"
#include "support/TestWorld.h"

namespace testsupport {

class RecordsWorld : public TestWorld {
protected:
    RecordsWorld() {
        auto& object = engine::SceneObject::Create("Backend");
        backend = &object.AddComponent<game::ServerNetworkManager>();
        balance = &object.AddComponent<game::BalanceInfoManager>();
        backend->user = std::make_shared<game::UserModel>();
        backend->inventory = std::make_shared<game::InventoryModel>();
        backend->setting = std::make_shared<game::SettingModel>();
    }

    game::UserModel& user() { return *backend->user; }
    game::InventoryModel& inventory() { return *backend->inventory; }
    game::SettingModel& setting() { return *backend->setting; }

    /// Appends a row to a table and hands it back.
    template <class T> std::shared_ptr<T> AddRow(game::BalanceTable<T>& table, T row) {
        auto shared = std::make_shared<T>(std::move(row));
        table.Add(shared);
        return shared;
    }

    /// A new record of an owned kind with an id and a level, appended to a list of the inventory.
    template <class T, class List> std::shared_ptr<T> Own(List& list, std::string id, int32_t level = 1) {
        return OwnItem<T>(list, std::move(id), level);
    }

    game::ServerNetworkManager* backend = nullptr;
    game::BalanceInfoManager* balance = nullptr;
};

} // namespace testsupport
