// Every screen of the game at 1280 x 720, measured with the window's fonts: the main screen, its more
// menu, and each popup the main scene builds, opened one at a time. A screen fails when a text does not
// fit its box or is drawn over another, or a control lies off the screen, over another control or
// outside its popup. Screens are found from the scene, so a new popup is checked once it is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/LayoutCheck.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/ui/account/UIPopupReport.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/chat/UIPopupChatBlock.h"
#include "game/ui/event/UIPopupSlotMachine.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/reward/UIPopupAttendanceEvent.h"
#include "game/ui/view/UIViewPowerSaving.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRewards.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupRanking.h"
#include "game/ui/sidemodes/UIPopupBattleSweep.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/rune/UIPopupAutoMerge.h"
#include "game/ui/rune/UIPopupRune.h"
#include "game/ui/UiText.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/modes/UIViewGuildRaid.h"
#include "game/modes/UIViewPurgatory.h"
#include "game/modes/UIViewRaid.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/modes/UIViewRuneDungeon.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/outgame/OutgameEvents.h"
#include "game/ui/event/UIPopupDungeonPass.h"
#include "game/model/TowerModel.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/modes/UIPopupTowerPlayer.h"
#include "game/ui/summon/UIPopupSummonResult.h"
#include "game/outgame/OutgameShop.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace engine;

// The screens that open only with values, opened on their first tab as their openers open them.
template <class Popup, class Open> bool OpenAs(game::UIPopup& popup, Open open) {
    auto* p = dynamic_cast<Popup*>(&popup);
    if (p) open(*p);
    return p != nullptr;
}

bool OpenWithValues(game::UIPopup& p) {
    using namespace game;
    return OpenAs<UIPopupOption>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupBattleSweep>(p, [](auto& q) { q.OpenWithValues("title_rune_dungeon", {0, 300, 700}, {}, 0); }) ||
           OpenAs<UIPopupInbox2>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupSelectAuthMethod>(p, [](auto& q) { q.OpenWithValues(1); }) ||
           OpenAs<UIPopupShop>(p, [](auto& q) { q.OpenWithValues(0, false); }) ||
           OpenAs<UIPopupGuild>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupRanking>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupChatBlock>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupReport>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupRune>(p, [](auto& q) { q.OpenWithValues(0); }) ||
           OpenAs<UIPopupAutoMerge>(p, [](auto& q) { q.OpenWithValues("title_rune", UiText("message_rune_merge_auto"), {}, {}); }) ||
           OpenAs<UIPopupWing>(p, [](auto& q) { q.OpenWithValues("wing_01", true); }) ||
           OpenAs<UIPopupAccessories>(p, [](auto& q) { q.OpenWithValue(); }) ||
           OpenAs<UIPopupSlotMachine>(p, [](auto& q) { q.OpenWithValue(); });
}

class ScreenLayoutTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // a sprite a screen names and the resources lack is a data fault
        spriteHook = Log::AddHook([this](const std::string& line, const std::string&, LogType) {
            if (line.starts_with("Missing sprite") || line.starts_with("Sprites:")) spriteFaults += line + "\n";
        });
        ui::Screen::SetSize(1280, 720);
        game::MercenaryIdentity::ResetShared();
        testsupport::UseTestServer();
        game::RegisterScenes();
        SceneManager::LoadScene(game::MainSceneName());
        Advance(2); // the sign-in, then the first start's fade from black
        view = game::UIViewMain::Instance();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        Log::RemoveHook(spriteHook);
        EXPECT_EQ(spriteFaults, "");
        ui::Screen::Reset();
    }

    void ExpectReadable(const std::string& screen, const SceneObject& root, bool overlaps = true) {
        const auto faults = render::CheckLayout(root, metrics, overlaps);
        EXPECT_TRUE(faults.empty()) << render::DescribeFaults(screen, faults);
    }

    render::TextMetrics metrics;
    game::UIViewMain* view = nullptr;
    int spriteHook = 0;
    std::string spriteFaults;
};

TEST_F(ScreenLayoutTest, TheMainScreenAndItsMoreMenuRead) {
    ExpectReadable("main screen", view->gameObject());
    SceneObject* more = SceneObject::Find("Main Canvas/Main View/More Button");
    ASSERT_NE(more, nullptr);
    Advance(5); // the stage announcement fades
    testsupport::Tap(*more);
    Advance(0.5);
    ASSERT_TRUE(view->moreMenuGroup && view->moreMenuGroup->activeInHierarchy());
    ExpectReadable("more menu", view->gameObject());
}

