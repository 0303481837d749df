// The guild master's screens as the master taps them, on the embedded server with the game's own client:
// a member kicked from the cog menu and let back from the kick list, applicants accepted and refused,
// the settings changed, a guild founded with a flag and a required stage, and gems donated with the
// slider; each checked in the server's world, with the refusals that leave it as it was.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "engine/Clipboard.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/GuildRequests.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/ListItemGuildMember.h"
#include "game/ui/guild/ListItemGuildRanking.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupGuildKickList.h"
#include "game/ui/guild/UIPopupGuildSetting.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/shell/Format.h"
#include "support/TitleData.h"
#include "support/UiTouch.h"

namespace {

using namespace chattest;
using engine::SceneObject;

// Plays the guild screens as a signed-in player would and compares the result with the server's
// own tables. Seed and AlicesGuild prepare the server, OpenAs then signs one player's game in,
// loads the guild and opens the guild screen, and the tests tap widgets found by name. Server and
// client hold separate copies of gems and stage, so a test has to set both alike. Requests of the
// guild family have a cooldown, which is why the waits default to 2.1 seconds; taps that send
// nothing get shorter ones.
class GuildScreens : public ChatWorldOn<testsupport::PopupWorld> {
protected:
    GuildScreens() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        // Row taps are limited by this clock. Tying it to the engine's time, in milliseconds,
        // makes it advance with the pumped frames.
        game::UIViewMain::SetDeviceClock([] { return engine::Time::unscaledTime() * 1000; });
    }
    // The replacement is static and would reach into the next test if it were not cleared.
    ~GuildScreens() override { game::UIViewMain::SetDeviceClock({}); }

    /// The player's gems on the server, and their stage in the world's statistics.
    void Seed(const Player& p, int64_t gems, int32_t stage = 30) {
        world->WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, p.id, "GE", gems);
            // An UPDATE changes nothing for a player without a statistics row, so the player must
            // have been made first.
            st.Prepare("UPDATE stage_statistics SET stage_progress = ? WHERE player_id = ?").Bind(1, stage).Bind(2, p.id).Run();
            return 0;
        });
    }
    /// Alice's guild on the server, made straight there.
    void AlicesGuild(bool isPrivate) {
        // The 5000 gems cover the founding price of 3000. Bob and Carol get no gems but the
        // default stage 30, above the 11 this guild requires.
        Seed(alice, 5000);
        for (const Player* p : {&bob, &carol}) Seed(*p, 0);
        ASSERT_EQ(Script(alice, "guildCreate", {{"guildName", "Knights"}, {"guildFlagIndex", 1}, {"guildNotice", "hello"},
                                               {"isPrivate", isPrivate}, {"requiredStageProgress", 11}})["error"],
                  false);
    }
    /// The player's game signed in with the sample settings and gems, its guild loaded, the guild screen
    /// open on the player's guild; past the guild family's cooldown.
    void OpenAs(const Player& p, int32_t gems = 0) {
        // The server side has to be complete before this call, since the guild is loaded a few
        // lines down. The gems passed in fill only the client's copy and should match what was
        // seeded.
        GameClient(p);
        (void)game::FromJson(*client->setting, testsupport::SampleTitleData().at("setting_json"));
        client->user->StageProgress = 30;
        client->Inventory()->Gem(gems);
        game::GuildRequests::GuildRefresh(*client, p.name, 30, false, [] {}, [] {});
        Pump(0.3);
        // The first wait lets the refresh be answered; this one sits out the cooldown, so opening
        // the screen is not held up by it. The same wait after opening leaves the first tap of the
        // test free.
        Pump(2.1);
        Popup().OpenWithValues(1);
        Pump(2.1);
    }
    void Pump(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) Frames(1);
    }
    /// A tap, then the frames the answer needs and the guild family's cooldown.
    void TapAndWait(SceneObject& widget, double seconds = 2.1) {
        testsupport::Tap(widget);
        Pump(seconds);
    }
    // Searches the whole popup canvas unless a root is given. Hidden objects are found too, which
    // the tests use to check that a button is not shown. Names such as "Text" or "Donate Button"
    // occur in several places, so those need a root.
    SceneObject& Find(const std::string& name, SceneObject* under = nullptr) {
        SceneObject* found = testsupport::Descendant(under ? *under : *popupCanvas, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    game::UIPopupGuild& Popup() { return *Find("Guild Popup").GetComponent<game::UIPopupGuild>(); }
    // Takes just the live children named "Row": destroyed rows can still be listed, and a list may
    // hold other children.
    std::vector<SceneObject*> Rows(SceneObject& list) {
        std::vector<SceneObject*> out;
        for (const auto& child : list.children())
            if (!child->IsDestroyed() && child->name() == "Row") out.push_back(child.get());
        return out;
    }
    /// The row whose name label reads the name, in the list under `root`.
    SceneObject* RowOf(SceneObject& root, const std::string& listName, const std::string& name) {
        // Lists differ in what they call the name label, so both names are tried. No match gives
        // nullptr, which tests also use to show that a player is gone from a list.
        for (SceneObject* row : Rows(Find(listName, &root)))
            for (const char* label : {"Text", "Name Text"})
                if (SceneObject* text = row->FindChild(label); text && text->GetComponent<engine::ui::Text>()->text == name)
                    return row;
        return nullptr;
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (SceneObject* alert : AlertsUnder(game::UIManager::kPopupCanvas))
            texts.push_back(alert->GetComponent<game::UIPopupAlert>()->contentText->text);
        return texts;
    }
    /// Answers the newest alert (yes, or the close of a one-button alert) and returns its text.
    std::string Answer(bool yes = true) {
        // The last alert listed is taken as the newest. Its text is copied before the button is
        // pressed, since the press may close the alert. Without an alert the test is marked as
        // failed but goes on with an empty text. The closing wait covers a request the answer may
        // send.
        auto alerts = AlertsUnder(game::UIManager::kPopupCanvas);
        if (alerts.empty()) {
            ADD_FAILURE() << "no alert shows";
            return "";
        }
        auto* alert = alerts.back()->GetComponent<game::UIPopupAlert>();
        const std::string text = alert->contentText->text;
        if (yes) alert->OnAcceptButton();
        else alert->OnCancelButton();
        Pump(2.1);
        return text;
    }
    void Type(SceneObject& field, const std::string& text) { field.GetComponent<engine::ui::InputField>()->SetText(text); }
    // Returns the first column of the first row, or -1 when there is no row, so a missing record
    // does not read as zero.
    int64_t Count(const std::string& sql, const std::string& bind) {
        return world->WithStore([&](server::Store& st) {
            auto q = st.Prepare(sql);
            q.Bind(1, bind);
            return q.Step() ? q.Int(0) : int64_t{-1};
        });
    }
    // True for membership in whatever guild; a test that cares which one has to join the guilds
    // table itself.
    bool IsMember(const Player& p) { return Count("SELECT COUNT(*) FROM guild_members WHERE player_id = ?", p.id) == 1; }
    // The balance on the server, not the client's copy, so it proves what was really charged.
    int64_t Gems(const Player& p) {
        return world->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, p.id, "GE"); });
    }

    Player alice, bob, carol;
};

