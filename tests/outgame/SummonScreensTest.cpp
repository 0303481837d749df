// The summon screens as a player reaches them on the built-in server: the main screen's summon button,
// each kind's pulls paid on the server (device-side kinds through the forced sync, aura, rune and orb
// as bundles the server rolls), the result cards, the repeat and consecutive summons, the refusals,
// and the levels and odds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/SettingModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/summon/ListItemSummon.h"
#include "game/ui/summon/ListItemSummonResult.h"
#include "game/ui/summon/UIPopupGachaInfo.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/summon/UIPopupSummonLevelInfo.h"
#include "game/ui/summon/UIPopupSummonResult.h"
#include "server/Accounts.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using nlohmann::json;

// Plays the summon screens in the real main scene against a server that runs inside the test.
// SetUp signs in, waits for the battle and opens every kind; a test then seeds gems, taps its way
// from the main screen to a row and runs frames until the result cards stand. The outcome is read
// from three sides: the server's own store, the requests it was sent, and the texts and buttons on
// screen. Time matters throughout, because summons keep a spacing of two seconds and popups need
// frames to open and close, so the waits between steps are part of the tests.
class SummonScreensTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        // Set, like the backend below, before the scene loads, because loading the scene starts
        // the sign-in.
        OutgameController::unattendedSignIn = true;
        // The server asks the lambda for the time on each use, so it follows serverNow.
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, false);
        backend->IssuePlatformTokens();
        // The screen's clock follows the engine's time, in milliseconds, so running frames carries
        // it past the tap guards.
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        // A fatal failure in SetUp keeps the test body from running, so a test never works with a
        // scene that did not start.
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        live = ServerNetworkManager::Instance();
        ASSERT_TRUE(live && live->user && live->inventory);
        // every kind open: the stage gates passed
        live->user->StageProgress = 30;
        Advance(2.5); // past the tap guards and the summon spacing of the first seconds
    }
    void TearDown() override {
        // The clock, the network state and the credentials are static and outlive the test.
        // TearDown also runs after a failed assertion, so a test that cut the network cannot leave
        // it cut.
        UIViewMain::SetDeviceClock({});
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        BackendClient::ForgetAllCredentials();
    }

    // Counts frames at 60 to the second, so 5 seconds are at most 300 frames. The condition is
    // tried before each frame and once more after the last. A timeout is only returned, so the
    // caller has to assert the result.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Either controller may not exist yet while the scene is loading; that reads as not running.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    // A popup that is still opening or already closing does not count as shown, so a test goes on
    // only when its animation has ended.
    template <class Popup> static bool Shown(const engine::Ref<Popup>& popup) {
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening() && !popup->IsClosing();
    }
    // These dereference without a check, so they may be called only once the scene has created the
    // popups.
    static UIPopupSummon2& Summon() { return *OutgameSummon::uiPopupSummon2; }
    static UIPopupSummonResult& Result() { return *OutgameSummon::uiPopupSummonResult; }

    /// Gems on the server and, confirmed, on the device.
    void SeedGems(int64_t amount) {
        // Writes straight into the server's store, so no request is sent that would disturb the
        // tests' request counts.
        backend->server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, live->user->PlayerId, "GE", amount);
            return 0;
        });
        // With the unsynced change at 0, device and server agree on the amount. The device holds
        // 32 bits, so larger amounts would not fit.
        live->inventory->Gem(static_cast<int32_t>(amount));
        live->UnsyncedGem = 0;
    }
    // Read from the store and not from the device, so it shows what was really charged.
    int64_t ServerGems() {
        return backend->server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, live->user->PlayerId, "GE"); });
    }
    // An ASSERT in here leaves just this helper, not the test that called it; the test is marked
    // as failed but carries on.
    void OpenSummonFromMainScreen(int tab) {
        engine::SceneObject* button = UIViewMain::Instance()->gameObject().FindChild("Summon Button");
        ASSERT_NE(button, nullptr);
        testsupport::Tap(*button);
        ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupSummon2); }, 3));
        testsupport::Tap(*Summon().gameObject().FindChild("Tab " + std::to_string(tab) + " Button"));
        Frame();
        ASSERT_EQ(Summon().currentTabId, tab);
    }
    // Searches the rows of all four tabs. A missing row is reported, and the first row is returned
    // because the function must return some valid reference.
    ListItemSummon& Row(SummonType type) {
        for (auto* list : {&Summon().summonItems, &Summon().summonRelic, &Summon().summonMercenary, &Summon().summonAura})
            for (auto& row : *list)
                if (row->summonType == type) return *row;
        ADD_FAILURE() << EnumName(type);
        return *Summon().summonItems.front();
    }
    // Weapon, class and pet share the first tab and come from the default.
    static int TabOf(SummonType type) {
        switch (type) {
        case SummonType::RELIC:
        case SummonType::LEGEMDARY_RELIC: return 1;
        case SummonType::MERCENARY:
        case SummonType::ECHO: return 2;
        case SummonType::AURA:
        case SummonType::RUNE:
        case SummonType::ORB: return 3;
        default: return 0;
        }
    }
    // Equal pulls share one card with a count. Eleven pulls that give eight different items make
    // eight cards, and their counts still add up to 11.
    int CardCopies() {
        int copies = 0;
        for (const auto& item : Result()._summonedItems) copies += item.count;
        return copies;
    }
    // The kind tells this result from one of another kind. For a repeat of the same kind it is
    // already true of the old cards, so such a wait needs a further sign.
    bool ResultShownFor(SummonType type) { return Shown(OutgameSummon::uiPopupSummonResult) && Result().summonType == type; }
    void CloseResult() {
        testsupport::Tap(*Result().gameObject().FindChild("Confirm Button"));
        ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummonResult->gameObject().activeSelf(); }, 2));
    }
    // Counts the whole run of the test, so a check either compares with an earlier count or
    // expects the total. The origin keeps apart the syncs that other places started.
    size_t Syncs(const std::string& origin) const {
        size_t n = 0;
        for (const json& request : backend->Sent("syncPlayerDataV2"))
            n += request["FunctionParameter"].value("syncOrigin", "") == origin ? 1 : 0;
        return n;
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        // Alerts can stand on either canvas. Destroyed children may still be listed and closed
        // alerts may be inactive, so both are left out.
        for (const char* name : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (engine::SceneObject* canvas = engine::SceneObject::Find(name))
                for (auto& child : canvas->children())
                    if (auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<UIPopupAlert>(); alert && child->activeSelf())
                        texts.push_back(alert->contentText->text);
        return texts;
    }
    // The key is held for one frame and released for another, so that the next call is a new
    // press.
    void PressBack() {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Frame();
    }

    // A fixed moment keeps the results independent of the day on which the tests run.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
    ServerNetworkManager* live = nullptr;
};