// The monster hunt's exchange on the shop's EVENT tab, with all its offers (more than the page holds).
TEST_F(ScreenLayoutTest, TheShopsEventTabReadsWithEveryOfferOfTheHunt) {
    game::OutgameShop::ShowShopPopup(game::UIPopupShop::EVENT, false);
    Advance(1);
    game::UIPopupShop* shop = game::OutgameShop::uiPopupShop.get();
    ASSERT_TRUE(shop && shop->gameObject().activeInHierarchy());
    ASSERT_TRUE(shop->_eventItemList);
    EXPECT_EQ(shop->_eventItemList->size(), 4u);
    ExpectReadable("shop, EVENT tab", shop->gameObject());
}

// The side modes' battle views, each on a canvas of its own as its scene builds it, before the start:
// the exit, the timer, the skills, the raid's room number beside the exit, and the room's chat as the
// raid opens it beside its start button.
TEST_F(ScreenLayoutTest, TheSideModeViewsReadBeforeTheStart) {
    using namespace game;
    using Build = std::function<void(SceneObject&)>;
    const std::pair<const char*, Build> views[] = {
        {"raid",
         [](SceneObject& c) {
             UIViewRaid& view = BuildUIViewRaid(c);
             view.roomNumberText->SetText(UiText("raid_room_number") + ": 123456");
             UIPopupChat& chat = BuildUIPopupChat(c);
             chat.isForIngame = true;
             view.HoldChat(chat.gameObject());
             chat.Open();
         }},
        {"guild raid", [](SceneObject& c) { BuildUIViewGuildRaid(c); }},
        {"rune dungeon", [](SceneObject& c) { BuildUIViewRuneDungeon(c); }},
        {"purgatory", [](SceneObject& c) { BuildUIViewPurgatory(c); }},
        {"fallen angel", [](SceneObject& c) { BuildUIViewArenaOfFallenAngel(c); }},
    };
    for (const auto& [name, build] : views) {
        SCOPED_TRACE(name);
        ui::RectTransform& rect = ui::CreateUiObject(std::string(name) + " Canvas");
        SceneObject& canvas = rect.gameObject();
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::CanvasScaler>();
        build(canvas);
        Advance(0.2);
        ExpectReadable(name, canvas);
        Destroy(canvas);
        Frame();
    }
}

TEST_F(ScreenLayoutTest, EveryPopupReadsWhenOpened) {
    int checked = 0;
    for (game::UIPopup* found : FindObjectsOfType<game::UIPopup>(true)) {
        engine::Ref<game::UIPopup> popup(*found);
        const std::string screen = found->gameObject().name() + " (" + found->ClassName() + ")";
        SCOPED_TRACE(screen);
        if (!OpenWithValues(*popup)) popup->Open();
        Advance(0.5);
        if (!popup) continue; // it closed itself for good
        // A screen that opens only with values of its own shows the layout it was built with; its
        // alternatives (two tabs' empty texts, buttons for different editions) may share a place then.
        bool built = false;
        if (!popup->gameObject().activeInHierarchy()) {
            popup->UIPopup::Open();
            Advance(0.5);
            if (!popup) continue;
            built = true;
        }
        if (popup->gameObject().activeInHierarchy()) {
            ExpectReadable(screen + (built ? ", as built" : ""), popup->gameObject(), !built);
            ++checked;
        }
        popup->Close();
        Advance(0.5);
        if (popup && popup->gameObject().activeSelf()) popup->gameObject().SetActive(false);
    }
    EXPECT_GT(checked, 30) << "the main scene's popups were found and opened";
}

} // namespace

