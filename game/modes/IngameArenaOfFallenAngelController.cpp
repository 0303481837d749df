#include "game/modes/IngameArenaOfFallenAngelController.h"

#include <algorithm>
#include <cmath>

#include "game/model/FallenAngelScore.h"
#include "game/shell/InterSceneManager.h"

namespace game {

void IngameArenaOfFallenAngelController::CheckTime(float deltaTime) {
    if (!_isPlaying) return;
    _remainTime = std::max(_remainTime - deltaTime, 0.0f);
    if (_remainTime <= 0) _isPlaying = false;
}

std::string IngameArenaOfFallenAngelController::TimerText() const {
    return std::to_string(static_cast<int>(std::floor(_remainTime)));
}

std::string IngameArenaOfFallenAngelController::RankText(const std::vector<FallenAngelRankModel>& table) const {
    return std::to_string(FallenAngelRank(FallenAngelScore(TotalDamage), table));
}

void IngameArenaOfFallenAngelController::RecordResult(bool didQuit, const std::vector<FallenAngelRankModel>& table,
                                                      InterSceneManager& data) const {
    data.DidQuitArenaOfFallenAngelBattle = didQuit;
    if (didQuit) {
        data.ArenaOfFallenAngelScore = 0;
        data.ArenaOfFallenAngelScoreRank = 0;
        data.ArenaOfFallenAngelDamage = "0";
        return;
    }
    const int32_t score = FallenAngelScore(TotalDamage);
    data.ArenaOfFallenAngelScore = score;
    data.ArenaOfFallenAngelScoreRank = FallenAngelRank(score, table);
    data.ArenaOfFallenAngelDamage = TotalDamage.ToString();
}

} // namespace game