TEST_F(SummonScreensTest, EachDeviceKindIsPaidOnTheServerThroughTheForcedSyncAndShowsItsCards) {
    struct Case {
        SummonType type;
        int64_t eleven; // the price of eleven pulls
        std::string namePrefix;
        bool noGrade = false;
    };
    for (const Case& c : {Case{SummonType::WEAPON, 100, "weapon_name_"}, Case{SummonType::CLASS, 100, "class_name_"},
                          Case{SummonType::PET, 300, "pet_name_"}, Case{SummonType::RELIC, 1000, "relic_name_", true},
                          Case{SummonType::LEGEMDARY_RELIC, 2000, "legendary_relic_name_", true},
                          Case{SummonType::MERCENARY, 500, "mercenary_name_"}, Case{SummonType::ECHO, 500, "echo_name_"}}) {
        SCOPED_TRACE(EnumName(c.type));
        // The gems are set anew for each kind, so each check starts from 5000: eleven relics leave
        // 4000, eleven legendary relics 3000.
        SeedGems(5000);
        OpenSummonFromMainScreen(TabOf(c.type));
        // Taken after the screen is open, because the summons of earlier kinds are already in the
        // count.
        const size_t syncs = Syncs("UIPopupSummon2");
        ListItemSummon& row = Row(c.type);
        ASSERT_TRUE(row.summon11Button->interactable());
        testsupport::Tap(row.summon11Button->gameObject());
        ASSERT_TRUE(RunUntil([&] { return ResultShownFor(c.type); }, 5)) << ::testing::PrintToString(Alerts());
        EXPECT_EQ(Syncs("UIPopupSummon2"), syncs + 1) << "the pulls went to the server before the cards";
        EXPECT_EQ(CardCopies(), 11);
        EXPECT_EQ(ServerGems(), 5000 - c.eleven);
        EXPECT_TRUE(Result()._summon11Button->gameObject().activeSelf());
        EXPECT_FALSE(Result()._summon1Button->gameObject().activeSelf()) << "eleven pulls repeat as 11 or 55";
        // SKIP turns every card: each names what was pulled (an echo by its own name), with its grade
        // where the kind has one and its copies
        testsupport::Tap(*Result().gameObject().FindChild("Skip Button"));
        Frame();
        // Cards and items are compared by index below, which needs both lists to be of one length.
        ASSERT_EQ(Result().resultListCache.size(), Result()._summonedItems.size());
        for (size_t i = 0; i < Result().resultListCache.size(); ++i) {
            const ListItemSummonResult& card = *Result().resultListCache[i];
            const auto& item = Result()._summonedItems[i];
            SCOPED_TRACE(item.id);
            ASSERT_TRUE(card.IsOpenResult());
            // The last two characters of the id are its number: weapon_03 gives 03 and so the name
            // key weapon_name_03.
            const std::string nn = item.id.substr(item.id.size() - 2);
            EXPECT_EQ(card.itemNameText->text, TableText(LanguageDataType::ENTITY, c.namePrefix + nn));
            // If the table lookup handed back the key itself, the comparison above would still
            // pass.
            EXPECT_NE(card.itemNameText->text, c.namePrefix + nn) << "a name of the table, not its key";
            EXPECT_TRUE(card.itemNameText->gameObject().activeSelf());
            EXPECT_EQ(card.rankInfoText->gameObject().activeSelf(), !c.noGrade);
            EXPECT_EQ(card._countText->text, "x" + std::to_string(item.count));
            EXPECT_TRUE(card._countText->gameObject().activeSelf());
        }
        CloseResult();
        Summon().Close();
        ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummon2->gameObject().activeSelf(); }, 2));
        Advance(2.1); // the next kind after the summon spacing
    }
}

