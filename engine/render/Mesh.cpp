#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

class Builder {
public:
    std::uint32_t Vertex(const Vector3& p, const Vector3& n) {
        vertices.push_back({p, n.Normalized()});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Winds the triangle so that its front faces away from the shape, whatever order it is given
    // in: the generators below then need no care about handedness.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3& pa = vertices[a].position;
        const Vector3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        const Vector3 cross = Vector3::Cross(vertices[b].position - pa, vertices[c].position - pa);
        if (Vector3::Dot(cross, n) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face with corners in order round its edge.
    void Face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
        Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
    }
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Round shapes: segments round the axis and rings from pole to pole, near and far (the far
// version stands in beyond a distance, where the difference cannot be seen).
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kNear{20, 14};
constexpr Detail kFar{8, 6};

std::shared_ptr<const Mesh> Cube() {
    Builder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n;
            n[axis] = s;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 c[4];
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = s * h;
                c[i][u] = us[i];
                c[i][v] = vs[i];
            }
            b.Face(c[0], c[1], c[2], c[3], n);
        }
    return std::make_shared<Mesh>("Cube", std::move(b.vertices), std::move(b.indices));
}

// A lathe: rings of (radius, height, normal) profile points turned about y.
struct ProfilePoint {
    float radius, y, nr, ny;
};

void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            b.Vertex({p.radius * c, p.y, p.radius * sn}, {p.nr * c, p.ny, p.nr * sn});
        }
    const std::uint32_t row = static_cast<std::uint32_t>(segments) + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t i0 = first + static_cast<std::uint32_t>(r) * row + s;
            const std::uint32_t i1 = i0 + row;
            // At a pole one of the two is a sliver of zero area: leave it out.
            if (profile[r].radius > 0.0f) b.Triangle(i0, i0 + 1, i1 + 1);
            if (profile[r + 1].radius > 0.0f) b.Triangle(i0, i1 + 1, i1);
        }
}

void Disc(Builder& b, float radius, float y, float ny, int segments) {
    const std::uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0});
    std::uint32_t prev = 0;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const std::uint32_t v = b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
        if (s > 0) b.Triangle(centre, prev, v);
        prev = v;
    }
}

// Rings from the bottom pole to the top pole of a sphere of radius r, its two halves pushed apart
// by `stretch` (0 for a sphere, the straight part's length for a capsule).
std::vector<ProfilePoint> SphereProfile(float r, float stretch, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / rings;
        const float ny = std::sin(phi), nr = std::cos(phi);
        const float shift = i * 2 < rings ? -stretch / 2 : i * 2 > rings ? stretch / 2 : 0.0f;
        if (i * 2 == rings && stretch > 0.0f) {
            out.push_back({r, -stretch / 2, 1, 0});
            out.push_back({r, stretch / 2, 1, 0});
            continue;
        }
        out.push_back({i == 0 || i == rings ? 0.0f : r * nr, r * ny + shift, nr, ny});
    }
    return out;
}

// A round shape at both details: the far one becomes the near one's stand-in.
template <class Make>
std::shared_ptr<const Mesh> Round(const char* name, Make make) {
    Builder far, near;
    make(far, kFar);
    make(near, kNear);
    auto lod = std::make_shared<const Mesh>(name, std::move(far.vertices), std::move(far.indices));
    return std::make_shared<const Mesh>(name, std::move(near.vertices), std::move(near.indices), lod);
}

std::shared_ptr<const Mesh> Sphere() {
    return Round("Sphere", [](Builder& b, Detail d) { Lathe(b, SphereProfile(0.5f, 0.0f, d.rings), d.segments); });
}

std::shared_ptr<const Mesh> Capsule() {
    return Round("Capsule", [](Builder& b, Detail d) { Lathe(b, SphereProfile(0.5f, 1.0f, d.rings), d.segments); });
}

std::shared_ptr<const Mesh> Cylinder() {
    return Round("Cylinder", [](Builder& b, Detail d) {
        Lathe(b, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, d.segments);
        Disc(b, 0.5f, -1.0f, -1.0f, d.segments);
        Disc(b, 0.5f, 1.0f, 1.0f, d.segments);
    });
}

std::shared_ptr<const Mesh> Cone() {
    return Round("Cone", [](Builder& b, Detail d) {
        // The side's normal leans up by the slope: radius 0.5 over height 1.
        const float len = std::sqrt(1.0f + 0.25f);
        const float nr = 1.0f / len, ny = 0.5f / len;
        Lathe(b, {{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, d.segments);
        Disc(b, 0.5f, -0.5f, -1.0f, d.segments);
    });
}

std::shared_ptr<const Mesh> Plane() {
    Builder b;
    b.Face({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vector3::up);
    return std::make_shared<Mesh>("Plane", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<const Mesh> Quad() {
    Builder b;
    b.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back);
    return std::make_shared<Mesh>("Quad", std::move(b.vertices), std::move(b.indices));
}

const std::map<std::string, std::function<std::shared_ptr<const Mesh>()>, std::less<>>& Makers() {
    static const std::map<std::string, std::function<std::shared_ptr<const Mesh>()>, std::less<>> makers{
        {"Cube", Cube}, {"Sphere", Sphere}, {"Capsule", Capsule}, {"Cylinder", Cylinder},
        {"Cone", Cone}, {"Plane", Plane},   {"Quad", Quad}};
    return makers;
}

} // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
           std::shared_ptr<const Mesh> lod)
    : Asset(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)), lod_(std::move(lod)) {
    if (vertices_.empty()) return;
    min_ = max_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        min_ = Vector3::Min(min_, v.position);
        max_ = Vector3::Max(max_, v.position);
        radius_ = std::max(radius_, v.position.magnitude());
    }
}

std::shared_ptr<const Mesh> Mesh::Builtin(std::string_view name) {
    // Every shape at the first call, under the guard of a static's first use, and never changed
    // after: the window's device warms its programs with a cube on a thread of its own while the
    // first scene's renderers ask for theirs (all seven take well under a millisecond).
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made = [] {
        std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> all;
        for (const auto& [shape, make] : Makers()) all.emplace(shape, make());
        return all;
    }();
    const auto it = made.find(name);
    return it == made.end() ? nullptr : it->second;
}

AssetRef<Mesh> Mesh::Ref(std::string_view name) {
    auto mesh = Builtin(name);
    return mesh ? AssetRef<Mesh>(mesh, std::string(name)) : AssetRef<Mesh>();
}

const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : Makers()) out.push_back(name);
        return out;
    }();
    return names;
}

} // namespace engine
