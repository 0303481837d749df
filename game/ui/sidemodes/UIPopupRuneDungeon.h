// The rune dungeon's lobby: the day's entries with the paid ones' gem prices, the floor rows (the next
// floor unlocked with rune dust), the selected floor's drop preview, and the battle and sweep buttons;
// the sweep goes through the sweep dialog with a count. The backend decides every entry, price and
// unlock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/model/SettingModel.h"
#include "game/ui/main/RightTopContent.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRuneDungeon;

/// One floor of the lobby's list: its number, the dust that unlocks it and its lock.
class ListItemRuneDungeonFloor : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    int32_t floorNum = -1;
    int32_t requiredRuneDust = -1;
    bool isLock = false;
    UIPopupRuneDungeon* uIPopupRuneDungeon = nullptr;
    Ref<engine::ui::Text> floorText, requireText;
    Ref<engine::SceneObject> lockPanel;
    Ref<engine::ui::Button> button;
    Ref<engine::ui::Image> background;

    void UpdateEntity(int32_t floorNum, int32_t requiredRuneDust, bool isLock, UIPopupRuneDungeon* lobby);
    /// Selects an unlocked floor; a locked one asks whether to unlock it.
    void RuneDungeonFloorClicked();
};

class UIPopupRuneDungeon : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> battleButtonText, floorSignText;
    Ref<engine::ui::Button> battleButton, sweepButton;
    /// The rows' parents: the contents of the two scroll views.
    Ref<engine::ui::RectTransform> floorList, previewList;
    std::function<ListItemRuneDungeonFloor&(engine::SceneObject& parent)> floorRowTemplate;
    std::function<engine::ui::Text&(engine::SceneObject& parent)> previewRowTemplate;
    /// The selected floor, 1-based.
    int32_t runeFloorPartTab = 1;
    double lastBattleStartClickTimeStampMilliseconds = 0;
    RuneDungeonModel runeDungeon;

    void Open() override;
    void Close() override;
    void CloseWithOutShowRightTopContent() { UIPopup::Close(); }
    void Refresh() override;
    void RefreshRuneFloorTab(int32_t floor);
    void SetRewardPreview();
    /// 500 ms click guard; keeps the floor for the next opening and starts its run.
    void OnBattleButtonClicked();
    /// Opens the sweep dialog with the price of each run left today.
    void OnClickSweepButton();
    void OnInfoButtonClicked();
    /// Shown only where the edition has the dungeon's odds page (the preview lists what a clear drops).
    Ref<engine::SceneObject> chanceInfoButton;
    void OnChanceInfoLinkButtonClicked();

    /// The day's entries as this screen counts them: down from the free count through 0 into negative
    /// values for the paid ones.
    int32_t EntriesCount() const;
    /// Whether an entry is left at that count.
    static bool EntryExists(int32_t entries, const SettingModel& setting);
    /// The gem price of the entry at that count: 0 while free, 300 at 0, 700 at -1.
    static int32_t EntryPrice(int32_t entries);
    /// The price of each run that can still be swept today, one at least.
    static std::vector<int32_t> SweepPrices(int32_t entries, const SettingModel& setting);
    std::vector<ListItemRuneDungeonFloor*> FloorRows() const;

private:
    engine::Routine SelectPlayedFloor();
};

} // namespace game
