// The summon screen: four tabs of summon rows. Device-side kinds are rolled through the out-of-battle
// controller, two whole seconds apart at the least, and each successful one is pushed to the backend at
// once, whose completion opens the result cards; aura, rune and orb pulls are bought from the backend as
// catalog bundles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/SummonType.h"
#include "game/ui/popup/UIPopup.h"

namespace game {

class ListItemSummon;
class UITab;

class UIPopupSummon2 : public UIPopup {
public:
    engine::Ref<UITab> uiTab;
    /// The rows of tabs 0 to 3.
    std::vector<engine::Ref<ListItemSummon>> summonItems;
    std::vector<engine::Ref<ListItemSummon>> summonRelic;
    std::vector<engine::Ref<ListItemSummon>> summonMercenary;
    std::vector<engine::Ref<ListItemSummon>> summonAura;

    int32_t currentTabId = 0;
    /// A device-side summon was tried while open: the close asks for a sync.
    bool isChanged = false;
    /// Whole seconds since the start of the last device-side summon attempt; -1 before the first.
    int32_t lastSummonTime = -1;

    void Open() override;
    void OpenWithValues(int32_t tabId);
    void OnTabButtonClicked(int32_t tabId);
    void Refresh() override;
    void Close() override;
    /// The close the shop uses when it takes this screen's place: the main screen's right-top content
    /// stays hidden.
    void CloseWithOutShowRightTopContent();

    /// A device-side summon; within two whole seconds of the last attempt it waits behind the loading
    /// canvas and runs when the window has passed.
    void Summon(SummonType summonType, int32_t count);
    void SummonAura(int32_t count);
    void SummonRune(int32_t count);
    void SummonOrb(int32_t count);

    /// "bundle_gacha_" + family + "_11" for 11 pulls, "_55" for 55, "_01" for any other count.
    static std::string GachaId(const char* family, int32_t count);

private:
    void CloseSteps(bool showRightTop);
    engine::Routine SummonCooldown(SummonType summonType, int32_t count);
};

} // namespace game