TEST_F(GuildScreens, TheMasterKicksFromTheCogMenuAndLetsBackFromTheKickList) {
    AlicesGuild(false);
    // Stage 38 against Alice's 30: an order by stage alone would put Carol first, so the check of
    // the first row shows that the master's place does not depend on it.
    Seed(carol, 0, 38); // ahead of the master, still under her
    for (const Player* p : {&bob, &carol}) ASSERT_EQ(Script(*p, "guildJoin", {{"guildId", alice.id}})["error"], false);
    OpenAs(alice);
    SceneObject& popup = Popup().gameObject();
    ASSERT_TRUE(Find("Guild Group", &popup).activeSelf());
    for (const char* shown : {"Guild Setting Button", "Kick List Button", "Delete Guild Button"})
        EXPECT_TRUE(Find(shown, &popup).activeSelf()) << shown;
    EXPECT_FALSE(Find("Leave Button", &popup).activeSelf());
    EXPECT_FALSE(Find("Applicant Button", &popup).activeSelf()) << "a public guild takes no applicants";
    ASSERT_EQ(Rows(Find("Member List", &popup)).size(), 3u);
    EXPECT_EQ(Rows(Find("Member List", &popup)).front()->FindChild("Text")->GetComponent<engine::ui::Text>()->text, "Alice")
        << "the master's row first";

    // one cog menu at a time; a cancelled kick keeps the member
    SceneObject* bobRow = RowOf(popup, "Member List", "Bob");
    SceneObject* carolRow = RowOf(popup, "Member List", "Carol");
    ASSERT_TRUE(bobRow && carolRow);
    // Opening the menu sends no request, so a fifth of a second is enough. The same goes for the
    // Kick Button, which first asks for confirmation.
    TapAndWait(Find("Cog Button", bobRow), 0.2);
    EXPECT_TRUE(Find("Kick Button", bobRow).activeSelf());
    TapAndWait(Find("Cog Button", carolRow), 0.2);
    EXPECT_FALSE(Find("Kick Button", bobRow).activeSelf()) << "the other row's menu closes";
    TapAndWait(Find("Kick Button", carolRow), 0.2);
    EXPECT_EQ(Answer(false), "Kick Carol out of the guild?");
    EXPECT_TRUE(IsMember(carol));

    // Bob's menu was closed when Carol's opened, so it has to be opened again before his Kick
    // Button can be tapped.
    TapAndWait(Find("Cog Button", bobRow), 0.2);
    TapAndWait(Find("Kick Button", bobRow), 0.2);
    EXPECT_EQ(Answer(), "Kick Bob out of the guild?");
    EXPECT_FALSE(IsMember(bob)) << "out of the guild on the server";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_kicks WHERE player_id = ?", bob.id), 1);
    // The lists are looked up anew after the kick; row pointers taken before it are not used from
    // here on.
    EXPECT_EQ(Rows(Find("Member List", &popup)).size(), 2u);
    EXPECT_EQ(RowOf(popup, "Member List", "Bob"), nullptr);

    // the kick list shows him; letting him back empties it on the server and on the screen
    TapAndWait(Find("Kick List Button", &popup));
    SceneObject& kicked = Find("Guild Kick List Popup");
    ASSERT_TRUE(kicked.activeSelf());
    EXPECT_FALSE(Find("Empty Info Text", &kicked).activeSelf());
    SceneObject* row = RowOf(kicked, "Row List", "Bob");
    ASSERT_NE(row, nullptr);
    TapAndWait(Find("Kick Cancel Button", row));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_kicks WHERE player_id = ?", bob.id), 0);
    EXPECT_TRUE(Rows(Find("Row List", &kicked)).empty());
    EXPECT_TRUE(Find("Empty Info Text", &kicked).activeSelf());
    PressBack();
    Pump(0.5);
    EXPECT_FALSE(kicked.activeSelf()) << "back closes the list";
}

