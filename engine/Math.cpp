/*
 * Builds, applies and blends the rotations declared in Math.h. Angles in the interface are
 * degrees, while the trigonometry works in radians. Euler and eulerAngles must keep the same axis
 * order, and LookRotation gets its result through Euler. Applying and blending assume unit
 * quaternions.
 */
#include "engine/Math.h"

#include <algorithm>

namespace engine {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // z, then x, then y, as the engine we imitate composes them
    Quaternion qx = AngleAxis(ex, Vector3::right());
    Quaternion qy = AngleAxis(ey, Vector3::up());
    Quaternion qz = AngleAxis(ez, Vector3::forward());
    // The rightmost factor acts on a vector first, so swapping factors changes the result.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Equals q * v * q.Inverse() for a unit q, at the cost of two cross products. A quarter turn about
// up takes (0, 0, 1) to (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
    // inverse of Euler(): y-x-z order
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would give NaN.
    sinx = Mathf::Clamp(sinx, -1, 1);
    float ax = std::asin(sinx);
    float ay = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float az = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ax * Mathf::Rad2Deg), wrap(ay * Mathf::Rad2Deg), wrap(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    // yaw and pitch from the forward direction; roll stays zero
    float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    // A positive turn about x tips forward downwards, hence the minus: looking straight up gives a
    // pitch of -90.
    float pitch = -std::asin(Mathf::Clamp(f.y, -1, 1)) * Mathf::Rad2Deg;
    (void)up;
    return Euler(pitch, yaw, 0);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Take the short way round, as a rotation and its negation are the same rotation.
    float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sin(theta) approaches 0 and is a poor divisor, so these are
    // blended in a straight line and normalised.
    if (dot > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float theta = std::acos(dot);
    float s = std::sin(theta);
    // Halfway between quaternions 90 degrees apart, both weights are sin 45 / sin 90, about 0.707,
    // which keeps the length at 1.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

} // namespace engine
