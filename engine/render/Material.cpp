/*
 * Turns a material name into a shared immutable material. Load checks the name, then reads the
 * JSON record from disk on each call, except for "Default"; Ref does not call Load but asks the
 * AssetRegistry.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/data/DataLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void MaterialValues::Reflect(StructDecl& d) {
    d.Field("color", &MaterialValues::color);
    d.Field("emission", &MaterialValues::emission);
    d.Field("unlit", &MaterialValues::unlit);
}

std::shared_ptr<const Material> Material::Default() {
    static const std::shared_ptr<const Material> material = std::make_shared<const Material>("Default", MaterialValues{});
    return material;
}

std::shared_ptr<const Material> Material::Load(const std::string& assetsDir, std::string_view name,
                                               std::vector<std::string>& problems) {
    // Answered before the disk is touched, so a Default.json in the folder is not read.
    if (name == "Default") return Default();
    // A name never reaches outside the materials folder.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
    });
    // "../x" fails on '.' and '/', and an empty name fails too; neither adds to `problems`.
    if (!plain) return nullptr;
    const std::string path = assetsDir + "/materials/" + std::string(name) + ".json";
    std::error_code ec;
    // With `ec` a filesystem error does not throw: it yields false and counts as a missing file,
    // again without a problem reported.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    MaterialValues values;
    if (!DataLoader::LoadRecord(path, "material", values, problems)) return nullptr;
    return std::make_shared<const Material>(std::string(name), values);
}

AssetRef<Material> Material::Ref(std::string_view name) {
    auto material = AssetRegistry::Get().Find<Material>(name);
    return material ? AssetRef<Material>(material, std::string(name)) : AssetRef<Material>();
}

} // namespace engine
