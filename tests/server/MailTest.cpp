// Mail, coupons, one-time rewards and news as the server keeps them: the packaged mails reach each player
// once, an attachment is taken once and not after its lifetime, system mail is applied to the kept
// records, codes are taken once per player and not after their expiry, and news appears when its time
// has come.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/model/PostListModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/shell/BigInteger.h"
#include "server/Accounts.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

// The packaged data folder with one of its server tables in place of the packaged one.
class DataWith {
public:
    // Builds the folder from symbolic links: everything beside "server" is linked whole, while
    // "server" becomes a real directory with its files linked one by one. The replaced file must
    // not be linked, because writing it below would then follow the link and overwrite the
    // packaged table.
    DataWith(const std::string& serverFile, const std::string& text) {
        for (const auto& entry : std::filesystem::directory_iterator(DataRoot()))
            if (entry.path().filename() != "server") std::filesystem::create_directory_symlink(entry.path(), root_.path() / entry.path().filename());
        std::filesystem::create_directory(root_.path() / "server");
        for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "server"))
            if (entry.path().filename() != serverFile) std::filesystem::create_symlink(entry.path(), root_.path() / "server" / entry.path().filename());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a server reads the folder.
        std::ofstream(root_.path() / "server" / serverFile) << text;
    }
    const std::filesystem::path& path() const { return root_.path(); }

private:
    testsupport::TempDir root_;
};

// Every test starts with a signed-in player. The helpers act for whoever signed in last, and they
// read the kept records afresh at each call, so a test can compare the state before and after a
// step.
class MailServer : public ::testing::Test {
protected:
    MailServer() { SignInAs("mail-player"); }
    // Returns void because ASSERT_TRUE needs that; a constructor can't use it directly. If the
    // sign-in fails, the ticket and player id keep their earlier values.
    void SignInAs(const std::string& id) {
        auto reply = SignIn(*s, id);
        ASSERT_TRUE(reply.ok) << reply.error.message;
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    // Fails the test on a refused request or a script error, but lets a refusal by the function
    // itself through: that arrives in the result as "error" and "reasonOfError", which the tests
    // check.
    json Run(const std::string& function, json argument = nullptr) {
        auto reply = Script(*s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << reply.error.message;
        EXPECT_FALSE(reply.data.contains("Error")) << reply.data.dump();
        return reply.data["FunctionResult"];
    }
    // Gives an empty string for a key the player does not have, which differs from a box written
    // empty, {"MailList":[]}.
    std::string ReadOnly(const std::string& key) {
        auto reply = s->Handle("/Client/GetUserReadOnlyData", {{"Keys", {key}}}, ticket);
        EXPECT_TRUE(reply.ok);
        return reply.data["Data"].contains(key) ? reply.data["Data"][key]["Value"].get<std::string>() : std::string();
    }
    game::PostListModel Inbox() {
        game::PostListModel box;
        EXPECT_TRUE(game::FromJson(box, ReadOnly("inbox")));
        return box;
    }
    game::SystemPostListModel SystemInbox() {
        game::SystemPostListModel box;
        EXPECT_TRUE(game::FromJson(box, ReadOnly("inbox_system")));
        return box;
    }
    game::ServerInventoryModel KeptInventory() {
        game::ServerInventoryModel record;
        EXPECT_TRUE(game::FromJson(record, ReadOnly("inventory_data")));
        return record;
    }
    // Reads the store, not a reply, and follows playerId, so after SignInAs it gives the new
    // player's balance.
    std::int64_t Balance(const char* code) {
        return s->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, code); });
    }
    // Finds the first mail carrying the item, so tests need not assume which ids the server gives
    // out. If there is none, the failure is recorded and the test runs on with -1.
    int32_t MailOf(const std::string& itemId) {
        for (const auto& mail : Inbox().MailList)
            if (mail.AttachedItem.ItemId == itemId) return mail.Id;
        ADD_FAILURE() << "no mail of " << itemId;
        return -1;
    }
    // A day later the session has lapsed: the player signs in again.
    void LaterBy(std::chrono::hours hours) {
        // The clock moves before the sign-in, since mails are delivered and old ones dropped as of
        // the time of signing in. The player is mail-player, whoever was signed in before.
        clock.now += hours;
        SignInAs("mail-player");
    }

    // Comes before the server so that Options can take it and it outlives the server. The
    // constructor's sign-in runs after all these members are initialized.
    ManualClock clock;
    // Held by pointer so that a test can end the server and start another on the same clock.
    std::unique_ptr<server::Server> s = std::make_unique<server::Server>(Options(clock));
    std::string ticket, playerId;
};

