#include "engine/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/WorldShape.h"

namespace engine {
namespace {

Vector3 Ground(Vector3 v) { return {v.x, 0, v.z}; }

// The point of one floor nearest to p on the ground plane (p itself when on it): a box floor is a square
// of half side `size`, every other floor a disc of radius `size`.
Vector3 NearestOn(const WorldShape& floor, Vector3 p) {
    const Vector3 c = floor.transform().position();
    const float extent = std::max(0.0f, floor.size);
    if (floor.kind == WorldShape::Kind::Box)
        return {std::clamp(p.x, c.x - extent, c.x + extent), p.y, std::clamp(p.z, c.z - extent, c.z + extent)};
    const Vector3 off = Ground(p - c);
    const float d = off.magnitude();
    if (d <= extent) return p;
    const Vector3 edge = off / d * extent;
    return {c.x + edge.x, p.y, c.z + edge.z};
}

template <class Fn> void ForEachFloor(Fn&& fn) {
    for (const WorldShape* shape : WorldShape::Floors())
        if (!shape->IsDestroyed() && shape->isActiveAndEnabled()) fn(*shape);
}

} // namespace

Vector3 NavAgent::NearestWalkable(Vector3 point) {
    bool anyFloor = false;
    Vector3 best = point;
    float bestDistance = std::numeric_limits<float>::infinity();
    ForEachFloor([&](const WorldShape& floor) {
        anyFloor = true;
        const Vector3 on = NearestOn(floor, point);
        const float d = Ground(on - point).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = on;
        }
    });
    return anyFloor ? best : point;
}

bool NavAgent::IsWalkable(Vector3 point) {
    // a hair's width of slack: a point put on the edge may round to just outside it
    return Ground(NearestWalkable(point) - point).magnitude() <= 1e-3f;
}

void NavAgent::SetDestination(Vector3 destination) {
    destination_ = NearestWalkable(destination);
    hasPath_ = true;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    return Ground(destination_ - transform().position()).magnitude();
}

void NavAgent::Warp(Vector3 position) {
    transform().SetPosition(position);
    ResetPath();
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = {};
}

void NavAgent::Update() { Advance(Time::deltaTime()); }

void NavAgent::Advance(float seconds) {
    velocity_ = {};
    if (!hasPath_ || isStopped || seconds <= 0 || !(speed > 0)) return;
    Vector3 here = transform().position();
    Vector3 toGoal = Ground(destination_ - here);
    float distance = toGoal.magnitude();
    if (distance <= stoppingDistance) return;
    float step = std::min(speed * seconds, distance - stoppingDistance);
    Vector3 direction = toGoal / distance;
    Vector3 next = here + direction * step;
    // the floor may have changed under the destination (a map loaded after it was set); an agent off the
    // floor (placed there) may still walk back onto it
    velocity_ = direction * speed;
    if (!IsWalkable(next) && IsWalkable(here)) {
        next = NearestWalkable(next);
        velocity_ = Ground(next - here) / seconds;
    }
    transform().SetPosition(next);
    if (updateRotation) transform().SetRotation(Quaternion::LookRotation(direction));
}

} // namespace engine