TEST_F(GuildScreens, AMemberSeesNoMastersButtonsAndTheServerRefusesTheirKick) {
    AlicesGuild(false);
    for (const Player* p : {&bob, &carol}) ASSERT_EQ(Script(*p, "guildJoin", {{"guildId", alice.id}})["error"], false);
    OpenAs(bob);
    SceneObject& popup = Popup().gameObject();
    for (const char* hidden : {"Guild Setting Button", "Kick List Button", "Delete Guild Button", "Applicant Button"})
        EXPECT_FALSE(Find(hidden, &popup).activeSelf()) << hidden;
    EXPECT_TRUE(Find("Leave Button", &popup).activeSelf());
    for (SceneObject* row : Rows(Find("Member List", &popup))) EXPECT_FALSE(Find("Cog Button", row).activeSelf());

    // the device's hiding only spares a request: the server holds the right
    Pump(2.1);
    // The Cog Button is hidden for Bob, so the controller is called directly, just as a client
    // that ignored the hiding would do. The server's refusal then shows as an alert and Carol
    // stays.
    game::OutgameGuild::KickGuildMember(*controller, carol.id, "Carol");
    Pump(0.5);
    EXPECT_EQ(Alerts(), std::vector<std::string>{game::UiText("message_guild_kick_failed")});
    EXPECT_TRUE(IsMember(carol));
}

TEST_F(GuildScreens, ApplicantsAreAcceptedAndRefusedAndAFullGuildTakesNoneMore) {
    AlicesGuild(true);
    for (const Player* p : {&bob, &carol}) ASSERT_EQ(Script(*p, "guildPrivateJoin", {{"guildId", alice.id}})["error"], false);
    // The count of applicants last seen is kept in the preferences. Setting it to 0 makes the two
    // waiting applicants new, so the alert mark must show until the list is opened.
    engine::Prefs::SetInt("applicant_list_count", 0);
    OpenAs(alice);
    SceneObject& popup = Popup().gameObject();
    ASSERT_TRUE(Find("Applicant Button", &popup).activeSelf()) << "a private guild's master";
    EXPECT_TRUE(Find("Applicant List Alert", &popup).activeSelf()) << "two applied since the list was last read";

    TapAndWait(Find("Applicant Button", &popup));
    SceneObject& list = Find("Guild Applicant Popup");
    ASSERT_TRUE(list.activeSelf());
    EXPECT_FALSE(Find("Applicant List Alert", &popup).activeSelf()) << "read now";
    ASSERT_EQ(Rows(Find("Row List", &list)).size(), 2u);
    SceneObject* bobRow = RowOf(list, "Row List", "Bob");
    ASSERT_NE(bobRow, nullptr);
    EXPECT_EQ(Find("Stage Text", bobRow).GetComponent<engine::ui::Text>()->text, "Stage 30");
    TapAndWait(Find("Accept Button", bobRow));
    EXPECT_TRUE(IsMember(bob)) << "a member on the server";
    EXPECT_EQ(Rows(Find("Member List", &popup)).size(), 2u);
    // The accepted applicant leaves the list at once, so Carol's is the one row left for the
    // refusal.
    ASSERT_EQ(Rows(Find("Row List", &list)).size(), 1u);

    TapAndWait(Find("Refuse Button", RowOf(list, "Row List", "Carol")));
    EXPECT_FALSE(IsMember(carol));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_applicants WHERE player_id = ?", carol.id), 0);
    EXPECT_TRUE(Find("Empty Info Text", &list).activeSelf());

    // a guild at its cap: the acceptance is refused with its reason and nobody joins
    ASSERT_EQ(Script(carol, "guildPrivateJoin", {{"guildId", alice.id}})["error"], false);
    world->WithStore([&](server::Store& st) {
        auto group = st.Prepare("SELECT group_id FROM guild_members WHERE player_id = ?");
        // The member rows need the group id, which is read from Alice's own row; the statement
        // must be stepped before its column can be read.
        group.Bind(1, alice.id).Step();
        const std::string id = group.Text(0);
        for (int i = 0; i < 6; ++i) // with Alice and Bob the first level's eight
            st.Prepare("INSERT INTO guild_members (player_id, group_id, name, joined_at) VALUES (?, ?, 'filler', 0)")
                .Bind(1, "filler-" + std::to_string(i))
                .Bind(2, id)
                .Run();
        return 0;
    });
    // Closing and opening the popup makes it load the list again; what it showed before was the
    // empty list from before Carol's second application.
    TapAndWait(Find("Close Button", &list), 0.5);
    TapAndWait(Find("Applicant Button", &popup));
    ASSERT_TRUE(list.activeSelf());
    TapAndWait(Find("Accept Button", RowOf(list, "Row List", "Carol")));
    EXPECT_EQ(Alerts(), std::vector<std::string>{game::UiText("message_guild_member_full")});
    EXPECT_FALSE(IsMember(carol));
    EXPECT_EQ(Rows(Find("Row List", &list)).size(), 1u) << "the list keeps its row";
}

