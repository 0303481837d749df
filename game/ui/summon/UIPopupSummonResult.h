// The result of one summon: a grid of cards that turn one after another, the repeat buttons for 1, 11
// and 55 pulls of the same kind, and the consecutive summon, which keeps pulling with the last count
// until the gems run short, the player stops it or a card of the chosen grade comes up. Repeats go
// back through the summon screen, so its spacing, sync and bundle purchase apply.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/SummonType.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/summon/ListItemSummonResult.h"

namespace engine::ui {
class Button;
class Dropdown;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupSummonResult : public UIPopup {
public:
    using UIPopup::Refresh; // the grid's own Refresh below takes the pull's cards
    using SummonedItem = ListItemSummonResult::SummonedItem;
    using CardTemplate = std::function<ListItemSummonResult&(engine::SceneObject& parent)>;

    // layout
    engine::Ref<engine::ui::RectTransform> _consecutiveSummon;
    engine::Ref<engine::SceneObject> _checkImage;
    engine::Ref<engine::ui::Dropdown> _rankDropdown;
    engine::Ref<engine::ui::Text> _selectRank;
    CardTemplate cardTemplate;
    engine::Ref<engine::ui::RectTransform> _summonResult;
    engine::Ref<engine::ui::GridLayoutGroup> _gridLayoutGroup;
    engine::Ref<engine::ui::RectTransform> _scrollViewport;
    engine::Ref<engine::SceneObject> _scrollDefence;
    engine::Ref<engine::ui::Button> _summon1Button;
    engine::Ref<engine::ui::Button> _summon11Button;
    engine::Ref<engine::ui::Button> _summon55Button;
    engine::Ref<engine::ui::Button> _confirmButton;
    engine::Ref<engine::ui::Text> _summon1PriceText;
    engine::Ref<engine::ui::Text> _summon11PriceText;
    engine::Ref<engine::ui::Text> _summon55PriceText;

    SummonType summonType = SummonType::NONE;
    int32_t _summon1Price = 0;
    int32_t _summon11Price = 0;
    int32_t _summon55Price = 0;
    std::vector<SummonedItem> _summonedItems;
    std::vector<engine::Ref<ListItemSummonResult>> resultListCache;
    int32_t _scrollDownIndex = 0;
    int32_t _selectedRankIndex = -1;
    int32_t _lastButtonSummonCount = 1;
    bool _isConsecutiveSummon = false;
    bool _isRunningConsecutiveSunnom = false;

    void Open() override;
    void OpenWithValues(SummonType type, const std::vector<std::string>& summonedItems, const std::vector<bool>& newInfoList,
                        const std::vector<bool>& whiteInfoList);
    void OnSummonButtonClicked(int32_t count);
    void OnClickConsecutiveSummon();
    void OnSkipButtonClicked();
    void SetUiInteractable(bool interactable);
    void Close() override;

    /// The entries as the cards show them: runes by their last two characters then the character at
    /// index 5, other kinds by id; runs of one id as one entry with its copies.
    static std::vector<SummonedItem> SortAndGroup(SummonType type, std::vector<SummonedItem> items);
    /// The prices of 1, 11 and 55 pulls of a kind; 0 for kinds without repeats.
    static std::array<int32_t, 3> Prices(SummonType type);
    /// The grade range [start, end) of the kind's dropdown; empty for kinds without one.
    static std::pair<int32_t, int32_t> GradeRange(SummonType type);

protected:
    void Update() override;

private:
    void Refresh(SummonType type, const std::vector<std::string>& ids, const std::vector<bool>& newFlags,
                 const std::vector<bool>& whiteFlags);
    void LayOutGrid();
    void ApplyPrices();
    /// The grade options, with the grade chosen before.
    void FillGrades(int chosen);
    bool DropdownShown() const;
    int32_t GemsFor(int32_t count) const;
    engine::Routine ConsecutiveRoutine();
    engine::RoutineHandle consecutive;
};

} // namespace game
