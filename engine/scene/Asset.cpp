#include "engine/scene/Asset.h"

namespace engine {

AssetRegistry& AssetRegistry::Get() {
    static AssetRegistry registry;
    return registry;
}

std::shared_ptr<const void> AssetRegistry::FindErased(std::type_index kind, std::string_view name) {
    const auto it = kinds_.find(kind);
    if (it == kinds_.end()) return nullptr;
    Kind& k = it->second;
    const std::string key(name);
    if (auto found = k.found.find(key); found != k.found.end()) return found->second;
    // Only what exists is kept: an asset a module adds later is still found.
    std::shared_ptr<const void> asset = k.find(name);
    if (asset) k.found.emplace(key, asset);
    return asset;
}

const std::string* AssetRegistry::KindName(std::type_index kind) const {
    const auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : &it->second.name;
}

} // namespace engine
