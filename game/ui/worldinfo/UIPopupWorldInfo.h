// World information: the stages of one world of the stage battle, each with its name, whether it is
// reached, the item it farms and its chance, the enchant scroll it drops, its gold, and a button that
// moves the battle there (or the mark of the stage being fought). Pages go from world to world; moves
// are 1.5 s apart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/model/EnchantScrollRank.h"
#include "game/shell/BigInteger.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

/// One stage of the page.
class ListItemStage : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    int32_t stageNumber = 0;
    Ref<engine::ui::Text> stageNameText, farmText, goldText;
    Ref<engine::SceneObject> lockContent, unlockContent, huntingMark;
    Ref<engine::ui::Button> moveButton;
    /// The popup whose move the button asks for.
    std::function<void(int32_t)> onMove;

    void UpdateEntity(int32_t stageNumber, int32_t mobIdx, const std::string& monsterId, const std::string& farmItem,
                      double farmChance, const BigInteger& rewardGold, bool isLock, bool isMoved);
    void OnMoveButtonClicked();

    /// The enchant-scroll rank of a stage row's text; none for a text outside the eight ranks.
    static std::optional<EnchantScrollRank> ScrollRankOf(const std::string& text);
    /// "scroll_enchant_rank_" and the rank's key number in two digits.
    static std::string RankNameKey(EnchantScrollRank rank);
};

class UIPopupWorldInfo : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> titleText;
    Ref<engine::ui::Button> prevButton, nextButton;
    Ref<engine::ui::RectTransform> stageList;
    std::function<ListItemStage&(engine::SceneObject& parent)> stageRowTemplate;

    int32_t currentWorldIdx = 1;
    std::vector<engine::Ref<ListItemStage>> stageInfoList;
    bool isSetting = false;
    /// Real time since start of the last accepted move; -1 before any.
    double lastChange = -1;

    void Open() override;
    void Refresh() override;
    void OnPrevWorldButtonClicked();
    void OnNextWorldButtonClicked();
    /// The move of a row's button: refused with the cool-down toast within 1.5 s of the last one.
    void SelectedStage(int32_t selectedStage);
    /// Shown only where the edition has the drop and hot-time odds pages.
    Ref<engine::SceneObject> chanceInfoButton, hottimeChanceInfoButton;
    void OnChanceInfoLinkButtonClicked();
    void OnHottimeChanceInfoLinkButtonClicked();

    /// The world of a stage, its place in the world, and the stage of a place, with `perWorld` stages
    /// a world.
    static int32_t WorldOf(int32_t stage, int32_t perWorld);
    static int32_t PositionOf(int32_t stage, int32_t perWorld);
};

} // namespace game
