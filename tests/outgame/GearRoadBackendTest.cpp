// Accessories, the knight road and enchant scrolls end to end on the embedded server: the device's actions
// send their requests, the backend decides and answers, and the device's copies follow the answer; a
// refusal shows its alert and leaves both sides as they were. The knight road's progress comes back at
// the next sign-in.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "support/InlineServerBackend.h"
#include "support/PopupWorld.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;
using nlohmann::json;

// Each test signs a client in to an embedded server, writes starting records straight into that
// server's store and calls OutgameGearBackend. Frames are stepped while the answer is on its way,
// then the client's models are compared with the stored records. Store and client are separate
// copies: a direct write to the store reaches the client with a reply or a new sign-in. The store
// helpers take the player's id from the client, so SignIn has to come first.
class GearRoadBackendTest : public testsupport::PopupWorld {
protected:
    // The clock lambda reads serverNow, which is ready by then: members are built in declaration
    // order and serverNow stands before backend.
    GearRoadBackendTest() : backend(services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; })) {
        auto& managers = engine::SceneObject::Create("Managers");
        managers.AddComponent<LanguageManager>();
        client = &managers.AddComponent<ServerNetworkManager>();
        engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>();
        // the knight road is open in this title
        backend.answerInstead = [this](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
            // An empty optional leaves the request to the normal handling. Logins are passed on to
            // the server here, and a successful answer is edited before the client reads it.
            if (!endpoint.starts_with("/Client/LoginWith")) return std::nullopt;
            services::BackendReply reply = backend.server().Handle(endpoint, request, "");
            if (!reply.ok) return reply;
            json& titleData = reply.data["InfoResultPayload"]["TitleData"];
            // setting_json is JSON text inside the JSON reply, so it is parsed, changed and
            // written back as text. A missing key starts from an empty object.
            json settings = json::parse(titleData.value("setting_json", "{}"));
            settings["IsKnightRoadOpen"] = true;
            settings["IsAccessoryOpen"] = true;
            titleData["setting_json"] = settings.dump();
            return reply;
        };
        Frame();
    }
    ~GearRoadBackendTest() override { BackendClient::ForgetAllCredentials(); }

    // An empty optional from RunLogin means success. The fixed AuthKey brings a repeated sign-in
    // back to the same account. A failed ASSERT leaves this helper but not the calling test.
    void SignIn() {
        client->AuthKey = "road-device";
        ASSERT_EQ(testsupport::ServerWorld::RunLogin(*client, [this] { Frame(); }), std::nullopt);
        Advance(0.5);
    }
    // The client takes its models from the server's records again. Tests use this to load what
    // SetStored wrote and to show that a change was really kept.
    void SignInAgain() {
        client->Logout();
        BackendClient::ForgetAllCredentials();
        SignIn();
    }
    OutgameGearBackend& Gear() { return *OutgameGearBackend::Instance(); }
    template <class F> auto Store(F&& f) {
        const std::string player = playerId.empty() ? client->User()->PlayerId : playerId;
        return backend.server().WithStore([&](server::Store& st) { return f(st, player); });
    }
    void SetStored(const char* key, const json& value) {
        Store([&](server::Store& st, const std::string& p) {
            server::SetReadOnlyValue(st, p, key, value.dump(), 0);
            return 0;
        });
    }
    // A key with no stored value reads as JSON null, so the caller's comparison fails instead of
    // the parse.
    json Stored(const char* key) {
        return json::parse(Store([&](server::Store& st, const std::string& p) { return server::ReadOnlyValue(st, p, key).value_or("null"); }));
    }
    std::int64_t Currency(const char* code) {
        return Store([&](server::Store& st, const std::string& p) { return server::Balance(st, p, code); });
    }
    void SetCurrency(const char* code, std::int64_t amount) {
        Store([&](server::Store& st, const std::string& p) {
            server::SetCurrencyAmount(st, p, code, amount);
            return 0;
        });
    }
    // The newest alert's text, closed with its OK; empty without one.
    std::string TakeAlert() {
        auto alerts = AlertsUnder(UIManager::kPopupCanvas);
        if (alerts.empty()) return "";
        auto* alert = alerts.back()->GetComponent<UIPopupAlert>();
        // Copied before the accept, since the alert may be gone afterwards.
        const std::string text = alert->contentText->text;
        alert->OnAcceptButton();
        Advance(0.3);
        return text;
    }
    // The condition is tested before each frame. Running out of frames is not reported: the
    // caller's optional stays empty, which equals neither true nor false, so its check fails.
    template <class F> void Until(F&& done, int frames = 60) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
    }
    // Hands out the client's own record, so a pointer kept by a test shows later changes made in
    // place.
    std::shared_ptr<AccessoryModel> Accessory(const std::string& id) {
        for (const auto& a : client->OwnedAccessoryList())
            if (a->Id == id) return a;
        return nullptr;
    }
    std::shared_ptr<TorchInfoModel> Torch(TorchOption option) {
        for (const auto& t : client->OwnedTorchList())
            if (t->Option() == option) return t;
        return nullptr;
    }
    static ScrollItemModel Scroll(const char* id, int32_t count) {
        ScrollItemModel scroll;
        scroll.Id = id;
        scroll.Count = count;
        return scroll;
    }
    // -1 tells a missing entry from one whose count has gone down to 0.
    int ScrollCount(const std::string& id) {
        for (const auto& s : client->ScrollInventory()->OwnedScrollList)
            if (s.Id == id) return s.Count;
        return -1;
    }

    std::chrono::system_clock::time_point serverNow = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend& backend;
    ServerNetworkManager* client = nullptr;
    std::string playerId;
};

