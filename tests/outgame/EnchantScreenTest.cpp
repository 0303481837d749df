// The enchant screen as a player reaches it from the main screen's more menu: a scroll picked in the grid
// and rolled on the server, the confirmation with its DPS preview from the stat engine, keeping or
// dropping the options, and the scroll count that follows only what the server confirmed.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/NumberMainController.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/list/GridViewAdapter.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

class EnchantScreenTest : public testsupport::GearScreenWorld {
protected:
    static UIPopupEnchant* Popup() { return OutgameGearScreens::uiPopupEnchant.get(); }
    static UIPopupEnchantConfirm* Confirm() { return OutgameGearScreens::uiPopupEnchantConfirm.get(); }
    static bool Open(UIPopup* popup) { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }

    // The scrolls and rune dust the server holds, and the device as the last sign-in read them.
    void HoldScrolls(int32_t count, int64_t runeDust) {
        const json scrolls{{"TimeStamp", 1},
                           {"IsNewWeaponScrollObtained", false},
                           {"IsNewClassScrollObtained", false},
                           {"IsNewMercenaryScrollObtained", false},
                           {"OwnedScrollList", json::array({{{"Id", "scroll_weapon_x"}, {"Count", count}}})}};
        backend->server().WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, live->user->PlayerId, "scroll_inventory", scrolls.dump(), 0);
            server::SetCurrencyAmount(st, live->user->PlayerId, "RD", runeDust);
            return 0;
        });
        live->ScrollInventory()->OwnedScrollList.clear();
        ScrollItemModel scroll;
        scroll.Id = "scroll_weapon_x";
        scroll.Count = count;
        live->ScrollInventory()->OwnedScrollList.push_back(scroll);
        live->inventory->RuneDust = static_cast<int32_t>(runeDust);
    }
    int32_t Held() {
        for (const auto& scroll : live->ScrollInventory()->OwnedScrollList)
            if (scroll.Id == "scroll_weapon_x") return scroll.Count;
        return -1;
    }
    void OpenFromMainScreen() {
        PastOpenStage(live->setting->ScrollEnchantOpenStageProgress);
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button"); // the more menu opens first
            Advance(0.6);                 // past the main screen's tap guard
        }
        TapMainScreen("More Menu Group/Enchant Button");
        ASSERT_TRUE(RunUntil([] { return Open(Popup()); }, 2));
        Advance(0.6);
    }
    void PickFirstScroll() {
        GridViewAdapter* grid = Popup()->_gridViewAdapter.get();
        ASSERT_TRUE(grid && grid->Data() && grid->Data()->Count() > 0);
        engine::SceneObject* cell = Popup()->gameObject().FindChild("Scroll Grid/Content");
        ASSERT_NE(cell, nullptr);
        ListItemEnchantScroll* first = cell->GetComponentInChildren<ListItemEnchantScroll>();
        ASSERT_NE(first, nullptr);
        testsupport::Tap(first->gameObject());
        ASSERT_TRUE(Popup()->SelectedEnchantScrollModel());
    }
    /// Enchant, accept the cost question, and wait for the server's answer.
    void Roll() {
        TapIn(*Popup(), "Enchant Button");
        ConfirmAlerts();
        ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 5));
        Advance(0.5);
    }
};

TEST_F(EnchantScreenTest, ARollFromTheServerOpensTheConfirmationWithThePreviewAndKeepingItFillsTheSlot) {
    HoldScrolls(10, 20000);
    OpenFromMainScreen();
    EXPECT_EQ(Popup()->CurrentTabId(), 0);
    PickFirstScroll();
    EXPECT_EQ(Popup()->GetEnchantRate(), 80);
    // 80 % of the rolls succeed: roll until one does
    int rolls = 0;
    while (!Open(Confirm()) && rolls < 10) {
        const int32_t before = Held();
        Roll();
        ++rolls;
        EXPECT_EQ(Held(), before - 1) << "the server confirmed the use";
        if (!Open(Confirm()) && Popup()->SelectedEnchantScrollModel() == nullptr) PickFirstScroll();
    }
    ASSERT_TRUE(Open(Confirm()));
    EXPECT_EQ(Kept("scroll_inventory")["OwnedScrollList"][0]["Count"], 10 - rolls);
    EXPECT_EQ(Currency("RD"), 20000 - 1000 * rolls);

    // the preview is the stat engine's own chain with the candidate's factors
    NumberMainController* stats = NumberMainController::Instance();
    const BigInteger preview = Confirm()->CalculatePreviewDPS();
    EXPECT_EQ(Confirm()->_selectedEnchantInfoText->text,
              Format(UiText("Scroll_StatDPSComparison_Text"), LanguageManager::Instance()->NumberToString(preview),
                     Confirm()->IsDpsIncreasing() ? "▲" : "", Confirm()->IsDpsIncreasing() ? "" : "▼"));
    const ScrollStatGruopModel candidate = *live->TempStatGroup;
    ASSERT_EQ(candidate.enchantEquipment, "Weapon");

    TapIn(*Confirm(), "Confirm Button");
    if (!Confirm()->IsDpsIncreasing()) ConfirmAlerts(); // the warning of a lower DPS, accepted
    ASSERT_TRUE(RunUntil([] { return !Confirm()->gameObject().activeSelf(); }, 5));
    EXPECT_TRUE(live->TempStatGroup->enchantEquipment.empty());
    const json slots = json::parse(Kept("enchant_stat_slot").dump());
    bool kept = false;
    for (const auto& group : live->EnchantSlot->statSlotData)
        if (group.enchantEquipment == "Weapon") kept = group.enchantOptionList.size() == candidate.enchantOptionList.size();
    EXPECT_TRUE(kept) << "the candidate is the weapon's slot on the device";
    EXPECT_FALSE(slots.is_null());
    EXPECT_EQ(stats->DPS, preview) << "the battle's DPS is the one the preview showed";
}

