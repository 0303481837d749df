// Cameras and rays: world to screen (pixels, origin bottom-left, z = depth along the view) and a screen
// point to a ray in the world, for perspective and orthographic cameras. The screen is engine::ui::Screen.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;
    /// Layers drawn; 0 draws no world at all (the UI canvases still show).
    int cullingMask = ~0;

    /// The enabled camera of the lowest depth (the first enabled among equals); null without one.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

class Collider;

struct RaycastHit {
    Vector3 point;
    float distance = 0;
    Collider* collider = nullptr;
};

/// A collider answers rays. Only enabled colliders on active objects take part.
class Collider : public Behaviour {
public:
    Vector3 center{};
    int layer = 0;
    /// Distance along the ray to the first hit, or a negative number for a miss.
    virtual float Intersect(const Ray& ray) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    float Intersect(const Ray& ray) const override;
};

/// Axis-aligned in the world, scaled by the object's scale; rotation is not applied.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    float Intersect(const Ray& ray) const override;
};

namespace Physics {
/// The nearest enabled collider hit within maxDistance whose layer is in the mask.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, unsigned layerMask = ~0u);
/// Where the ray meets the horizontal ground plane at the given height; false when it never does.
bool RaycastGround(const Ray& ray, Vector3& point, float groundHeight = 0);
} // namespace Physics

} // namespace engine
