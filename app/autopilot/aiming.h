// The autopilot's geometry: headings, leading a moving target, and whether a civilian is too near the line of
// fire while a rocket is on its way. Pure functions of positions and velocities, so they are easy to test.
#pragma once
#include "engine/math/vec.h"

namespace app::autopilot {

/// A direction as a heading and an elevation in degrees: heading 0 along +z and positive toward +x, elevation
/// positive upward (the look camera's yaw and pitch).
struct Heading {
    float yaw = 0.f;
    float pitch = 0.f;
};

/// The heading of DIRECTION (any length above 0).
Heading headingOf(engine::Vec3 direction);

/// Where a target at POINT moving at VELOCITY will be when a rocket from ORIGIN reaches it: the rocket waits
/// DELAY seconds, then covers the distance at SPEED (its average), solved by a few fixed-point steps.
engine::Vec3 leadPoint(engine::Vec3 origin, engine::Vec3 point, engine::Vec3 velocity, float speed, float delay);

/// The path a rocket is about to take: from ORIGIN along DIRECTION (unit length) for LENGTH units, reached
/// after DELAY seconds and then at SPEED units per second.
struct LineOfFire {
    engine::Vec3 origin;
    engine::Vec3 direction;
    float length = 0.f;
    float speed = 1.f;
    float delay = 0.f;
    /// Seconds from the shot until the rocket has covered the whole line.
    float duration() const { return delay + length / speed; }
};

/// Distance of POINT from the line's segment.
float distanceFromLine(const LineOfFire& line, engine::Vec3 point);

/// Something the rocket must not touch: its centre, velocity and bounding radius. A frozen one stands still
/// while the rocket flies (an aimed shot pauses everything that moves on a path).
struct Obstacle {
    engine::Vec3 centre;
    engine::Vec3 velocity;
    float radius = 0.f;
    bool frozen = false;
};

/// True when OBSTACLE comes within MARGIN of the line (beyond its own radius) at any time until the rocket has
/// covered it. Its course is followed in steps of at most a twentieth of a second.
bool blocksLine(const LineOfFire& line, const Obstacle& obstacle, float margin);

}  // namespace app::autopilot