TEST_F(GuildScreens, AMembersLastActiveTimeCountsHoursFromTheViewersOwn) {
    GameClient(alice);
    const int32_t own = 1000;
    // Times are in hours, and days are whole days, rounded down: 1000 - 905 = 95 hours gives 3
    // days, 100 gives 4, 191 gives 7 and 200 gives 8. A time ahead of the viewer's counts by its
    // distance, so 1005 reads 5 h. A last time of -1 or a missing viewer time is unknown. The
    // colour changes between 3 and 4 days and again between 7 and 8.
    const struct {
        int32_t last;
        const int32_t* viewer;
        std::string text;
        int colour;
    } cases[] = {
        {-1, &own, "Unknown", 0},        {900, nullptr, "Unknown", 0},   {1000, &own, "Just now", 1},
        {1005, &own, "5 h ago", 1},       {970, &own, "1 days ago", 1},   {905, &own, "3 days ago", 1},
        {900, &own, "4 days ago", 2},     {809, &own, "7 days ago", 2},   {800, &own, "8 days ago", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::ListItemGuildMember::TimeConverter(c.last, c.viewer), std::make_pair(c.text, c.colour)) << c.last;
}

TEST_F(GuildScreens, ARowTakesOneTapIn500Milliseconds) {
    double now = 10000;
    // Replaces the fixture's clock with a local number, so time passes only where the loop below
    // adds to it.
    game::UIViewMain::SetDeviceClock([&now] { return now; });
    int64_t last = 0;
    // A refused tap does not restart the wait. After the tap at 10000, those at 10400 and 10499
    // are refused; the one at 10600 passes because it is 600 ms after the accepted one, though
    // only 101 after the last refused. Exactly 500 ms, at 11100, passes too.
    const struct {
        double after;
        bool passes;
    } taps[] = {{0, true}, {400, false}, {99, false}, {101, true}, {500, true}}; // ms after the tap before
    for (const auto& t : taps) {
        now += t.after;
        EXPECT_EQ(game::AcceptRowClick(last), t.passes) << t.after;
    }
}

TEST_F(GuildScreens, TheMasterChangesTheSettingsWithinTheirBounds) {
    AlicesGuild(false);
    OpenAs(alice);
    SceneObject& popup = Popup().gameObject();
    TapAndWait(Find("Guild Setting Button", &popup));
    SceneObject& dialog = Find("Guild Setting Popup");
    ASSERT_TRUE(dialog.activeSelf());
    EXPECT_EQ(Find("Notice Field", &dialog).GetComponent<engine::ui::InputField>()->text(), "hello");
    EXPECT_EQ(Find("Required Stage Field", &dialog).GetComponent<engine::ui::InputField>()->text(), "11");
    auto* setting = dialog.GetComponent<game::UIPopupGuildSetting>();
    EXPECT_EQ(setting->selectedGuildFlagIndex, 1);

    // unchanged: the dialog closes without a request
    TapAndWait(Find("Confirm Button", &dialog));
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_TRUE(Alerts().empty());

    TapAndWait(Find("Guild Setting Button", &popup));
    ASSERT_TRUE(dialog.activeSelf());
    // Each row breaks one rule further down the order. With 101 characters and stage 10 both are
    // wrong and the notice is reported; with 100 the notice passes and the stage is reported. Text
    // that is no number gets the same alert as a number out of range.
    const struct {
        std::string notice, stage, alert;
    } refused[] = {
        {std::string(101, 'a'), "10", "message_guild_notice_format_wrong"}, // the notice is judged first
        {std::string(100, 'a'), "10", "message_guild_required_stage_progress_wrong"},
        {"ok", "41", "message_guild_required_stage_progress_wrong"}, // past the last stage of the two worlds
        {"ok", "twenty", "message_guild_required_stage_progress_wrong"},
    };
    for (const auto& r : refused) {
        Type(Find("Notice Field", &dialog), r.notice);
        Type(Find("Required Stage Field", &dialog), r.stage);
        // These refusals are made on the device, so the wait is short and the dialog stays open
        // for the next row.
        TapAndWait(Find("Confirm Button", &dialog), 0.3);
        EXPECT_EQ(Answer(), game::UiText(r.alert)) << r.stage;
        EXPECT_TRUE(dialog.activeSelf());
    }
    // Name, notice and stage are not sent by a refused confirm: the server's record still has the
    // values the guild was made with.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guilds WHERE notice = 'hello' AND required_stage = 11 AND guild_id = ?", alice.id), 1);

    Type(Find("Notice Field", &dialog), "raids at nine");
    Type(Find("Required Stage Field", &dialog), "40");
    // The children of the list stand in flag order, so the child at 3 is flag 3. Choosing it must
    // also take the mark off flag 1, the guild's old one.
    TapAndWait(*Find("Flag List", &dialog).children()[3], 0.2);
    EXPECT_EQ(setting->selectedGuildFlagIndex, 3);
    EXPECT_TRUE(Find("Flag List", &dialog).children()[3]->FindChild("Selected Icon")->activeSelf());
    EXPECT_FALSE(Find("Flag List", &dialog).children()[1]->FindChild("Selected Icon")->activeSelf());
    testsupport::Tap(Find("Private Toggle", &dialog));
    TapAndWait(Find("Confirm Button", &dialog));
    EXPECT_FALSE(dialog.activeSelf());
    // One query holds all four changed values, so a count of 1 means they were saved together on
    // Alice's guild.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guilds WHERE notice = 'raids at nine' AND required_stage = 40 AND flag_index = 3 "
                    "AND is_private = 1 AND guild_id = ?",
                    alice.id),
              1);
    EXPECT_TRUE(Find("Applicant Button", &popup).activeSelf()) << "private now: the applicants' button";

    // the server holds its own bound whatever a device sends
    EXPECT_EQ(Script(alice, "guildSettingEdit", {{"guildNotice", ""}, {"guildFlagIndex", 0}, {"requiredStageProgress", 41},
                                                 {"isPrivate", false}})["reasonOfError"],
              "invalid_required_stage");
}

