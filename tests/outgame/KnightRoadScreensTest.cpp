// The knight road as a player reaches it on the built-in server: the main screen's button, the ladder
// with its gauges, the torch level-ups held to repeat and sent once when the torch screen closes, the
// embers given back when the server refuses them, the promotion, and the bonuses in the stat engine at
// once and again after the game starts anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/TorchInfoModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/knightroad/UIPopupKnightRoad.h"
#include "game/ui/knightroad/UIPopupKnightRoadPromotion.h"
#include "game/ui/knightroad/UIPopupKnightRoadTorch.h"
#include "game/ui/main/UIViewMain.h"
#include "server/Accounts.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using nlohmann::json;

// The state under test lives twice: in the server's store, which the helpers read and write
// directly, and in the client's objects behind live. Tests set the two equal or deliberately
// apart, then drive the real popups frame by frame and compare both sides afterwards.
class KnightRoadScreensTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, false);
        backend->IssuePlatformTokens();
        // Ties the main view's clock, in milliseconds, to engine time, so it moves with the frames
        // the test runs. The hook is static and outlives the fixture, which is why TearDown clears
        // it.
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        RegisterScenes();
        // Loading the scene sets off the unattended sign-in, so the backend, its tokens and the
        // registered scenes have to be in place before this line.
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(SignedIn, 10));
        live = ServerNetworkManager::Instance();
        live->user->StageProgress = 30;
        Advance(1);
    }
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        BackendClient::ForgetAllCredentials();
    }
    // Counts 60 frames to the second, so 2 seconds allow 120 frames. The condition is tested
    // before each frame and once more after the last, so one that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Polled while the scene is still loading, when the singletons may not exist yet, hence the
    // null checks ahead of each use.
    static bool SignedIn() {
        IngameMainController* battle = IngameMainController::Instance();
        ServerNetworkManager* client = ServerNetworkManager::Instance();
        return OutgameController::Instance() && client && client->isLoggedIn && battle && battle->IsBattleRunning();
    }
    // Settled means created, active and in neither the opening nor the closing transition; tests
    // wait for this before they touch a popup's rows or buttons.
    template <class Popup> static bool Shown(const engine::Ref<Popup>& popup) {
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening() && !popup->IsClosing();
    }
    // Stands in for a restart: log out, drop the credentials, load the main scene afresh. Results
    // of earlier Torch calls and popup references should be fetched again afterwards.
    void SignInAgain() {
        live->Logout();
        BackendClient::ForgetAllCredentials();
        engine::SceneManager::LoadScene(MainSceneName());
        Frame();
        ASSERT_TRUE(RunUntil(SignedIn));
        Advance(1);
        // The reload may bring a new client instance, so the pointer is read again before a test
        // uses it.
        live = ServerNetworkManager::Instance();
    }
    /// Sky embers on the server and on the device.
    void SeedEmbers(int32_t amount) {
        backend->server().WithStore([&](server::Store& st) {
            // Starts from the stored inventory, or an empty object if there is none, so the other
            // items survive and SkyEmber alone is replaced.
            json items = json::parse(server::ReadOnlyValue(st, live->user->PlayerId, "important_item_inventory").value_or("{}"));
            items["SkyEmber"] = amount;
            server::SetReadOnlyValue(st, live->user->PlayerId, "important_item_inventory", items.dump(), 0);
            return 0;
        });
        // No sync runs here, so the client's copy is set by hand to match the store.
        live->inventory->SkyEmber = amount;
    }
    // Reads the store and not the client, which makes it an independent figure to compare with; a
    // missing entry counts as 0.
    int64_t ServerEmbers() {
        return backend->server().WithStore([&](server::Store& st) {
            json items = json::parse(server::ReadOnlyValue(st, live->user->PlayerId, "important_item_inventory").value_or("{}"));
            return items.value("SkyEmber", int64_t{0});
        });
    }
    // Looks the torch up anew on each call, so a test sees the level as it stands after an answer
    // or a new sign-in. Gives null when the option isn't owned, and the callers dereference
    // without checking.
    std::shared_ptr<TorchInfoModel> Torch(TorchOption option) {
        for (const auto& t : live->OwnedTorchList())
            if (t->Option() == option) return t;
        return nullptr;
    }
    void OpenLadder() {
        engine::SceneObject* button = UIViewMain::Instance()->gameObject().FindChild("Knight Road Button");
        ASSERT_NE(button, nullptr);
        testsupport::Tap(*button);
        ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupKnightRoad); }, 2));
    }
    // Both row accessors dereference the popup, so it must have been shown first.
    ListItemKnightRoad& Grade(size_t index) { return *OutgameSummon::uiPopupKnightRoad->Rows().at(index); }
    ListItemTorch& TorchRow(size_t index) { return *OutgameSummon::uiPopupKnightRoadEmber->Rows().at(index); }
    // Fires the trigger's events directly instead of a tap, because the repeat needs time to pass
    // between press and release. The button's object must carry an EventTrigger.
    void Hold(engine::ui::Button& button, double seconds) {
        auto* trigger = button.gameObject().GetComponent<engine::ui::EventTrigger>();
        engine::ui::PointerEventData data;
        trigger->pointerDown.Invoke(data);
        Advance(seconds);
        trigger->pointerUp.Invoke(data);
        Frame();
    }

    // The backend's clock lambda reads this member on every call, so assigning to it would move
    // the server's time; as it stands, the server stays at 01:00 UTC.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
    ServerNetworkManager* live = nullptr;
};

