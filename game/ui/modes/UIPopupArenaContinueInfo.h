// The banner of a continuous arena series: the games, wins, defeats and points so far, and the countdown
// after which the next game starts (held while an alert is open). Closing it ends the series.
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
    /// Seconds between the lobby coming back and the next game.
    static constexpr int32_t kWaitingSeconds = 5;
    int32_t secondsLeft = 0;

    /// Shows the banner with the series' counters.
    void ShowContinueInfo();
    /// Starts the countdown to the next game.
    void StartCntDownWaitingTime();
    void StopCntDownWaitingTime();
    bool IsCountingDown() const { return countDown_.running(); }
    /// The player's close: the series is marked ended.
    void CloseContinueInfo();
    void Refresh() override;

private:
    engine::Routine CountDown();
    engine::RoutineHandle countDown_;
};

} // namespace game
