// The simpler consent scene without push questions: terms of service and personal data, or both at
// once; a check once a second finishes the consent as soon as both are agreed.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace game {

class AgreeScene : public engine::Behaviour {
public:
    void agreeService();
    void agreePersonal();
    void agreeAll();
    /// The back key (Escape): refuses while not both are agreed.
    void BackKey();

    engine::Ref<engine::SceneObject> _imgAgreeService, _imgAgreePersonal;

    bool agreedService() const { return _agreeService; }
    bool agreedPersonal() const { return _agreePersonal; }

protected:
    void Update() override;

private:
    void RestartCheck();
    engine::Routine CheckAgreed();

    bool _agreeService = false;
    bool _agreePersonal = false;
    engine::RoutineHandle check_;
};

} // namespace game
