// The mail box, the notice board and the codes end to end: the main scene on the embedded server, its
// screens worked by taps, and what the player owns read back after a fresh sign-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/MailRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/RecordLookup.h"
#include "game/model/ServerInventoryModel.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/mail/UIPopupInbox.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/mail/UIPopupNotice.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/reward/UIPopupRestReward.h"
#include "server/Accounts.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/chat/ChatService.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using engine::SceneObject;
using Clock = std::chrono::system_clock;

// Whole seconds since the Unix epoch; the cast drops any fraction.
int64_t Seconds(Clock::time_point t) { return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count(); }

// Runs the real main scene against a server in the same process. `now` is the server's time and
// the base of the device clock, so adding to it ages mail on both sides at once, while `tapMs`
// moves only the device clock.
class MailFlowTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        MercenaryIdentity::ResetShared();
        // The device clock is in milliseconds: the server's seconds times 1000, plus what the taps
        // have added. The lambda captures the fixture, so TearDown has to replace it before the
        // fixture is gone.
        UIViewMain::SetDeviceClock([this] { return static_cast<double>(Seconds(now)) * 1000 + tapMs; });
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        // The backend reads `now` through this lambda whenever it needs the time, so a test can
        // move the server's clock after the scene has started. It must be in place before
        // StartMainScene(), which signs in.
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return now; });
        backend->IssuePlatformTokens();
        RegisterScenes();
        StartMainScene();
        // gems the backend holds, as a later sign-in reads them
        const std::string playerId = Live()->User()->PlayerId;
        // Written straight into the server's store, so the client does not know of it yet. The
        // inventory read that follows brings the 1000 gems to the device.
        backend->server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, "GE", 1000);
            return 0;
        });
        bool loaded = false;
        Live()->GetInventory([&](bool) { loaded = true; });
        // Waits for the answer for at most 60 frames. The callback's own result is ignored, since
        // the gem total checked next shows whether the read worked.
        for (int i = 0; i < 60 && !loaded; ++i) Frame();
        ASSERT_EQ(Live()->TotalGem(), 1000);
    }
    void TearDown() override { UIViewMain::SetDeviceClock({}); }

    void StartMainScene() {
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2); // the sign-in, then the first start's fade from black
        ASSERT_NE(Live(), nullptr);
        ASSERT_TRUE(Live()->IsLoginComplet());
    }
    // A fresh start that reads everything from the backend, as another device would.
    void RestartFromBackend() {
        // Copied before the logout, because the user it is read from need not survive the sign-out
        // and the scene change.
        const std::string playerId = Live()->User()->PlayerId;
        Live()->Logout();
        BackendClient::ForgetAllCredentials();
        engine::SceneManager::LoadScene(MainSceneName());
        Frame();
        // Deleted after the old scene has gone, so that anything it saved on its way out is
        // removed too, yet before the sign-in that would otherwise prefer the local copy.
        LocalServerCache::Delete(playerId);
        Advance(2);
        ASSERT_TRUE(Live()->IsLoggedIn());
    }

    // Asked for anew at every use. A scene load can replace the manager, and during a restart it
    // may be null, so a pointer should not be kept across one.
    static ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }
    // A missing widget is recorded as a failure, and the main canvas is returned in its place, so
    // the caller still gets a valid reference and the test goes on to its other checks.
    static SceneObject& Widget(const std::string& path) {
        SceneObject* o = SceneObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *SceneObject::Find("Main Canvas");
    }
    // A tap a second after the last one, so that no click guard drops it.
    void TapOn(SceneObject& widget) {
        tapMs += 1000;
        testsupport::Tap(widget);
        Frame();
    }
    void OpenFromMoreMenu(const char* button) {
        TapOn(Widget("Main Canvas/Main View/More Button"));
        TapOn(Widget("Main Canvas/Main View/More Menu Group/" + std::string(button)));
        Advance(0.5);
    }
    // Collects the rows from the live scene on each call. A refresh of the box can replace them,
    // so pointers from before one should not be used after it.
    std::vector<ListItemPost*> PlayerRows() const {
        return UIPopupInbox2::Instance()->listParentTransform->gameObject().GetComponentsInChildren<ListItemPost>();
    }
    // Finds a row by the item attached to it and not by position. Returns null when no row carries
    // that item.
    ListItemPost* RowOf(const std::string& itemId) const {
        for (ListItemPost* row : PlayerRows())
            if (row->attachedItemInfo.ItemId == itemId) return row;
        return nullptr;
    }
    // Goes through the popup canvas first and the canvas above the loading screen second.
    // Destroyed children are skipped, since an object can stay in its parent's list for a while
    // after it was destroyed.
    std::vector<std::string> Alerts() const {
        std::vector<std::string> out;
        for (const char* canvas : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (SceneObject* parent = SceneObject::Find(canvas))
                for (auto& child : parent->children())
                    if (!child->IsDestroyed())
                        if (auto* alert = child->GetComponent<UIPopupAlert>()) out.push_back(alert->contentText->text);
        return out;
    }
    // Answers every open alert, as the player does before tapping on.
    void DismissAlerts() {
        for (const char* canvas : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (SceneObject* parent = SceneObject::Find(canvas))
                for (auto& child : parent->children())
                    if (!child->IsDestroyed())
                        if (auto* alert = child->GetComponent<UIPopupAlert>()) alert->OnAcceptButton();
        // Time for the answered alerts to close, so that a later LastAlert() does not return one
        // that was already dealt with.
        Advance(0.5);
    }
    // Unlike RestartFromBackend(), this leaves the local cache in place, so the sign-in may still
    // use it.
    void SignInAgain() {
        Live()->Logout();
        BackendClient::ForgetAllCredentials();
        StartMainScene();
    }
    // Last in the order of Alerts(), not in time: an alert above the loading screen wins over one
    // on the popup canvas even if that one opened later. Gives an empty string when no alert is
    // open.
    std::string LastAlert() const {
        auto all = Alerts();
        return all.empty() ? std::string() : all.back();
    }
    // A weapon the player does not own counts as 0, so a test can compare before and after without
    // caring whether it was owned.
    int32_t WeaponCount(const std::string& id) const {
        auto weapon = lookup::FindById(Live()->Inventory()->WeaponList, id);
        return weapon ? weapon->Count : 0;
    }

    // 27 December 2026, 01:00 UTC. The date is fixed because the content depends on it: one coupon
    // has run out by now, another has not, and a new year's greeting arrives within the following
    // week.
    Clock::time_point now = Clock::time_point(std::chrono::sys_days{std::chrono::year{2026} / 12 / 27}) + std::chrono::hours(1);
    // Only ever grows. It is added to the device clock, so each tap made through TapOn() is 1000
    // ms after the one before.
    double tapMs = 0;
    testsupport::InlineServerBackend* backend = nullptr;
};

TEST_F(MailFlowTest, TakingOneMailFromTheMainScreenKeepsWhatItGaveAfterAFreshStart) {
    // Totals are compared with the state before the mail, so the test does not depend on what a
    // new account starts with.
    const int32_t gems = Live()->TotalGem();
    const int32_t weapons = WeaponCount("weapon_03");
    OpenFromMoreMenu("Inbox Button");
    UIPopupInbox2* inbox = UIPopupInbox2::Instance();
    ASSERT_TRUE(inbox && inbox->gameObject().activeSelf());
    ASSERT_EQ(PlayerRows().size(), 3u);
    EXPECT_EQ(RowOf("feather")->messageText->text, "A welcome gift: " + UiText("item_feather"));

    // two taps within 500 ms send one request
    ListItemPost* gemRow = RowOf("gem");
    // TapOn() would move the clock by a second for each tap. Here it moves once, so both taps
    // carry the same device time and the second falls to the click guard.
    tapMs += 1000;
    testsupport::Tap(*gemRow->receiveButton);
    testsupport::Tap(*gemRow->receiveButton);
    Advance(3);
    EXPECT_EQ(backend->Sent("requestAttachedItem").size(), 1u);
    bool recompute = false;
    EXPECT_EQ(LastAlert(), Format(UiText("message_mail_get_success"), OutgameMail::MailItemName("gem", recompute), 300));
    EXPECT_EQ(Live()->TotalGem(), gems + 300);
    EXPECT_EQ(PlayerRows().size(), 2u);

    DismissAlerts();
    TapOn(*RowOf("weapon_03")->receiveButton);
    Advance(3);
    EXPECT_EQ(WeaponCount("weapon_03"), weapons + 1);
    // Taking the weapon leaves a note that the inventory must be synced. Nothing is sent for it
    // yet; closing the box does that.
    EXPECT_TRUE(inbox->IsSyncInventory());
    OutgameController::Instance()->TimeSyncPlayerData = -3600; // the last sync long ago: the unforced one goes
    inbox->Close();
    Advance(3);
    const auto syncs = backend->Sent("syncPlayerDataV2");
    ASSERT_FALSE(syncs.empty());
    EXPECT_EQ(syncs.back()["FunctionParameter"]["syncOrigin"], "InboxUpdate");
    const size_t syncCount = syncs.size();
    // Opened and closed again without taking anything. An unchanged count shows that the first
    // close used up the note.
    inbox->OpenWithValues(0);
    Advance(0.5);
    inbox->Close();
    Advance(3);
    EXPECT_EQ(backend->Sent("syncPlayerDataV2").size(), syncCount) << "one sync per taken attachment that asked";

    RestartFromBackend();
    EXPECT_EQ(Live()->TotalGem(), gems + 300);
    EXPECT_EQ(WeaponCount("weapon_03"), weapons + 1) << "granted once, though both sides kept it";
}

TEST_F(MailFlowTest, TheOneListMailBoxShowsThePlayersMailAndTakesItAllUnderTheShop) {
    UIPopupInbox* list = UIPopupInbox::Instance();
    ASSERT_NE(list, nullptr);
    OutgameMail::ShowInboxPopup(); // the mail read afresh, as any opening of the mail does
    Advance(1);
    // Closes the two-tab box that the refresh opened, so the older single-list box is tested by
    // itself on the mail just read.
    UIPopupInbox2::Instance()->Close();
    Advance(0.5);
    list->Open();
    Advance(0.5);
    auto rows = list->listParentTransform->gameObject().GetComponentsInChildren<ListItemPost>();
    ASSERT_EQ(rows.size(), 3u) << "the player's mail, as the two-tab box lists it";
    EXPECT_FALSE(list->noItemText->activeSelf());

    const int32_t gems = Live()->TotalGem();
    // Searched for within this popup, because the two-tab box has a button of the same name.
    TapOn(*list->gameObject().FindChild("Receive All Button"));
    Advance(3);
    EXPECT_EQ(backend->Sent("requestAttachedItemAll").size(), 1u);
    EXPECT_EQ(Live()->TotalGem(), gems + 300);
    // The rows are collected again, since `rows` still holds the pointers from before the refresh.
    EXPECT_TRUE(list->listParentTransform->gameObject().GetComponentsInChildren<ListItemPost>().empty());
    EXPECT_TRUE(list->noItemText->activeSelf()) << "refreshed: nothing left";
    // The reward popup opened by the taking is closed first, so the shop is opened over the mail
    // box alone.
    if (UIPopupReceivedReward* received = OutgameRewards::Instance()->uiPopupReceivedReward.get()) received->Close();
    Advance(0.5);

    OutgameShop::ShowShopPopup(0, false);
    Advance(1);
    EXPECT_FALSE(list->gameObject().activeSelf()) << "the shop stands alone";
}

TEST_F(MailFlowTest, ReceiveAllTakesMixedAttachmentsAndAnEmptyBoxSendsNothing) {
    const int32_t gems = Live()->TotalGem();
    const int32_t feathers = Live()->Inventory()->Feather;
    const int32_t weapons = WeaponCount("weapon_03");
    OpenFromMoreMenu("Inbox Button");
    TapOn(Widget("Popup Canvas/Inbox Popup/Receive All Button"));
    Advance(3);
    // the received-reward popup lists what came, one row each
    UIPopupReceivedReward* received = OutgameRewards::Instance()->uiPopupReceivedReward.get();
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->gameObject().activeInHierarchy());
    // Only the count texts are gathered, and they are searched without regard to order. At least
    // three rows are expected, because the popup may list more than the three attachments.
    std::vector<std::string> rows;
    for (const auto& row : received->Rows()) rows.push_back(row->itemCountText->text);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "100"), rows.end()) << "the feathers' row";
    EXPECT_GE(rows.size(), 3u) << "gems, feathers and the weapon at least";
    EXPECT_TRUE(Alerts().empty()) << LastAlert();
    EXPECT_EQ(Live()->TotalGem(), gems + 300);
    EXPECT_EQ(Live()->Inventory()->Feather, feathers + 100);
    EXPECT_EQ(WeaponCount("weapon_03"), weapons + 1);
    EXPECT_TRUE(PlayerRows().empty());
    EXPECT_TRUE(UIPopupInbox2::Instance()->noItemText->activeSelf());

    // The reward popup has to go before the button of the mail box below it is tapped again.
    received->Close();
    Advance(0.5);
    TapOn(Widget("Popup Canvas/Inbox Popup/Receive All Button"));
    Advance(1);
    // Still the one request from the first tap: with no mail left, the second is refused on the
    // device and only shows the failure message.
    EXPECT_EQ(backend->Sent("requestAttachedItemAll").size(), 1u);
    EXPECT_EQ(LastAlert(), UiText("message_mail_get_fail"));
}

