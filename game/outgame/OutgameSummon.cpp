/*
 * Opens, refreshes and stops the summon and knight-road screens through the static screen
 * references. Most openers hand their arguments straight to the screen; the summon screen may
 * first wait for a gem sync. Each method looks its screen up at the moment of use and skips the
 * call when the reference is empty.
 */
#include "game/outgame/OutgameSummon.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/knightroad/UIPopupKnightRoad.h"
#include "game/ui/knightroad/UIPopupKnightRoadPromotion.h"
#include "game/ui/knightroad/UIPopupKnightRoadTorch.h"
#include "game/ui/summon/UIPopupGachaInfo.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/summon/UIPopupSummonLevelInfo.h"
#include "game/ui/summon/UIPopupSummonResult.h"

namespace game {

void OutgameSummon::ShowSummon2Popup(int32_t tabId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller || !uiPopupSummon2) return;
    // Holds the tab by value and looks the screen up again when it runs, because after a sync it
    // runs once this call's locals may be gone.
    auto open = [tabId] {
        if (UIPopupSummon2* popup = uiPopupSummon2.get()) popup->OpenWithValues(tabId);
    };
    // An UnsyncedGem of 5 goes through the forced sync first; with 0, or with no backend object,
    // the screen opens within this call.
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (live && live->UnsyncedGem > 0) controller->SyncPlayerData(true, "ShowSummonPopup", open);
    else open();
}

void OutgameSummon::ShowSummonLevelInfoPopup(SummonType summonType) {
    if (UIPopupSummonLevelInfo* popup = uiPopupSummonLevelInfo.get()) popup->Open(summonType);
}

void OutgameSummon::ShowGachaInfoPopup(SummonType summonType, int32_t summonLevel) {
    if (UIPopupGachaInfo* popup = uiPopupGachaInfo.get()) popup->OpenWithValues(summonType, summonLevel);
}

void OutgameSummon::ShowKnightRoadPopup() {
    if (UIPopupKnightRoad* popup = uiPopupKnightRoad.get()) popup->OpenWithValue();
}

void OutgameSummon::ShowKnightRoadEmberPopup() {
    if (UIPopupKnightRoadTorch* popup = uiPopupKnightRoadEmber.get()) popup->OpenWithValue();
}

void OutgameSummon::ShowKnightRoadPromotionPopup() {
    if (UIPopupKnightRoadPromotion* popup = uiPopupKnightRoadPromotion.get()) popup->OpenWithValue();
}

void OutgameSummon::ShowSummonResult(SummonType summonType, const std::vector<std::string>& itemIds,
                                     const std::vector<bool>& isNew, const std::vector<bool>& isWhite) {
    if (UIPopupSummonResult* popup = uiPopupSummonResult.get()) popup->OpenWithValues(summonType, itemIds, isNew, isWhite);
}

void OutgameSummon::RefreshSummonPopup() {
    UIPopupSummon2* popup = uiPopupSummon2.get();
    // activeInHierarchy also counts the parents, so a screen under a hidden parent is left alone;
    // opening it binds its values anyway.
    if (popup && popup->gameObject().activeInHierarchy()) popup->Refresh();
}

void OutgameSummon::StopConsecutiveSummon() {
    UIPopupSummonResult* popup = uiPopupSummonResult.get();
    if (popup && popup->_isConsecutiveSummon) popup->OnClickConsecutiveSummon();
}

} // namespace game
