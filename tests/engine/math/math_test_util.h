// Shared assertions for the math tests: componentwise closeness with a readable failure message.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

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

}  // namespace engine

namespace mathtest {

inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-5f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << eps << " of " << b;
}

inline ::testing::AssertionResult sameRotation(engine::Quat a, engine::Quat b, float eps = 1e-5f) {
    if (engine::approxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not the rotation " << b << " (eps " << eps << ")";
}

}  // namespace mathtest
