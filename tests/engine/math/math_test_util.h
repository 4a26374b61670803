// Shared assertions for the math tests: the tree's printers and closeness, held to a tighter default here.
#pragma once
#include "tests/support/printers.h"

namespace mathtest {

/// True when A and B are within EPS in every component (math results are held to 1e-5).
inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-5f) {
    return testsupport::near(a, b, eps);
}
using testsupport::sameRotation;

}  // namespace mathtest
