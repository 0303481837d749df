#include "game/modes/IngamePurgatoryController.h"

#include <algorithm>
#include <cmath>

#include "game/shell/InterSceneManager.h"

namespace game {

void IngamePurgatoryController::BattleFrame(float deltaTime, int killedThisFrame) {
    if (!_isPlay) return;
    _remainTime = std::max(_remainTime - deltaTime, 0.0f);
    if (_remainTime <= 0) _isPlay = false;
    _killMobCount += std::max(killedThisFrame, 0);
    if (_killMobCount >= _targetKillCount) {
        _isWin = true;
        _isPlay = false;
    }
}

float IngamePurgatoryController::TimerGauge() const {
    return _totalTime > 0 ? std::clamp(_remainTime / _totalTime, 0.0f, 1.0f) : 0.0f;
}

std::string IngamePurgatoryController::TimerText() const {
    return std::to_string(static_cast<int>(std::floor(_remainTime)));
}

void IngamePurgatoryController::RecordResult(InterSceneManager& data) const { data.DidPurgatoryWin = _isWin; }

} // namespace game
