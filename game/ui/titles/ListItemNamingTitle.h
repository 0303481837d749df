// One naming title on the title screen: its name and condition, the live progress gauge, the reward and
// the receive, wear and take-off buttons by the title's state.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemRewardIcon;
class UIPopupNamingTitle;
struct TitleNamingDataModel;

class ListItemNamingTitle : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> _namingTitle, _titleInfo, _gaugeText;
    Ref<ListItemRewardIcon> _rewardIcon;
    Ref<engine::ui::CanvasGroup> _rewardIconGroup;
    /// The gauge's fill, scaled across by the progress.
    Ref<engine::ui::RectTransform> _gaugeImage;
    Ref<engine::ui::Button> _receiveButton, _equipButton, _unequipButton;
    Ref<UIPopupNamingTitle> _uIPopupNamingTitle;

    /// Binds the row; the progress is read from the controller by the title's index each frame.
    void UpdateEntity(UIPopupNamingTitle& popup, const TitleNamingDataModel& title);
    void UpdateEntity_Button(int32_t wornIndex, bool isGet, bool isComplete);
    void UpdateEntity_Text();
    int32_t GetIndex() const { return _index; }
    /// The gauge's fill fraction and text for a progress against the title's target; met when the
    /// condition holds.
    static void Gauge(const TitleNamingDataModel& title, int64_t progress, float& fill, std::string& text, bool& met);

    void OnClick_ReceiveButton();
    void OnClick_EquipButton();
    void OnClick_UnequipButton();

protected:
    void Update() override;

private:
    const TitleNamingDataModel* Title() const;
    int32_t _index = -1;
    bool _isGet = false, _isComplete = false;
};

} // namespace game
