/*
 * Draws the 3D scene as flat figures through the main camera: a ground grid, then the world
 * shapes, then particle effects, each layer over the one before. There is no depth buffer, so what
 * hides what depends on the order of drawing alone, and Paint sorts the shapes for it. Points go
 * through WorldToScreenPoint, whose z is compared with the near plane: figures on the ground are
 * cut there, while standing shapes and effects are dropped whole when their centre is nearer.
 * Nothing is kept between frames.
 */
#include "engine/render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/ui/Screen.h"

namespace engine::render {
namespace {

Rgba ToRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// World units between neighbouring lines; with 40 steps the grid spans 80 units, 40 to each side
// of its centre.
constexpr float kGridStep = 2;
constexpr int kGridLines = 40;

// A ground line from a to b, cut to the part in front of the camera.
void GroundLine(Painter& p, const Camera& camera, Vector3 a, Vector3 b, Rgba colour) {
    // A point behind the camera has no usable screen position, so an end there must be replaced
    // before drawing, not just clipped at the window's edge.
    Vector3 sa = camera.WorldToScreenPoint(a), sb = camera.WorldToScreenPoint(b);
    const float nearZ = camera.nearClipPlane;
    if (sa.z < nearZ && sb.z < nearZ) return;
    if (sa.z < nearZ || sb.z < nearZ) {
        // The share of the way from a to b at which the depth equals nearZ. With depths -0.7 and
        // 1.3 and nearZ 0.3, t = 1.0 / 2.0 = 0.5. The ends lie on different sides of the plane
        // here, so the divisor is not zero. The cut is made in world space and projected again,
        // because perspective does not keep such shares on the screen.
        float t = (nearZ - sa.z) / (sb.z - sa.z);
        Vector3 cut = Vector3::Lerp(a, b, t);
        (sa.z < nearZ ? sa : sb) = camera.WorldToScreenPoint(cut);
    }
    p.Line({sa.x, sa.y}, {sb.x, sb.y}, colour);
}

void Ground(Painter& p, const Camera& camera) {
    Vector3 c = camera.transform().position();
    // The centre snaps to whole steps, so the lines stay put in the world while the camera moves:
    // at x = 7.3 it is round(3.65) * 2 = 8. Without it the grid would slide along with the camera.
    float cx = std::round(c.x / kGridStep) * kGridStep, cz = std::round(c.z / kGridStep) * kGridStep;
    const float half = kGridStep * kGridLines / 2;
    const Rgba colour{0.35f, 0.42f, 0.35f, 0.6f};
    // Inclusive, since 40 steps need 41 lines each way, at offsets from -40 to 40.
    for (int i = 0; i <= kGridLines; ++i) {
        float o = -half + kGridStep * static_cast<float>(i);
        GroundLine(p, camera, {cx + o, 0, cz - half}, {cx + o, 0, cz + half}, colour);
        GroundLine(p, camera, {cx - half, 0, cz + o}, {cx + half, 0, cz + o}, colour);
    }
}

// Screen pixels per world unit at a point: how far one unit to the camera's right lands.
float PixelsPerUnit(const Camera& camera, Vector3 world, Vector3 screen) {
    // A step to the camera's right keeps the depth, so the distance measures scale at that point
    // and not foreshortening. The caller passes the point's own projection, which it already has.
    Vector3 side = camera.WorldToScreenPoint(world + camera.transform().right());
    return std::hypot(side.x - screen.x, side.y - screen.y);
}

// A polygon lying on the ground, cut to the part in front of the camera, on the screen.
void GroundPolygon(Painter& p, const Camera& camera, const std::vector<Vector3>& corners, Rgba colour) {
    const float nearZ = camera.nearClipPlane;
    std::vector<Vector2> screen;
    // A convex outline crosses the near plane at most twice, and each crossing adds one point: a
    // square with one corner behind keeps 3 and gains 2, making 5.
    screen.reserve(corners.size() + 2);
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo joins the last corner to the first, closing the outline.
        const Vector3 a = corners[i], b = corners[(i + 1) % corners.size()];
        const Vector3 sa = camera.WorldToScreenPoint(a), sb = camera.WorldToScreenPoint(b);
        if (sa.z >= nearZ) screen.push_back({sa.x, sa.y});
        // Just the edges that cross the plane get a cut point, placed after a's own point so the
        // outline keeps its order. An outline wholly behind the plane leaves the list empty.
        if ((sa.z >= nearZ) != (sb.z >= nearZ)) {
            Vector3 cut = camera.WorldToScreenPoint(Vector3::Lerp(a, b, (nearZ - sa.z) / (sb.z - sa.z)));
            screen.push_back({cut.x, cut.y});
        }
    }
    p.FillConvex(screen, colour);
}

// Corners of a shape's outline lying flat around centre: a many-sided disc, a square or a diamond.
std::vector<Vector3> FlatOutline(WorldShape::Kind kind, Vector3 centre, float size) {
    std::vector<Vector3> corners;
    if (kind == WorldShape::Kind::Box) {
        // The corners go round the edge in turn, as GroundPolygon's walk along neighbours needs;
        // swapping two would fold the outline over itself. The size is half a side: 3 gives a
        // square 6 wide.
        for (auto [x, z] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            corners.push_back(centre + Vector3{size * static_cast<float>(x), 0, size * static_cast<float>(z)});
    } else if (kind == WorldShape::Kind::Diamond) {
        for (auto [x, z] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
            corners.push_back(centre + Vector3{size * static_cast<float>(x), 0, size * static_cast<float>(z)});
    } else {
        // Disc and ring share this outline, one corner each 5.625 degrees.
        constexpr int kSides = 64;
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
            corners.push_back(centre + Vector3{size * std::cos(a), 0, size * std::sin(a)});
        }
    }
    return corners;
}

// A floor: the shape as it lies on the ground, seen in perspective.
void GroundShape(Painter& p, const Camera& camera, const WorldShape& shape) {
    const Vector3 centre = shape.transform().position() + Vector3{0, shape.height, 0};
    const Rgba colour = ToRgba(shape.colour);
    if (shape.kind == WorldShape::Kind::Mark) {
        GroundLine(p, camera, centre + Vector3{-shape.size, 0, -shape.size}, centre + Vector3{shape.size, 0, shape.size},
                   colour);
        GroundLine(p, camera, centre + Vector3{-shape.size, 0, shape.size}, centre + Vector3{shape.size, 0, -shape.size},
                   colour);
        return;
    }
    GroundPolygon(p, camera, FlatOutline(shape.kind, centre, shape.size), colour);
    // A ring is a full disc with a half-transparent black one at 70% of its size laid over it, so
    // its middle is darkened rather than open.
    if (shape.kind == WorldShape::Kind::Ring)
        GroundPolygon(p, camera, FlatOutline(shape.kind, centre, shape.size * 0.7f), {0, 0, 0, 0.5f});
}

void Shape(Painter& p, const Camera& camera, const WorldShape& shape) {
    // Ground shapes end here, without the bar and label that standing ones get.
    if (shape.ground()) {
        GroundShape(p, camera, shape);
        return;
    }
    Vector3 world = shape.transform().position() + Vector3{0, shape.height, 0};
    Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z < camera.nearClipPlane) return;
    // The size is half the figure's width in world units: 0.5 at 40 pixels a unit gives 20 pixels.
    // Far away the minimum of 2 keeps it visible.
    const float r = std::max(2.0f, shape.size * PixelsPerUnit(camera, world, s));
    const Vector2 c{s.x, s.y};
    const Rgba colour = ToRgba(shape.colour);
    switch (shape.kind) {
    case WorldShape::Kind::Disc: p.FillCircle(c, r, colour); break;
    case WorldShape::Kind::Ring:
        p.FillCircle(c, r, colour);
        p.FillCircle(c, r * 0.7f, {0, 0, 0, 0.5f});
        break;
    case WorldShape::Kind::Box: p.FillRect({c.x - r, c.y - r, 2 * r, 2 * r}, colour); break;
    case WorldShape::Kind::Diamond: p.FillConvex({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, colour); break;
    case WorldShape::Kind::Mark:
        p.Line({c.x - r, c.y - r}, {c.x + r, c.y + r}, colour);
        p.Line({c.x - r, c.y + r}, {c.x + r, c.y - r}, colour);
        break;
    }
    float top = c.y + r + 4;
    // A negative bar means none, while 0 draws the empty dark strip. Values above 1 are shown as
    // full. The label then moves 7 pixels further, past the bar.
    if (shape.bar >= 0) {
        const float w = std::max(24.0f, 2 * r), h = 5;
        p.FillRect({c.x - w / 2, top, w, h}, {0, 0, 0, 0.7f});
        p.FillRect({c.x - w / 2, top, w * std::clamp(shape.bar, 0.0f, 1.0f), h}, ToRgba(shape.barColour));
        top += h + 2;
    }
    if (!shape.label.empty()) p.Text(shape.label, {c.x - 100, top, 200, 18}, 14, {1, 1, 1, 0.9f}, TextAlign::Center);
}

} // namespace

void WorldPainter::Paint(Painter& painter) {
    const Camera* camera = Camera::main();
    if (!camera || !camera->gameObject().activeInHierarchy() || camera->cullingMask == 0) return;
    Ground(painter, *camera);

    std::vector<std::pair<float, const WorldShape*>> order;
    for (const WorldShape* shape : WorldShape::All())
        if (shape->enabled() && shape->gameObject().activeInHierarchy())
            order.emplace_back(camera->WorldToScreenPoint(shape->transform().position()).z, shape);
    // floors first, then the standing shapes from far to near
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second->ground() != b.second->ground()) return a.second->ground();
        return a.first > b.first;
    });
    for (const auto& [depth, shape] : order) Shape(painter, *camera, *shape);

    // Effects: a short burst where a particle system plays, fading over its duration.
    for (const ParticleSystem* effect : ParticleSystem::All()) {
        if (!effect->isPlaying() || !effect->gameObject().activeInHierarchy()) continue;
        Vector3 s = camera->WorldToScreenPoint(effect->transform().position());
        if (s.z < camera->nearClipPlane) continue;
        // The time wraps, so a longer-running effect repeats its burst: at 2.5 s with a duration
        // of 2, t is 0.25, the radius 10.5 pixels and the opacity 0.45. Without a positive
        // duration t stays 0, which avoids the division and shows a steady spot of radius 6.
        float t = effect->duration > 0 ? std::fmod(effect->time(), effect->duration) / effect->duration : 0;
        float r = 6 + 18 * t;
        painter.FillCircle({s.x, s.y}, r, {1, 0.85f, 0.3f, 0.6f * (1 - t)});
    }
}

} // namespace engine::render