TEST_F(EnchantScreenTest, CancellingTheConfirmationSendsNothingAndDropsTheCandidate) {
    HoldScrolls(10, 20000);
    OpenFromMainScreen();
    PickFirstScroll();
    for (int rolls = 0; !Open(Confirm()) && rolls < 10; ++rolls) {
        Roll();
        if (!Open(Confirm()) && !Popup()->SelectedEnchantScrollModel()) PickFirstScroll();
    }
    ASSERT_TRUE(Open(Confirm()));
    TapIn(*Confirm(), "Cancel Button");
    ASSERT_TRUE(RunUntil([] { return !Confirm()->gameObject().activeSelf(); }, 2));
    EXPECT_TRUE(backend->Sent("confirmEnchantStat").empty());
    EXPECT_TRUE(live->TempStatGroup->enchantEquipment.empty());
    EXPECT_TRUE(live->TempStatGroup->rank.empty());
}

TEST_F(EnchantScreenTest, ARefusedOrLostRollLeavesTheScrollCountAsTheServerHasIt) {
    HoldScrolls(3, 20000);
    OpenFromMainScreen();
    PickFirstScroll();
    // the server never answers: the count stays and no confirmation opens
    backend->answerInstead = [](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "updateEnchantStatSlot") return std::nullopt;
        services::BackendReply down;
        down.error = {2, "ConnectionError", "down"};
        return down;
    };
    Roll();
    EXPECT_EQ(Held(), 3) << "a lost request takes nothing";
    EXPECT_FALSE(Open(Confirm()));
    backend->answerInstead = {};
    // the server holds fewer than the device: refused, and the device keeps its count until the server says so
    backend->server().WithStore([&](server::Store& st) {
        server::SetReadOnlyValue(st, live->user->PlayerId, "scroll_inventory",
                                 json{{"OwnedScrollList", json::array({{{"Id", "scroll_weapon_x"}, {"Count", 0}}})}}.dump(), 0);
        return 0;
    });
    Roll();
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(Currency("RD"), 20000) << "nothing was paid";
    EXPECT_FALSE(Open(Confirm()));
}

TEST_F(EnchantScreenTest, BackClosesTheScreenAndUploadsTheScrolls) {
    HoldScrolls(2, 0);
    OpenFromMainScreen();
    const size_t uploads = backend->Sent("updateEnchantScrollInventory").size();
    PressBack();
    ASSERT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return backend->Sent("updateEnchantScrollInventory").size() > uploads; }, 3));
    EXPECT_EQ(Popup()->CurrentTabId(), 0);
}

TEST(EnchantPreviewFactors, TheAttackTiersSumTheirOptionsAndTheRestCountOne) {
    auto group = [](std::vector<std::pair<const char*, const char*>> options) {
        ScrollStatGruopModel g;
        for (const auto& [type, value] : options) {
            ScrollStatModel option;
            option.buffTypeId = type;
            option.buffValue = value;
            option.SetToInternalVariables();
            g.enchantOptionList.push_back(option);
        }
        return g;
    };
    const ScrollStatGruopModel gold = group({{"BASE_GOLD", "3.5"}, {"SKILL_1", "2"}, {"FEVER_GOLD", "4"}});
    const ScrollStatGruopModel attacks = group({{"ATTACK", "1.2"}, {"HYPER_ATTACK", "2"}});
    const ScrollStatGruopModel more = group({{"ATTACK", "1.3"}, {"UNLIMITED_ATTACK", "0"}});
    const auto none = UIPopupEnchantConfirm::EnchantFactors({&gold});
    for (double factor : none) EXPECT_EQ(factor, 1.0);
    const auto both = UIPopupEnchantConfirm::EnchantFactors({&gold, &attacks, &more});
    EXPECT_DOUBLE_EQ(both[0], 2.5) << "two ATTACK options add up";
    EXPECT_DOUBLE_EQ(both[4], 2.0);
    EXPECT_EQ(both[6], 1.0) << "a sum of 0 counts 1";
}

} // namespace