namespace {

// The guild tab as its master sees it (every button of the foot, a cog on each other member's row, one
// row's menu open), the master's lists with rows, which the popup walk above opens empty, the ranking
// with medals and the search view with a guild chosen.
TEST_F(ScreenLayoutTest, TheGuildViewsAndListsReadWithTheirRows) {
    using namespace game;
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    ASSERT_NE(live, nullptr);
    const std::string own = live->User()->PlayerId;
    live->myGuildId = own;
    GuildModel& guild = live->guildData;
    guild.GuildManagementData.GuildId = own;
    guild.GuildManagementData.GuildName = "Knights Road"; // the longest name the server takes
    guild.GuildManagementData.GuildNotice = "Donate once a day and join the raids in the evening.";
    guild.GuildManagementData.IsPrivate = true;
    guild.GuildLevel = 7;
    guild.DailyLimitFreeDonateLeft = 1;
    guild.DailyLimitDonateLeft = 1;
    guild.GuildMemberData.MemberCacheDataList = {{{}, own, "Wolfgang Amadeus", 1200, 500000, 123456, 99999},
                                                 {{}, "B", "Bartholomew III", 999, 500030, 65432, 88888},
                                                 {{}, "C", "Cecilia", 40, 500200, 0, 0}};
    guild.ApplicantData.ApplicantList = {{{}, "D", "Desmond the Patient", 1180}};
    guild.GuildManagementData.GuildKickMemberData.KickMemberList = {{{}, "E", "Eustace Longname"}};

    auto* popup = FindObjectsOfType<UIPopupGuild>(true).front();
    popup->UIPopup::Open();
    popup->ShowTab(1);
    Advance(0.5);
    SceneObject* row = testsupport::Descendant(popup->gameObject(), "Row");
    ASSERT_NE(row, nullptr);
    SceneObject* rows = row->parent();
    testsupport::Tap(*testsupport::Descendant(*rows->children().back(), "Cog Button"));
    Advance(0.2);
    EXPECT_TRUE(testsupport::Descendant(*rows->children().back(), "Kick Button")->activeInHierarchy());
    ExpectReadable("guild master's view", popup->gameObject());

    for (const char* name : {"Guild Applicant Popup", "Guild Kick List Popup"}) {
        SceneObject* list = SceneObject::Find(name);
        if (!list) list = testsupport::Descendant(*popup->gameObject().parent(), name);
        ASSERT_NE(list, nullptr) << name;
        list->GetComponent<UIPopup>()->Open();
        Advance(0.5);
        ASSERT_NE(testsupport::Descendant(*list, "Row"), nullptr) << name;
        ExpectReadable(name, *list);
        list->GetComponent<UIPopup>()->Close();
        Advance(0.5);
    }

    // the ranking with its medals and the player's own place, then the search view with a guild chosen
    live->guildRankList = {{{}, "Knights Road", "Wolfgang Amadeus", 1, 120000}, {{}, "Lancers", "Cecilia", 2, 90000},
                           {{}, "Third Rank", "Desmond", 3, 4000}, {{}, "Fourth", "Eustace", 4, 30}};
    guild.Ranking = 1;
    guild.RankingScore = 120000;
    popup->ShowTab(0);
    Advance(0.2);
    ExpectReadable("guild ranking", popup->gameObject());
    live->myGuildId.clear();
    guild.GuildManagementData = {};
    guild.RecommendedGuildData.GuildDataList = {{"ABCDEF0123456789", "Lancers Guild", "Raids every evening, all welcome.", 11, 9, 120, 3, 14, true},
                                                {"0123456789ABCDEF", "Open Road", "", 0, 1, 11, 0, 1, false}};
    guild.GuildApplyData.ApplyGuildList = {"ABCDEF0123456789"};
    popup->ShowTab(1);
    Advance(0.2);
    popup->OnRecommendedGuildSelected("ABCDEF0123456789");
    Advance(0.2);
    ExpectReadable("guild search", popup->gameObject());
}

} // namespace

namespace {

// The screens this change filled: the summon cards turned with their names, grades and copies; the
// guild raid tab with its ranking rows; a tower floor's players; the pass and the shop as a Korean
// player sees them, with their refund links.
TEST_F(ScreenLayoutTest, TheSummonCardsTheRaidRankingTheFloorsPlayersAndTheRefundLinksRead) {
    using namespace game;
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    ASSERT_NE(live, nullptr);

    UIPopupSummonResult& cards = *OutgameSummon::uiPopupSummonResult;
    auto turned = [&](const std::string& screen, SummonType type, const std::vector<std::string>& pulled, bool isNew) {
        cards.OpenWithValues(type, pulled, std::vector<bool>(pulled.size(), isNew), std::vector<bool>(pulled.size(), !isNew));
        Advance(0.5);
        cards.OnSkipButtonClicked();
        Advance(0.5);
        ExpectReadable(screen, cards.gameObject());
        cards.Close();
        Advance(0.5);
    };
    turned("summon result, relics", SummonType::RELIC, {"relic_01", "relic_01", "relic_02", "relic_03", "relic_04", "relic_05", "relic_06"}, true);
    turned("summon result, echoes", SummonType::ECHO, {"echo_01", "echo_02", "echo_02", "echo_03"}, false);

    live->myGuildId = live->User()->PlayerId;
    live->guildData.GuildManagementData.GuildName = "Knights Road";
    live->guildRaidData.rankList = {{{}, "Wolfgang Amadeus", {}, 1, 120000}, {{}, "Cecilia", {}, 2, 900},
                                    {{}, "Desmond the Patient", {}, 3, 40}, {{}, "Eustace Longname", {}, 4, 0}};
    auto* guild = FindObjectsOfType<UIPopupGuild>(true).front();
    guild->UIPopup::Open();
    guild->ShowTab(2);
    Advance(0.5);
    ExpectReadable("guild raid tab", guild->gameObject());
    guild->Close();
    Advance(0.5);
    live->myGuildId.clear();

    TowerFloorModel floor;
    floor.Floor = 2;
    for (int i = 0; i < 12; ++i) floor.CurrentPlayers["p" + std::to_string(i)] = {{}, "Player Number " + std::to_string(i), Json::array()};
    live->TowerFloorPlayers = {TowerFloorModel{}, floor};
    UIPopupTowerPlayer& players = *OutgameControllerModes::uiPopupTowerPlayer;
    players.OpenWithValues(2);
    Advance(0.5);
    ExpectReadable("a tower floor's players", players.gameObject());
    players.Close();
    Advance(0.5);

    OptionManager* options = OptionManager::Instance();
    const auto language = options->Language();
    options->SetLanguage(OptionManager::LanguageModeType::ko);
    UIPopupShop* shop = OutgameShop::uiPopupShop.get();
    shop->OpenWithValues(UIPopupShop::GEM, false);
    Advance(0.5);
    ASSERT_TRUE(shop->refundPolicy->activeInHierarchy());
    ExpectReadable("shop in Korean", shop->gameObject());
    shop->Close();
    Advance(0.5);
    UIPopupDungeonPass& pass = *OutgameEvents::uiPopupDungeonPass;
    pass.Open();
    Advance(0.5);
    EXPECT_TRUE(pass.refundObj->activeSelf());
    ExpectReadable("dungeon pass in Korean", pass.gameObject());
    pass.Close();
    Advance(0.5);
    options->SetLanguage(language);
}

} // namespace

