// A signed-in world for the device-decided growth actions: the sample title data's balance tables and
// remote settings, the starter player as the live records, and the stage engine bound to them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/SceneObject.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "support/SignedInWorld.h"
#include "support/StarterPlayer.h"
#include "support/TitleData.h"

namespace testsupport {

class GrowthWorld : public SignedInWorld {
protected:
    GrowthWorld() {
        auto& object = engine::SceneObject::Create("Balance");
        balance = &object.AddComponent<game::BalanceInfoManager>();
        EXPECT_TRUE(balance->LoadTitleData(SampleTitleData()));
        auto player = MakeStarterPlayer(20);
        client->setting = SampleSettings();
        client->user = player.user;
        client->inventory = player.inventory;
        client->user->PlayerId = "PLAYER1";
        client->inventory->Gem(0);
        numbers = &engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
        numbers->Setting(client->user, client->inventory);
        Frame();
    }

    game::UserModel& user() { return *client->user; }
    game::InventoryModel& inventory() { return *client->inventory; }
    game::SettingModel& setting() { return *client->setting; }

    game::BalanceInfoManager* balance = nullptr;
    game::NumberMainController* numbers = nullptr;
};

} // namespace testsupport
