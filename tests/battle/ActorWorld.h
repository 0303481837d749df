// Battle actors in a test world: the live records of RecordsWorld, the stage numbers and a stage
// controller with a hero and monsters placed by hand. The hero has no visual companion unless a test
// adds one, so positions stay where the test puts them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/NavAgent.h"
#include "engine/SceneObject.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"
#include "model/RecordsWorld.h"

namespace testsupport {

class ActorWorld : public RecordsWorld {
protected:
    ActorWorld() {
        numbers = &engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
        numbers->Setting(backend->user, backend->inventory);
        auto& object = engine::SceneObject::Create("Stage");
        stage = &object.AddComponent<game::IngameMainController>();
        actors = &engine::SceneObject::Create("Actors");
        hero = &engine::SceneObject::Create("Hero", actors).AddComponent<game::HeroIdentity>();
        stage->heroIdentity = hero;
        user().PlayerId = "p1";
        user().SelectedStage = user().StageProgress = 1;
        user().AccessoryNormalMonsterDamageBonus = 1;
        user().AccessoryMonsterSpeedBonus = 1;
    }

    /// A living monster at a point, in the stage's list.
    game::MobIdentity& Mob(engine::Vector3 at, long long hp = 1000) {
        auto& object = engine::SceneObject::Create("Mob" + std::to_string(stage->mobIdentityList.size()), actors);
        object.transform().SetPosition(at);
        object.AddComponent<engine::NavAgent>();
        auto& mob = object.AddComponent<game::MobIdentity>();
        mob.MaxHP = mob.HP = game::SoftNumber(static_cast<double>(hp));
        mob.IsDying = false;
        mob.heroIdentity = hero;
        stage->mobIdentityList.push_back(mob);
        return mob;
    }

    /// Binds the hero to the live records in the stage mode, at the origin facing +z.
    void ResetHero() { hero->Reset(true, false, "", "", "", "", "", "", -1); }

    game::NumberMainController* numbers = nullptr;
    game::IngameMainController* stage = nullptr;
    engine::SceneObject* actors = nullptr;
    game::HeroIdentity* hero = nullptr;
};

} // namespace testsupport
