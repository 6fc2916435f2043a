#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Asset.h"

namespace engine {

class StructDecl;

// What a material file sets: assets/materials/<name>.json is
//   {"kind": "material", "color": [0.86, 0.82, 0.74], "emission": [0, 0, 0], "unlit": false}
struct MaterialValues {
    Color color{0.8f, 0.8f, 0.8f, 1.0f};     // base colour; alpha below 1 draws see-through
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};  // added after lighting: glowing things (orbs, gates)
    bool unlit = false;                      // the base colour as it is, with no light or shade
    static void Reflect(StructDecl& d);
};

// How a surface looks: a base colour lit by the scene's light, plus its own glow. Shared by every
// renderer that names it; immutable once loaded. "Default" (light grey) always exists.
class Material : public Asset {
public:
    Material(std::string name, MaterialValues values) : Asset(std::move(name)), values_(values) {}
    const Color& color() const { return values_.color; }
    const Color& emission() const { return values_.emission; }
    bool unlit() const { return values_.unlit; }
    bool transparent() const { return values_.color.a < 0.999f; }

    static std::shared_ptr<const Material> Default();
    // assets/materials/<name>.json read now; nullptr, with the file's problems, when there is no
    // such file or it is refused. Names are letters, digits, spaces, '_' and '-'.
    static std::shared_ptr<const Material> Load(const std::string& assetsDir, std::string_view name,
                                                std::vector<std::string>& problems);
    // A material of the running project as a field value for code: empty for an unknown name.
    static AssetRef<Material> Ref(std::string_view name);

private:
    MaterialValues values_;
};

} // namespace engine