TEST_F(MailServer, TheOpenMailsReachThePlayerOnceWithTheirLifetime) {
    const auto box = Inbox();
    std::vector<std::string> items;
    for (const auto& mail : box.MailList) {
        items.push_back(mail.AttachedItem.ItemId);
        // The lifetime counts from delivery, here the sign-in in the fixture's constructor: seven
        // days are 604800 seconds on top of the clock.
        EXPECT_EQ(mail.ExpiredTime, static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                                             clock.now.time_since_epoch()).count() + 7 * 86400));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"gem", "feather", "weapon_03"}));
    ASSERT_EQ(SystemInbox().MailList.size(), 1u);
    // System mail counts are text, unlike the numeric counts of player mail.
    EXPECT_EQ(SystemInbox().MailList[0].AttachedItem.Count, "1000000");
    // the new year's greeting opens on 31 December, without an attachment
    LaterBy(std::chrono::hours(24 * 4));
    // The three earlier mails are four days into their seven and still there, so the greeting
    // makes four.
    ASSERT_EQ(Inbox().MailList.size(), 4u);
    EXPECT_EQ(Inbox().MailList.back().Message, "Halberd team<s>Happy new year, knight!");
    LaterBy(std::chrono::hours(1));
    EXPECT_EQ(Inbox().MailList.size(), 4u) << "a mail is delivered once";
}

TEST_F(MailServer, AnAttachmentIsTakenOnceAndNotAfterItsLifetime) {
    // Balances are compared with a starting value, so the test does not depend on what a new
    // player is given.
    const std::int64_t gems = Balance("GE");
    const int32_t gemMail = MailOf("gem");
    const json taken = Run("requestAttachedItem", {{"mailId", gemMail}});
    EXPECT_EQ(taken["error"], false);
    EXPECT_EQ(taken["itemId"], "gem");
    EXPECT_EQ(taken["count"], 300);
    EXPECT_EQ(Balance("GE"), gems + 300);
    // A taken mail leaves the box, so a second request gets the answer for an unknown id, and the
    // balance must not move.
    const json again = Run("requestAttachedItem", {{"mailId", gemMail}});
    EXPECT_EQ(again["reasonOfError"], "mail_not_found");
    EXPECT_EQ(Balance("GE"), gems + 300);

    // seven days on the feather mail has expired: it stays in the box a day, untakeable
    LaterBy(std::chrono::hours(24 * 7));
    // The lookup itself shows that the expired mail is still listed; only taking it is refused. At
    // exactly seven days it already counts as expired.
    const int32_t featherMail = MailOf("feather");
    EXPECT_EQ(Run("requestAttachedItem", {{"mailId", featherMail}})["reasonOfError"], "mail_expired");
    // Taking all passes over expired mail without an error and reports an empty list, so the
    // feather balance stays at 0.
    EXPECT_EQ(Run("requestAttachedItemAll")["receiveItemList"], R"({"ItemList":[]})");
    EXPECT_EQ(Balance("FE"), 0);
    // Eight days after delivery, the lifetime and the day of grace are over, and the sign-in drops
    // the mail.
    LaterBy(std::chrono::hours(24));
    for (const auto& mail : Inbox().MailList) EXPECT_NE(mail.AttachedItem.ItemId, "feather");
}

