// The knight road's ladder: one row per promotion grade with the gauges of the torches' way toward it;
// the current grade's row leads to the torch screen and to the promotion.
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
class Image;
class Text;
class RectTransform;
} // namespace engine::ui

namespace game {

class ListItemKnightRoad : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _thumbnail;
    engine::Ref<engine::ui::Image> _outline;
    engine::Ref<engine::ui::Text> _gradeText;
    engine::Ref<engine::ui::Image> _insignia;
    engine::Ref<engine::SceneObject> _reinforceButton;
    engine::Ref<engine::SceneObject> _promotionButton;
    engine::Ref<engine::SceneObject> _completeImage;
    engine::Ref<engine::ui::Image> _leftGauge;
    engine::Ref<engine::ui::Image> _rightGauge;
    engine::Ref<engine::SceneObject> _leftGaugeBackground;
    engine::Ref<engine::SceneObject> _rightGaugeBackground;
    engine::Ref<engine::SceneObject> _completeLightOn;
    std::vector<engine::Ref<engine::SceneObject>> _stars;
    std::vector<std::optional<engine::ui::Sprite>> _insigniaImages;
    int32_t _idx = 0;

    void UpdateEntity(const std::optional<engine::ui::Sprite>& background, const std::optional<engine::ui::Sprite>& outline, int32_t idx);
    void RefreshGauge();
    void OnReinforceButtonClicked();
    void OnPromotionButtonClicked();

    /// The fills of grade idx's half-gauges and its light for a torch total, k torches and the caps
    /// of the grades before, at and after it.
    struct Gauge {
        float left = 0;
        float right = 0;
        bool light = false;
    };
    static Gauge GaugeFor(int32_t torchTotal, int32_t torches, int32_t previousCap, int32_t cap, int32_t nextCap);
};

class UIPopupKnightRoad : public UIPopup {
public:
    using RowTemplate = std::function<ListItemKnightRoad&(engine::SceneObject& parent)>;

    RowTemplate _listItemKnightRoad;
    /// The rows' parent (the scroll view's content).
    engine::Ref<engine::ui::RectTransform> listParent;
    std::vector<std::optional<engine::ui::Sprite>> _thumbnails;
    std::vector<std::optional<engine::ui::Sprite>> _outlines;
    bool _isInit = false;

    void Open() override;
    void OpenWithValue();
    void Init();
    void Close() override;
    /// Binds every row again; the ladder does it each frame while shown.
    void UpdateVisibleItems();
    const std::vector<engine::Ref<ListItemKnightRoad>>& Rows() const { return rows; }

protected:
    void Update() override;

private:
    std::vector<engine::Ref<ListItemKnightRoad>> rows;
};

} // namespace game
