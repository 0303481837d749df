// Small tweens: move a rectangle or an object, scale an object, fade a graphic or a canvas group, over a
// duration on scaled or unscaled time. A tween runs on a runner component of its target's object, so it
// pauses while that object is inactive and ends when the target is destroyed. A duration of 0 or less
// applies the end value at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

enum class TimeMode { Scaled, Unscaled };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

float Evaluate(Ease ease, float t);

struct TweenState;

/// Handle of a started tween.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    bool isPlaying() const;
    /// Stops it where it is, or at its end value when `complete` (then the completion runs).
    void Kill(bool complete = false);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);

private:
    std::shared_ptr<TweenState> state_;
};

struct TweenState {
    std::function<void(float)> apply; // eased progress in [0, 1] (OutBack may pass 1 briefly)
    std::function<bool()> alive;      // the target still exists
    std::function<void()> onComplete;
    float duration = 0, elapsed = 0, delay = 0;
    TimeMode time = TimeMode::Scaled;
    Ease ease = Ease::Linear;
    bool done = false;
    void Finish(bool runCompletion);
};

/// Advances the tweens of its object each frame.
class TweenRunner final : public Behaviour {
public:
    void Add(std::shared_ptr<TweenState> t) { tweens_.push_back(std::move(t)); }
    size_t activeCount() const { return tweens_.size(); }
    /// Ends every tween of this object (at their end values when `complete`); their count.
    int KillAll(bool complete);

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

namespace Tween {
/// Anchored position of a rectangle.
TweenHandle Move(RectTransform& rect, Vector2 to, float duration, TimeMode time = TimeMode::Scaled);
/// Local position of an object.
TweenHandle MoveLocal(SceneObject& object, Vector3 to, float duration, TimeMode time = TimeMode::Scaled);
/// Local scale of an object.
TweenHandle Scale(SceneObject& object, Vector3 to, float duration, TimeMode time = TimeMode::Scaled);
/// Colour alpha of a graphic.
TweenHandle Fade(Graphic& graphic, float to, float duration, TimeMode time = TimeMode::Scaled);
/// Alpha of a canvas group.
TweenHandle Fade(CanvasGroup& group, float to, float duration, TimeMode time = TimeMode::Scaled);
/// Shakes a rectangle about the anchored position it has now: `vibrato` moves a second over `duration`,
/// each at most `strength` long on each axis, in a direction that turns from the opposite of the last by
/// up to `randomness` degrees; with `fadeOut` the moves shrink to nothing. It ends where it began.
TweenHandle ShakeAnchored(RectTransform& rect, float duration, Vector2 strength, int vibrato, float randomness,
                          bool fadeOut = true, TimeMode time = TimeMode::Scaled);
/// Any float from a start to an end value, run on `owner`'s object.
TweenHandle Value(Component& owner, float from, float to, float duration, std::function<void(float)> set,
                  TimeMode time = TimeMode::Scaled);
/// Ends every tween on an object's runner (at their end values when `complete`); their count.
int KillAll(SceneObject& object, bool complete = false);
} // namespace Tween

} // namespace engine::ui
