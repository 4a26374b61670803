// What every test area shares for values of the engine's math: readable printing in failure messages and
// componentwise closeness.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace testsupport {

/// True when A and B are within EPS in every component.
inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << eps << " of " << b;
}
/// True when A and B are within EPS in every channel.
inline ::testing::AssertionResult near(engine::Color a, engine::Color b, float eps = 1e-4f) {
    if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
        std::fabs(a.a - b.a) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << eps << " of " << b;
}
/// True when A and B turn alike (within EPS).
inline ::testing::AssertionResult sameRotation(engine::Quat a, engine::Quat b, float eps = 1e-5f) {
    if (engine::approxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not the rotation " << b << " (eps " << eps << ")";
}

}  // namespace testsupport
