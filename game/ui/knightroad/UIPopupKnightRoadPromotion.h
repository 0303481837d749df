// The knight road's promotion: the current and next grade with their stats, the torches against the
// grade's cap, and the promote button, which asks the backend at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
} // namespace engine::ui

namespace game {

class ListItemTorchIcon : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _levelText;
    engine::Color _unableColor{0.9f, 0.3f, 0.3f, 1};
    engine::Color _ableColor{0.4f, 0.9f, 0.4f, 1};

    /// "Lv.level/maxLevel" in the colour of a torch below or at its cap.
    void UpdateEntity(const std::optional<engine::ui::Sprite>& icon, int32_t level, int32_t maxLevel);
};

class UIPopupKnightRoadPromotion : public UIPopup {
public:
    using IconTemplate = std::function<ListItemTorchIcon&(engine::SceneObject& parent)>;

    engine::Ref<engine::ui::Text> _gradeValue;
    engine::Ref<engine::ui::Text> _nextGradeValue;
    engine::Ref<engine::ui::Text> _attackValue;
    engine::Ref<engine::ui::Text> _nextAttackValue;
    engine::Ref<engine::ui::Text> _critAttackValue;
    engine::Ref<engine::ui::Text> _nextCritAttackValue;
    engine::Ref<engine::ui::Text> _maxLevelValue;
    engine::Ref<engine::ui::Text> _nextMaxLevelValue;
    engine::Ref<engine::ui::Button> _promotionButton;
    IconTemplate torchIconTemplate;
    engine::Ref<engine::ui::RectTransform> _torchIconParent;
    std::vector<std::optional<engine::ui::Sprite>> _torchIcons;

    void OpenWithValue();
    void RefreshUI();
    void OnPromotionButtonClicked();
};

} // namespace game
