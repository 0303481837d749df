/*
 * Converts between world and screen positions and finds what a ray hits. Cameras and colliders
 * join shared lists when enabled and leave them when disabled, so camera choice and raycasts
 * consider only enabled ones. ScreenPointToRay reverses the projection of WorldToScreenPoint, and
 * its ray can go straight to the Physics functions. The lists hold bare pointers, so OnDisable
 * must run before a listed object is freed.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}

std::vector<Collider*>& colliders() {
    static std::vector<Collider*> list;
    return list;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

} // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : cameras())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras(); }

void Camera::OnEnable() { cameras().push_back(this); }
void Camera::OnDisable() { std::erase(cameras(), this); }

float Camera::aspect() const {
    return static_cast<float>(ui::Screen::width()) / static_cast<float>(ui::Screen::height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    // Brings the point into the camera's own axes by position and rotation only; the transform's
    // scale plays no part.
    Vector3 local = t.rotation().Inverse() * (world - t.position());
    auto w = static_cast<float>(ui::Screen::width());
    auto h = static_cast<float>(ui::Screen::height());
    float nx = 0, ny = 0;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        // At 60 degrees f is about 1.732, so a point 10 ahead and 5.77 up gives ny = 1, the top
        // edge.
        float f = 1.0f / std::tan(fieldOfView * 0.5f * kDegToRad);
        // Behind the camera the projection flips; keep the sign of depth so callers can tell.
        float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
        nx = local.x * f / aspect() / z;
        ny = local.y * f / z;
    }
    // Maps -1..1 to 0..size in pixels. The depth returned is the real one, without the small
    // substitute used for dividing.
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Transform& t = transform();
    float nx = screen.x / static_cast<float>(ui::Screen::width()) * 2 - 1;
    float ny = screen.y / static_cast<float>(ui::Screen::height()) * 2 - 1;
    Quaternion r = t.rotation();
    if (orthographic) {
        // Orthographic rays are parallel: the pixel shifts the origin and leaves the direction
        // alone.
        Vector3 offset{nx * orthographicSize * aspect(), ny * orthographicSize, 0};
        return {t.position() + r * offset, (r * Vector3::forward()).normalized()};
    }
    float f = 1.0f / std::tan(fieldOfView * 0.5f * kDegToRad);
    // The point that projects to this pixel at depth 1. The ray starts at the camera itself, not
    // at the near plane.
    Vector3 local{nx * aspect() / f, ny / f, 1};
    return {t.position(), (r * local).normalized()};
}

void Collider::OnEnable() { colliders().push_back(this); }
void Collider::OnDisable() { std::erase(colliders(), this); }

float SphereCollider::Intersect(const Ray& ray) const {
    Vector3 s = transform().lossyScale();
    // The largest axis scale counts, so an unevenly scaled object still has a round collider.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vector3 c = transform().TransformPoint(center);
    float r = radius * scale;
    Vector3 oc = ray.origin - c;
    // The quadratic is solved with a leading factor of 1, which needs a unit-length direction.
    // From 5 units before the centre of a sphere of radius 1: b = -5, cc = 24, disc = 1, and the
    // hit is at 4.
    float b = Vector3::Dot(oc, ray.direction);
    float cc = oc.sqrMagnitude() - r * r;
    float disc = b * b - cc;
    if (disc < 0) return -1;
    float root = std::sqrt(disc);
    float t0 = -b - root;
    if (t0 >= 0) return t0;
    float t1 = -b + root;
    return t1 >= 0 ? 0 : -1; // starting inside counts as a hit at the origin
}

float BoxCollider::Intersect(const Ray& ray) const {
    Vector3 c = transform().TransformPoint(center);
    Vector3 half = Vector3::Scale(size, transform().lossyScale()) * 0.5f;
    // Starting tmin at 0 makes a box behind the ray a miss and gives 0 when the ray starts inside.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    // The absolute value keeps lo below hi when the scale is negative.
    const float lo[3] = {c.x - std::fabs(half.x), c.y - std::fabs(half.y), c.z - std::fabs(half.z)};
    const float hi[3] = {c.x + std::fabs(half.x), c.y + std::fabs(half.y), c.z + std::fabs(half.z)};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can only hit if it already lies between them;
        // dividing by its direction would be meaningless.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        tmin = std::max(tmin, a);
        tmax = std::min(tmax, b);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    bool found = false;
    for (Collider* c : colliders()) {
        // The range is tested before the shift, because shifting by a negative count or by 32 and
        // more is undefined.
        if (c->layer < 0 || c->layer > 31 || !(layerMask & (1u << c->layer))) continue;
        float d = c->Intersect(ray);
        // At equal distances the collider enabled earlier stays the hit. On a complete miss, hit
        // is left untouched.
        if (d < 0 || d > maxDistance || (found && d >= hit.distance)) continue;
        hit = {ray.GetPoint(d), d, c};
        found = true;
    }
    return found;
}

bool RaycastGround(const Ray& ray, Vector3& point, float groundHeight) {
    if (std::fabs(ray.direction.y) < 1e-9f) return false;
    // From height 10 with direction y = -0.5, ground 0 is met at t = 20. A negative t means the
    // plane lies behind the origin.
    float t = (groundHeight - ray.origin.y) / ray.direction.y;
    if (t < 0) return false;
    point = ray.GetPoint(t);
    return true;
}

} // namespace Physics

} // namespace engine