TEST_F(MailFlowTest, SystemMailIsTakenAfterASyncAndReadBackByAFreshSignIn) {
    const std::string playerId = Live()->User()->PlayerId;
    // Taken before the mail, as the base for what the server and later the fresh sign-in must
    // hold.
    const BigInteger gold = Live()->Inventory()->Gold;
    // Switched on so that the check further down sees it being switched off.
    UIManager::Instance()->IsAutoOn = true;
    OpenFromMoreMenu("Inbox Button");
    // The open tab decides what Receive All takes, so the same button now sends the system mail
    // request.
    TapOn(Widget("Popup Canvas/Inbox Popup/System Mail Tab"));
    ASSERT_EQ(UIPopupInbox2::Instance()->systemPostListParentTransform->gameObject()
                  .GetComponentsInChildren<ListItemSystemPost>().size(), 1u);
    TapOn(Widget("Popup Canvas/Inbox Popup/Receive All Button"));
    Advance(2);
    const auto names = backend->SentNames();
    const auto take = std::find(names.begin(), names.end(), "requestAttachedItemSystemMailItemAll");
    ASSERT_NE(take, names.end());
    // Searches only the names sent before the take, where getting `take` back means not found. A
    // sync sent later would not count, and the order matters because the server adds the mail's
    // gold to the record it holds.
    EXPECT_NE(std::find(names.begin(), take, "syncPlayerDataV2"), take) << "the sync goes first";
    Advance(2); // the periodic save's time comes and goes
    EXPECT_FALSE(LocalServerCache::Exists(playerId)) << "no save writes the dropped cache again";
    EXPECT_EQ(engine::Prefs::GetInt("is_recently_reset_by_device_change"), 1);
    EXPECT_EQ(LastAlert(), UiText("message_restart_system_mail_sync"));
    EXPECT_FALSE(UIManager::Instance()->IsAutoOn) << "auto play stays off until the fresh start";

    // Reads the player's record directly from the server's store, so the check does not depend on
    // what the client believes.
    const auto kept = backend->server().WithStore(
        [&](server::Store& st) { return server::ReadOnlyValue(st, playerId, "inventory_data").value_or(""); });
    ServerInventoryModel record;
    ASSERT_TRUE(FromJson(record, kept));
    const BigInteger keptGold = BigInteger::Parse(record.Gold.value_or("0")).value();
    // At least, not exactly: the mail brings 1000000 gold, and play may have earned more before
    // the sync went out.
    EXPECT_GE(keptGold, gold + BigInteger(1000000));

    // With the two waits of 2 s above, this makes 9 s since the tap, enough for the answer, the 5
    // s pause and the sign-in.
    Advance(5); // the relogin 5 s after the answer, then the sign-in
    ASSERT_NE(Live(), nullptr);
    ASSERT_TRUE(Live()->IsLoggedIn());
    EXPECT_GE(Live()->Inventory()->Gold, keptGold) << "read from the backend, no local copy left to prefer";
    EXPECT_TRUE(Live()->systemPost.MailList.empty());
}