TEST_F(KnightRoadScreensTest, HeldTorchLevelUpsGoOutOnCloseAndTheirBonusHoldsAfterARestart) {
    SeedEmbers(300);
    OpenLadder();
    ASSERT_EQ(OutgameSummon::uiPopupKnightRoad->Rows().size(), 3u);
    EXPECT_TRUE(Grade(0)._reinforceButton->activeSelf());
    EXPECT_FALSE(Grade(1)._reinforceButton->activeSelf()) << "only the current grade's row leads on";
    testsupport::Tap(*Grade(0)._reinforceButton);
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupKnightRoadEmber); }, 2));

    // embers for three levels at the grade's price of 100: the hold stops there
    ListItemTorch& attack = TorchRow(0);
    ASSERT_EQ(attack._torch->Option(), TorchOption::ATTACK);
    // The second has to be long enough for three repeats. The embers end the hold, not the cap:
    // 300 - 3 x 100 = 0 at level 4 of 20.
    Hold(*attack._levelUpButton, 1.0);
    EXPECT_EQ(live->inventory->SkyEmber, 0);
    EXPECT_EQ(attack._levelText->text, "Lv.4/20");
    EXPECT_FALSE(attack._levelUpButton->interactable());
    // While the popup is open the row shows the collected level, 1 + 3 = 4, but the model keeps 1
    // and nothing has been sent.
    EXPECT_EQ(Torch(TorchOption::ATTACK)->Level(), 1) << "the torch waits for the server's answer";
    EXPECT_TRUE(backend->Sent("reinforceKnightRoadTorch").empty());

    OutgameSummon::uiPopupKnightRoadEmber->Close();
    ASSERT_TRUE(RunUntil([&] { return Torch(TorchOption::ATTACK)->Level() == 4; }, 3));
    // Three level-ups travel as a single request with a count, not as three requests.
    ASSERT_EQ(backend->Sent("reinforceKnightRoadTorch").size(), 1u);
    EXPECT_EQ(backend->Sent("reinforceKnightRoadTorch")[0]["FunctionParameter"]["TorchReinforceInfo"],
              json::parse(R"([{"option": "ATTACK", "levelUpCount": 3}])"));
    EXPECT_EQ(live->inventory->SkyEmber, ServerEmbers()) << "the embers as the server counts them";
    const double bonus = Torch(TorchOption::ATTACK)->GetPowerValue(-1);
    // Guards the end of the test: the bonus is set to 1 below, so if the right value were 1 too,
    // the last check would pass without any recalculation.
    EXPECT_GT(bonus, 1.0);
    EXPECT_DOUBLE_EQ(live->user->TorchAttackBonus, bonus);

    // a save that still carries the bonus from before: the sign-in works it out from the torches
    live->user->TorchAttackBonus = 1;
    bool synced = false;
    // Puts the stale bonus of 1 into the save before logging out. Waiting for the callback also
    // keeps the captured local flag alive until it has been written.
    OutgameController::Instance()->SyncPlayerData(true, "OnSyncButtonClick", [&] { synced = true; });
    ASSERT_TRUE(RunUntil([&] { return synced; }, 3));
    OutgameController::Instance()->SaveLocalCache(true);
    SignInAgain();
    EXPECT_EQ(Torch(TorchOption::ATTACK)->Level(), 4);
    EXPECT_DOUBLE_EQ(live->user->TorchAttackBonus, bonus) << "the bonus is worked out again at sign-in";
}

TEST_F(KnightRoadScreensTest, ARefusedBatchGivesTheEmbersBack) {
    SeedEmbers(250);
    OutgameSummon::ShowKnightRoadEmberPopup();
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupKnightRoadEmber); }, 2));
    testsupport::Tap(TorchRow(2)._levelUpButton->gameObject());
    testsupport::Tap(TorchRow(2)._levelUpButton->gameObject());
    EXPECT_EQ(live->inventory->SkyEmber, 50);
    // the server refuses: its embers are gone meanwhile
    SeedEmbers(0);
    // SeedEmbers(0) emptied the client's copy as well. The 50 left after two taps is put back, or
    // the refund would end at 200 instead of 250.
    live->inventory->SkyEmber = 50;
    OutgameSummon::uiPopupKnightRoadEmber->Close();
    // The request is recorded before its answer has been dealt with, so the wait also needs the
    // loading display to be gone.
    ASSERT_TRUE(RunUntil([&] { return !backend->Sent("reinforceKnightRoadTorch").empty() && !OutgameController::Instance()->IsShowLoading(); }, 3));
    EXPECT_EQ(live->inventory->SkyEmber, 250) << "two levels at 100 come back";
    EXPECT_EQ(Torch(TorchOption::BASE_GOLD)->Level(), 1);
    // closing with nothing collected sends nothing
    OutgameSummon::ShowKnightRoadEmberPopup();
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupKnightRoadEmber); }, 2));
    OutgameSummon::uiPopupKnightRoadEmber->Close();
    Advance(0.5);
    // The one request is the refused batch from before. A second would mean the refunded levels
    // were still held as collected; the half second above gives it time to appear.
    EXPECT_EQ(backend->Sent("reinforceKnightRoadTorch").size(), 1u);
}