TEST_F(GuildScreens, TheCreationDialogChecksItsFieldsInOrderThenFoundsTheGuild) {
    // The server charges the price and the client has its own copy of the balance, so both get
    // 5000.
    Seed(alice, 5000);
    OpenAs(alice, 5000);
    SceneObject& popup = Popup().gameObject();
    ASSERT_TRUE(Find("No Guild Group", &popup).activeSelf());
    TapAndWait(Find("Create Button", &popup), 2.1);
    SceneObject& dialog = Find("Guild Create Popup");
    ASSERT_TRUE(dialog.activeSelf()) << ::testing::PrintToString(Alerts()) << ::testing::PrintToString(logLines);
    EXPECT_EQ(Find("Required Stage Field", &dialog).GetComponent<engine::ui::InputField>()->text(), "11") << "the opening stage";
    // the price in gems, grouped as prices are elsewhere
    EXPECT_EQ(Find("Create Price Text", &dialog).GetComponent<engine::ui::Text>()->text, "3,000");
    EXPECT_TRUE(Find("Create Price Gem Icon", &dialog).GetComponent<engine::ui::Image>()->sprite.has_value());
    // The checks run name, notice, then stage: "Knights!" with a 101 character notice and stage 10
    // is wrong in all three and reports the name. The last row is well formed in each field and is
    // refused for the name's content.
    const struct {
        std::string name, notice, stage, alert;
    } refused[] = {
        {"x", "", "11", "message_guild_name_limit"},
        {"", "", "11", "message_guild_name_limit"},
        {"Knights!", std::string(101, 'a'), "10", "message_guild_name_limit"},
        {"Knights", std::string(101, 'a'), "10", "message_guild_notice_format_wrong"},
        {"Knights", std::string(100, 'a'), "10", "message_guild_required_stage_progress_wrong"},
        {"Knights", "", "41", "message_guild_required_stage_progress_wrong"},
        {"admin", "", "11", "message_guild_name_bad"},
    };
    for (const auto& r : refused) {
        Type(Find("Name Field", &dialog), r.name);
        Type(Find("Notice Field", &dialog), r.notice);
        Type(Find("Required Stage Field", &dialog), r.stage);
        TapAndWait(Find("Create Button", &dialog), 0.3);
        EXPECT_EQ(Answer(), game::UiText(r.alert)) << r.name << " / " << r.stage;
    }
    // The server's balance is what counts here; had one of the refused tries founded a guild, 3000
    // gems would be gone.
    EXPECT_EQ(Gems(alice), 5000) << "nothing was sent";

    Type(Find("Name Field", &dialog), "Knights 2");
    Type(Find("Notice Field", &dialog), "");
    Type(Find("Required Stage Field", &dialog), "40");
    // Picks the flag at index 2, which the query below expects as flag_index, so the dialog's
    // choice is followed through to the server.
    TapAndWait(*Find("Flag List", &dialog).children()[2], 0.2);
    TapAndWait(Find("Create Button", &dialog));
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guilds WHERE name = 'Knights 2' AND required_stage = 40 AND flag_index = 2 AND guild_id = ?",
                    alice.id),
              1);
    // 5000 less the price of 3,000 shown in the dialog.
    EXPECT_EQ(Gems(alice), 2000);
}

