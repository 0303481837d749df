// The white flash card over a popup: it waits a moment, fades out over a second of real time and
// removes itself about 1.25 s after it was made.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Image;
}

namespace game {

class Whitecard : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> imageToUse;

protected:
    void Start() override;

private:
    engine::Routine Run();
};

} // namespace game
