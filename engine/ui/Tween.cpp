/*
 * Runs timed changes of a value as shared states that a per-object runner advances each frame. The
 * starting functions capture the current value and build an apply function plus a liveness test;
 * Start either finishes the state at once or hands it to the runner. Handles share the same state,
 * so settings and kills made through them reach a running tween. All endings go through Finish,
 * whose done flag makes them happen once.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5: both formulas give 0.5 there.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088, while t = 0
    // and t = 1 still give 0 and 1.
    case Ease::OutBack: {
        constexpr float s = 1.70158f;
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    }
    return t;
}

void TweenState::Finish(bool runCompletion) {
    if (done) return;
    // Set before the callbacks run, so a Kill made from inside one of them returns at once instead
    // of finishing twice.
    done = true;
    if (runCompletion) {
        // The end value is applied directly, without the ease, and only while the target exists.
        if (alive()) Guarded("Tween", [&] { apply(1); });
        if (onComplete) Guarded("Tween completion", onComplete);
    }
}

bool TweenHandle::isPlaying() const { return state_ && !state_->done; }

void TweenHandle::Kill(bool complete) {
    if (state_) state_->Finish(complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Negative, infinite or NaN delays count as none.
    if (state_) state_->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (!state_) return *this;
    // A tween without a positive duration is done before the caller can attach anything, so the
    // function runs here instead of being stored.
    if (state_->done) {
        if (fn) Guarded("Tween completion", fn);
    } else {
        state_->onComplete = std::move(fn);
    }
    return *this;
}

void TweenRunner::Update() {
    // Callbacks may start or kill tweens and so change the member list. The copy keeps this loop
    // and its states valid; tweens added meanwhile first advance in a later update.
    auto running = tweens_;
    for (auto& t : running) {
        // An earlier callback in this same pass may have ended it.
        if (t->done) continue;
        if (!t->alive()) {
            // A vanished target ends the tween without its completion.
            t->Finish(false);
            continue;
        }
        float dt = t->time == TimeMode::Scaled ? Time::deltaTime() : Time::unscaledDeltaTime();
        if (t->delay > 0) {
            t->delay -= dt;
            if (t->delay > 0) continue;
            // Time beyond the delay counts towards the tween: a delay of 0.1 with a frame of 0.25
            // leaves 0.15 of progress.
            dt = -t->delay;
            t->delay = 0;
        }
        t->elapsed += dt;
        if (t->elapsed >= t->duration) {
            t->Finish(true);
            continue;
        }
        float p = Evaluate(t->ease, t->elapsed / t->duration);
        Guarded("Tween", [&] { t->apply(p); });
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->done; });
}

int TweenRunner::KillAll(bool complete) {
    // The list is emptied before any callback runs, so tweens started by a completion land in the
    // fresh list and survive this call.
    auto running = std::move(tweens_);
    tweens_.clear();
    int n = 0;
    for (auto& t : running)
        if (!t->done) {
            t->Finish(complete);
            ++n;
        }
    return n;
}

namespace {
TweenHandle Start(SceneObject& object, std::function<void(float)> apply, std::function<bool()> alive,
                  float duration, TimeMode time) {
    auto state = std::make_shared<TweenState>();
    state->apply = std::move(apply);
    state->alive = std::move(alive);
    // An infinite or NaN duration becomes 0 and takes the immediate path below.
    state->duration = std::isfinite(duration) ? duration : 0;
    state->time = time;
    TweenHandle handle(state);
    if (state->duration <= 0) {
        state->Finish(true);
        return handle;
    }
    // The runner is created on first need and shared by later tweens of the object.
    TweenRunner* runner = object.GetComponent<TweenRunner>();
    if (!runner) runner = &object.AddComponent<TweenRunner>();
    runner->Add(state);
    return handle;
}

// The apply functions hold plain pointers to their targets, so this test must pass before each
// call of them; both Update and Finish check it first.
template <class T> std::function<bool()> AliveWhile(T& target) {
    Ref<T> ref(&target);
    return [ref] { return static_cast<bool>(ref); };
}

Vector2 Lerp2(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Lerp3(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
} // namespace

namespace Tween {

TweenHandle Move(RectTransform& rect, Vector2 to, float duration, TimeMode time) {
    // Read when the tween is created, not when its delay ends, so a change made in between is
    // overwritten.
    Vector2 from = rect.anchoredPosition;
    RectTransform* r = &rect;
    return Start(rect.gameObject(), [r, from, to](float t) { r->anchoredPosition = Lerp2(from, to, t); },
                 AliveWhile(rect), duration, time);
}

TweenHandle MoveLocal(SceneObject& object, Vector3 to, float duration, TimeMode time) {
    Vector3 from = object.transform().localPosition();
    SceneObject* o = &object;
    return Start(object, [o, from, to](float t) { o->transform().SetLocalPosition(Lerp3(from, to, t)); },
                 AliveWhile(object), duration, time);
}

TweenHandle Scale(SceneObject& object, Vector3 to, float duration, TimeMode time) {
    Vector3 from = object.transform().localScale();
    SceneObject* o = &object;
    return Start(object, [o, from, to](float t) { o->transform().SetLocalScale(Lerp3(from, to, t)); },
                 AliveWhile(object), duration, time);
}

TweenHandle Fade(Graphic& graphic, float to, float duration, TimeMode time) {
    float from = graphic.color.a;
    Graphic* g = &graphic;
    return Start(graphic.gameObject(), [g, from, to](float t) { g->color.a = from + (to - from) * t; },
                 AliveWhile(graphic), duration, time);
}

TweenHandle Fade(CanvasGroup& group, float to, float duration, TimeMode time) {
    float from = group.alpha;
    CanvasGroup* g = &group;
    return Start(group.gameObject(), [g, from, to](float t) { g->alpha = from + (to - from) * t; },
                 AliveWhile(group), duration, time);
}

TweenHandle ShakeAnchored(RectTransform& rect, float duration, Vector2 strength, int vibrato, float randomness,
                          bool fadeOut, TimeMode time) {
    const Vector2 origin = rect.anchoredPosition;
    const float span = std::isfinite(duration) && duration > 0 ? duration : 0;
    // At least one move, whatever the input: a vibrato of 10 over 0.5 seconds gives 5.
    const int moves = std::clamp(static_cast<int>(static_cast<float>(std::max(vibrato, 1)) * span), 1, 100000);
    const float turn = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0;
    // the waypoints, drawn once: each move heads back across the origin, turned by the randomness
    auto points = std::make_shared<std::vector<Vector2>>();
    points->reserve(static_cast<size_t>(moves) + 1);
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 0; k < moves; ++k) {
        // With 5 moves the reach falls 1, 0.8, 0.6, 0.4, 0.2.
        const float reach = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(moves) : 1;
        const float radians = angle * 3.14159265f / 180;
        points->push_back({std::cos(radians) * strength.x * reach, std::sin(radians) * strength.y * reach});
        angle += 180 + Random::Range(-turn, turn);
    }
    // The closing zero offset brings the rectangle back to its origin when progress reaches 1.
    points->push_back({0, 0});
    RectTransform* r = &rect;
    return Start(
        rect.gameObject(),
        [r, origin, points](float t) {
            const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points->size() - 1);
            // Five moves make six points, so t = 0.5 gives 2.5, halfway between points 2 and 3. At
            // t = 1 the cap picks index 4 with a full step, which keeps i + 1 within the list.
            const auto i = std::min(static_cast<size_t>(at), points->size() - 2);
            r->anchoredPosition = origin + Lerp2((*points)[i], (*points)[i + 1], at - static_cast<float>(i));
        },
        AliveWhile(rect), span, time);
}

TweenHandle Value(Component& owner, float from, float to, float duration, std::function<void(float)> set,
                  TimeMode time) {
    return Start(owner.gameObject(), [set, from, to](float t) { set(from + (to - from) * t); }, AliveWhile(owner),
                 duration, time);
}

int KillAll(SceneObject& object, bool complete) {
    TweenRunner* runner = object.GetComponent<TweenRunner>();
    if (!runner) return 0;
    return runner->KillAll(complete);
}

} // namespace Tween

} // namespace engine::ui
