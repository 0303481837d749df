// The application's pause, focus and quit events on a real main scene, signed in on the built-in server:
// the events come from the engine, as the window raises them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "support/InlineServerBackend.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::ApplicationEvents;
using namespace game;

// Drives the pause, focus and quit handling of the out-of-battle controller and checks what it
// leaves behind. SetUp prepares the stored prefs, the test server and the sign-in flag, then loads
// the main scene and waits for a running battle, so each test starts signed in. The tests raise
// events through ApplicationEvents and read the results from the local cache, the prefs' commit
// state, the controller's focus stamp and the sign-in flag. Absences are simulated by moving that
// stamp back, between the event that leaves and the one that returns.
class ApplicationLifeTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        engine::Prefs::OpenFile(PrefsFile()); // stored, so that a flush can be seen
        testsupport::UseTestServer();
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        OutgameController::unattendedSignIn = true;
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning));
        Advance(1);
        live = ServerNetworkManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use live, its
        // user and its inventory without checking them again.
        ASSERT_TRUE(live && live->isLoggedIn && live->user && live->inventory);
        playerId = live->user->PlayerId;
    }
    void TearDown() override {
        ::unsetenv("LC_ALL");
        engine::Prefs::OpenInMemory(); // the folder goes before the world
    }
    std::filesystem::path PrefsFile() const { return home.path() / "prefs.db"; }

    // The limit is counted in frames, 60 to a second: the default 5 s allows 300. The condition is
    // tested before each frame and once more after the last, so a state reached by the final frame
    // still counts.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Polled while scenes load and reload, when either instance may be absent, hence the null
    // checks.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    static OutgameController& Controller() { return *OutgameController::Instance(); }
    /// Gold the periodic save has not seen yet: only a save made by the event can hold it.
    BigInteger UnsavedGold() {
        live->inventory->Gold = live->inventory->Gold + BigInteger(987654321);
        return live->inventory->Gold;
    }
    // Reads the cache, not the live model. A missing copy gives a text that no balance equals, so
    // the comparison fails readably.
    std::string CachedGold() const {
        auto cached = LocalServerCache::ReadInventory(playerId);
        return cached && cached->Gold ? *cached->Gold : "(none)";
    }

    testsupport::TempDir home;
    // Not owned. The focus test reads it again after the scene has been reloaded.
    ServerNetworkManager* live = nullptr;
    std::string playerId;
};

TEST_F(ApplicationLifeTest, APauseSavesAndFlushesTheLocalCopyAndAShortAbsenceKeepsTheSignIn) {
    const BigInteger gold = UnsavedGold();
    const auto commits = engine::Prefs::CommitCount();
    ApplicationEvents::SetShown(false); // the window is minimized
    EXPECT_EQ(CachedGold(), gold.ToString());
    EXPECT_FALSE(engine::Prefs::Dirty()) << "flushed at once: the system may end a paused game";
    // A clean state alone would also hold if nothing had been written; the higher count shows that
    // the event did commit.
    EXPECT_GT(engine::Prefs::CommitCount(), commits);
    EXPECT_TRUE(engine::Prefs::HasKey(playerId + "_local_lastTimeDay"));
    EXPECT_EQ(Controller().lastLostFocusTime, engine::Time::realtimeSinceStartup()) << "the engine's real clock";

    Controller().lastLostFocusTime -= 60;
    ApplicationEvents::SetShown(true);
    EXPECT_TRUE(live->isLoggedIn);
    // The first return lowers the limit from 120 s to 45 s, even though 60 s away was short enough
    // to keep the sign-in.
    EXPECT_EQ(Controller().refocusLimit, 45);
    Advance(1);
    EXPECT_TRUE(BattleRunning());
}

TEST_F(ApplicationLifeTest, AFocusLostLongerThanTheLimitSignsInAfreshOnReturnAndShorterDoesNot) {
    OutgameController* first = &Controller();
    const engine::Ref<OutgameController> firstRef(first); // a new controller may take its address
    ApplicationEvents::SetFocused(false); // the player switched to another window
    first->lastLostFocusTime -= 119;
    ApplicationEvents::SetFocused(true);
    EXPECT_TRUE(live->isLoggedIn) << "119 s of the first 120";
    Frame();
    EXPECT_TRUE(firstRef && OutgameController::Instance() == first) << "no reload";

    ApplicationEvents::SetFocused(false);
    first->lastLostFocusTime -= 46;
    ApplicationEvents::SetFocused(true);
    EXPECT_FALSE(live->isLoggedIn) << "46 s of the later 45";
    // Waiting for firstRef to become empty matters: without it the old controller and its battle
    // could satisfy the condition before the reload.
    ASSERT_TRUE(RunUntil([&] { return !firstRef && OutgameController::Instance() && BattleRunning(); }, 10));
    EXPECT_TRUE(live->isLoggedIn) << "signed in again by the reloaded scene";

    // the old controller hears no more; the new one starts over at 120 s
    OutgameController& second = Controller();
    ApplicationEvents::SetFocused(false);
    // 100 s lies between the two limits, so staying signed in shows that the new controller did
    // not inherit the 45 s.
    second.lastLostFocusTime -= 100;
    ApplicationEvents::SetFocused(true);
    EXPECT_TRUE(live->isLoggedIn);
}

TEST_F(ApplicationLifeTest, RunningInTheBackgroundALostFocusIsNoAbsence) {
    ApplicationEvents::SetRunInBackground(true);
    ApplicationEvents::SetFocused(false);
    EXPECT_EQ(Controller().lastLostFocusTime, -1) << "no pause";
    ApplicationEvents::SetFocused(true);
    // A return check would have lowered this to 45.
    EXPECT_EQ(Controller().refocusLimit, 120) << "no resume check";
}

TEST_F(ApplicationLifeTest, AQuitStoresThePlaytimeAndFlushesTheLocalCopy) {
    const BigInteger gold = UnsavedGold();
    engine::Application::Quit();
    ApplicationEvents::RaiseQuit();
    EXPECT_EQ(CachedGold(), gold.ToString()) << "nothing done since the last periodic save is lost";
    EXPECT_FALSE(engine::Prefs::Dirty());
    EXPECT_TRUE(engine::Prefs::HasKey(playerId + "_local_lastTimeDay"));
    EXPECT_TRUE(live->isLoggedIn) << "a quit is no sign-out";
    // Reopening makes the next read come from the file instead of values still held in memory.
    engine::Prefs::Close();
    engine::Prefs::OpenFile(PrefsFile());
    EXPECT_EQ(CachedGold(), gold.ToString()) << "as stored";
}

} // namespace
