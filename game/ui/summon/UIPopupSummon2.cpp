/*
 * Shows one tab of rows at a time and sends pulls down one of two routes. Summon rolls through
 * OutgameController, then syncs the player data and hands over the results in the sync's callback;
 * aura, rune and orb pulls only pass a bundle id to OutgameGearBackend. lastSummonTime spaces out
 * the first route, and isChanged carries its attempts over to the close, which then syncs once
 * more.
 */
#include "game/ui/summon/UIPopupSummon2.h"

#include "engine/Application.h"
#include "game/live/SummonController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/common/UITab.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/summon/ListItemSummon.h"

namespace game {

namespace {

constexpr int32_t kSummonSpacing = 2;
constexpr int32_t kNoNetworkCode = 172;
constexpr const char* kSyncOrigin = "UIPopupSummon2";

} // namespace

std::string UIPopupSummon2::GachaId(const char* family, int32_t count) {
    const char* suffix = count == 11 ? "11" : count == 55 ? "55" : "01";
    return std::string("bundle_gacha_") + family + "_" + suffix;
}

void UIPopupSummon2::Open() { Debug::LogWarning("UIPopupSummon shouldn't be open without parameters"); }

void UIPopupSummon2::OpenWithValues(int32_t tabId) {
    UIPopup::Open();
    isChanged = false;
    currentTabId = tabId;
    if (UITab* tab = uiTab.get()) tab->OnTabButton(tabId);
    Refresh();
}

void UIPopupSummon2::OnTabButtonClicked(int32_t tabId) {
    currentTabId = tabId;
    if (UITab* tab = uiTab.get()) tab->OnTabButton(tabId);
    Refresh();
}

void UIPopupSummon2::Refresh() {
    // Only the current tab's rows are updated; the others wait until their tab is chosen. An
    // unknown tab id leaves all rows as they are.
    const std::vector<engine::Ref<ListItemSummon>>* rows = nullptr;
    switch (currentTabId) {
    case 0: rows = &summonItems; break;
    case 1: rows = &summonRelic; break;
    case 2: rows = &summonMercenary; break;
    case 3: rows = &summonAura; break;
    default: return;
    }
    for (const auto& row : *rows)
        if (ListItemSummon* item = row.get()) item->UpdateEntity();
}

void UIPopupSummon2::CloseSteps(bool showRightTop) {
    // A refused close changes nothing, so isChanged survives for the next attempt.
    if (!CanClose()) return;
    UIPopup::Close();
    OutgameController* controller = OutgameController::Instance();
    if (isChanged && controller) controller->SyncPlayerData(false, kSyncOrigin);
    isChanged = false;
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->Refresh();
        if (showRightTop) main->ShowRightTopContent();
    }
}

void UIPopupSummon2::Close() { CloseSteps(true); }

void UIPopupSummon2::CloseWithOutShowRightTopContent() { CloseSteps(false); }

void UIPopupSummon2::Summon(SummonType summonType, int32_t count) {
    // With the last attempt at second 100, a call at 101 leaves 1 and waits, while one at 102
    // leaves 0 and goes ahead.
    if (lastSummonTime + kSummonSpacing - OutgameController::NetworkSeconds() > 0) {
        StartCoroutine(SummonCooldown(summonType, count));
        return;
    }
    // Tested before the roll, so an offline attempt sets neither isChanged nor lastSummonTime.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kNoNetworkCode);
        return;
    }
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // Set before the outcome is known, so a failed roll also leads to a sync on close.
    isChanged = true;
    SummonResult result = controller->Summon(summonType, count);
    if (result.success) {
        // The result is captured by copy because the callback may run after this function has
        // returned.
        controller->SyncPlayerData(true, kSyncOrigin, [summonType, count, result] {
            if (OutgameController* c = OutgameController::Instance())
                c->OnSummonAndSync(summonType, count, result.summonItemIdList, result.newInfoList, result.goodSummonIdList);
        });
    }
    lastSummonTime = OutgameController::NetworkSeconds();
}

engine::Routine UIPopupSummon2::SummonCooldown(SummonType summonType, int32_t count) {
    OutgameController* controller = OutgameController::Instance();
    if (controller) controller->ShowLoading();
    while (lastSummonTime + kSummonSpacing - OutgameController::NetworkSeconds() > 0) co_await engine::NextFrame();
    if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
    // Goes through the spacing and network tests again, as the connection may have dropped during
    // the wait.
    Summon(summonType, count);
}

void UIPopupSummon2::SummonAura(int32_t count) {
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->SummonAura(GachaId("aura", count));
}

void UIPopupSummon2::SummonRune(int32_t count) {
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->SummonRune(GachaId("rune", count));
}

void UIPopupSummon2::SummonOrb(int32_t count) {
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->SummonOrb(GachaId("orb", count));
}

} // namespace game