TEST_F(MailServer, TakingAllGrantsEachKindWhereItIsKeptAndEmptiesTheBox) {
    const std::int64_t gems = Balance("GE");
    const auto before = KeptInventory();
    const json all = Run("requestAttachedItemAll");
    ASSERT_EQ(all["error"], false);
    game::PostRewardListModel received;
    ASSERT_TRUE(game::FromJson(received, all["receiveItemList"].get<std::string>()));
    // The rewards come in the order of the mails: gem, feather, weapon_03.
    ASSERT_EQ(received.ItemList.size(), 3u);
    EXPECT_EQ(received.ItemList[2].ItemId, "weapon_03");
    EXPECT_EQ(Balance("GE"), gems + 300);
    EXPECT_EQ(Balance("FE"), 100);
    // the weapon is kept in the inventory record, which the next sync compares with
    auto count = [](const game::ServerInventoryModel& r, const std::string& id) {
        for (const auto& w : r.OwnedWeaponList)
            if (w.id == id) return w.count;
        return 0;
    };
    EXPECT_EQ(count(KeptInventory(), "weapon_03"), count(before, "weapon_03") + 1);
    EXPECT_TRUE(Inbox().MailList.empty());
    // With the box empty a repeat still succeeds, but grants nothing.
    EXPECT_EQ(Run("requestAttachedItemAll")["receiveItemList"], R"({"ItemList":[]})");
    EXPECT_EQ(Balance("FE"), 100);
}

TEST_F(MailServer, SystemMailIsAppliedToTheKeptRecordsOnce) {
    // Gold is kept as text and may be absent before the first grant, which counts as 0 here. Both
    // sides are compared as BigInteger, so the check is on the amount and not on its spelling.
    const auto gold = game::BigInteger::Parse(KeptInventory().Gold.value_or("0")).value();
    const json all = Run("requestAttachedItemSystemMailItemAll");
    ASSERT_EQ(all["error"], false);
    game::SystemPostRewardListModel received;
    ASSERT_TRUE(game::FromJson(received, all["receiveItemList"].get<std::string>()));
    ASSERT_EQ(received.ItemList.size(), 1u);
    EXPECT_EQ(received.ItemList[0].ItemId, "gold");
    // The reply carries the system box as it stands after the taking, as JSON text.
    EXPECT_EQ(all["updatedSystemPost"], R"({"MailList":[]})");
    EXPECT_EQ(game::BigInteger::Parse(KeptInventory().Gold.value()).value(), gold + game::BigInteger(1000000));
    // The repeat finds no mail, so the million is added once only.
    EXPECT_EQ(Run("requestAttachedItemSystemMailItemAll")["receiveItemList"], R"({"ItemList":[]})");
    EXPECT_EQ(game::BigInteger::Parse(KeptInventory().Gold.value()).value(), gold + game::BigInteger(1000000));
}

TEST_F(MailServer, DeletingRemovesTheMailFromItsOwnBoxOnly) {
    const int32_t system = SystemInbox().MailList.at(0).Id;
    // The request names a system mail's id but looks in the player's box. It reports no error
    // although it removes nothing, so the next check has to look at the system box itself.
    EXPECT_EQ(Run("requestDeleteMail", {{"mailId", system}})["error"], false);
    EXPECT_EQ(SystemInbox().MailList.size(), 1u) << "a player-mail delete leaves system mail alone";
    EXPECT_EQ(Run("requestDeleteSystemMail", {{"mailId", system}})["updatedSystemPost"], R"({"MailList":[]})");
    EXPECT_EQ(Run("requestDeleteMail", {{"mailId", MailOf("gem")}})["error"], false);
    // Three mails were delivered and the gem mail was deleted.
    EXPECT_EQ(Inbox().MailList.size(), 2u);
    EXPECT_EQ(Run("requestAttachedItem", {{"mailId", 1}})["reasonOfError"], "mail_not_found");
}

