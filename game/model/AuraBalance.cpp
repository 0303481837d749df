#include "game/model/AuraBalance.h"

namespace game {

float AuraBalance::StateAtLevel(EAURASTATE state, int32_t level) const {
    const auto s = static_cast<size_t>(state);
    if (s >= kStates) return 0;
    return BaseState[s] + AddState[s] * static_cast<float>(level - 1);
}

} // namespace game