TEST_F(SummonScreensTest, AuraRuneAndOrbAreBundlesTheServerRollsAndSells) {
    struct Case {
        SummonType type;
        int64_t one;
        int64_t eleven;
        const char* elevenText; // grouped as the relic rows' fixed prices are
    };
    // Seeded once for all three kinds, which spend 1650, 1100 and 1100, together 3850 of the
    // 10000. Each round therefore compares with the amount at its own start.
    SeedGems(10000);
    for (const Case& c : {Case{SummonType::AURA, 150, 1500, "1,500"}, Case{SummonType::RUNE, 100, 1000, "1,000"},
                          Case{SummonType::ORB, 100, 1000, "1,000"}}) {
        SCOPED_TRACE(EnumName(c.type));
        OpenSummonFromMainScreen(3);
        ListItemSummon& row = Row(c.type);
        ASSERT_FALSE(row.lockPanel->activeSelf()) << row.lockText->text;
        EXPECT_EQ(row.summon11PriceText->text, c.elevenText);
        const int64_t before = ServerGems();
        testsupport::Tap(row.summon1Button->gameObject());
        ASSERT_TRUE(RunUntil([&] { return ResultShownFor(c.type); }, 5)) << ::testing::PrintToString(Alerts());
        EXPECT_EQ(CardCopies(), 1);
        EXPECT_TRUE(Result()._summon1Button->gameObject().activeSelf());
        EXPECT_EQ(ServerGems(), before - c.one);
        // the repeat of eleven from the cards: the same kind again, through the summon screen
        Result().OnSummonButtonClicked(11);
        // The single pull's result is of the same kind, so the wait also asks for 11 copies;
        // without that it would end at once on the old cards.
        ASSERT_TRUE(RunUntil([&] { return ResultShownFor(c.type) && CardCopies() == 11; }, 5));
        EXPECT_EQ(ServerGems(), before - c.one - c.eleven);
        size_t cards = 0;
        // Destroyed cards can still hang on the parent, so only living children are counted.
        for (const auto& child : Result()._summonResult->gameObject().children()) cards += child->IsDestroyed() ? 0 : 1;
        EXPECT_EQ(cards, Result()._summonedItems.size()) << "the last result's cards are gone";
        EXPECT_EQ(live->inventory->Gem(), ServerGems()) << "the device reads the server's gems back";
        CloseResult();
        Summon().Close();
        ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummon2->gameObject().activeSelf(); }, 2));
    }
    EXPECT_EQ(Syncs("UIPopupSummon2"), 0u) << "bundle summons push no sync of the summon screen";
    // One pull and eleven more make 12, so this summon experience grows by one per orb.
    EXPECT_EQ(live->user->OrbGachaExp, 12);
}