TEST_F(MailServer, ATakenMailStaysTakenAfterARestart) {
    testsupport::TempDir dir;
    // This server keeps its world in a file, which is what lets a second one pick up the same
    // state. It replaces the fixture's server, so the player has to sign in again.
    s = std::make_unique<server::Server>(Options(clock, dir.path() / "world.db"));
    SignInAs("mail-player");
    const int32_t gemMail = MailOf("gem");
    ASSERT_EQ(Run("requestAttachedItem", {{"mailId", gemMail}})["error"], false);
    const std::int64_t gems = Balance("GE");
    // The reset can't be left to the assignment below, which would build the new server before
    // destroying the old one, with both on the same file.
    s.reset(); // one server at a time serves a file
    s = std::make_unique<server::Server>(Options(clock, dir.path() / "world.db"));
    SignInAs("mail-player");
    EXPECT_EQ(Balance("GE"), gems);
    // The sign-in after the restart must not deliver the gem mail again: of three mails, two
    // remain.
    EXPECT_EQ(Inbox().MailList.size(), 2u);
    EXPECT_EQ(Run("requestAttachedItem", {{"mailId", gemMail}})["reasonOfError"], "mail_not_found");
}

TEST_F(MailServer, AMailDeliveredAfterTheNewestWasTakenHasAnIdOfItsOwn) {
    // the system mail came last: taking it leaves the box's highest id below its own
    const int32_t taken = SystemInbox().MailList.at(0).Id;
    // Sets up the case: the system mail must hold the highest id of both boxes, or taking it would
    // prove nothing about the next id.
    for (const auto& mail : Inbox().MailList) ASSERT_LT(mail.Id, taken);
    ASSERT_EQ(Run("requestAttachedItemSystemMailItemAll")["error"], false);
    LaterBy(std::chrono::hours(24 * 4));
    const auto box = Inbox();
    ASSERT_EQ(box.MailList.size(), 4u);
    // A new id can't be worked out from the mails still in the boxes. If the box held ids 1 to 3
    // and the taken mail had 4, the highest remaining plus one would give out 4 a second time.
    EXPECT_GT(box.MailList.back().Id, taken) << "the new year's greeting";
}

// A mail table of the server's own: for each box a mail that is taken, one that stays for its lack of an
// attachment or of the title's item, and system mail that opens a day later and expires a day after that.
class OwnMailTable : public MailServer {
protected:
    // The base constructor has already started a server on the packaged data and signed a player
    // in. This one replaces it, so the player signs in anew to get a ticket the new server knows.
    OwnMailTable() {
        auto options = Options(clock);
        options.dataRoot = data.path();
        s = std::make_unique<server::Server>(options);
        SignInAs("own-mail-player");
    }
    // The data folder belongs to this class and is destroyed before the base's members, so the
    // server that uses it has to end here first.
    ~OwnMailTable() override { s.reset(); }
    // Works for player and system boxes alike, and keeps the order in which the mails are listed.
    static std::vector<std::string> Messages(const auto& box) {
        std::vector<std::string> out;
        for (const auto& mail : box.MailList) out.push_back(mail.Message);
        return out;
    }

