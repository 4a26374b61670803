// Triangles of the primitive meshes for MeshCollider, with the render module's shapes and sizes (that module
// is not a dependency of physics). Faces wind so that cross(b − a, c − a) points out.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/physics/physics_internal.h"

namespace engine::detail {
namespace {

// Appends to the caller's two lists by reference, so they must outlive it; indices count from the
// start of the vertex list.
struct Builder {
    std::vector<Vec3>& v;
    std::vector<int32_t>& i;

    int32_t add(Vec3 p) {
        v.push_back(p);
        return static_cast<int32_t>(v.size() - 1);
    }
    // A triangle facing OUT, whatever order its corners came in.
    void tri(int32_t a, int32_t b, int32_t c, Vec3 out) {
        // Corners whose normal points against OUT are reordered, so callers need only a rough
        // outward direction, not a winding.
        Vec3 n = cross(v[b] - v[a], v[c] - v[a]);
        if (dot(n, out) < 0.f) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since the split runs along the
    // diagonal from A to C.
    void quad(int32_t a, int32_t b, int32_t c, int32_t d, Vec3 out) {
        tri(a, b, c, out);
        tri(a, c, d, out);
    }
};

// Each face gets its own four corners, giving 24 vertices and 12 triangles. The order in which the
// at() calls run is unspecified, so vertex numbering may vary, but each index still matches its
// corner.
void box(Builder& m) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-0.5f, 0.5f}) {
            auto at = [&](float u, float w) {
                float c[3];
                c[axis] = s;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = w;
                return m.add({c[0], c[1], c[2]});
            };
            float o[3] = {0, 0, 0};
            o[axis] = s;
            m.quad(at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f), {o[0], o[1], o[2]});
        }
    }
}

// A surface of revolution about y: PROFILE gives (radius, y) from bottom to top.
void lathe(Builder& m, const std::vector<std::pair<float, float>>& profile, int segments) {
    std::vector<int32_t> prev, ring;
    for (size_t r = 0; r < profile.size(); ++r) {
        ring.clear();
        auto [rad, y] = profile[r];
        // A pole is one vertex repeated round the ring, so the joining code below needs no special
        // case. The test is <= because the rounded cosine at a sphere's pole can land just below
        // zero.
        if (rad <= 0.f) {
            ring.assign(static_cast<size_t>(segments), m.add({0.f, y, 0.f}));
        } else {
            for (int s = 0; s < segments; ++s) {
                float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                ring.push_back(m.add({rad * std::cos(a), y, rad * std::sin(a)}));
            }
        }
        if (!prev.empty()) {
            for (int s = 0; s < segments; ++s) {
                // The last segment wraps to vertex 0, closing the surface without a duplicate
                // seam.
                size_t s0 = static_cast<size_t>(s), s1 = static_cast<size_t>((s + 1) % segments);
                float a = 2.f * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
                Vec3 out{std::cos(a), 0.f, std::sin(a)};
                // Outward is away from the axis, tilted by the profile's slope.
                float dr = rad - profile[r - 1].first, dy = y - profile[r - 1].second;
                // The profile's direction (dr, dy) turned a quarter gives the normal (dy, -dr); it
                // points outward only while the profile climbs. The cone has dr = -0.5 and dy = 1,
                // so its side faces out and up.
                out = normalized(Vec3{out.x * dy, -dr, out.z * dy});
                // At a pole two corners share an index, so that half of the quad has no area and
                // is left out: this one at the bottom, the next at the top.
                if (prev[s0] != prev[s1]) m.tri(prev[s0], prev[s1], ring[s1], out);
                if (ring[s0] != ring[s1]) m.tri(prev[s0], ring[s1], ring[s0], out);
            }
        }
        prev = ring;
    }
}

// A fan with its own rim vertices, not shared with the side; the sign of FACING turns it up or
// down.
void cap(Builder& m, float y, float radius, int segments, float facing) {
    int32_t centre = m.add({0.f, y, 0.f});
    std::vector<int32_t> ring;
    for (int s = 0; s < segments; ++s) {
        float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        ring.push_back(m.add({radius * std::cos(a), y, radius * std::sin(a)}));
    }
    for (int s = 0; s < segments; ++s)
        m.tri(centre, ring[static_cast<size_t>(s)], ring[static_cast<size_t>((s + 1) % segments)], {0.f, facing, 0.f});
}

// Latitudes in radians, rising from FROM to TO so that lathe gets its points bottom to top; RINGS
// bands give RINGS + 1 points.
std::vector<std::pair<float, float>> sphereProfile(float radius, float centreY, int rings, float from, float to) {
    std::vector<std::pair<float, float>> p;
    for (int r = 0; r <= rings; ++r) {
        float a = from + (to - from) * static_cast<float>(r) / static_cast<float>(rings);  // latitude
        p.emplace_back(radius * std::cos(a), centreY + radius * std::sin(a));
    }
    return p;
}

}  // namespace

bool primitiveGeometry(std::string_view name, std::vector<Vec3>& vertices, std::vector<int32_t>& indices) {
    std::string n(name);
    // Going through unsigned char matters: tolower is undefined for negative char values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Both lists are emptied before the name is matched, so an unknown name leaves them empty.
    vertices.clear();
    indices.clear();
    Builder m{vertices, indices};
    constexpr int kSegments = 24;
    if (n == "box") {
        box(m);
    } else if (n == "sphere") {
        lathe(m, sphereProfile(0.5f, 0.f, 16, -kPi / 2, kPi / 2), kSegments);
    } else if (n == "cylinder") {
        lathe(m, {{0.5f, -1.f}, {0.5f, 1.f}}, kSegments);
        cap(m, -1.f, 0.5f, kSegments, -1.f);
        cap(m, 1.f, 0.5f, kSegments, 1.f);
    } else if (n == "capsule") {
        // The lower half ends at (0.5, -0.5) and the upper starts at (0.5, 0.5); lathe joins these
        // two rings into the straight wall, for a total height of 2.
        auto p = sphereProfile(0.5f, -0.5f, 8, -kPi / 2, 0.f);
        auto top = sphereProfile(0.5f, 0.5f, 8, 0.f, kPi / 2);
        p.insert(p.end(), top.begin(), top.end());
        lathe(m, p, kSegments);
    } else if (n == "cone") {
        lathe(m, {{0.5f, -0.5f}, {0.f, 0.5f}}, kSegments);
        cap(m, -0.5f, 0.5f, kSegments, -1.f);
    } else if (n == "plane") {
        m.quad(m.add({-5.f, 0.f, -5.f}), m.add({5.f, 0.f, -5.f}), m.add({5.f, 0.f, 5.f}), m.add({-5.f, 0.f, 5.f}),
               {0.f, 1.f, 0.f});
    } else if (n == "quad") {
        m.quad(m.add({-0.5f, -0.5f, 0.f}), m.add({0.5f, -0.5f, 0.f}), m.add({0.5f, 0.5f, 0.f}),
               m.add({-0.5f, 0.5f, 0.f}), {0.f, 0.f, -1.f});
    } else {
        return false;
    }
    return true;
}

}  // namespace engine::detail
