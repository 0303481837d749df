// A navigation agent on the ground plane: it walks straight toward its destination at its speed and stops
// within the stopping distance. The battle maps are open ground, so there is no path finding; height (y)
// is kept as it is. The walkable ground is the floor of the loaded map (the enabled ground shapes): a
// destination off it is moved to its nearest edge, and an agent on it never steps off. Without a floor
// the ground is unbounded.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class NavAgent : public Behaviour {
public:
    float speed = 3.5f;
    float stoppingDistance = 0;
    /// Turn to face the walking direction.
    bool updateRotation = true;
    bool isStopped = false;

    void SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    /// Ground distance to the destination; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    /// Moves at once, dropping the destination.
    void Warp(Vector3 position);
    void ResetPath();

    /// The point itself when it lies on the walkable ground (or there is no floor), else the nearest
    /// point of the ground's edge; height is kept.
    static Vector3 NearestWalkable(Vector3 point);
    static bool IsWalkable(Vector3 point);

    void Update() override;
    /// Walks for seconds of game time (Update uses the frame time).
    void Advance(float seconds);

private:
    Vector3 destination_{};
    Vector3 velocity_{};
    bool hasPath_ = false;
};

} // namespace engine