TEST_F(SummonScreensTest, AServerPricedSummonAfterAnUnsyncedSpendSyncsTheSpendFirstAndIsPaidOnce) {
    SeedGems(200);
    // a hundred gems spent on the device since the last sync: 100 left, the aura's 150 beyond them
    live->UnsyncedGem = -100;
    // A spend on the device consists of the amount and one more counted change, so the test sets
    // up both.
    live->user->UnsyncedGemChangeCount += 1;
    OpenSummonFromMainScreen(3);
    const size_t bought = backend->Sent("/Client/PurchaseItem").size();
    testsupport::Tap(Row(SummonType::AURA).summon1Button->gameObject());
    Advance(2);
    // 200 confirmed less 100 unsynced leaves 100, which is under 150. The server still holds 200
    // and would have sold the aura, so the device has to refuse.
    EXPECT_EQ(backend->Sent("/Client/PurchaseItem").size(), bought) << "the device's own gems fall short";
    EXPECT_FALSE(ResultShownFor(SummonType::AURA));
    // forty spent instead: the spend reaches the balance, then the server sells the aura from what is left
    live->UnsyncedGem = -40;
    Summon().Close();
    ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummon2->gameObject().activeSelf(); }, 2));
    Advance(2.5);
    OpenSummonFromMainScreen(3);
    testsupport::Tap(Row(SummonType::AURA).summon1Button->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ResultShownFor(SummonType::AURA); }, 5)) << ::testing::PrintToString(Alerts());
    // The server sells from its own balance, so the spend must be synced ahead of the purchase;
    // this origin marks that sync.
    EXPECT_EQ(Syncs("SummonAura"), 1u);
    EXPECT_EQ(ServerGems(), 200 - 40 - 150);
    // The unsynced 40 must be settled by the sync. Taken off a second time, it would turn the
    // remaining 10 into -30.
    EXPECT_EQ(live->TotalGem(), 10);
}

TEST_F(SummonScreensTest, WithoutGemsOrNetworkNothingIsPaidRolledOrSent) {
    SeedGems(99);
    OpenSummonFromMainScreen(0);
    ListItemSummon& weapon = Row(SummonType::WEAPON);
    EXPECT_TRUE(weapon.summon1Button->interactable()) << "10 gems open one pull";
    EXPECT_FALSE(weapon.summon11Button->interactable()) << "99 gems are one short of eleven";
    // Tapping the disabled button must do nothing, which the hidden result screen confirms after a
    // second.
    testsupport::Tap(weapon.summon11Button->gameObject());
    Advance(1);
    EXPECT_FALSE(Result().gameObject().activeSelf());

    // a summon that reaches the controller without the gems is refused there
    const size_t syncs = Syncs("UIPopupSummon2");
    // Calls the screen directly, past the disabled button. Eleven relics cost 1000 and 99 gems are
    // there.
    Summon().Summon(SummonType::RELIC, 11);
    Advance(1);
    EXPECT_FALSE(Result().gameObject().activeSelf());
    EXPECT_EQ(Syncs("UIPopupSummon2"), syncs);
    EXPECT_EQ(ServerGems(), 99);

    // no network: the alert with its code, and the spacing does not start
    Advance(2.1);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The time of the last summon is what the spacing is measured from, so an attempt that never
    // left the device must not move it.
    const int32_t stamp = Summon().lastSummonTime;
    Summon().Summon(SummonType::WEAPON, 1);
    Frame();
    EXPECT_EQ(Summon().lastSummonTime, stamp);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_NE(Alerts().back().find("172"), std::string::npos) << Alerts().back();

    // the backend kinds: gems short of the bundle send nothing
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The network is back, so the missing gems are what keeps the purchase from being sent: the
    // aura costs 150.
    const size_t purchases = backend->Sent("/Client/PurchaseItem").size();
    Summon().SummonAura(1);
    Advance(1);
    EXPECT_EQ(backend->Sent("/Client/PurchaseItem").size(), purchases);
    EXPECT_EQ(ServerGems(), 99);
}

