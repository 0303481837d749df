/*
 * Recomputes every number first and only then has the running battle's hero adjust its walking
 * speed; a null battle, hero or animation quietly skips that second step.
 */
#include "game/battle/NumberMainController.h"

#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/modes/IngameMainController.h"

namespace game {

void AdjustHeroMoveSpeed(BaseMobController* battle) {
    HeroIdentity* hero = battle ? battle->GetHeroIdentity() : nullptr;
    if (HeroAnimation* animation = hero ? hero->GetHeroAnimation() : nullptr) animation->AdjustMoveSpeed();
}

void NumberMainController::Refresh() {
    NumberProcess::Refresh();
    AdjustHeroMoveSpeed(IngameMainController::Instance());
}

} // namespace game
