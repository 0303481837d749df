// The raid lobby as a player reaches it on the built-in server: the main screen's raid button, the
// entry texts and the ticket check, the room number and the floor, the trophy rows and slots, the
// paced sync of trophy changes, and the ticket purchase that the server applies.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/chat/ChatManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ClassModel.h"
#include "game/model/SettingModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameShop.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/raid/ListItemTrophy.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/raid/UIPopupRaidTicketPurchase.h"
#include "server/Accounts.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/chat/ChatService.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using nlohmann::json;

// Fixture that leaves each test standing in the opened raid lobby, reached by a tap as a player
// would. Tests set up the client's data through live, press the lobby's own buttons, and judge the
// result by the widgets and by the requests that backend has recorded. The pointers are filled in
// SetUp and are null before it.
class RaidLobbyTest : public testsupport::TestWorld {
protected:
    // The order matters: credentials are forgotten and the backend is in place before the scene
    // loads, because loading starts the sign-in that uses them. A failed ASSERT here ends SetUp,
    // and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        // The lambda captures the fixture and reads serverNow at each call, so the server sees the
        // member's present value and not a copy from this moment.
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, true);
        backend->IssuePlatformTokens();
        // the raid runs over chat: the chat service of the same server, which the backend slot owns and
        // keeps until after TearDown has reset the chat service
        services::ChatServices::Use<server::EmbeddedChatService>(
            std::shared_ptr<server::Server>(&backend->server(), [](server::Server*) {}));
        // The tap guards measure milliseconds on this clock. Tying it to engine time, in seconds
        // times 1000, lets Advance carry a test past a guard without real waiting.
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        // The manager singletons are looked up only once the battle runs; the checks after it stop
        // the test early if the sign-in left no user or inventory.
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        live = ServerNetworkManager::Instance();
        ASSERT_TRUE(live && live->user && live->inventory);
        Advance(1); // past the first 500 ms of the tap guards
        // the raid button, as a player taps it
        engine::SceneObject* raidButton = Find("Main View").FindChild("Raid Button");
        ASSERT_NE(raidButton, nullptr);
        testsupport::Tap(*raidButton);
        ASSERT_TRUE(RunUntil([&] { return LobbyShown(); })) << NewestAlert();
        lobby = engine::FindObjectOfType<UIPopupRaid>();
        ASSERT_NE(lobby, nullptr);
        Advance(0.6); // past the join and open guards
    }
    // The device clock, the chat service and the credentials are static state that would leak into
    // the next test. The chat service holds the server through a pointer that does not own it, so
    // it has to go while the backend still stands.
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        services::ChatServices::Reset();
        BackendClient::ForgetAllCredentials();
    }

    // Steps frames until the condition holds, counting 60 frames to a second: 2 seconds allow 120
    // frames. The condition is tested before each frame, so one that already holds costs no time,
    // and once more after the last frame so that frame's effect still counts.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Both controllers can be null while the scene is loading, which counts as not running yet.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    // A popup still in its opening phase does not count, so a wait on this ends only when the
    // lobby can be used.
    static bool LobbyShown() {
        const UIPopupRaid* popup = engine::FindObjectOfType<UIPopupRaid>();
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening();
    }
    // A popup that has begun to close already counts as gone, even if its object is still active.
    // A null pointer means not shown.
    static bool PurchaseShown() {
        const UIPopupRaidTicketPurchase* popup = OutgameShop::uiPopupRaidTicketPurchase.get();
        return popup && popup->gameObject().activeSelf() && !popup->IsClosing();
    }
    // The path must name an existing object. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; it puts the missing path into the test's output.
    static engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = engine::SceneObject::Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    engine::SceneObject& InLobby(const std::string& path) {
        engine::SceneObject* found = lobby->gameObject().FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Each active alert overwrites the text, so the last one in the canvas's child order wins. The
    // result is empty when there is no canvas or no active alert, which also makes it usable as a
    // failure message.
    static std::string NewestAlert() {
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        std::string text;
        if (!canvas) return text;
        for (auto& child : canvas->children()) {
            auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<UIPopupAlert>();
            if (alert && child->activeSelf()) text = alert->contentText->text;
        }
        return text;
    }
    // Accepts every active alert, not just the last one, and lets time run before and after the
    // press so that the next step starts without them.
    void ConfirmAlerts() {
        Advance(0.3);
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        if (canvas)
            for (auto& child : canvas->children())
                if (auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<UIPopupAlert>(); alert && child->activeSelf())
                    alert->OnAcceptButton();
        Advance(0.5);
    }
    // Counts only the syncs that name the lobby as their origin; syncs from elsewhere in the game,
    // or without an origin, are left out so they cannot disturb the pacing test.
    size_t SyncsFromLobby() const {
        size_t n = 0;
        for (const json& request : backend->Sent("syncPlayerDataV2"))
            n += request["FunctionParameter"].value("syncOrigin", "") == "UIPopupRaid" ? 1 : 0;
        return n;
    }
    // Adds the trophy to the client's list only; the server is not told. The returned pointer is
    // the same object as in the list, so a test can put it into SelectedTrophyList as well.
    // Nothing checks for an id that is already owned.
    std::shared_ptr<TrophyModel> Own(const std::string& id, int32_t count = 1) {
        auto trophy = std::make_shared<TrophyModel>();
        trophy->Id = id;
        trophy->Count = count;
        trophy->Level = 1;
        live->inventory->TrophyList.push_back(trophy);
        return trophy;
    }
    // Replaces the whole class list, so the given class is the best one simply by being the only
    // one.
    void BestClass(const std::string& id) {
        auto best = std::make_shared<ClassModel>();
        best->Id = id;
        best->Count = 1;
        live->inventory->ClassList = {best};
    }
    // Collects the rows in child order, which the tests rely on when they index them. Destroyed
    // children may still hang under the parent after a rebuild and are skipped before their
    // components are asked for.
    std::vector<ListItemTrophy*> Rows() const {
        std::vector<ListItemTrophy*> rows;
        for (auto& child : lobby->trophyParentTransform->gameObject().children())
            if (auto* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<ListItemTrophy>()) rows.push_back(row);
        return rows;
    }
    // Reads the ticket count that the server stores, as opposed to the client's TicketRaid. A
    // player without stored inventory, or an inventory without the field, counts as 0, and the
    // number is accepted both as a JSON string and as a JSON number.
    int64_t KeptTickets() {
        return backend->server().WithStore([&](server::Store& st) -> int64_t {
            const json kept = json::parse(server::ReadOnlyValue(st, live->user->PlayerId, "inventory_data").value_or("{}"));
            const json t = kept.value("TicketRaid", json(0));
            return t.is_string() ? std::stoll(t.get<std::string>()) : t.get<int64_t>();
        });
    }

    // A fixed start one hour after midnight UTC keeps the tests independent of the real day and
    // clear of the daily reset.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
    ServerNetworkManager* live = nullptr;
    UIPopupRaid* lobby = nullptr;
};

