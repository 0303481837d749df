// The summon and knight-road screens as the out-of-battle controller reaches them: their openers, the
// result cards after every summon, and the summon screen's refresh. Each does nothing while its screen
// is not in the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/model/SummonType.h"

namespace game {

class UIPopupGachaInfo;
class UIPopupKnightRoad;
class UIPopupKnightRoadPromotion;
class UIPopupKnightRoadTorch;
class UIPopupSummon2;
class UIPopupSummonLevelInfo;
class UIPopupSummonResult;

class OutgameSummon {
public:
    // the screens, set by the main scene's builder
    static inline engine::Ref<UIPopupSummon2> uiPopupSummon2;
    static inline engine::Ref<UIPopupSummonResult> uiPopupSummonResult;
    static inline engine::Ref<UIPopupSummonLevelInfo> uiPopupSummonLevelInfo;
    static inline engine::Ref<UIPopupGachaInfo> uiPopupGachaInfo;
    static inline engine::Ref<UIPopupKnightRoad> uiPopupKnightRoad;
    static inline engine::Ref<UIPopupKnightRoadTorch> uiPopupKnightRoadEmber;
    static inline engine::Ref<UIPopupKnightRoadPromotion> uiPopupKnightRoadPromotion;

    /// Opens the summon screen on the tab; gems spent or earned on the device and not synced yet are
    /// pushed first ("ShowSummonPopup") and the screen opens when that sync completes.
    static void ShowSummon2Popup(int32_t tabId);
    static void ShowSummonLevelInfoPopup(SummonType summonType);
    /// The odds of one kind at one summon level; the costume screen opens it with COSTUME_ADDBUFF.
    static void ShowGachaInfoPopup(SummonType summonType, int32_t summonLevel);
    /// The knight road's ladder, torches and promotion.
    static void ShowKnightRoadPopup();
    static void ShowKnightRoadEmberPopup();
    static void ShowKnightRoadPromotionPopup();

    /// The result cards of a summon: the ids pulled, which are new to the player, which get the white frame.
    static void ShowSummonResult(SummonType summonType, const std::vector<std::string>& itemIds,
                                 const std::vector<bool>& isNew, const std::vector<bool>& isWhite);
    /// The summon screen binds its rows again (its gems, levels and locks) while it is shown.
    static void RefreshSummonPopup();
    /// The result screen's consecutive summon switches off when it is on (a plain flip would switch a
    /// stopped series on).
    static void StopConsecutiveSummon();
};

} // namespace game
