/*
 * Checks what the client builds out of the data that arrives with a login answer. A fake backend
 * composes that answer from maps the test edits, and one table of keys is run twice through the
 * same client: first with the keys absent, to pin the fallbacks, then with them present. Two
 * smaller tests vary the title data, for a QA build and for a missing event configuration. The
 * last part calls the scroll merge directly, to check how a local copy and the backend's record
 * are weighed and when scrolls are marked as new.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/TitleNamingController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HotTimeManager.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/outgame/LocalServerCache.h"
#include "game/shell/DateText.h"
#include "game/shell/OptionManager.h"
#include "game/shell/Timer.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/ServerWorld.h"
#include "support/SignedInWorld.h"
#include "support/TitleData.h"

using namespace game;
using testsupport::FakeBackend;

namespace {

// Seconds since the Unix epoch by the machine's clock, which is not the fixed time the fake
// backend reports.
int64_t DeviceSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A sign-in whose answer holds the title data, read-only data and profile tags the test sets.
class LoginDataTest : public testsupport::TestWorld {
protected:
    // The fake is registered before the components are created, so they find it in place. Members
    // are initialised in the order they are declared, so the declarations below must keep this
    // order.
    LoginDataTest()
        : backend(services::ServiceRegistry::Use<FakeBackend>()),
          client(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()),
          balance(engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>()),
          hotTime(engine::SceneObject::Create("HotTime").AddComponent<HotTimeManager>()),
          options(engine::SceneObject::Create("Options").AddComponent<OptionManager>()) {
        client.AuthKey = "key";
        // The settings are themselves JSON inside a text, so they are parsed, changed and written
        // back. Opening these two features lets the table's knight road and arena rows expect
        // their data to be loaded.
        Json setting = Json::parse(title.at("setting_json"));
        setting["IsKnightRoadOpen"] = true;
        setting["IsArenaOfFallenAngelOpen"] = true;
        title["setting_json"] = setting.dump();
        // The maps are read through `this` at each login, so a test changes the next answer just
        // by editing them.
        backend.answer = [this](const FakeBackend::Sent& s) {
            if (s.endpoint.starts_with("/Client/LoginWith")) {
                Json titleData = Json::object(), data = Json::object(), tagList = Json::array();
                for (const auto& [key, text] : title) titleData[key] = text;
                // Read-only entries are wrapped in an object with a \"Value\", while title entries
                // are plain text.
                for (const auto& [key, text] : readOnly) data[key] = {{"Value", text}};
                for (const auto& tag : tags) tagList.push_back({{"TagValue", tag}});
                Json payload = {{"TitleData", titleData}, {"UserReadOnlyData", data}};
                // Without tags the profile is left out altogether, which is the case where the
                // server id stays empty.
                if (!tags.empty()) payload["PlayerProfile"] = {{"PlayerId", kPlayer}, {"Tags", tagList}};
                return FakeBackend::Ok({{"PlayerId", kPlayer}, {"SessionTicket", "t"}, {"InfoResultPayload", payload}});
            }
            // The server's time is fixed, so checks on its date don't depend on the day the test
            // runs; the table's `today` has to name the same date.
            if (s.endpoint == "/Client/GetTime") return FakeBackend::Ok({{"Time", "2026-06-01T10:00:00.000Z"}});
            // Other calls are answered as a cloud function that reports no error, so the steps
            // after the login can go on.
            return FakeBackend::Script({{"error", false}});
        };
    }
    // The credentials are static and would outlive this world, leaving the next test signed in.
    ~LoginDataTest() override { BackendClient::ForgetAllCredentials(); }

    std::optional<std::string> SignIn() {
        client.Logout();
        return testsupport::ServerWorld::RunLogin(client, [this] { Frame(); });
    }

    static constexpr const char* kPlayer = "00000000000000AA";
    FakeBackend& backend;
    ServerNetworkManager& client;
    BalanceInfoManager& balance;
    HotTimeManager& hotTime;
    OptionManager& options;
    TitleDocuments title = testsupport::SampleTitleData();
    // With this mark the player counts as set up, so missing records show the client's own
    // fallbacks and not a new player's starter data.
    std::map<std::string, std::string> readOnly{{"is_default_settings_applied", "true"}};
    std::vector<std::string> tags;
};

TEST_F(LoginDataTest, EachKeyFillsItsValueOrTakesItsFallback) {
    using Check = std::function<void(ServerNetworkManager&, bool present)>;
    struct Row {
        // Chooses the map the key is erased from and put back into: title data when true, the
        // player's read-only data when false.
        bool titleKey;
        const char* key;
        std::string text; // the value when present; title keys present: the sample's document
        Check check;
    };
    const int64_t fiveHoursAgo = DeviceSeconds() - 5 * 3600;
    const std::string today = datetext::FormatDate(std::chrono::sys_days(std::chrono::year(2026) / 6 / 1));
    // Each check runs in both passes, with `p` telling it which one. Where a fallback isn't zero
    // or empty, the value when present is chosen to differ from it. The device timestamp row uses
    // 2 * 86400 - 1 = 172799 seconds, one second short of day 2, so it must come out as day 1:
    // whole days are counted without rounding up.
    const Row rows[] = {
        {true, "balance_echo_etc", "",
         [&](ServerNetworkManager&, bool p) { EXPECT_EQ(balance.RewardEchoStone.empty(), !p); }},
        {true, "hot_time_event", "", [&](ServerNetworkManager&, bool p) { EXPECT_EQ(hotTime.IsLoadJsonEnd(), p); }},
        {true, "attendance_event_data", "",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.attendanceEventInfo != nullptr, p); }},
        {true, "comeback_event_data", "",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.comebackEventInfo != nullptr, p); }},
        {true, "growth_support_free_reward_table", "",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.freeGrowthRewardTable != nullptr, p); }},
        {true, "playtime_reward_table", "",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.playtimeRewardList != nullptr, p); }},
        {true, "enchant_scroll_data", "",
         [](ServerNetworkManager&, bool p) {
             // Nothing is claimed for the absent case: the list is static, so it doesn't belong to
             // this client's sign-in alone.
             if (p) {
                 EXPECT_FALSE(ServerNetworkManager::EnchantScrollList().empty());
             }
         }},
        {true, "arena_of_fallen_angel_data", "",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.fallenAngelConfigList.empty(), !p); }},
        {false, "user_data", R"({"TimeStamp": 5, "StageProgress": 7, "SelectedStage": 6})",
         [](ServerNetworkManager& c, bool p) {
             // An ASSERT inside a check leaves only that check, so the remaining rows still run.
             ASSERT_NE(c.User(), nullptr);
             EXPECT_EQ(c.User()->PlayerId, kPlayer);
             // The fallback is 0, not the stage 1 of a new player's starter records, because the
             // default set-up is skipped here.
             EXPECT_EQ(c.User()->StageProgress, p ? 7 : 0);
         }},
        {false, "inventory_data", R"({"TimeStamp": 5, "Gold": "123"})",
         [](ServerNetworkManager& c, bool p) {
             ASSERT_NE(c.Inventory(), nullptr);
             EXPECT_EQ(c.Inventory()->Gold, BigInteger(p ? 123 : 0));
         }},
        {false, "important_item_inventory", R"({"SkyStone": 5, "SkyEmber": 6})",
         [](ServerNetworkManager& c, bool p) {
             EXPECT_EQ(c.Inventory()->SkyStone, p ? 5 : 0);
             EXPECT_EQ(c.Inventory()->SkyEmber, p ? 6 : 0);
         }},
        {false, "enchant_stat_slot", R"({"statSlotData": [{"enchantEquipment": "Weapon", "rank": "S"}]})",
         [](ServerNetworkManager& c, bool p) {
             // A stored list replaces the defaults as a whole: its single slot stays single and
             // isn't filled up to three.
             const auto& slots = c.EnchantSlot->statSlotData;
             if (p) {
                 ASSERT_EQ(slots.size(), 1u);
                 EXPECT_EQ(slots[0].rank, "S");
                 return;
             }
             // The fallback is one slot for each kind of equipment, in this fixed order and
             // without a rank.
             ASSERT_EQ(slots.size(), 3u);
             EXPECT_EQ(slots[0].enchantEquipment, "Weapon");
             EXPECT_EQ(slots[1].enchantEquipment, "Class");
             EXPECT_EQ(slots[2].enchantEquipment, "Mercenary");
             EXPECT_TRUE(slots[2].rank.empty());
         }},
        {false, "scroll_inventory",
         R"({"TimeStamp": 5, "OwnedScrollList": [{"Id": "b", "Count": 1}, {"Id": "a", "Count": 2}]})",
         [](ServerNetworkManager& c, bool p) {
             const auto& list = c.ScrollInventory()->OwnedScrollList;
             // The stored rows come as \"b\", \"a\"; the client's list must start with \"a\", so
             // the order is made on loading and not taken from the record.
             ASSERT_EQ(list.size(), p ? 2u : 0u);
             if (p) {
                 EXPECT_EQ(list[0].Id, "a") << "sorted by id";
             }
         }},
        {false, "knightroad_Progress", R"({"promotionLevel": 2, "ownedTorchList": [{"option": "BASE_GOLD", "level": 4}]})",
         [](ServerNetworkManager& c, bool p) {
             // The promotion level starts at 1, so an absent record isn't the same as a level of
             // 0.
             EXPECT_EQ(c.KnightRoadPromotionLevel(), p ? 2 : 1);
             // The list has five torches in either case. The record names just one, which lands at
             // its fixed index 2 with level 4; without a record that torch has level 1.
             ASSERT_EQ(c.OwnedTorchList().size(), 5u);
             EXPECT_EQ(c.OwnedTorchList()[2]->Option(), TorchOption::BASE_GOLD);
             EXPECT_EQ(c.OwnedTorchList()[2]->Level(), p ? 4 : 1);
             EXPECT_EQ(c.OwnedTorchList()[4]->Option(), TorchOption::SKILL_DAMAGEUP);
         }},
        {false, "email_Linked", "True", [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.IsEmailLinked(), p); }},
        {false, "OptionInfo", R"({"PushOff": true, "PushNightOff": false})",
         [&](ServerNetworkManager&, bool p) {
             // Absent: the consents are uploaded (push agreed, night push not) and kept.
             EXPECT_EQ(options.isPushOff, p);
             EXPECT_EQ(options.isPushNightOff, !p);
             EXPECT_EQ(engine::Prefs::GetInt("settingNet_pushNotice", 0), 1);
             // The count is still 1 in the second pass: a sign-in that finds the stored options
             // doesn't upload the consents again.
             ASSERT_EQ(backend.Function("pushNotificationSetting").size(), 1u) << "once, at the first sign-in";
             const Json argument = backend.Function("pushNotificationSetting")[0].request["FunctionParameter"];
             // Consent and option are opposites: agreement 1 for push becomes isPushOff false, and
             // agreement 0 for the night becomes isPushNightOff true.
             EXPECT_EQ(argument, Json({{"isPushOff", false}, {"isPushNightOff", true}}));
         }},
        {false, "purchased_gem_bunlde_list", R"(["gem_1"])",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.PurchasedGemBundleList().size(), p ? 1u : 0u); }},
        {false, "growth_support_free_received_reward_list", R"(["f1", "f2"])",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.ReceivedGrowthSupportFreeRewardList().size(), p ? 2u : 0u); }},
        {false, "growth_support_received_reward_list", R"([["a"], ["b", "c"]])",
         [](ServerNetworkManager& c, bool p) {
             // Without a record there are ten empty lists, so an index is valid before any reward
             // is received. A stored record is taken at its own length, here two.
             ASSERT_EQ(c.ReceivedGrowthSupportRewardList().size(), p ? 2u : 10u);
             EXPECT_EQ(c.ReceivedGrowthSupportRewardList()[1].size(), p ? 2u : 0u);
         }},
        {false, "inbox", R"({"MailList": [{"Id": 5}]})",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.Post().MailList.size(), p ? 1u : 0u); }},
        {false, "inbox_system", R"({"MailList": [{"Id": 6}]})",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.SystemPost().MailList.size(), p ? 1u : 0u); }},
        {false, "nextFreeGemAdsTimeStamp", "1700000000",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.NextFreeGemAdsTimeStamp(), p ? 1700000000 : 0); }},
        {false, "is_moderator", "true", [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.IsModerator(), p); }},
        {false, "chat_ban_data", R"({"BanList": [{"Id": "x", "BanTime": 1}]})",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.ChatBanInfo()->BanList.size(), p ? 1u : 0u); }},
        {false, "is_chat_banned", "true", [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.IsChatBanned(), p); }},
        {false, "chat_block_data", R"({"ChatBlockList": [{"Nickname": "n", "Id": "i"}]})",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.ChatBlockInfo()->ChatBlockList.size(), p ? 1u : 0u); }},
        {false, "last_attendance_event_timestampday", "20000",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.LastAttendanceTimeStampDay(), p ? 20000 : 0); }},
        {false, "playtime_reward", R"({"position": 2, "playtimeSecond": 1200, "lastTimeDay": "2026-05-31"})",
         [&](ServerNetworkManager& c, bool p) {
             ASSERT_NE(c.DailyPlaytime(), nullptr);
             EXPECT_EQ(c.DailyPlaytime()->Position, p ? 2 : 0);
             EXPECT_EQ(c.DailyPlaytime()->PlaytimeSecond, p ? 1200 : 0) << "the server's count beats today's local 0";
             // The stored date is kept even though it is the day before the server's; only without
             // a record does the server's current date fill in.
             EXPECT_EQ(c.DailyPlaytime()->LastTimeDay, p ? "2026-05-31" : today);
             EXPECT_EQ(c.BasePlayTimeSeceond, p ? 1200 : 0);
             // The local date is today's in both passes, whatever date the stored record carries.
             EXPECT_EQ(engine::Prefs::GetString(std::string(kPlayer) + "_local_lastTimeDay"), today);
         }},
        {false, "last_device_timestamp", std::to_string(2 * 86400 - 1),
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.lastDeviceTimestampDay, p ? 1 : 0); }},
        {false, "tower_data_1", Json{{"Floor", 3}, {"DeployedTimestamp", fiveHoursAgo}}.dump(),
         [](ServerNetworkManager& c, bool p) {
             // Five hours after its start the deployment counts as completed with no seconds left.
             // The seconds are 0 without a record too, so it is the two flags that tell the cases
             // apart.
             EXPECT_EQ(c.MyTowerData().IsDeployed, p);
             EXPECT_EQ(c.MyTowerData().IsCompleted, p);
             EXPECT_EQ(c.MyTowerData().SecondLeft, 0);
         }},
        {false, "guild_id", "guild-1",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.MyGuildId(), p ? "guild-1" : ""); }},
        {false, "guild_relic_data", R"({"GuildRelicList": [{"Id": "r", "Level": 2}]})",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.GuildRelicData.GuildRelicList.size(), p ? 1u : 0u); }},
        {false, "rune_floor_unlocked", "4",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.BestRuneFloorUnlocked(), p ? 4 : 1); }},
        {false, "rune_slot", R"(["rune_1", "rune_2"])",
         [](ServerNetworkManager& c, bool p) { EXPECT_EQ(c.EquipedRuneList().size(), p ? 2u : 0u); }},
        {false, "time_package_progress", R"([{"PackageName": "p", "TargetTime": "2026-06-02T00:00:00Z"}])",
         [](ServerNetworkManager& c, bool p) {
             // An absent key doesn't reset this pointer; it is null only because nothing has
             // filled it yet. This is one reason why the absent pass has to come first.
             if (!p) {
                 EXPECT_EQ(c.TimePackageProgress, nullptr) << "unchanged";
                 return;
             }
             ASSERT_NE(c.TimePackageProgress, nullptr);
             ASSERT_EQ(c.TimePackageProgress->size(), 1u);
             EXPECT_EQ((*c.TimePackageProgress)[0].PackageName, "p");
             EXPECT_EQ((*c.TimePackageProgress)[0]._targetTime, "2026-06-02T00:00:00Z");
         }},
    };

    // Every key absent first, on fresh records...
    for (const Row& row : rows) {
        if (row.titleKey) title.erase(row.key);
        else readOnly.erase(row.key);
    }
    // The two consents differ, so mixing them up in the upload would show.
    engine::Prefs::SetInt("is_agree_push_notice", 1);
    engine::Prefs::SetInt("is_agree_push_notice_night", 0);
    ASSERT_EQ(SignIn(), std::nullopt);
    // Gives the work that goes on after the login's outcome, such as the consent upload, time to
    // finish before the checks.
    Advance(1);
    for (const Row& row : rows) {
        // The checks share one loop, so the trace names the key in a failure's message.
        SCOPED_TRACE(std::string("absent: ") + row.key);
        row.check(client, false);
    }
    EXPECT_EQ(client.User()->ServerId, "");

    // ... then every key present.
    const TitleDocuments sample = testsupport::SampleTitleData();
    for (const Row& row : rows) {
        if (row.titleKey) title[row.key] = sample.at(row.key);
        else readOnly[row.key] = row.text;
    }
    // The server id is what follows \"Server\" in the tag, kept as text: \"Server07\" gives \"07\"
    // with its leading zero.
    tags = {"Server07"};
    ASSERT_EQ(SignIn(), std::nullopt);
    Advance(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("present: ") + row.key);
        row.check(client, true);
    }
    EXPECT_EQ(client.User()->ServerId, "07");
}

TEST_F(LoginDataTest, AQaBuildReadsTheLiveTitleTableWhenItHasNoneOfItsOwn) {
    ServerNetworkManager::EditorControllerData().ProjectType = ProjectType::DevServer_QA;
    Json setting = Json::parse(title.at("setting_json"));
    // The naming table matters only to an open feature, so the setting is switched on before the
    // QA copies are made and both versions carry it.
    setting["IsTitleNamingOpen"] = true;
    title["setting_json"] = setting.dump();
    // the QA copies of every document but the title table
    TitleDocuments qa = title;
    // The plain keys stay beside the \"qa_\" ones. The naming table alone has no QA copy, so a
    // filled list must have come from its plain key.
    for (const auto& [key, text] : title)
        if (key != "balance_titlenaming") qa["qa_" + key] = text;
    title = qa;
    ASSERT_EQ(SignIn(), std::nullopt);
    EXPECT_FALSE(TitleNamingController::Instance()->LstTitleNamingDataModels().empty());
}

TEST_F(LoginDataTest, WithoutAnEventConfigurationTheEventProgressIsAskedAllTheSame) {
    title.erase("game_event");
    ASSERT_EQ(SignIn(), std::nullopt);
    Advance(1);
    // Counting exactly one request shows that a missing configuration neither suppresses the
    // question nor repeats it.
    EXPECT_EQ(backend.Function("getGameEventInfo").size(), 1u);
}

// --- the scroll record ------------------------------------------------------------------------------------

class ScrollApplyTest : public testsupport::SignedInWorld {
protected:
    // These tests call the merge directly without running a login, so the completed state is set
    // by hand. The id \"p\" is also the end of the cache key used below and the id Cached reads.
    ScrollApplyTest() : testsupport::SignedInWorld("p") { client->IsLoginComplet(true); }
    static std::vector<std::string> Ids(const std::vector<ScrollItemModel>& list) {
        std::vector<std::string> out;
        for (const auto& s : list) out.push_back(s.Id);
        return out;
    }
    // Builds a record with one scroll for each id, in the given order. The ids are taken by value,
    // so they can be moved into the rows.
    static ServerScrollInventoryModel Record(double time, std::vector<std::string> ids) {
        ServerScrollInventoryModel r;
        r.TimeStamp = time;
        for (auto& id : ids) {
            ServerScrollItemModel row;
            row.Id = std::move(id);
            row.Count = 1;
            r.OwnedScrollList.push_back(std::move(row));
        }
        return r;
    }

    /// The scrolls of the local cache's copy.
    static std::vector<std::string> Cached() {
        auto copy = LocalServerCache::ReadScroll("p");
        return copy ? Ids(copy->ToClientModelScrollList()) : std::vector<std::string>{"(none)"};
    }
};

TEST_F(ScrollApplyTest, TheNewerCopyWinsAndABrokenOneLeavesTheBackendsRecord) {
    const ServerScrollInventoryModel backendRecord = Record(100, {"WeaponScroll_1", "ClassScroll_1"});
    struct Case {
        const char* what;
        std::optional<std::string> local;
        // The expected return value of the merge: true when the local copy was taken.
        bool localWins;
        std::vector<std::string> ids;
    } cases[] = {
        {"no copy", std::nullopt, false, {"WeaponScroll_1", "ClassScroll_1"}},
        {"newer by a second", ToJson(Record(101, {"MercenaryScroll_1"})), true, {"MercenaryScroll_1"}},
        {"as old", ToJson(Record(100, {"MercenaryScroll_1"})), false, {"WeaponScroll_1", "ClassScroll_1"}},
        {"broken", std::string("{\"TimeStamp\": 900, \"OwnedScrollList\": [{"), false,
         {"WeaponScroll_1", "ClassScroll_1"}},
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        // The pass before has saved its own result under this key, so it must go or the \"no
        // copy\" case would depend on the order of the cases.
        engine::Prefs::DeleteKey("dt_es_1p");
        if (c.local) engine::Prefs::SetString("dt_es_1p", *c.local);
        // The target is the client's own list and not a separate one, because the save made during
        // the merge writes what the client holds.
        ScrollInventoryModel& target = *client->ScrollInventory();
        // Starting from an empty list means the expected ids can't be left over from the case
        // before.
        target = ScrollInventoryModel();
        EXPECT_EQ(client->ApplyScrollDataFromServer("p", target, backendRecord), c.localWins) << c.what;
        EXPECT_EQ(Ids(target.OwnedScrollList), c.ids) << c.what;
        // The forced cache save writes the list it is to keep, never the one before.
        EXPECT_EQ(Cached(), c.ids) << c.what;
    }
    engine::Log::SetEcho(true);
}

TEST_F(ScrollApplyTest, MoreScrollsOfAKindThanTheCopyHeldMarkThatKindNew) {
    // The copy holds one weapon scroll, two class scrolls and no mercenary scroll; these are the
    // counts the backend's record is measured against.
    ServerScrollInventoryModel copy = Record(100, {"WeaponScroll_1", "ClassScroll_1", "ClassScroll_2"});
    copy.IsNewMercenaryScrollObtained = true;
    engine::Prefs::SetString("dt_es_1p", ToJson(copy));
    ScrollInventoryModel& target = *client->ScrollInventory();
    // At 200 against 100 the backend's record supplies the list, while the copy still serves for
    // comparison. Weapons go from 1 to 2 and are marked new; class scrolls drop from 2 to 1 and
    // aren't. Mercenary scrolls stay at 0, so their mark can only come from the copy.
    client->ApplyScrollDataFromServer("p", target, Record(200, {"WeaponScroll_1", "WeaponScroll_2", "ClassScroll_1"}));
    EXPECT_TRUE(target.IsNewWeaponScrollObtained);
    EXPECT_FALSE(target.IsNewClassScrollObtained) << "fewer class scrolls than the copy";
    EXPECT_TRUE(target.IsNewMercenaryScrollObtained) << "the copy's mark stays";
    EXPECT_EQ(Ids(target.OwnedScrollList), (std::vector<std::string>{"WeaponScroll_1", "WeaponScroll_2", "ClassScroll_1"}));
}

} // namespace