// With entries left the texts show their number; from 0 downwards they show a ticket price that
// grows by 50 for each further entry: 0 left costs 50, and -1 left costs 100.
TEST_F(RaidLobbyTest, EntryTextsShowTheEntriesLeftOrTheTicketCost) {
    struct Case {
        int32_t left;
        const char* join;
        const char* create;
        int32_t shown;
    };
    for (const Case& c : {Case{2, "button_raid_join", "button_raid_create", 2},
                          Case{0, "button_raid_join_ticket", "button_raid_create_ticket", 50},
                          Case{-1, "button_raid_join_ticket", "button_raid_create_ticket", 100}}) {
        live->raid.DailyLimitLeft = c.left;
        lobby->Refresh();
        EXPECT_EQ(lobby->leftJoinCountText->text, Format(UiText(c.join), c.shown)) << c.left;
        EXPECT_EQ(lobby->leftCreateCountText->text, Format(UiText(c.create), c.shown)) << c.left;
    }
}

// The argument is the local offset from UTC, and the result is that offset wrapped into one day:
// -5 hours becomes 24 - 5 = 19:00. In the last case the minus must cover the whole sum, since -3 h
// + 30 min would be another offset and give 21:30.
TEST(RaidLobbyResetTime, TheLocalClockTimeOfTheUtcMidnightReset) {
    using std::chrono::hours;
    using std::chrono::minutes;
    EXPECT_EQ(UIPopupRaid::ResetTimeText(hours(9)), "09:00:00");
    EXPECT_EQ(UIPopupRaid::ResetTimeText(hours(-5)), "19:00:00");
    EXPECT_EQ(UIPopupRaid::ResetTimeText(hours(0)), "00:00:00");
    EXPECT_EQ(UIPopupRaid::ResetTimeText(hours(5) + minutes(30)), "05:30:00");
    EXPECT_EQ(UIPopupRaid::ResetTimeText(-(hours(3) + minutes(30))), "20:30:00");
}