TEST_F(SummonScreensTest, ASecondSummonWithinTwoSecondsWaitsBehindTheLoadingCanvas) {
    SeedGems(1000);
    OpenSummonFromMainScreen(0);
    testsupport::Tap(Row(SummonType::WEAPON).summon1Button->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ResultShownFor(SummonType::WEAPON); }, 5));
    // Comes right after the first cards, inside the two seconds. The summon is held back and not
    // dropped.
    Result().OnSummonButtonClicked(1);
    Frame();
    EXPECT_TRUE(UIManager::Instance()->IsShowCanvas("Loading Canvas")) << "the repeat waits its turn";
    // Still the first summon's sync: nothing of the second has been sent while the canvas covers
    // the screen.
    EXPECT_EQ(Syncs("UIPopupSummon2"), 1u);
    ASSERT_TRUE(RunUntil([&] { return Syncs("UIPopupSummon2") == 2; }, 4));
    ASSERT_TRUE(RunUntil([&] { return ResultShownFor(SummonType::WEAPON); }, 3));
    // Two single pulls at 10 gems each, so the waiting summon was paid once.
    EXPECT_EQ(ServerGems(), 980);
}

TEST_F(SummonScreensTest, TheConsecutiveSummonRunsUntilTheGemsRunShort) {
    // Enough for exactly three times eleven at 100 gems.
    SeedGems(300);
    OpenSummonFromMainScreen(0);
    testsupport::Tap(Row(SummonType::WEAPON).summon11Button->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ResultShownFor(SummonType::WEAPON); }, 5));
    Result()._lastButtonSummonCount = 11;
    testsupport::Tap(*Result().gameObject().FindChild("Consecutive Summon"));
    ASSERT_TRUE(Result()._isConsecutiveSummon);
    ASSERT_TRUE(Result()._checkImage->activeSelf());
    // the first result's cards were open already: the next starts with the next result
    Result().OnSummonButtonClicked(11);
    ASSERT_TRUE(RunUntil([&] { return Syncs("UIPopupSummon2") == 3; }, 20)) << "two repeats on their own";
    // The chain switches itself off when the gems no longer cover another eleven; nobody taps the
    // toggle again.
    ASSERT_TRUE(RunUntil([&] { return !Result()._isConsecutiveSummon; }, 10));
    EXPECT_EQ(ServerGems(), 0);
    EXPECT_FALSE(Result()._checkImage->activeSelf());
    EXPECT_FALSE(Result()._summon11Button->interactable()) << "no gems: the buttons are evaluated again";
    EXPECT_TRUE(Result()._confirmButton->interactable());
    // Five more seconds show that the chain has ended and is not just between two summons.
    Advance(5);
    EXPECT_EQ(Syncs("UIPopupSummon2"), 3u);
}

TEST_F(SummonScreensTest, TheBackKeyClosesTheTopScreenFirst) {
    SeedGems(100);
    OpenSummonFromMainScreen(0);
    testsupport::Tap(Row(SummonType::CLASS).summon1Button->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ResultShownFor(SummonType::CLASS); }, 5));
    // Opens the cards at once, so that the back key meets a finished result.
    Result().OnSkipButtonClicked();
    for (const auto& card : Result().resultListCache) EXPECT_TRUE(card->IsOpenResult());
    PressBack();
    ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummonResult->gameObject().activeSelf(); }, 2));
    // The first press closes the result alone; the summon screen under it needs a second press.
    EXPECT_TRUE(Summon().gameObject().activeSelf());
    // Counted before the second press, because closing the summon screen is what could send
    // another sync.
    const size_t syncs = Syncs("UIPopupSummon2");
    PressBack();
    ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummon2->gameObject().activeSelf(); }, 2));
    Advance(1);
    EXPECT_EQ(Syncs("UIPopupSummon2"), syncs) << "the close's sync waits for the 60-second window";
}