namespace {

// The screens' shared pieces at work: a button built by the layout blocks clicks with the sound
// "Button", and a window narrower than 16:9 fits the canvases by their width (by their height again
// once it is wide).
TEST_F(ScreenLayoutTest, ButtonsClickAndANarrowWindowFitsTheCanvasesByTheirWidth) {
    using namespace game;
    AudioSource* click = nullptr;
    for (const auto& source : SoundManager::Instance()->sounds)
        if (source && source->clip && source->clip->name() == "Sound/Button") click = source.get();
    ASSERT_NE(click, nullptr);
    ASSERT_FALSE(click->isPlaying());
    OutgameShop::ShowShopPopup(UIPopupShop::GEM, false);
    Advance(0.5);
    testsupport::Tap(*OutgameShop::uiPopupShop->gameObject().FindChild("Close Button"));
    EXPECT_TRUE(click->isPlaying()) << "the click of the shop's close button";
    Advance(0.5);

    auto matches = [] {
        std::vector<float> values;
        for (const char* name : {"Main Canvas", UIManager::kPopupCanvas})
            if (SceneObject* canvas = SceneObject::Find(name))
                if (auto* scaler = canvas->GetComponent<ui::CanvasScaler>()) values.push_back(scaler->matchWidthOrHeight);
        return values;
    };
    ui::Screen::SetSize(1024, 768);
    Advance(0.1);
    EXPECT_EQ(matches(), (std::vector<float>{0, 0})) << "a 4:3 window by its width";
    ui::Screen::SetSize(1280, 720);
    Advance(0.1);
    EXPECT_EQ(matches(), (std::vector<float>{1, 1}));
}

} // namespace

namespace {

// Screens whose rows name what they count: the power-saving tally with a row of every kind, and the
// attendance days with the rewards of the event.
TEST_F(ScreenLayoutTest, ThePowerSavingTallyAndTheAttendanceDaysReadWithTheirRows) {
    using namespace game;
    OutgameController* controller = OutgameController::Instance();
    ASSERT_NE(controller, nullptr);
    controller->ShowPowerSavingCanvas();
    controller->PowerSavingUpdateItemAlarm(GameItemType::WEAPON, 1, "weapon_03");
    controller->PowerSavingUpdateItemAlarm(GameItemType::CLASS, 2, "class_02");
    controller->PowerSavingUpdateItemAlarm(GameItemType::MERCENARY, 1, "mercenary_01");
    controller->PowerSavingUpdateItemAlarm(GameItemType::PET, 1, "pet_02");
    controller->PowerSavingUpdateItemAlarm(GameItemType::GOLD, BigInteger::Parse("99720000000").value());
    controller->PowerSavingUpdateItemAlarm(GameItemType::ENHANCE_STONE, BigInteger(1));
    Advance(0.5);
    SceneObject* saving = SceneObject::Find(UIViewPowerSaving::kCanvas);
    ASSERT_NE(saving, nullptr);
    ExpectReadable("power saving", *saving);
    for (int i = 0; i < 3; ++i) testsupport::Tap(*saving->FindChild("Backdrop"));
    Advance(0.5);

    OutgameRewards::Instance()->ShowAttendancePopup();
    UIPopupAttendanceEvent* attendance = nullptr;
    for (int i = 0; i < 120 && !attendance; ++i) {
        Frame();
        attendance = UIPopupAttendanceEvent::Instance();
        if (attendance && !attendance->gameObject().activeInHierarchy()) attendance = nullptr;
    }
    ASSERT_NE(attendance, nullptr);
    Advance(0.5);
    ExpectReadable("attendance", attendance->gameObject());
}

} // namespace
