/*
 * Builds five fixed triangle meshes in code and hands the chosen one to the physics shape
 * description. Reflect ties the names used in data to the Shape values, and DescribeShape uses the
 * chosen value as an index into a table of meshes made by Make. The table is filled on the first
 * call and kept, so the meshes are built once. Faces do not share vertices, and their corners are
 * ordered so that the right-hand rule gives an outward normal.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

using physics::TriangleMesh;

// Splits the quad along a-c, keeping its corner order. Indices count from the vertices already
// present: with four there, the new ones are 4, 5, 6 and 4, 6, 7.
void Quad(TriangleMesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<const TriangleMesh> Make(MeshCollider::Shape shape) {
    auto m = std::make_shared<TriangleMesh>();
    const float h = 0.5f;
    switch (shape) {
    case MeshCollider::Shape::Plane: Quad(*m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}); break;
    case MeshCollider::Shape::Cube:
        Quad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
        Quad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
        Quad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
        Quad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
        Quad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
        Quad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
        break;
    case MeshCollider::Shape::Ramp: {
        Quad(*m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // the slope
        Quad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // the base
        Quad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // the high end
        // The two triangular sides; base is read before the insert so that it names the first new
        // vertex.
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.insert(m->vertices.end(), {{h, -h, -h}, {h, h, h}, {h, -h, h}, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        break;
    }
    case MeshCollider::Shape::Cylinder:
    case MeshCollider::Shape::Cone: {
        const bool cone = shape == MeshCollider::Shape::Cone;
        // The cylinder is 2 high and the cone 1, both centred on the origin with radius 0.5.
        const float bottom = cone ? -h : -1.0f;
        const float top = cone ? h : 1.0f;
        constexpr int kSides = 16;
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
            const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / kSides;
            const Vector3 p0(h * std::cos(a0), bottom, h * std::sin(a0));
            const Vector3 p1(h * std::cos(a1), bottom, h * std::sin(a1));
            // A cone's upper corners both fall on the apex, so one of the quad's two triangles has
            // no area.
            const Vector3 q0 = cone ? Vector3(0, top, 0) : Vector3(p0.x, top, p0.z);
            const Vector3 q1 = cone ? Vector3(0, top, 0) : Vector3(p1.x, top, p1.z);
            Quad(*m, p0, q0, q1, p1);
            const auto base = static_cast<std::uint32_t>(m->vertices.size());
            m->vertices.insert(m->vertices.end(), {Vector3(0, bottom, 0), p0, p1});
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
            if (cone) continue;
            // These three vertices follow the bottom's three, hence base + 3. The rim runs the
            // other way round so that the top faces up.
            m->vertices.insert(m->vertices.end(), {Vector3(0, top, 0), q1, q0});
            m->indices.insert(m->indices.end(), {base + 3, base + 4, base + 5});
        }
        break;
    }
    }
    return m;
}

} // namespace

void MeshCollider::Reflect(TypeDecl& d) {
    d.Field("mesh", &MeshCollider::mesh,
            {{"Plane", Shape::Plane}, {"Cube", Shape::Cube}, {"Ramp", Shape::Ramp}, {"Cylinder", Shape::Cylinder}, {"Cone", Shape::Cone}});
}

void MeshCollider::DescribeShape(physics::ShapeDesc& shape) const {
    // The order must match the values of Shape, since the enum is cast straight to an index below.
    static const std::shared_ptr<const TriangleMesh> shapes[] = {Make(Shape::Plane), Make(Shape::Cube), Make(Shape::Ramp),
                                                                 Make(Shape::Cylinder), Make(Shape::Cone)};
    shape.type = physics::ShapeType::Mesh;
    shape.mesh = shapes[static_cast<int>(mesh)];
}

} // namespace engine