TEST_F(MailFlowTest, TheSystemMailsRestartLeavesTheChatBeforeItSignsOut) {
    // the chat of the same world, joined at the next sign-in
    services::ChatServices::Use<server::EmbeddedChatService>(
        std::shared_ptr<server::Server>(std::shared_ptr<void>(), &backend->server()));
    // The fixture signed in before the chat service was registered, so a second sign-in is needed
    // to join it.
    SignInAgain();
    bool connected = false;
    // Joining takes an unknown number of frames. The loop stops at the first connected one and
    // gives up after 300.
    for (int i = 0; i < 300 && !connected; ++i) {
        Frame();
        connected = ChatManager::Instance() && ChatManager::Instance()->IsConnected();
    }
    ASSERT_TRUE(connected) << "the sign-in joined the chat";
    OpenFromMoreMenu("Inbox Button");
    TapOn(Widget("Popup Canvas/Inbox Popup/System Mail Tab"));
    TapOn(Widget("Popup Canvas/Inbox Popup/Receive All Button"));
    bool signedOut = false;
    for (int i = 0; i < 60 * 12 && !signedOut; ++i) {
        Frame();
        // The null check comes first, because the restart can leave a moment in which there is no
        // manager to ask.
        signedOut = !Live() || !Live()->IsLoggedIn();
    }
    ASSERT_TRUE(signedOut) << "the restart 5 s after the system mails";
    // the chat manager outlives the scene: it is told it left before any later sign-in joins again
    bool left = false;
    // Tested before each frame, so a chat that has already left passes at once and a short gap
    // before a later sign-in is not stepped over.
    for (int i = 0; i < 300 && !left; ++i) {
        left = !ChatManager::Instance()->IsConnected();
        Frame();
    }
    EXPECT_TRUE(left) << "the restart left the chat connected";
    // The service was given a pointer to this fixture's server that does not own it, so it must be
    // dropped before the backend goes away.
    services::ChatServices::Reset();
}

