// The knight road's torches: a row per owned torch with a hold-to-repeat level-up paid in sky embers at
// once; the level-ups are collected per torch and go to the backend in one request when the screen
// closes, and the embers come back when it refuses them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/model/KnightRoadModel.h"
#include "game/ui/common/PointUpContinue.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
} // namespace engine::ui

namespace game {

class TorchInfoModel;

class ListItemTorch : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _torchIcon;
    engine::Ref<engine::ui::Text> _torchName;
    engine::Ref<engine::ui::Text> _levelText;
    engine::Ref<engine::ui::Text> _powerValueText;
    engine::Ref<engine::ui::Button> _levelUpButton;
    engine::Ref<engine::ui::Text> _price;
    std::shared_ptr<TorchInfoModel> _torch;
    PointUpContinue _pointUpContinue;
    int32_t _maxLevel = 0;

    void UpdateEntity(std::shared_ptr<TorchInfoModel> torch, const std::optional<engine::ui::Sprite>& icon);
    void RefreshUI();
    /// One level-up, paid at once; nothing at the grade's cap or without the embers.
    void LevelUp();
    void OnPointerDown();
    void OnPointerUp();
};

class UIPopupKnightRoadTorch : public UIPopup {
public:
    using RowTemplate = std::function<ListItemTorch&(engine::SceneObject& parent)>;

    RowTemplate _listItemTorch;
    engine::Ref<engine::ui::RectTransform> _listItemTorchParent;
    std::vector<std::optional<engine::ui::Sprite>> _torchIcons;
    bool _isInit = false;

    void OpenWithValue();
    void RefreshTorchUI();
    /// One more level-up of the torch in the batch; false when it would pass the grade's cap.
    bool AddTorchReinforceCount(TorchOption option);
    /// The level-ups of the torch bought and not sent yet.
    int32_t GetTorchReinforceCount(TorchOption option) const;
    void Close() override;
    const std::vector<engine::Ref<ListItemTorch>>& Rows() const { return rows; }

private:
    std::vector<engine::Ref<ListItemTorch>> rows;
};

/// The sky embers one torch level costs at the player's grade, and that grade's torch cap.
int32_t TorchEmberCost();
int32_t TorchMaxLevel();

} // namespace game
