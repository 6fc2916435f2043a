#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;
struct TypeInfo;

// A named node of a scene or a template: a tag, a layer (0-31), an active flag, a Transform and an
// ordered list of components. Created by the world (scene loads, Instantiate, Create), never by
// new; destroyed with Destroy, at the end of the frame.
//
// This header, with Behaviour.h and SceneManager.h, is game code's face of the world: the free
// Instantiate, Destroy and DontDestroyOnLoad below, the tag searches, and scene loads.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new empty active object at the origin of the running scene.
    static Handle<GameObject> Create(std::string name);
    // The first active scene object with the tag, in creation order; null when none. Cost grows
    // with the number of objects carrying that tag, not with the scene.
    static Handle<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Handle<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    Transform& transform() const { return *transform_; }
    // The world the object lives in, for engine code (World.h is not game code's header).
    World& world() const { return *world_; }

    const std::string& tag() const;
    // Tags are names from the project settings; an unknown one is logged and ignored.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;
    int layer() const { return layer_; }
    // 0-31; anything else is logged and ignored.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its ancestors, and part of a scene (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Kept outside every scene as a source for Instantiate; never updates.
    bool isTemplate() const { return isTemplate_; }

    // Adds a component of a registered type; its Awake runs now when the object is active.
    template <class T>
    Handle<T> AddComponent();
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    // This object first, then each ancestor in turn.
    template <class T>
    Handle<T> GetComponentInParent() const;
    // This object and its descendants, depth first; inactive ones only with includeInactive.
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    Component& componentAt(std::size_t index) const { return *components_.at(index); }

    // Calls the operation registered under `operation` on every component of this object that
    // declares one (buttons and animation events). Returns how many were called; an argument of
    // the wrong kind is logged and that call skipped; a name no component declares is logged.
    int CallOperation(std::string_view operation, const OperationArg& arg = {}) const;
    // The declaration of `operation` on the first component that has one; nullptr when none does.
    const OperationInfo* FindOperation(std::string_view operation) const;

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type);
    void ReportUnregistered(const std::type_info& type) const;

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint16_t tagId_ = 0;
    std::uint8_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool inWorld_ = false;  // adopted by the world: lifecycle runs, tags and updates see it
    bool dontDestroyOnLoad_ = false;
    bool dying_ = false;  // in its end-of-frame destruction: its place in the hierarchy is fixed
    std::uint32_t worldIndex_ = 0;
    std::uint64_t creationOrder_ = 0;  // for tag lists, which keep creation order
    std::uint32_t tagSlot_ = 0;        // its place in its tag's list
};

template <class T>
Handle<T> GameObject::AddComponent() {
    const TypeInfo* type = TypeRegistry::Get().Of<T>();
    if (!type) {
        ReportUnregistered(typeid(T));
        return {};
    }
    return Handle<T>(dynamic_cast<T*>(AddComponent(*type)));
}

template <class T>
Handle<T> GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return Handle<T>(t);
    }
    return {};
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponents() const {
    std::vector<Handle<T>> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
    return out;
}

template <class T>
Handle<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto found = t->gameObject().GetComponent<T>()) return found;
    return {};
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Handle<T>> out;
    std::vector<const Transform*> stack{transform_};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy_ && !go.isTemplate_) continue;
        for (const auto& c : go.components_)
            if (auto* found = dynamic_cast<T*>(c.get())) out.emplace_back(found);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

template <class T>
Handle<T> Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Game code's face of the current world. Instantiate: a deep copy of `original`'s hierarchy (see
// World::Instantiate); its Awakes run before it returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The component of the same type on the copy of `original`'s object; null when `original` is.
template <class T>
Handle<T> Instantiate(const Handle<T>& original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
// Takes effect at the end of the frame; children go with their parent. Null does nothing.
void Destroy(Object* target);
template <class T>
void Destroy(const Handle<T>& target) {
    Destroy(target.object());
}
// The root of `object` survives scene loads.
void DontDestroyOnLoad(GameObject& object);

// The component on `copy` that stands where `original` stands on its own object.
Component* Counterpart(const Component& original, const GameObject& copy);

template <class T>
Handle<T> Instantiate(const Handle<T>& original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent) {
    Object* object = original.object();
    if (!object) return {};
    if (auto* go = dynamic_cast<GameObject*>(object))
        return Handle<T>(dynamic_cast<T*>(&Instantiate(*go, position, rotation, parent)));
    auto* component = dynamic_cast<Component*>(object);
    GameObject& copy = Instantiate(component->gameObject(), position, rotation, parent);
    return Handle<T>(dynamic_cast<T*>(Counterpart(*component, copy)));
}

} // namespace engine