TEST_F(MailFlowTest, MailPastItsLifetimeShowsNoRowAndARowThatExpiresTurnsToDelete) {
    // 30 s before the welcome mails end, a week after they came
    now += std::chrono::hours(24 * 7) - std::chrono::seconds(30);
    SignInAgain();
    // the supply box of the week away comes first
    if (UIPopupRestReward* box = OutgameRewards::Instance()->uiPopupRestReward.get(); box && box->gameObject().activeSelf())
        box->OnOkButtonClicked();
    Advance(0.5);
    OpenFromMoreMenu("Inbox Button");
    ASSERT_EQ(PlayerRows().size(), 4u) << "the three welcome mails and the new year's greeting";
    ListItemPost* row = RowOf("gem");
    EXPECT_EQ(row->timeText->text, UiText("time.end_soon"));
    // Moves 40 s on, about 10 s past the end. The box stays open, so the row has to notice this
    // itself during the frames that follow.
    now += std::chrono::seconds(40);
    Advance(1.5);
    EXPECT_EQ(row->timeText->text, UiText("time_end"));
    EXPECT_FALSE(row->receiveButton->activeSelf());
    EXPECT_TRUE(row->deleteButton->activeSelf());
    TapOn(*row->deleteButton);
    Advance(1);
    EXPECT_EQ(backend->Sent("requestDeleteMail").size(), 1u);
    // Only one row was deleted, yet all three welcome mails are gone: the refresh that follows
    // leaves out the other two because they have expired as well, and 4 - 3 leaves the greeting.
    EXPECT_EQ(PlayerRows().size(), 1u) << "a refreshed box lists no expired mail";
    EXPECT_EQ(PlayerRows()[0]->messageText->text, "Halberd team: Happy new year, knight!");
    EXPECT_EQ(backend->Sent("requestAttachedItem").size(), 0u);
}