TEST_F(KnightRoadScreensTest, ThePromotionOpensWhenEveryTorchStandsAtItsCap) {
    backend->server().WithStore([&](server::Store& st) {
        json road{{"promotionLevel", 1}, {"ownedTorchList", json::array()}};
        for (const char* option : {"ATTACK", "CIRITICAL_ATTACK", "BASE_GOLD", "BOSS_DAMAGEUP"}) road["ownedTorchList"].push_back({{"option", option}, {"level", 20}});
        // A single torch at 19 against a cap of 20 is enough to keep the promotion shut.
        road["ownedTorchList"].push_back({{"option", "SKILL_DAMAGEUP"}, {"level", 19}});
        server::SetReadOnlyValue(st, live->user->PlayerId, "knightroad_Progress", road.dump(), 0);
        return 0;
    });
    // The progress was written straight to the store, so the client has to sign in again to load
    // it.
    SignInAgain();
    SeedEmbers(1000);
    OutgameSummon::ShowKnightRoadPromotionPopup();
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupKnightRoadPromotion); }, 2));
    UIPopupKnightRoadPromotion& promotion = *OutgameSummon::uiPopupKnightRoadPromotion;
    EXPECT_FALSE(promotion._promotionButton->interactable()) << "one torch below the cap";
    EXPECT_EQ(promotion._attackValue->text, "110%");
    EXPECT_EQ(promotion._nextAttackValue->text, "125%");
    EXPECT_EQ(promotion._maxLevelValue->text, "Lv20");
    // The level is raised on both sides: here for the button, which judges by the client's
    // torches, and below in the store for the server that answers the promotion.
    Torch(TorchOption::SKILL_DAMAGEUP)->SetLevel(20);
    backend->server().WithStore([&](server::Store& st) {
        json road = json::parse(server::ReadOnlyValue(st, live->user->PlayerId, "knightroad_Progress").value_or("{}"));
        // Taken by reference so that the change lands in road itself, which is written back next.
        for (auto& torch : road["ownedTorchList"]) torch["level"] = 20;
        server::SetReadOnlyValue(st, live->user->PlayerId, "knightroad_Progress", road.dump(), 0);
        return 0;
    });
    // The levels changed underneath the open popup, so it has to be told to work out the button
    // again.
    promotion.RefreshUI();
    ASSERT_TRUE(promotion._promotionButton->interactable());
    const double attackBefore = live->user->KnightRoadAttackBonus;
    testsupport::Tap(promotion._promotionButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return live->KnightRoadPromotionLevel() == 2; }, 3));
    Advance(0.5);
    EXPECT_GT(live->user->KnightRoadAttackBonus, attackBefore) << "the grade's attack at once";
    // The popup stays open through the promotion and now describes grade 2. The torches still
    // stand at 20 against a cap of 40, so the button is shut again.
    EXPECT_EQ(promotion._gradeValue->text, UiText("Knightroad_Grade_Name2"));
    EXPECT_EQ(promotion._maxLevelValue->text, "Lv40");
    EXPECT_FALSE(promotion._promotionButton->interactable()) << "the torches start below the new cap";
}

// Needs no scene, as the gauge is plain arithmetic. With 5 torches, cap 10 and next 20, the grades
// stand at totals 50 and 100, halfway at 75: a total of 62 fills the right half by (62 - 50) / 25
// = 0.48. Below the grade, halfway from 0 is 25, so 40 fills the left half by (40 - 25) / 25 =
// 0.6.
TEST(KnightRoadGauge, HalfGaugesCoverTheWayBetweenGrades) {
    struct Case {
        int total, torches, prev, cap, next;
        float left, right;
        bool light;
    } cases[] = {
        {62, 5, 0, 10, 20, 1, 0.48f, true},   // past this grade's total, a little toward the next
        {75, 5, 0, 10, 20, 1, 1, true},       // halfway to the next: both full
        {40, 5, 0, 10, 20, 0.6f, 0, false},   // below: the second half of the way from the previous grade
        {20, 5, 0, 10, 20, 0, 0, false},      // not yet halfway from the previous grade
        {50, 5, 10, 10, 10, 1, 1, true},      // the last grade: next = this one
    };
    for (const Case& c : cases) {
        const auto g = ListItemKnightRoad::GaugeFor(c.total, c.torches, c.prev, c.cap, c.next);
        // The fractions are compared with a tolerance because they aren't exact in float; the
        // total is printed to tell which case failed.
        EXPECT_NEAR(g.left, c.left, 1e-5f) << c.total;
        EXPECT_NEAR(g.right, c.right, 1e-5f) << c.total;
        EXPECT_EQ(g.light, c.light) << c.total;
    }
}

} // namespace