TEST_F(GuildScreens, GemsAreDonatedWithTheSliderOnceADay) {
    AlicesGuild(false);
    world->WithStore([&](server::Store& st) {
        // Sets the balance outright, so the sums below rest on 2000 and not on what founding the
        // guild left over.
        server::SetCurrencyAmount(st, alice.id, "GE", 2000);
        return 0;
    });
    OpenAs(alice, 2000);
    SceneObject& popup = Popup().gameObject();
    TapAndWait(Find("Donate Button", &popup));
    SceneObject& dialog = Find("Guild Donate Popup");
    ASSERT_TRUE(dialog.activeSelf());
    auto* slider = Find("Donate Value Slider", &dialog).GetComponent<engine::ui::Slider>();
    // One step of the slider is 100 gems: ten steps make the 1000 shown as the maximum, and a
    // value of 3 makes 300.
    EXPECT_EQ(slider->maxValue(), 10);
    EXPECT_EQ(Find("Max Value Text", &dialog).GetComponent<engine::ui::Text>()->text, "1000");
    slider->SetValue(3);
    EXPECT_EQ(Find("Donate Value Text", &dialog).GetComponent<engine::ui::Text>()->text, "300");
    TapAndWait(Find("Donate Button", &dialog));
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_EQ(Gems(alice), 1700) << "charged on the server";
    EXPECT_EQ(Count("SELECT gem_donations FROM guild_player_state WHERE player_id = ?", alice.id), 1) << "and counted";
    // 300 gems brought 30 exp, so a full step of 100 gems is worth 10.
    EXPECT_EQ(Count("SELECT exp FROM guilds WHERE guild_id = ?", alice.id), 30);
    EXPECT_FALSE(Find("Donate Button", &popup).GetComponent<engine::ui::Button>()->interactable()) << "today's is given";

    // a second one today is the server's to refuse, and costs nothing
    game::OutgameGuild::GuildDonate(*controller, 100);
    Pump(0.5);
    EXPECT_EQ(Alerts(), std::vector<std::string>{game::UiText("message_etc") + "CODE: 148"});
    EXPECT_EQ(Gems(alice), 1700);
}

TEST_F(GuildScreens, TheDonationSliderOffersWhatTheGuildAndTheGemsAllow) {
    // With 10 exp a step, level 19 at 1865 of 1900 lacks 35 exp, which leaves 3 whole steps; at
    // 1895 it lacks 5, less than a step, yet one is still offered. Level 18 with 1800 to go gets
    // the full ten.
    const struct {
        int32_t level, exp, nextExp, steps;
    } steps[] = {{18, 0, 1800, 10}, {19, 1865, 1900, 3}, {19, 1895, 1900, 1},};
    for (const auto& s : steps)
        EXPECT_EQ(game::UIPopupGuildDonate::Steps(true, s.level, s.exp, s.nextExp, 20), s.steps) << s.level << " " << s.exp;
    EXPECT_EQ(game::UIPopupGuildDonate::Steps(false, 19, 1895, 1900, 20), 10) << "no guild record: the full ten";

    GameClient(alice);
    client->Inventory()->Gem(250);
    auto& dialog = *Find("Guild Donate Popup").GetComponent<game::UIPopupGuildDonate>();
    dialog.Open();
    Pump(0.3);
    EXPECT_TRUE(dialog.donateButton->interactable());
    // 250 gems pay for two steps (200) but not for three (300). Going back to 2 checks that the
    // button is enabled again and not just switched off once.
    const struct {
        float value;
        bool enabled;
    } amounts[] = {{2, true}, {3, false}, {2, true}};
    for (const auto& a : amounts) {
        dialog.donateValueSlider->SetValue(a.value);
        EXPECT_EQ(dialog.donateButton->interactable(), a.enabled) << a.value;
    }
}