// A new player's summon rows and their odds screens name the same level, and the odds list what a pull
// at that level can give, from the draw's own first row.
TEST_F(SummonScreensTest, ANewPlayersSummonLevelIsTheOddsLevelAndTheOddsListWhatThePullGives) {
    using MinimumIndex = int32_t (SummonController::*)() const;
    // The minimum index is a method of the summon controller and the total a field of the
    // settings, so each case holds one pointer of either sort.
    struct Case {
        SummonType type;
        const char* levelKey;
        MinimumIndex first;
        int32_t SettingModel::*total;
    } const cases[] = {
        {SummonType::WEAPON, "summon_level_weapon", &SummonController::MinimumIndexOfWeaponSummon, &SettingModel::TotalWeaponCount},
        {SummonType::CLASS, "summon_level_class", &SummonController::MinimumIndexOfClassSummon, &SettingModel::TotalClassCount},
        {SummonType::MERCENARY, "summon_level_mercenary", &SummonController::MinimumIndexOfMercenarySummon,
         &SettingModel::TotalMercenaryCount},
        {SummonType::ECHO, "summon_level_echo", &SummonController::MinimumIndexOfEchoSummon, &SettingModel::TotalEchoCount},
    };
    SummonController* summons = SummonController::Instance();
    ASSERT_NE(summons, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        OpenSummonFromMainScreen(TabOf(c.type));
        // The row and the odds title are compared with the same formatted text, so the two screens
        // must agree on the level as well as on its wording.
        const std::string level = Format(UiText(c.levelKey), 1);
        EXPECT_EQ(Row(c.type).summonLevelInfoText->text, level) << "a kind never summoned stands at level 1";
        testsupport::Tap(*Row(c.type).gameObject().FindChild("Summon Chance Info Button"));
        ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupGachaInfo); }, 2));
        UIPopupGachaInfo& odds = *OutgameSummon::uiPopupGachaInfo;
        EXPECT_EQ(odds.gachaNameText->text, level);
        const int32_t total = (*live->setting).*c.total;
        // The index counts from zero, so a kind with 20 entries whose draw starts at index 4 lists
        // 16 rows. Rows below the first index cannot be pulled and must not be listed.
        EXPECT_EQ(static_cast<int32_t>(UIPopupGachaInfo::TableRows(c.type, 1).size()), total - (summons->*c.first)())
            << "the odds list from the pull's first row";
        odds.Close();
        ASSERT_TRUE(RunUntil([&] { return !odds.gameObject().activeSelf(); }, 2));
        Summon().Close();
        ASSERT_TRUE(RunUntil([] { return !OutgameSummon::uiPopupSummon2->gameObject().activeSelf(); }, 2));
        // No summon was made in this round, so the two-second spacing need not be waited for.
        Advance(0.6);
    }
}

