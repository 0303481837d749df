// The openers of the growth screens of the main scene (the upgrade screen, the stat breakdown and the
// achievements), and the refresh the achievement bookkeeping asks of an open achievement screen. The
// screens are set by the main scene's builder; without them the openers do nothing.
#pragma once

#include <cstdint>

#include "engine/Ref.h"

namespace game {

class UIPopupAchievement;
class UIPopupStatInfo;
class UIPopupUpgrade;

struct OutgameGrowthScreens {
    static inline engine::Ref<UIPopupUpgrade> uiPopupUpgrade;
    static inline engine::Ref<UIPopupStatInfo> uiPopupStatInfo;
    static inline engine::Ref<UIPopupAchievement> uiPopupAchievement;

    /// Opens the upgrade screen on a tab (0 stats, 1 basic attack, 2 skills, 3 enchant skills, 4
    /// mercenary skills).
    static void ShowUpgradePopup(int32_t tabId);
    static void ShowStatInfoPopup();
    static void ShowAchievementPopup();
    /// Rebinds the achievement screen's rows while it is shown.
    static void RefreshAchievementPopup();
    /// The shop takes the place of an open upgrade screen: it closes with the right-top menu still hidden.
    static void CloseUnderShop();
};

} // namespace game