TEST_F(MailFlowTest, TheNoticeBoardShowsTheNewestAndMarksItRead) {
    // The read marker lives in the device's preferences and could remain from an earlier opening,
    // so it is removed to make sure that this one sets it.
    engine::Prefs::DeleteKey(UIPopupNotice::kLastReadKey);
    OpenFromMoreMenu("Notice Button");
    UIPopupNotice* notice = UIPopupNotice::Instance();
    ASSERT_TRUE(notice && notice->gameObject().activeSelf());
    auto rows = notice->noticeListParentTransform->gameObject().GetComponentsInChildren<ListItemNotice>();
    ASSERT_EQ(rows.size(), 2u);
    const auto& news = Live()->noticeList;
    EXPECT_EQ(news[0].TitleText, "Maintenance on 26 December");
    EXPECT_EQ(notice->contentTitle->text, news[0].ContentText);
    EXPECT_EQ(engine::Prefs::GetInt(UIPopupNotice::kLastReadKey), news[0].TimeSeconds);
    // The item being shown has its own button disabled. Opening the board selects the first, so
    // only the second can be tapped.
    EXPECT_FALSE(rows[0]->listItemButton->interactable());
    EXPECT_TRUE(rows[1]->listItemButton->interactable());

    TapOn(rows[1]->gameObject());
    EXPECT_EQ(notice->contentTitle->text, news[1].ContentText);
    EXPECT_EQ(engine::Prefs::GetInt(UIPopupNotice::kLastReadKey), news[0].TimeSeconds) << "the newest stays read";

    // the "new" badge: up to three days either side of the device clock
    const int32_t nowLocal = static_cast<int32_t>(UIViewMain::NowMilliseconds() / 1000);
    Live()->noticeList.clear();
    // 259200 s is three days. Exactly three days old still has the badge, one second more does
    // not, and the negative age lies three days ahead and has it.
    for (int32_t age : {259200, 259201, -259200}) {
        NoticeModel item;
        item.Id = std::to_string(age);
        item.TimeSeconds = nowLocal - age;
        Live()->noticeList.push_back(item);
    }
    // Called directly, because a tap would move the device clock by a second and turn the age of
    // 259200 into 259201, just past the limit.
    notice->Refresh();
    rows = notice->noticeListParentTransform->gameObject().GetComponentsInChildren<ListItemNotice>();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->newBdage->activeSelf());
    EXPECT_FALSE(rows[1]->newBdage->activeSelf());
    EXPECT_TRUE(rows[2]->newBdage->activeSelf());
}