TEST_F(GearRoadBackendTest, AccessoriesOpenAndEnhanceAsTheBackendDecides) {
    SignIn();
    // At 10 stones and 50 gems an attempt, 30 stones cover exactly three attempts and 350 gems
    // remain. The fourth attempt therefore fails for its stones alone.
    SetStored("important_item_inventory", {{"SkyStone", 30}, {"SkyEmber", 0}});
    SetCurrency("GE", 500);

    std::optional<bool> done;
    Gear().GrantAccessory("Accessory_Bracelet_01", "Accessory_Necklace_01", false, [&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    EXPECT_EQ(done, false);
    EXPECT_EQ(TakeAlert(), OutgameController::NetErrorMessage(static_cast<int32_t>(NetWorkErrorCode::NOT_FIND_ITEM)));
    EXPECT_TRUE(client->OwnedAccessoryList().empty());

    // Without the reset, Until would see the previous answer and return before the new one had
    // come.
    done.reset();
    Gear().GrantAccessory("Accessory_Necklace_01", "", true, [&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    ASSERT_EQ(done, true);
    // Kept across the level-ups below, so the later checks also require the client to update this
    // record in place.
    auto necklace = Accessory("Accessory_Necklace_01");
    ASSERT_NE(necklace, nullptr);
    EXPECT_EQ(necklace->Level, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(client->User()->AccessoryAttackBonus), necklace->GetPowerValue(AccessoryOption::ATTACK));

    // three attempts cost 30 sky stones and 150 gems; a fourth is more than the sky stones left
    done.reset();
    Gear().LevelUpAccessory("Accessory_Necklace_01", 3, [&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    ASSERT_EQ(done, true);
    // The gain is rolled, so a range is allowed: at 1 to 5 levels an attempt, level 1 becomes at
    // least 1 + 3 = 4 and at most 1 + 15 = 16.
    EXPECT_GE(necklace->Level, 4);
    EXPECT_LE(necklace->Level, 16);
    EXPECT_EQ(client->Inventory()->SkyStone, 0);
    EXPECT_EQ(client->Inventory()->Gem(), 350);
    EXPECT_EQ(Currency("GE"), 350);
    const int level = necklace->Level;
    EXPECT_FLOAT_EQ(static_cast<float>(client->User()->AccessoryAttackBonus), necklace->GetPowerValue(AccessoryOption::ATTACK));

    done.reset();
    Gear().LevelUpAccessory("Accessory_Necklace_01", 1, [&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    EXPECT_EQ(done, false);
    EXPECT_EQ(TakeAlert(), OutgameController::NetErrorMessage(static_cast<int32_t>(NetWorkErrorCode::NOT_ENOUGH_COST)));
    EXPECT_EQ(necklace->Level, level);
    EXPECT_EQ(client->Inventory()->Gem(), 350);
}

TEST_F(GearRoadBackendTest, TorchLevelUpsGoOutOnceWhenTheScreenClosesAndComeBackAtTheNextSignIn) {
    SignIn();
    ASSERT_EQ(client->OwnedTorchList().size(), 5u);
    SetStored("important_item_inventory", {{"SkyStone", 0}, {"SkyEmber", 50}});
    EXPECT_TRUE(Gear().AddTorchLevelUp(TorchOption::ATTACK, 3));
    EXPECT_TRUE(Gear().AddTorchLevelUp(TorchOption::BASE_GOLD));
    EXPECT_FALSE(Gear().AddTorchLevelUp(TorchOption::ATTACK, 17)) << "1 + 3 + 17 passes the first promotion's cap of 20";
    EXPECT_TRUE(backend.Sent("reinforceKnightRoadTorch").empty()) << "collected while the screen is open";

    std::optional<bool> done;
    // Closing sends both collected options in one request. Success empties torchLevelUps, so the
    // next visit starts from nothing.
    Gear().CloseKnightRoadTorch([&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    ASSERT_EQ(done, true);
    EXPECT_EQ(backend.Sent("reinforceKnightRoadTorch").size(), 1u);
    EXPECT_EQ(Torch(TorchOption::ATTACK)->Level(), 4);
    EXPECT_EQ(Torch(TorchOption::BASE_GOLD)->Level(), 2);
    EXPECT_EQ(client->Inventory()->SkyEmber, 10) << "four levels at 10 embers";
    EXPECT_DOUBLE_EQ(client->User()->TorchAttackBonus, Torch(TorchOption::ATTACK)->GetPowerValue(-1));
    EXPECT_TRUE(Gear().torchLevelUps.empty());

    // 10 embers do not pay two levels: refused, nothing changes on either side
    EXPECT_TRUE(Gear().AddTorchLevelUp(TorchOption::SKILL_DAMAGEUP, 2));
    done.reset();
    Gear().CloseKnightRoadTorch([&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    EXPECT_EQ(done, false);
    EXPECT_EQ(TakeAlert(), OutgameController::NetErrorMessage(static_cast<int32_t>(NetWorkErrorCode::NOT_ENOUGH_COST)));
    EXPECT_EQ(Torch(TorchOption::SKILL_DAMAGEUP)->Level(), 1);
    EXPECT_EQ(Stored("important_item_inventory")["SkyEmber"], 10);

    // The torches are rebuilt from the server's record, which shows that levels 4 and 2 were
    // stored and not just displayed.
    SignInAgain();
    EXPECT_EQ(Torch(TorchOption::ATTACK)->Level(), 4);
    EXPECT_EQ(Torch(TorchOption::BASE_GOLD)->Level(), 2);
    EXPECT_EQ(client->Inventory()->SkyEmber, 10);
}

TEST_F(GearRoadBackendTest, APromotionRaisesTheLevelAndEveryTorchTakesItsNewPower) {
    SignIn();
    json road{{"promotionLevel", 1}, {"ownedTorchList", json::array()}};
    for (const char* option : {"ATTACK", "CIRITICAL_ATTACK", "BASE_GOLD", "BOSS_DAMAGEUP", "SKILL_DAMAGEUP"})
        road["ownedTorchList"].push_back({{"option", option}, {"level", 20}});
    SetStored("knightroad_Progress", road);
    SetStored("important_item_inventory", {{"SkyStone", 0}, {"SkyEmber", 100}});
    // The client still holds the torches of its first sign-in. Without this second one, the power
    // read below would belong to another level than 20.
    SignInAgain();
    const double before = Torch(TorchOption::ATTACK)->GetPowerValue(-1);

    std::optional<bool> done;
    Gear().LevelUpKnightRoadPromotion([&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    ASSERT_EQ(done, true);
    EXPECT_EQ(client->KnightRoadPromotionLevel(), 2);
    EXPECT_EQ(Torch(TorchOption::ATTACK)->Level(), 20) << "no level changes";
    EXPECT_EQ(Torch(TorchOption::ATTACK)->StartLevel(), 20);
    // The level is 20 both times, so the difference comes from the promotion alone.
    EXPECT_NE(Torch(TorchOption::ATTACK)->GetPowerValue(-1), before);
    EXPECT_DOUBLE_EQ(client->User()->KnightRoadAttackBonus, 1.25);

    // the next promotion needs the torches at 40
    done.reset();
    Gear().LevelUpKnightRoadPromotion([&](bool ok) { done = ok; });
    Until([&] { return done.has_value(); });
    EXPECT_EQ(done, false);
    EXPECT_EQ(TakeAlert(), OutgameController::NetErrorMessage(static_cast<int32_t>(NetWorkErrorCode::NOT_OPEN_CONTENT)));
    EXPECT_EQ(client->KnightRoadPromotionLevel(), 2);
}

TEST_F(GearRoadBackendTest, AScrollUseRollsOnTheBackendAndTheConfirmationFillsItsSlot) {
    SignIn();
    // stamped later than the device's own cache, so the sign-in takes it
    SetStored("scroll_inventory", {{"TimeStamp", 4000000000},
                                   {"IsNewWeaponScrollObtained", false},
                                   {"IsNewClassScrollObtained", false},
                                   {"IsNewMercenaryScrollObtained", false},
                                   {"OwnedScrollList", json::array({{{"Id", "WeaponScroll_01"}, {"Count", 12}}})}});
    SetCurrency("RD", 12000);
    SignInAgain();
    ASSERT_EQ(ScrollCount("WeaponScroll_01"), 12);

    // 80 % of the rolls succeed: use scrolls until one does
    bool succeeded = false;
    int used = 0;
    // The 12000 dust pays all twelve uses at 1000 each. Twelve failures in a row at 20 % each are
    // about 4 in a billion, so chance hardly ever fails the ASSERT after the loop.
    while (!succeeded && used < 12) {
        std::optional<bool> result;
        // The bool is the outcome of the roll, not of the request: a failed roll still answers and
        // still costs its scroll and dust.
        Gear().UseEnchantScroll("WeaponScroll_01", [&](bool isSucceed) { result = isSucceed; });
        ++used;
        // This use is already counted in used, so the first round expects 12 - 1 + 1 = 12 here and
        // 11 once confirmed.
        EXPECT_EQ(ScrollCount("WeaponScroll_01"), 12 - used + 1) << "kept until the server confirms the use";
        EXPECT_TRUE(client->IsUsingRuneDust());
        Until([&] { return result.has_value(); }, 200);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(ScrollCount("WeaponScroll_01"), 12 - used) << "taken once confirmed";
        succeeded = *result;
    }
    ASSERT_TRUE(succeeded);
    EXPECT_FALSE(client->IsUsingRuneDust());
    EXPECT_EQ(client->Inventory()->RuneDust, 12000 - 1000 * used);
    EXPECT_EQ(Stored("scroll_inventory")["OwnedScrollList"][0]["Count"], 12 - used);
    // A copy, because the confirmation empties TempStatGroup and the slot is compared with the
    // candidate afterwards.
    const ScrollStatGruopModel candidate = *client->TempStatGroup;
    EXPECT_EQ(candidate.enchantEquipment, "Weapon");
    EXPECT_EQ(candidate.rank, "X");
    ASSERT_EQ(candidate.enchantOptionList.size(), 1u);
    EXPECT_FALSE(candidate.enchantOptionList[0].BuffTypeId().empty()) << "prepared for reading";

    std::optional<bool> confirmed;
    const size_t syncs = backend.Sent("syncPlayerDataV2").size();
    Gear().ConfirmEnchantStat([&](bool ok) { confirmed = ok; });
    Until([&] { return confirmed.has_value(); }, 200); // the queue rests 1.5 s after a scroll use
    ASSERT_EQ(confirmed, true);
    EXPECT_TRUE(client->TempStatGroup->enchantEquipment.empty());
    EXPECT_TRUE(client->TempStatGroup->rank.empty());
    const auto& slot = client->EnchantSlot->statSlotData.at(0);
    EXPECT_EQ(slot.enchantEquipment, "Weapon");
    ASSERT_EQ(slot.enchantOptionList.size(), 1u);
    EXPECT_EQ(slot.enchantOptionList[0].buffValue, candidate.enchantOptionList[0].buffValue);
    Advance(6);
    EXPECT_GT(backend.Sent("syncPlayerDataV2").size(), syncs) << "the forced sync after a confirmation";

    // a second confirmation has no candidate: refused, the slot stays
    confirmed.reset();
    Gear().ConfirmEnchantStat([&](bool ok) { confirmed = ok; });
    Until([&] { return confirmed.has_value(); }, 200);
    EXPECT_EQ(confirmed, false);
    EXPECT_EQ(client->EnchantSlot->statSlotData.at(0).enchantOptionList.size(), 1u);
}

TEST_F(GearRoadBackendTest, ScrollsTheServerNeverGrantedAreRefusedAndTheirUploadKeepsNone) {
    SignIn();
    SetCurrency("RD", 5000);
    // Put in the client's list alone, so the request names a scroll the server has no record of.
    client->ScrollInventory()->OwnedScrollList.push_back(Scroll("ClassScroll_01", 1));
    bool answered = false;
    Gear().UseEnchantScroll("ClassScroll_01", [&](bool) { answered = true; });
    // With no callback to wait for, the test lets 3 s pass, longer than the queue's rest between
    // scroll uses.
    Advance(3);
    EXPECT_FALSE(answered) << "refused: the backend holds no such scroll";
    EXPECT_EQ(ScrollCount("ClassScroll_01"), 1) << "a refused use takes nothing";
    EXPECT_EQ(Currency("RD"), 5000);
    EXPECT_TRUE(client->TempStatGroup->enchantEquipment.empty());

    client->ScrollInventory()->OwnedScrollList.push_back(Scroll("WeaponScroll_02", 4));
    Gear().UploadScrollInventory();
    Advance(1);
    ASSERT_EQ(backend.Sent("updateEnchantScrollInventory").size(), 1u);
    // The upload keeps the ids but not the client's counts: 1 and 4 both arrive as 0, so an upload
    // cannot create scrolls.
    EXPECT_EQ(Stored("scroll_inventory")["OwnedScrollList"],
              (json::array({{{"Id", "ClassScroll_01"}, {"Count", 0}}, {{"Id", "WeaponScroll_02"}, {"Count", 0}}})));
    Gear().UseEnchantScroll("ClassScroll_01", [&](bool) { answered = true; });
    Advance(3);
    EXPECT_FALSE(answered) << "still refused after the upload";
}

} // namespace
