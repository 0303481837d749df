// Two timed hints for a new player, once per installation: one at the buff buttons, one at the
// camera-follow button. Each shows until the player uses what it points at, or for 30 seconds.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class MiniTutorialController : public engine::Behaviour {
public:
    static MiniTutorialController* Instance() { return _instance.get(); }

    /// The buff-button hint and the camera-follow hint.
    engine::Ref<engine::SceneObject> tutorial1, tutorial3;
    bool NeedTutorial2Stop = false;
    bool NeedTutorial3Stop = false;
    float passed = 0;

    /// Starts the hints unless they ran before ("tutorial_ever").
    void CheckTutorial();

    static constexpr const char* kTutorialEverKey = "tutorial_ever";
    static constexpr const char* kBuffEverKey = "buff_ever";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine HintRoutine();
    /// Shows the hint until `stop` is set or 30 s have passed, then hides it.
    engine::Routine ShowHint(engine::Ref<engine::SceneObject> hint, bool& stop);

    static inline engine::Ref<MiniTutorialController> _instance;
    engine::RoutineHandle running_;
};

} // namespace game
