// The full-screen black and white covers on "Fade Canvas", faded in and out around scene changes and
// battle starts. A fade does not stop one already running: callers start one at a time.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
}

namespace game {

class UIViewFade : public engine::Behaviour {
public:
    /// Covers in black as soon as the view wakes.
    bool shouldCoverWhenOpen = true;
    engine::Ref<engine::ui::Image> fadeImage;
    engine::Ref<engine::ui::Image> fadeImageWhite;

    /// Shows the canvas fully covered in black (white hidden), or the reverse.
    void CoverBlack();
    void CoverWhite();
    /// From clear to the full colour over `duration` seconds of game time.
    void FadeOut(bool isWhite, float duration);
    /// From fully covered to clear over `duration`; the canvas hides once clear.
    void FadeIn(bool isWhite, float duration);
    /// Fades out, holds `duration` seconds, fades in.
    void FadeOutIn(bool isWhite, float duration, float fadeOutDuration, float fadeInDuration);

    static constexpr const char* kCanvas = "Fade Canvas";

protected:
    void Awake() override;

private:
    engine::Routine CrossFade(engine::Ref<engine::ui::Image> image, float target, float duration);
    engine::Routine FadeOutInRoutine(bool isWhite, float duration, float fadeOutDuration, float fadeInDuration);
    void Cover(bool white);
};

/// The fade view and its two covers under the canvas object.
UIViewFade& BuildUIViewFade(engine::SceneObject& canvas, bool shouldCoverWhenOpen = true);

} // namespace game
