// A particle effect as timing and state: it emits for `duration` seconds (or in cycles while `loop`),
// and its particles live `startLifetime` seconds after they leave. A renderer may draw it; the game
// only starts, stops and asks. Particles that hit an object arrive as collision events: the components
// of the system's object that listen are told, and read the events of that object.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

/// Where one particle hit an object: the point on the surface and the surface's normal there.
struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal;
};

/// A component on a particle system's object that wants to know when its particles hit an object.
class ParticleCollisionListener {
public:
    virtual ~ParticleCollisionListener() = default;
    virtual void OnParticleCollision(SceneObject& other) = 0;
};

class ParticleSystem : public Behaviour {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    /// Seconds of one emission cycle.
    float duration = 1;
    bool loop = false;
    /// Seconds a particle lives after it is emitted.
    float startLifetime = 0;
    /// Plays whenever its object becomes active (set it before activating).
    bool playOnAwake = false;
    /// Advances on real time instead of game time.
    bool useUnscaledTime = false;

    /// Starts from the beginning of the cycle (this one and, withChildren, those below it).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    /// Removes the particles alive now; a system that no longer emits stops.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isStopped() const { return state_ == State::Stopped; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// Emitting or particles still alive (in children too, withChildren).
    bool IsAlive(bool withChildren = true) const;

    /// Every enabled system on an active object (a renderer draws the playing ones).
    static const std::vector<ParticleSystem*>& All();
    int playCount() const { return playCount_; }

    /// Particles of this system hit `other` (reported by whatever moves the particles, or by a test):
    /// every listening component of this object is told, while the events can be read.
    void Collide(SceneObject& other, std::vector<ParticleCollisionEvent> events);
    /// The events of the collision with `other` being reported now, into `out` (cleared first); their count.
    int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing };
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void ClearSelf();
    void EndEmission();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float lingering_ = 0; // seconds the last particles still live once emission ended
    int startFrame_ = -1;
    int playCount_ = 0;
    // The collision being reported to the listeners.
    const SceneObject* colliding_ = nullptr;
    std::vector<ParticleCollisionEvent> collisionEvents_;
};

} // namespace engine