// Checks both sides of the price of 50: with 49 tickets neither button may send a request, with 50
// the join goes out.
TEST_F(RaidLobbyTest, TooFewTicketsOpenThePurchaseInsteadOfTheRequest) {
    live->raid.DailyLimitLeft = 0;
    live->inventory->TicketRaid = 49;
    // A number of the right length, so that the tickets are the only thing that holds the join
    // back.
    lobby->raidIdInput->SetText("1234");
    for (const char* button : {"Join Raid Button", "Create Raid Button"}) {
        testsupport::Tap(InLobby(button));
        ASSERT_TRUE(RunUntil(PurchaseShown, 1)) << button;
        OutgameShop::uiPopupRaidTicketPurchase->Close();
        Advance(0.6);
    }
    EXPECT_TRUE(backend->Sent("raidJoin").empty());
    EXPECT_TRUE(backend->Sent("raidOpen").empty());
    live->inventory->TicketRaid = 50;
    // The client finds the room in the chat log: the first field is the room number, the second
    // the host's player id that the join request carries.
    ChatManager::Instance()->ChatLogList = "1234@somebody-else@3@10";
    testsupport::Tap(InLobby("Join Raid Button"));
    EXPECT_FALSE(PurchaseShown());
    ASSERT_TRUE(RunUntil([&] { return !backend->Sent("raidJoin").empty(); }, 2)) << "50 tickets pay the entry";
}

// The valid number comes last because the recorded requests add up over the loop: the expected
// count is 0, 0 and then 1.
TEST_F(RaidLobbyTest, OnlyAFourCharacterRoomNumberIsSent) {
    // an announcement whose number holds all three: only the length decides
    for (const char* number : {"123", "12345", "1234"}) {
        ChatManager::Instance()->ChatLogList = "12345@somebody-else@3@10";
        lobby->raidIdInput->SetText(number);
        testsupport::Tap(InLobby("Join Raid Button"));
        const bool sent = std::string(number).size() == 4;
        if (!sent) {
            // Read straight after the tap, before any time passes: the refusal is shown at once
            // and does not wait for a server answer.
            EXPECT_EQ(NewestAlert(), UiText("message_raid_not_open")) << number;
        }
        Advance(0.5);
        EXPECT_EQ(backend->Sent("raidJoin").size(), sent ? 1u : 0u) << number;
        if (sent) {
            EXPECT_EQ(backend->Sent("raidJoin")[0]["FunctionParameter"]["hostPlayerId"], "somebody-else");
        }
        // Clears the alert of this pass, so the next tap is not blocked and NewestAlert cannot
        // return an old text.
        ConfirmAlerts();
    }
}

TEST_F(RaidLobbyTest, AFloorAboveTheTopOpensTheTopFloorOnTheServer) {
    // Letters, zero, a negative and a fraction are all ignored: the field keeps what was typed and
    // no room is opened.
    for (const char* ignored : {"abc", "0", "-3", "2.5"}) {
        lobby->floorInput->SetText(ignored);
        testsupport::Tap(InLobby("Create Raid Button"));
        Advance(0.6);
        EXPECT_EQ(lobby->floorInput->text(), ignored) << "not a positive whole number: nothing happens";
    }
    EXPECT_TRUE(backend->Sent("raidOpen").empty());
    // The numbers below rest on this top floor; if the setting changes, the test stops here and
    // not at a confusing later check.
    ASSERT_EQ(ServerNetworkManager::LiveSetting()->RaidMaxFloor, 199);
    // the last free entry used up and the tickets for the next at hand
    live->raid.DailyLimitLeft = 0;
    live->inventory->TicketRaid = 50;
    lobby->floorInput->SetText("250");
    testsupport::Tap(InLobby("Create Raid Button"));
    // The cut from 250 to 199 is written back into the field during the tap, so the player sees
    // the floor that is really asked for.
    EXPECT_EQ(lobby->floorInput->text(), "199");
    ASSERT_TRUE(RunUntil([] { return InterSceneManager::Instance()->DidRaidBattle; }, 5)) << NewestAlert();
    EXPECT_EQ(backend->Sent("raidOpen").size(), 1u);
    EXPECT_EQ(RaidManager::Instance()->CurrentFloor(), 199);
}

