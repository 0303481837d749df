// The time-limited package on offer: its name, description and rewards, the time left, and the buy
// button, which buys it in the store while the timer runs and claims it for free once it has run out.
// A purchase gives the rewards the device keeps and forces a sync.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/TimeLimitPackageModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

/// One reward line: the reward's picture, then "name x count".
class ListItemTimePackage : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _thumbnail;
    engine::Ref<engine::ui::Text> _rewardInfo;

    void UpdateEntity(const TimeLimitPackageRewardModel& model);
    /// The reward's name text and picture path by its type.
    static std::pair<std::string, std::string> NameAndPicture(const TimeLimitPackageRewardModel& model);
};

class UIPopupTimePackage : public UIPopup {
public:
    static constexpr const char* kRowTemplate = "List Item Time Package";

    engine::Ref<engine::ui::RectTransform> rewardListParent;
    engine::Ref<engine::ui::Text> _headline;
    engine::Ref<engine::ui::Text> _info;
    engine::Ref<engine::ui::Text> _timeInfo;
    engine::Ref<engine::ui::Text> _timer;
    engine::Ref<engine::ui::Text> _buyButtonText;
    engine::Ref<engine::ui::Button> _purchaseButton;

    void Open() override;
    /// Opens on the first catalog time package.
    void OpenWithValues();
    void Close() override;
    void OnPurchaseButtonClicked();
    /// Gives the package's rewards that the device keeps, forces a sync, then OnSuccess.
    void PayRewardItem(std::function<void()> OnSuccess);

    /// The countdown as shown: whole hours (at least two digits), ":mm:ss".
    static std::string TimerText(std::chrono::seconds left);

protected:
    engine::Routine TimeCoroutime();

private:
    const TimeLimitPackageModel* Package() const;
    engine::RoutineHandle _timerCoroutine;
};

/// The popup's widgets under the canvas, and its reward-line template.
UIPopupTimePackage& BuildUIPopupTimePackage(engine::SceneObject& canvas);

} // namespace game