TEST_F(GuildScreens, AGuildFoundByItsIdIsChosenAndJoined) {
    Seed(carol, 5000);
    ASSERT_EQ(Script(carol, "guildCreate", {{"guildName", "Lancers"}, {"guildFlagIndex", 4}, {"guildNotice", "open doors"},
                                           {"isPrivate", false}, {"requiredStageProgress", 11}})["error"],
              false);
    // Alice needs no gems to join, but she does need a stage of at least 11; the default of 30 is
    // what this call is for.
    Seed(alice, 0);
    OpenAs(alice);
    SceneObject& popup = Popup().gameObject();
    ASSERT_TRUE(Find("No Guild Group", &popup).activeSelf());
    EXPECT_EQ(Find("Text", &Find("Guild Tab Button", &popup)).GetComponent<engine::ui::Text>()->text,
              game::UiText("button_tab_guild_search"));
    auto* search = Find("Guild Search Button", &popup).GetComponent<engine::ui::Button>();
    auto* join = Find("Guild Join Button", &popup).GetComponent<engine::ui::Button>();
    EXPECT_FALSE(join->interactable()) << "nothing chosen yet";

    // 14 characters are one short of the shortest id the search accepts, so the button must stay
    // disabled until the whole id is typed.
    Type(Find("Guild Id Field", &popup), carol.id.substr(0, 14));
    EXPECT_FALSE(search->interactable());
    Type(Find("Guild Id Field", &popup), carol.id);
    ASSERT_TRUE(search->interactable());
    TapAndWait(Find("Guild Search Button", &popup));
    auto rows = Rows(Find("Recommend List", &popup));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Find("Text", rows[0]).GetComponent<engine::ui::Text>()->text, "Lancers");
    EXPECT_EQ(Find("Ranking Text", rows[0]).GetComponent<engine::ui::Text>()->text, "#1") << "the first guild of the ranking";
    EXPECT_EQ(Find("Need Stage Text", rows[0]).GetComponent<engine::ui::Text>()->text, "Stage: 11");
    // Carol alone out of the eight places a first level guild has.
    EXPECT_EQ(Find("Member Info Text", rows[0]).GetComponent<engine::ui::Text>()->text, "1/8");

    // Choosing a row fills the details and enables the Guild Join Button but sends nothing, hence
    // the short wait.
    TapAndWait(*rows[0], 0.2);
    EXPECT_EQ(Find("Selected Name Text", &popup).GetComponent<engine::ui::Text>()->text, "Lancers");
    EXPECT_EQ(Find("Selected Notice Text", &popup).GetComponent<engine::ui::Text>()->text, "open doors");
    ASSERT_TRUE(join->interactable());
    TapAndWait(Find("Guild Join Button", &popup));
    EXPECT_TRUE(IsMember(alice)) << "a member on the server";
    // Member rows carry the group id, not the guild's name, so the guilds table is joined to prove
    // that it is Lancers she entered.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_members m JOIN guilds g ON g.group_id = m.group_id WHERE m.player_id = ? "
                    "AND g.name = 'Lancers'",
                    alice.id),
              1);
    EXPECT_TRUE(Find("Guild Group", &popup).activeSelf());
    EXPECT_EQ(Find("Guild Id Text", &popup).GetComponent<engine::ui::Text>()->text, "(ID: " + carol.id + ")");
    EXPECT_EQ(Find("Text", &Find("Guild Tab Button", &popup)).GetComponent<engine::ui::Text>()->text,
              game::UiText("button_tab_guild_info"));
    TapAndWait(Find("Copy Id Button", &popup), 0.3);
    EXPECT_EQ(engine::Clipboard::GetText(), carol.id);
    EXPECT_EQ(Answer(), game::UiText("message_copy_id"));
}

