#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {

// Base of the shared, immutable resources that data names: meshes, materials, fonts, sound clips,
// animation controllers. An asset never changes once made, so every holder may share it.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

protected:
    explicit Asset(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// A field that names an asset of kind T. In data it is the asset's name (a string); the loader
// resolves it through the AssetRegistry and refuses a name the kind does not know, so a loaded
// reference is either empty (left out where optional) or holds its asset for as long as it lives.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset, std::string name) : asset_(std::move(asset)), name_(std::move(name)) {}

    // The asset, or nullptr when the reference is empty.
    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    // The name data gave; "" when empty.
    const std::string& name() const { return name_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }

private:
    std::shared_ptr<const T> asset_;
    std::string name_;
};

// Every kind of asset data may name, process-wide. Each module registers its kinds in its install
// function, also headless and for --check, so a file checks the same everywhere. Single-threaded.
class AssetRegistry {
public:
    static AssetRegistry& Get();

    // `kindName` is what problem lines call it ("sound clip"); `find(name)` makes or finds the
    // asset, nullptr when there is none by that name. Adding a kind again replaces it (and forgets
    // what was found before).
    template <class T>
    void AddKind(std::string kindName, std::function<std::shared_ptr<const T>(std::string_view name)> find) {
        Kind& kind = kinds_[std::type_index(typeid(T))];
        kind.name = std::move(kindName);
        kind.find = [find = std::move(find)](std::string_view name) -> std::shared_ptr<const void> { return find(name); };
        kind.found.clear();
    }

    // The asset of kind T by that name, found once and kept; nullptr when the kind is not
    // registered or has no such asset.
    template <class T>
    std::shared_ptr<const T> Find(std::string_view name) {
        return std::static_pointer_cast<const T>(FindErased(std::type_index(typeid(T)), name));
    }
    std::shared_ptr<const void> FindErased(std::type_index kind, std::string_view name);
    // The registered name of a kind; nullptr when no module registered it.
    const std::string* KindName(std::type_index kind) const;

private:
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<const void>(std::string_view)> find;
        std::unordered_map<std::string, std::shared_ptr<const void>> found;
    };
    std::unordered_map<std::type_index, Kind> kinds_;
};

} // namespace engine