    // A member with an initializer, so the folder is complete before the constructor body points
    // the server at it.
    const DataWith data{"mail.json", R"({"Mails": [
        {"Key": "note", "Box": "inbox", "Message": "note", "ItemId": "", "Count": 0,
         "From": "2026-01-01T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 7},
        {"Key": "odd", "Box": "inbox", "Message": "odd", "ItemId": "no_such_item", "Count": 1,
         "From": "2026-01-01T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 7},
        {"Key": "gems", "Box": "inbox", "Message": "gems", "ItemId": "gem", "Count": 30,
         "From": "2026-01-01T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 7},
        {"Key": "short", "Box": "inbox_system", "Message": "short", "ItemId": "gold", "Count": "1000",
         "From": "2026-12-28T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 1},
        {"Key": "odd_system", "Box": "inbox_system", "Message": "odd_system", "ItemId": "no_such_item", "Count": "1",
         "From": "2026-12-28T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 7},
        {"Key": "gold", "Box": "inbox_system", "Message": "gold", "ItemId": "gold", "Count": "500",
         "From": "2026-12-28T00:00:00Z", "Until": "2030-01-01T00:00:00Z", "LifetimeDays": 7}]})"};
};

TEST_F(OwnMailTable, ABoxWithNoMailYetIsWrittenEmptyAtSignIn) {
    EXPECT_EQ(Messages(Inbox()), (std::vector<std::string>{"note", "odd", "gems"}));
    // The system mails open on 28 December and the clock stands a day earlier. The record must
    // exist all the same: a missing key would read as an empty string here.
    EXPECT_EQ(ReadOnly("inbox_system"), R"({"MailList":[]})");
    LaterBy(std::chrono::hours(24));
    EXPECT_EQ(Messages(SystemInbox()), (std::vector<std::string>{"short", "odd_system", "gold"}));
}

TEST_F(OwnMailTable, TakingAllLeavesInTheBoxWhatItCannotTake) {
    // two days on the short system mail has expired and stays its day of grace
    LaterBy(std::chrono::hours(24));
    // Two steps, not one of 48 hours, because the lifetime starts at delivery. The first sign-in
    // delivers "short" with one day to live, and the second finds it expired; a single jump would
    // deliver it fresh.
    LaterBy(std::chrono::hours(24));
    const std::int64_t gems = Balance("GE");
    const auto gold = game::BigInteger::Parse(KeptInventory().Gold.value_or("0")).value();

    const json all = Run("requestAttachedItemAll");
    // Only the gem mail can be taken: "note" has no attachment and "odd" names an item the title
    // does not have. Neither stops the rest or is lost.
    EXPECT_EQ(all["receiveItemList"], R"({"ItemList":[{"ItemId":"gem","Count":30}]})");
    EXPECT_EQ(Messages(Inbox()), (std::vector<std::string>{"note", "odd"}));
    EXPECT_EQ(Balance("GE"), gems + 30);

    const json system = Run("requestAttachedItemSystemMailItemAll");
    game::SystemPostRewardListModel received;
    ASSERT_TRUE(game::FromJson(received, system["receiveItemList"].get<std::string>()));
    ASSERT_EQ(received.ItemList.size(), 1u);
    // One reward of 500 is left: the 1000 of "short" have expired, and the item of "odd_system" is
    // unknown.
    EXPECT_EQ(received.ItemList[0].Count, "500");
    // The box in the reply and the stored one must be the same text, so a client may take over the
    // reply without reading again.
    EXPECT_EQ(system["updatedSystemPost"], ReadOnly("inbox_system"));
    EXPECT_EQ(Messages(SystemInbox()), (std::vector<std::string>{"short", "odd_system"}));
    EXPECT_EQ(game::BigInteger::Parse(KeptInventory().Gold.value()).value(), gold + game::BigInteger(500));
}

TEST_F(MailServer, ACouponIsTakenOncePerPlayerAndNotAfterItsExpiry) {
    const std::int64_t gems = Balance("GE");
    auto redeem = [&](const std::string& code) { return s->Handle("/Client/RedeemCoupon", {{"CouponCode", code}}, ticket); };
    // Typed in lower case on purpose; the refusals below use capitals, with and without dashes,
    // and must still be recognised as this same coupon.
    const auto first = redeem("halb-erd0-2027");
    ASSERT_TRUE(first.ok) << first.error.message;
    // Only the item is listed as granted; the 500 gems show in the balance.
    ASSERT_EQ(first.data["GrantedItems"].size(), 1u);
    EXPECT_EQ(first.data["GrantedItems"][0]["ItemId"], "aura_01");
    EXPECT_EQ(Balance("GE"), gems + 500);
    const std::pair<std::string, std::string> refused[] = {{"HALB-ERD0-2027", "CouponAlreadyRedeemed"},
                                                           {"HALBERD02027", "CouponAlreadyRedeemed"},
                                                           {"WINT-ER00-2026", "CouponExpired"},
                                                           {"NOPE-NOPE-NOPE", "CouponCodeNotFound"}};
    for (const auto& [code, error] : refused) {
        const auto reply = redeem(code);
        EXPECT_FALSE(reply.ok) << code;
        EXPECT_EQ(reply.error.name, error) << code;
    }
    // Checked after all four refusals, so none of them may have granted gems.
    EXPECT_EQ(Balance("GE"), gems + 500);
    // another player takes the same coupon
    SignInAs("mail-player-2");
    EXPECT_TRUE(redeem("HALB-ERD0-2027").ok);
}

TEST_F(MailServer, AOneTimeRewardIsTakenOnce) {
    const std::int64_t gems = Balance("GE");
    const auto gold = game::BigInteger::Parse(KeptInventory().Gold.value_or("0")).value();
    const json reward = Run("oneTimeReward", {{"id", "yt10"}});
    EXPECT_EQ(reward["error"], false);
    EXPECT_EQ(reward["rewardGem"], 100);
    EXPECT_EQ(reward["rewardGold"], 5000);
    EXPECT_EQ(Balance("GE"), gems + 100);
    EXPECT_EQ(game::BigInteger::Parse(KeptInventory().Gold.value()).value(), gold + game::BigInteger(5000));
    const std::pair<const char*, const char*> refused[] = {
        {"YT10", "already_received"}, {"LAUNCH", "expired_id"}, {"NOSUCH", "invalid_id"}, {"", "invalid_id"}};
    // The id was taken as "yt10", so "YT10" being refused as received shows that case is ignored.
    // An empty id is answered like an unknown one.
    for (const auto& [id, reason] : refused) EXPECT_EQ(Run("oneTimeReward", {{"id", id}})["reasonOfError"], reason) << id;
    EXPECT_EQ(Balance("GE"), gems + 100);
}

TEST_F(MailServer, NewsAppearsNewestFirstOnceItsTimeHasCome) {
    auto titles = [&](json request) {
        const auto reply = s->Handle("/Client/GetTitleNews", std::move(request), ticket);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        std::vector<std::string> out;
        for (const auto& item : reply.data["News"]) out.push_back(item["NewsId"].get<std::string>());
        return out;
    };
    // Without a Count both items come back; the one for 1 January is held back because the clock
    // is still in December.
    EXPECT_EQ(titles(json::object()), (std::vector<std::string>{"n-2026-12-26", "n-2026-12-20"}));
    EXPECT_EQ(titles({{"Count", 1}}), (std::vector<std::string>{"n-2026-12-26"}));
    // A Count of 0 means no items, not no limit.
    EXPECT_TRUE(titles({{"Count", 0}}).empty());
    LaterBy(std::chrono::hours(24 * 6));
    EXPECT_EQ(titles(json::object()).front(), "n-2027-01-01");
}

TEST(CouponLimit, NPlayersRedeemACouponOfNRedemptionsAndTheNextIsRefusedAndGrantedNothing) {
    // one coupon of three redemptions in place of the coupon list
    const DataWith root("coupons.json", R"({"Coupons": [{"Code": "THRE-E000-2027", "ItemIds": ["aura_01"],
                                     "VirtualCurrencies": {"GE": 500}, "Until": "2027-12-31T00:00:00Z", "MaxRedemptions": 3}]})");
    // The folder and the clock are declared before the server, so both outlive it.
    ManualClock clock;
    auto options = Options(clock);
    options.dataRoot = root.path();
    server::Server s{options};
    // Each round signs in a new player, so the fourth refusal can come only from the coupon's
    // total of three, not from the rule of once per player.
    for (int n = 1; n <= 4; ++n) {
        const auto player = SignIn(s, "coupon-player-" + std::to_string(n));
        const std::string ticket = player.data["SessionTicket"], id = player.data["PlayerId"];
        const auto reply = s.Handle("/Client/RedeemCoupon", {{"CouponCode", "THRE-E000-2027"}}, ticket);
        const std::int64_t gems = s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, id, "GE"); });
        const json items = s.Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"];
        const bool aura = std::any_of(items.begin(), items.end(), [](const json& i) { return i["ItemId"] == "aura_01"; });
        if (n <= 3) {
            EXPECT_TRUE(reply.ok) << n << " " << reply.error.message;
            // A new player starts with no gems here, as the fourth shows, so the amounts are
            // compared outright.
            EXPECT_EQ(gems, 500) << n;
            EXPECT_TRUE(aura) << n;
        } else {
            EXPECT_FALSE(reply.ok) << "the fourth of a coupon of three";
            // A used-up coupon is refused under the same name as one the player has already taken,
            // so the name alone does not tell the two cases apart.
            EXPECT_EQ(reply.error.name, "CouponAlreadyRedeemed");
            EXPECT_EQ(gems, 0) << "granted nothing";
            EXPECT_FALSE(aura);
        }
    }
}

} // namespace