TEST_F(SummonScreensTest, TheOddsAndLevelsComeFromTheTablesAndTheServersDropTables) {
    OpenSummonFromMainScreen(0);
    testsupport::Tap(*Row(SummonType::WEAPON).gameObject().FindChild("Summon Chance Info Button"));
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupGachaInfo); }, 2));
    UIPopupGachaInfo& odds = *OutgameSummon::uiPopupGachaInfo;
    // Reads the rows that stand on screen at the time of the call, leaving out rows of an earlier
    // list that are already destroyed.
    auto chances = [&] {
        std::vector<std::string> texts;
        for (auto& child : odds.listParentTransform->gameObject().children())
            if (auto* row = child->IsDestroyed() ? nullptr : child->GetComponent<ListItemGachaInfo>()) texts.push_back(row->gachaChance->text);
        return texts;
    };
    const auto rows = UIPopupGachaInfo::TableRows(SummonType::WEAPON, 1);
    ASSERT_FALSE(rows.empty());
    // The chances must add up to the whole. The small tolerance takes up the rounding of summed
    // floats.
    EXPECT_NEAR(std::accumulate(rows.begin(), rows.end(), 0.f, [](float s, const auto& r) { return s + r.chance; }), 1.f, 1e-4f);
    ASSERT_EQ(chances().size(), rows.size());
    // Level 1 is the first table, so there is a next one but none before it.
    EXPECT_FALSE(odds.prevButton->activeSelf());
    EXPECT_TRUE(odds.nextButton->activeSelf());
    odds.Close();
    ASSERT_TRUE(RunUntil([&] { return !odds.gameObject().activeSelf(); }, 2));

    // the orb odds: every level's table in one request, kept for the next opening
    OpenSummonFromMainScreen(3);
    const size_t requests = backend->Sent("/Client/GetDropTables").size();
    testsupport::Tap(*Row(SummonType::ORB).gameObject().FindChild("Summon Chance Info Button"));
    // The orb rows need the server's answer, so the wait is for the popup and for its three rows.
    ASSERT_TRUE(RunUntil([&] { return Shown(OutgameSummon::uiPopupGachaInfo) && chances().size() == 3; }, 3));
    ASSERT_EQ(backend->Sent("/Client/GetDropTables").size(), requests + 1);
    // One request carries ten table ids, one for each level.
    EXPECT_EQ(backend->Sent("/Client/GetDropTables").back()["TableIDs"].size(), 10u);
    EXPECT_EQ(chances(), (std::vector<std::string>{"70.0000%", "25.0000%", "5.0000%"}));
    // Moves to the second level, whose chances were in the same answer.
    odds.OnNextButtonClicked();
    EXPECT_EQ(chances(), (std::vector<std::string>{"50.0000%", "35.0000%", "15.0000%"}));
    EXPECT_EQ(backend->Sent("/Client/GetDropTables").size(), requests + 1) << "browsing the levels asks nothing";

    odds.Close();
    ASSERT_TRUE(RunUntil([&] { return !odds.gameObject().activeSelf(); }, 2));
    testsupport::Tap(*Row(SummonType::ORB).gameObject().FindChild("Summon Info Button"));
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupSummonLevelInfo); }, 2));
    UIPopupSummonLevelInfo& levels = *OutgameSummon::uiPopupSummonLevelInfo;
    // One popup serves several kinds, so the orb's block must be on and the weapon's off.
    EXPECT_TRUE(levels.orbInfo.info->activeSelf());
    EXPECT_FALSE(levels.weaponInfo.info->activeSelf());
    EXPECT_EQ(levels.orbInfo.progressText->text, UIPopupSummonLevelInfo::GetProgressText(live->user->OrbGachaExp, 300));
}

TEST_F(SummonScreensTest, GoodPullsAskForAStoreReviewAtTheNextSignIn) {
    // Set directly, in place of lucky pulls. The count has to outlast the scene load below to be
    // seen at the next sign-in.
    InterSceneManager::Instance()->GoodSummonCount = 2;
    live->Logout();
    // Signing out alone would leave the remembered credentials; without them the scene goes
    // through a full sign-in again.
    BackendClient::ForgetAllCredentials();
    engine::SceneManager::LoadScene(MainSceneName());
    Frame();
    ASSERT_TRUE(RunUntil([] {
        // The client is looked up again on every try, because loading the scene may replace the
        // one the fixture points to.
        ServerNetworkManager* client = ServerNetworkManager::Instance();
        return client && client->isLoggedIn && BattleRunning();
    }));
    Advance(0.5);
    // Asking uses the count up, so the following sign-in does not ask again without new good
    // pulls.
    EXPECT_EQ(InterSceneManager::Instance()->GoodSummonCount, 0);
    const auto alerts = Alerts();
    // Other alerts may stand open after a sign-in, so the text is searched for among them.
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), UiText("message_check_enjoying")), alerts.end()) << ::testing::PrintToString(alerts);
}

} // namespace
