// The pane of a buff that is not running: it offers the buff for a rewarded advert, or for gems where no
// advert is offered (the Android edition played on a PC), with the gem price once signed in.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Text;
} // namespace engine::ui

namespace game {

class InactiveBuffPane : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> _adObject;
    engine::Ref<engine::SceneObject> _gemObject;
    engine::Ref<engine::ui::Text> _gemCount;

protected:
    void OnEnable() override;

private:
    engine::Routine ShowOffer();
};

} // namespace game
