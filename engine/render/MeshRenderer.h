#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Draws a mesh with a material at its object's place, moved by a local offset so that one object
// can carry a model of several primitives on child objects or offsets. Renderers that share mesh
// and material are drawn together in one call.
class MeshRenderer : public Behaviour {
public:
    AssetRef<Mesh> mesh = Mesh::Ref("Cube");                          // a built-in shape (Mesh.h)
    AssetRef<Material> material{Material::Default(), "Default"};      // assets/materials/<name>.json
    Vector3 offsetPosition;            // metres, in the object's own space
    Quaternion offsetRotation;
    Vector3 offsetScale = Vector3::one;
    bool receiveShadows = true;        // blob shadows may fall on it

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::uint32_t slot_ = 0;
};

} // namespace engine