// Each case sets how many trophies are slotted and the best class, then walks all slots. A better
// class opens slots from the left: class_09 has three open, class_10 adds slot 3, class_15 has
// five open and class_25 all eight.
TEST_F(RaidLobbyTest, SlotsFillInOrderAndLockByTheBestClass) {
    struct Case {
        int selected;
        const char* bestClass;
        // A non-empty entry is the text expected inside the lock's message. Each case needs one
        // entry per slot, as the loop indexes it up to kSlotCount.
        std::vector<const char*> locks; // slot 0 to 7: "" unlocked
    };
    const std::vector<Case> cases = {
        {5, "class_15", {"", "", "", "", "", "R", "U", "Y"}},
        {0, "class_10", {"", "", "", "", "S", "R", "U", "Y"}},
        {0, "class_09", {"", "", "", "A", "S", "R", "U", "Y"}},
        {8, "class_25", {"", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        live->inventory->TrophyList.clear();
        live->inventory->SelectedTrophyList.clear();
        // The same object goes into the owned and the selected list. The id has room for one
        // digit, which suffices for eight slots: i = 4 gives trophy_05_01.
        for (int i = 0; i < c.selected; ++i) live->inventory->SelectedTrophyList.push_back(Own("trophy_0" + std::to_string(i + 1) + "_01"));
        BestClass(c.bestClass);
        lobby->RefreshTrophySlot();
        for (int slot = 0; slot < UIPopupRaid::kSlotCount; ++slot) {
            const ListItemTrophySlot& row = *lobby->trophySlotList[static_cast<size_t>(slot)];
            const std::string lock = c.locks[static_cast<size_t>(slot)];
            EXPECT_EQ(row.lockCover->activeSelf(), !lock.empty()) << c.bestClass << " slot " << slot;
            if (!lock.empty()) {
                EXPECT_EQ(row.lockText->text, Format(UiText("unlock_at_class"), lock)) << c.bestClass << " slot " << slot;
                // A locked slot is judged by its cover and text alone; the remove button and the
                // trophy id are checked for open slots only.
                continue;
            }
            // Slots fill from 0 without gaps, so with 5 selected slots 0 to 4 hold a trophy. An
            // open slot beyond that has no remove button and an empty id.
            const bool inSlot = slot < c.selected;
            EXPECT_EQ(row.removeButton->activeSelf(), inSlot) << c.bestClass << " slot " << slot;
            EXPECT_EQ(row.TrophyId(), inSlot ? "trophy_0" + std::to_string(slot + 1) + "_01" : "") << slot;
        }
    }
}

// The table's order decides the row order, whether a trophy is owned or not: row 0 is gold, 1
// hearts, 2 the gems nobody owns, 3 and 4 the tickets.
TEST_F(RaidLobbyTest, TrophyRowsShowTheirEffectCopiesAndWhatMayBePressed) {
    // rows of our own: gold of power 0.125, hearts, gems (not owned), tickets twice
    BalanceInfoManager& balance = *BalanceInfoManager::Instance();
    std::vector<std::shared_ptr<TrophyInfoModel>> table;
    for (const auto& [id, power] : std::vector<std::pair<const char*, const char*>>{
             {"trophy_01_01", "0.125"}, {"trophy_03_01", "2"}, {"trophy_02_03", "4"}, {"trophy_04_01", "1"}, {"trophy_04_02", "1"}}) {
        auto r = std::make_shared<TrophyInfoModel>();
        r->Id = id;
        r->EffectPower = power;
        r->HeartLevelupCost = "10";
        table.push_back(r);
    }
    balance.TrophyInfoList = BalanceTable<TrophyInfoModel>(table);
    live->inventory->TrophyList.clear();
    live->inventory->SelectedTrophyList.clear();
    live->inventory->PetList.clear();
    live->inventory->ClassList.clear(); // three slots
    auto gold = Own("trophy_01_01", 1);
    auto hearts = Own("trophy_03_01", 3);
    Own("trophy_04_01", 1);
    auto tickets = Own("trophy_04_02", 1);
    // This income makes the truncation visible: an effect of 12.5 left uncut would come to 375 and
    // not 360.
    NumberMainController::Instance()->FinalTrophyGoldIncome = 1000;
    // The sprite has to be registered before the rows are built, as the row looks up its picture
    // by name then.
    engine::ui::Sprites::Register("Trophies/Trophy_02_03");
    // Builds the rows. The pointers taken next stay in use to the end of the test, so the later
    // refreshes must update these rows and not replace them.
    lobby->RefreshTrophyInitial();
    const std::vector<ListItemTrophy*> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    const LanguageManager& language = *LanguageManager::Instance();
    EXPECT_EQ(rows[0]->infoText->text, Format(UiText("trophy_effect_desc_01"), language.NumberToString(BigInteger(360))))
        << "12.5 truncated to 12, x 1000 x 3 / 100";
    EXPECT_EQ(rows[2]->thumbnailImage->sprite ? rows[2]->thumbnailImage->sprite->name : "", "Trophies/Trophy_02_03");
    EXPECT_EQ(rows[2]->infoText->text, Format(UiText("trophy_effect_desc_02"), "4")) << "not owned: the row's power";
    EXPECT_TRUE(rows[2]->disableCover->activeSelf());
    EXPECT_FALSE(rows[2]->equipButton->interactable());

    // the heart trophy's factor steps at each 24 x 10000 of total heart cost (the four owned prices)
    for (const auto& [total, factor] : std::vector<std::pair<int64_t, int>>{{40, 1}, {239999, 1}, {240000, 2}, {479999, 2}}) {
        // The other three owned trophies cost 10 each, so the heart trophy's price fills up the
        // rest: 40 - 30 = 10. It counts once although three copies are held. The factor is the
        // total divided by 240000, rounded down, plus 1: 239999 gives 1, 240000 gives 2.
        table[1]->HeartLevelupCost = std::to_string(total - 30);
        ASSERT_EQ(live->inventory->TotalHeartCost(), BigInteger(total));
        lobby->RefreshTrophyNonDestuctive(false);
        EXPECT_EQ(rows[1]->infoText->text, Format(UiText("trophy_effect_desc_03"), language.NumberToString(BigInteger(2 * factor))))
            << total;
    }

    // sell mode: one copy offers nothing, three copies offer two
    lobby->OnTrophySellButtonClicked();
    EXPECT_EQ(lobby->sellText->text, UiText("button_trophy_manage"));
    EXPECT_FALSE(rows[0]->sellButton->gameObject().activeSelf());
    EXPECT_TRUE(rows[1]->sellButton->gameObject().activeSelf());
    // One copy is always kept back, so 3 copies leave 2 to sell.
    EXPECT_EQ(rows[1]->availToSellText->text, Format(UiText("trophy_sell_avail"), 2));
    lobby->OnTrophySellButtonClicked();

    // as many slotted as the best class allows: every unslotted row's slot button is off
    EXPECT_TRUE(rows[3]->equipButton->interactable());
    // Three slotted trophies use up the three slots of a player without a class. Row 3 is owned
    // but not slotted, so it is the one whose button has to turn off.
    live->inventory->SelectedTrophyList = {gold, hearts, tickets};
    lobby->RefreshTrophyNonDestuctive(false);
    EXPECT_FALSE(rows[3]->equipButton->interactable());
    EXPECT_EQ(rows[0]->equipText->text, UiText("button_in_slot"));
}

// Follows the count of lobby syncs along one timeline. The first change goes out at once, the
// changes about 1 and 3 seconds later are held back past second 8 and are out as one sync by
// second 18, and closing sends what is left.
TEST_F(RaidLobbyTest, TrophyChangesSyncOncePerPeriodAndOnClosing) {
    live->inventory->TrophyList.clear();
    live->inventory->SelectedTrophyList.clear();
    live->inventory->ClassList.clear();
    // Owning every trophy of the table lets any row be slotted; without a class there are still
    // enough slots for the two rows used here.
    for (const auto& info : BalanceInfoManager::Instance()->TrophyInfoList) Own(info->Id, 1);
    lobby->RefreshTrophyInitial();
    const std::vector<ListItemTrophy*> rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    ASSERT_EQ(SyncsFromLobby(), 0u);
    testsupport::Tap(rows[0]->equipButton->gameObject());
    Frame();
    EXPECT_EQ(SyncsFromLobby(), 1u) << "the first change syncs at once";
    Advance(1);
    testsupport::Tap(rows[1]->equipButton->gameObject());
    Advance(2);
    // Taking a trophy out of its slot is a change as well and joins the one already waiting.
    testsupport::Tap(*lobby->trophySlotList[0]->removeButton);
    Advance(5);
    EXPECT_EQ(SyncsFromLobby(), 1u) << "changes inside the period wait";
    Advance(10);
    EXPECT_EQ(SyncsFromLobby(), 2u) << "and go in one sync";
    Advance(30);
    EXPECT_EQ(SyncsFromLobby(), 2u) << "nothing changed since";
    Advance(35); // past the 60 s a sync that is not forced waits for
    testsupport::Tap(rows[0]->equipButton->gameObject());
    // Looks up the channel by its name's prefix on each call, so the same lambda serves before and
    // after the close; an empty result means the list is not followed.
    auto listChannel = [] { return ChatManager::Instance()->ChannelOfKind("system_raid_list_"); };
    EXPECT_FALSE(listChannel().empty()) << "the lobby follows the room announcements";
    EXPECT_TRUE(UIViewMain::Instance()->raidTicketAmountInfo->activeSelf());
    lobby->Close();
    Advance(1);
    EXPECT_EQ(SyncsFromLobby(), 3u) << "closing syncs the change left";
    EXPECT_FALSE(lobby->isChanged);
    EXPECT_TRUE(listChannel().empty()) << "and leaves the announcements";
    EXPECT_FALSE(UIViewMain::Instance()->raidTicketAmountInfo->activeSelf());
}

// The lobby hides the ticket box when it closes, so the box is switched on only after the close
// has run its course.
TEST_F(RaidLobbyTest, TheMainScreensTicketBoxOpensThePurchase) {
    lobby->Close();
    if (auto* chat = engine::FindObjectOfType<UIPopupChat>()) chat->Close(); // it lies over the box
    Advance(1);
    UIViewMain::Instance()->SetRaidTicketAmountInfoActive(true);
    testsupport::Tap(*UIViewMain::Instance()->raidTicketAmountInfo);
    EXPECT_TRUE(RunUntil(PurchaseShown, 1));
}

TEST_F(RaidLobbyTest, TicketPurchaseIsPaidOnTheServer) {
    // The purchase is paid from the server's balance, so the 150 gems are set there first and then
    // mirrored on the client. The amount lies between the price of one step, 100, and of two, 200.
    backend->server().WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, live->user->PlayerId, "GE", 150);
        return 0;
    });
    live->inventory->Gem(150);
    live->UnsyncedGem = 0;
    // No free entry and no ticket: the join button then opens the purchase dialog.
    live->raid.DailyLimitLeft = 0;
    live->inventory->TicketRaid = 0;
    // The test does not set the server's stored tickets, so it compares the difference and not a
    // fixed total.
    const int64_t keptBefore = KeptTickets();
    testsupport::Tap(InLobby("Join Raid Button"));
    ASSERT_TRUE(RunUntil(PurchaseShown, 1));
    UIPopupRaidTicketPurchase& dialog = *OutgameShop::uiPopupRaidTicketPurchase;
    EXPECT_EQ(dialog.gemValueText->text, "100");
    EXPECT_TRUE(dialog.purchaseButton->interactable()) << "100 of 150 gems";
    // Each slider step costs 100 gems. Step 2 is beyond the 150 at hand and must turn the button
    // off; going back to step 1 must turn it on again.
    dialog.ticketSilder->SetValue(2);
    EXPECT_EQ(dialog.gemValueText->text, "200");
    EXPECT_FALSE(dialog.purchaseButton->interactable()) << "200 of 150 gems";
    dialog.ticketSilder->SetValue(1);
    EXPECT_TRUE(dialog.purchaseButton->interactable());
    Advance(0.3);
    testsupport::Tap(dialog.purchaseButton->gameObject());
    // The dialog closes once the purchase has gone through; if it stays open, the newest alert is
    // printed as the reason.
    ASSERT_TRUE(RunUntil([] { return !PurchaseShown(); }, 3)) << NewestAlert();
    EXPECT_EQ(NewestAlert(), Format(UiText("message_purchase_success"), UiText("item_raid_ticket")));
    EXPECT_EQ(backend->server().WithStore([&](server::Store& st) {
        return server::CurrencyAmount(st, live->user->PlayerId, "GE");
    }), 50);
    // One step brings 100 tickets. The server's stored count and the client's own are checked
    // apart, since either could change without the other.
    EXPECT_EQ(KeptTickets(), keptBefore + 100);
    EXPECT_EQ(live->inventory->TicketRaid, 100);
    EXPECT_EQ(live->TotalGem(), 50) << "the gems read back from the server";
}

} // namespace
