// Alerts and endings many out-of-battle flows share: the failed request's number, the ban, and the end of
// a running continuous arena series.
#pragma once

#include <cstdint>

namespace game {

class OutgameController;

/// The one-button alert of a failed request by its number: the "ARGS_SETTING_ERROR" text and the number in
/// brackets. The loading overlay stays as it is: callers hide what they showed.
void ShowNetErrorAlert(int32_t errorNumber);
/// Ends a running continuous arena series (its banner, countdown and end watch), when the modes exist.
void StopRunningArenaSeries();
/// The ban alert: the series stops; the button opens the support portal, then the game ends.
void ShowBannedAlert(OutgameController& controller);

} // namespace game