TEST_F(GuildScreens, AfterLeavingTheGuildTabOnlyTellsTheTimeBeforeAnotherJoin) {
    AlicesGuild(false);
    ASSERT_EQ(Script(bob, "guildJoin", {{"guildId", alice.id}})["error"], false);
    ASSERT_EQ(Script(bob, "guildLeave")["error"], false);
    // The clock moves on after the leave and before the game signs in. Of 172800 seconds, 140093
    // have passed and 32707 are left: 9 hours are 32400, and the other 307 are 5 minutes and 7
    // seconds.
    serverNow += std::chrono::seconds(172800 - 32707); // 9:05:07 of the two days' wait left
    OpenAs(bob);
    // Starts from the ranking, tab 0, so the unchanged tab id below shows that the tap on the
    // guild tab was turned down.
    Popup().ShowTab(0);
    TapAndWait(Find("Guild Tab Button", &Popup().gameObject()));
    EXPECT_EQ(Popup().currentTabId, 0) << "it stays on the ranking";
    auto* toast = controller->uiPopupToast.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->toastText->text, game::Format(game::UiText("message_info_left_time_rejoin_guild"), "09:05:07"));
}

TEST_F(GuildScreens, TheJoinWaitAndTheIdSearchReadTheirRules) {
    // Hours are not turned into days, so the full two days read 48:00:00, and each part is padded
    // to two digits.
    const struct {
        int32_t seconds;
        const char* text;
    } waits[] = {{32707, "09:05:07"}, {36000, "10:00:00"}, {59, "00:00:59"}, {172800, "48:00:00"}};
    for (const auto& w : waits) EXPECT_EQ(game::UIPopupGuild::JoinCoolTimeText(w.seconds), w.text) << w.seconds;
    // Spaces are left out before the length is judged, and 15 characters must remain. "ABCD EFGH
    // IJKL MNOP" keeps 16 and passes; "ABCD EFGH IJKL M" is 16 long but keeps 13 and fails, as do
    // 15 bare spaces. Hyphens are not accepted.
    const struct {
        const char* id;
        bool searchable;
    } ids[] = {{"ABCDEFGHIJKLMN", false},  {"ABCDEFGHIJKLMNO", true}, {"ABCD EFGH IJKL MNOP", true},
               {"ABCD-EFGH-IJKL-MNOP", false}, {"               ", false}, {"ABCD EFGH IJKL M", false}};
    for (const auto& i : ids) EXPECT_EQ(game::UIPopupGuild::IsSearchableGuildId(i.id), i.searchable) << i.id;
}

TEST_F(GuildScreens, TheRankingShowsMedalsForTheFirstThreeAndThePlayersOwnGuildAboveThem) {
    for (const Player* p : {&alice, &bob, &carol}) Seed(*p, 5000);
    Player dave = NewPlayer("dave-device", "Dave");
    Seed(dave, 5000);
    const char* names[] = {"First", "Second", "Third", "Fourth"};
    // Owners in the order of the names, with Alice last, so her guild falls just outside the
    // medals.
    const Player* owners[] = {&bob, &carol, &dave, &alice};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Script(*owners[i], "guildCreate", {{"guildName", names[i]}, {"guildFlagIndex", 0}, {"guildNotice", ""},
                                                    {"isPrivate", false}, {"requiredStageProgress", 11}})["error"],
                  false);
        world->WithStore([&](server::Store& st) {
            // Scores 400, 300, 200 and 100 fix the order without a tie. They are written before
            // the game opens, so the ranking it loads already has them.
            st.Prepare("UPDATE guilds SET score = ? WHERE guild_id = ?").Bind(1, 400 - 100 * i).Bind(2, owners[i]->id).Run();
            return 0;
        });
    }
    OpenAs(alice);
    TapAndWait(Find("Ranking Tab Button", &Popup().gameObject()));
    SceneObject& popup = Popup().gameObject();
    auto rows = Rows(Find("Ranking List", &popup));
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Find("Text", rows[i]).GetComponent<engine::ui::Text>()->text, names[i]);
        // A row shows either the medal or the number: places 1 to 3 have the icon, and place 4 has
        // the text.
        EXPECT_EQ(Find("Rank Icon", rows[i]).activeSelf(), i < 3) << i;
        EXPECT_EQ(Find("Rank Text", rows[i]).activeSelf(), i == 3) << i;
    }
    // MedalColor counts places from 1 while the rows count from 0, so row 1 is compared with place
    // 2.
    EXPECT_EQ(Find("Rank Icon", rows[1]).GetComponent<engine::ui::Image>()->color, game::ListItemGuildRanking::MedalColor(2));
    EXPECT_EQ(Find("Rank Text", rows[3]).GetComponent<engine::ui::Text>()->text, "4");
    // A separate row outside the Ranking List, so Alice's guild appears twice: as the fourth row
    // there and here with the same place.
    SceneObject& own = Find("My Guild Ranking", &popup);
    EXPECT_FALSE(Find("No Guild Panel", &own).activeSelf());
    EXPECT_EQ(Find("Text", &own).GetComponent<engine::ui::Text>()->text, "Fourth");
    EXPECT_EQ(Find("Rank Text", &own).GetComponent<engine::ui::Text>()->text, "4");
}

} // namespace