TEST_F(MailFlowTest, CodesAreTakenOnceEachAndTheRewardsArriveOnTheDevice) {
    const int32_t gems = Live()->TotalGem();
    const BigInteger gold = Live()->Inventory()->Gold;
    OutgameController* controller = OutgameController::Instance();
    ASSERT_NE(controller, nullptr);
    // Counts the success callbacks. A refused code must not call it, so only the first and the
    // third case add to it.
    int succeeded = 0;
    struct Case {
        const char* code;
        std::string alert;
        int32_t gems;
        int64_t gold;
    };
    // The cases run in order on one account, and gems and gold are totals gained so far: 500 from
    // the coupon, then 100 more gems and 5000 gold from the short code. A refused code repeats the
    // totals above it. "yt10" and "YT10" count as the same code.
    const Case cases[] = {
        {"HALB-ERD0-2027", UiText("message_thank_you"), 500, 0},       // a coupon of the backend
        {"HALB-ERD0-2027", UiText("message_coupon_failed"), 500, 0},   // taken already
        {"yt10", UiText("message_thank_you"), 600, 5000},              // a one-time reward (11 characters or fewer)
        {"YT10", UiText("message_already_received"), 600, 5000},
        {"NOSUCH", UiText("message_invalid_id"), 600, 5000},
    };
    for (const Case& c : cases) {
        OutgameMail::RedeemCoupon(c.code, [&] { ++succeeded; });
        Advance(2);
        EXPECT_EQ(LastAlert(), c.alert) << c.code;
        EXPECT_EQ(Live()->TotalGem(), gems + c.gems) << c.code;
        EXPECT_EQ(Live()->Inventory()->Gold, gold + BigInteger(c.gold)) << c.code;
        EXPECT_FALSE(controller->IsShowLoading()) << c.code;
    }
    EXPECT_EQ(succeeded, 2);
    // The length of the code picks the request. The 14-character coupon was sent twice, and the
    // three short codes went to the one-time rewards.
    EXPECT_EQ(backend->Sent("/Client/RedeemCoupon").size(), 2u);
    EXPECT_EQ(backend->Sent("oneTimeReward").size(), 3u);
}

