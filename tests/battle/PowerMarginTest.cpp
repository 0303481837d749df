// The margin the server allows a run's damage over its estimate of the player's power, measured on the
// stage battle: what the hero, its skills, the mercenary and the pets deal over every stretch of two
// minutes of the hunt, against the estimate of the records the device synced times the stretch and the
// report's slack. The margin stands a factor of two above the worst stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"
#include "server/functions/PowerEstimate.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

class PowerMarginTest : public testsupport::TestWorld, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        engine::Random::InitState(GetParam());
        MercenaryIdentity::ResetShared();
        server = &testsupport::UseTestServer();
        RegisterScenes();
        HuntOnAuto();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2);
        ASSERT_NE(IngameMainController::Instance(), nullptr);
    }
    bool Sync() {
        bool done = false, ok = false;
        ServerNetworkManager::Instance()->SyncPlayerData(false, "OnSyncButtonClick", [&] { done = ok = true; },
                                                         [&](const std::string&) { done = true; });
        for (int i = 0; i < 120 && !done; ++i) Frame();
        return ok;
    }
    double Estimate() {
        const std::string playerId = ServerNetworkManager::LiveUser()->PlayerId;
        return server->server()
            .WithStore([&](server::Store& st) {
                return server::DamagePerSecondBound(st, server->server().titleData(), playerId);
            })
            .ToDouble();
    }
    // The worst stretch of two minutes of the hunt: its damage over the estimate x (its seconds + slack).
    double WorstStretch(double estimate) {
        IngameMainController* stage = IngameMainController::Instance();
        std::vector<double> seconds;
        for (int i = 0; i < 120; ++i) {
            const BigInteger before = stage->tally.damage;
            Advance(1);
            seconds.push_back((stage->tally.damage - before).ToDouble());
        }
        double worst = 0;
        for (size_t length = 1; length <= seconds.size(); ++length) {
            double sum = 0;
            for (size_t k = 0; k < length; ++k) sum += seconds[k];
            for (size_t from = 0;; ++from) {
                worst = std::max(worst, sum / (estimate * static_cast<double>(length + server::kRunSlackSeconds)));
                if (from + length >= seconds.size()) break;
                sum += seconds[from + length] - seconds[from];
            }
        }
        return worst;
    }
    testsupport::InlineServerBackend* server = nullptr;
};

TEST_P(PowerMarginTest, TheHuntDealsNoStretchAboveHalfTheMarginOfTheServersEstimate) {
    for (const int level : {0, 50, 200, 1000}) {
        UserModel& u = *ServerNetworkManager::LiveUser();
        if (level > 0) {
            for (int32_t* stat : {&u.Upgrade.BaseAttackLevel, &u.Upgrade.CriticalAttackLevel, &u.Upgrade.CriticalChanceLevel,
                                  &u.Upgrade.SuperAttackLevel, &u.Upgrade.SuperChanceLevel})
                *stat = level;
            NumberMainController::Instance()->Refresh();
        }
        ASSERT_TRUE(Sync()) << "stats at " << level;
        const double estimate = Estimate();
        const double worst = WorstStretch(estimate);
        RecordProperty("worst_stretch_at_" + std::to_string(level), std::to_string(worst));
        EXPECT_GT(worst, 0) << "stats at " << level << ": the hero fights";
        EXPECT_LE(2 * worst, static_cast<double>(server::kPowerMargin)) << "stats at " << level;
        EXPECT_LE(NumberMainController::Instance()->DPS.ToDouble(), estimate) << "the device's own figure";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PowerMarginTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

} // namespace
