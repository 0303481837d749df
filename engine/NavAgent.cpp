#include "engine/NavAgent.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {
namespace {

Vector3 Ground(Vector3 v) { return {v.x, 0, v.z}; }

} // namespace

void NavAgent::SetDestination(Vector3 destination) {
    destination_ = destination;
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
    transform().SetPosition(here + direction * step);
    velocity_ = direction * speed;
    if (updateRotation) transform().SetRotation(Quaternion::LookRotation(direction));
}

} // namespace engine