TEST_F(MailFlowTest, ACodeTypedOnTheOptionScreenIsRedeemedAndKeptAfterAFreshStart) {
    const int32_t gems = Live()->TotalGem();
    TapOn(Widget("Main Canvas/Main View/More Button"));
    TapOn(Widget("Main Canvas/Main View/More Menu Group/Option Button"));
    Advance(0.5);
    TapOn(Widget("Popup Canvas/Option Popup/Coupon Button"));
    Advance(0.5);
    // The reference is kept for the whole test: the popup is switched on and off, and activeSelf()
    // tells whether it is open.
    SceneObject& coupon = Widget("Popup Canvas/Coupon Popup");
    ASSERT_TRUE(coupon.activeSelf());
    auto* field = Widget("Popup Canvas/Coupon Popup/Coupon Field").GetComponent<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);

    struct Case {
        const char* typed;
        std::string alert;
        int32_t gems;      // gained so far
        bool stillOpen;    // a refused code leaves the entry open with what was typed
    };
    const Case cases[] = {
        {"HALB-ERD0-2027", UiText("message_thank_you"), 500, false},
        {"HALB-ERD0-2027", UiText("message_coupon_failed"), 500, true},  // taken already
        {"WINT-ER00-2026", UiText("message_coupon_failed"), 500, true},  // past its end
        {"ab", UiText("message_coupon_failed"), 500, true},              // too short: nothing is sent
    };
    for (const Case& c : cases) {
        // An accepted code closes the entry, so it is reopened only then. After a refusal it is
        // still open, and the next case types over what was left.
        if (!coupon.activeSelf()) {
            TapOn(Widget("Popup Canvas/Option Popup/Coupon Button"));
            Advance(0.5);
        }
        field->SetText(c.typed);
        TapOn(Widget("Popup Canvas/Coupon Popup/Accept Button"));
        Advance(2);
        EXPECT_EQ(LastAlert(), c.alert) << c.typed;
        EXPECT_EQ(Live()->TotalGem(), gems + c.gems) << c.typed;
        EXPECT_EQ(coupon.activeSelf(), c.stillOpen) << c.typed;
        // An accepted code clears the field, while a refused one stays there for the player to
        // correct.
        EXPECT_EQ(field->text(), c.stillOpen ? std::string(c.typed) : std::string()) << c.typed;
        EXPECT_FALSE(OutgameController::Instance()->IsShowLoading()) << c.typed;
        DismissAlerts();
    }
    // Three of the four: "ab" is refused on the device before anything is sent.
    EXPECT_EQ(backend->Sent("/Client/RedeemCoupon").size(), 3u);

    RestartFromBackend();
    EXPECT_EQ(Live()->TotalGem(), gems + 500);
}

TEST_F(MailFlowTest, LifetimeLabelsMessagesAndNoticeTimes) {
    // Values on both sides of each change of unit, with the remainder dropped: 3599 s is 59
    // minutes, 3600 s is 1 hour, 86399 s is 23 hours and 86400 s is 1 day. Anything from 30 to 59
    // s has no number, and a negative time has ended.
    const std::pair<int64_t, std::string> labels[] = {
        {-1, UiText("time_end")},
        {30, UiText("time.end_soon")},
        {59, UiText("time.end_soon")},
        {3599, Format(UiText("time_mins"), 59)},
        {3600, Format(UiText("time_hours"), 1)},
        {86399, Format(UiText("time_hours"), 23)},
        {86400, Format(UiText("time_days"), 1)},
    };
    for (const auto& [seconds, text] : labels) EXPECT_EQ(MailTimeText(seconds), text) << seconds;

    // The first "<s>" parts the sender from the words and is shown as a colon.
    EXPECT_EQ(MailMessageText("Knight<s>Well fought", {}, false), "Knight: Well fought");
    // A text that contains "<m>" is left exactly as it is, even its "<s>".
    EXPECT_EQ(MailMessageText("Knight<m>Well<s>fought", {}, false), "Knight<m>Well<s>fought");
    // Empty pieces between separators are skipped, so extra ones at the front or in the middle
    // leave no stray colons.
    EXPECT_EQ(MailMessageText("<s>Knight<s><s>hello", {}, false), "Knight: hello");
    EXPECT_EQ(MailMessageText("plain words", {}, false), "plain words");

    // the news time less the zone offset: at UTC+9 a news item of 1970-01-02 00:00 UTC counts 54000, as
    // the read marker, made the same way, does
    EXPECT_EQ(mail::NoticeSeconds(86400, std::chrono::hours(9)), 54000);
    // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2. Cutting off would give 1 for
    // the second, and rounding halves up would give 1 for the first. The zone case above is 86400
    // - 9 * 3600 = 54000.
    EXPECT_EQ(mail::NoticeSeconds(0.5, std::chrono::seconds(0)), 0);
    EXPECT_EQ(mail::NoticeSeconds(1.5, std::chrono::seconds(0)), 2);
}

} // namespace
