// The banner of a continuous arena series: the number of the battle under way or coming next, and in the
// main scene the countdown after which the next game starts (held while an alert is open); closing it
// ends the series. The arena scene has one of its own over the fight, which runs the fight in speed mode.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupArenaContinueInfo : public UIPopup {
public:
    engine::Ref<engine::ui::Text> countText, countDownText;
    /// The banner's dimming strip, hidden when the arena scene's banner closes.
    engine::Ref<engine::SceneObject> _background;
    /// Seconds between the lobby coming back and the next game.
    static constexpr int32_t kWaitingSeconds = 5;
    int32_t secondsLeft = 0;

    /// Shows the banner while a series runs (nothing otherwise); in the arena scene the fight goes to
    /// speed mode.
    void ShowContinueInfo();
    /// Starts the countdown to the next game.
    void StartCntDownWaitingTime();
    void StopCntDownWaitingTime();
    bool IsCountingDown() const { return countDown_.running(); }
    /// The series is marked ended: the main scene's banner closes, the arena scene's loses its strip.
    void CloseContinueInfo();
    void Refresh() override;

private:
    engine::Routine CountDown();
    engine::RoutineHandle countDown_;
};

} // namespace game
