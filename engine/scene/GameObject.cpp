/*
 * Builds game objects, owns their components, and passes changes of tag, activity and enabled
 * state on to the world. The constructor and AddComponent both put components in the list through
 * Attach, but only AddComponent then reports the new one to the world. State setters return early
 * when nothing changes, and otherwise store the new value before the world reacts to it. The
 * Component and Behaviour members defined here reach their object through the back pointer that
 * Attach sets.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world) {
    // One counter serves all worlds, so the first object made in the process gets 1 and no number
    // is reused when objects go.
    static std::uint64_t created = 0;
    creationOrder_ = ++created;
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    // Attached directly because AddComponent refuses a Transform; this also makes it the first
    // entry in the list.
    Attach(std::move(transform), TypeRegistry::Get().Of<Transform>());
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform, first added, goes last.
    while (!components_.empty()) components_.pop_back();
}

Handle<GameObject> GameObject::Create(std::string name) {
    return Handle<GameObject>(&World::Current().CreateGameObject(std::move(name)));
}

Handle<GameObject> GameObject::FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }

std::vector<Handle<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindGameObjectsWithTag(tag);
}

// tagId_ starts at 0, so an object whose tag was never set reports the first tag in the settings.
const std::string& GameObject::tag() const { return world_->settings().tags[tagId_]; }

void GameObject::SetTag(std::string_view tag) {
    const int id = world_->settings().TagId(tag);
    if (id < 0) {
        Debug::LogError("SetTag: '" + std::string(tag) + "' is not a tag of this project (add it to project.json)");
        return;
    }
    if (id == tagId_) return;
    // Must come before the id changes, so the world still sees the old tag here and the new one in
    // AddToTag.
    if (inWorld_) world_->RemoveFromTag(*this);
    tagId_ = static_cast<std::uint16_t>(id);
    if (inWorld_) world_->AddToTag(*this);
}

bool GameObject::CompareTag(std::string_view tag) const { return this->tag() == tag; }

void GameObject::SetLayer(int layer) {
    // Checked before the narrowing cast, which would otherwise turn 256 into layer 0.
    if (layer < 0 || layer > 31) {
        Debug::LogError("SetLayer: " + std::to_string(layer) + " is not a layer (0-31)");
        return;
    }
    layer_ = static_cast<std::uint8_t>(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    component->gameObject_ = this;
    component->type_ = type;
    components_.push_back(std::move(component));
    // The component lives on the heap, so this reference stays good when the vector grows.
    return *components_.back();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.cppType == std::type_index(typeid(Transform))) {
        Debug::LogError("AddComponent: '" + name() + "' already has its transform");
        return nullptr;
    }
    if (!type.create) {
        Debug::LogError("AddComponent: " + type.name + " is abstract");
        return nullptr;
    }
    Component& c = Attach(type.create(), &type);
    world_->ComponentAdded(c);
    return &c;
}

void GameObject::ReportUnregistered(const std::type_info& type) const {
    Debug::LogError("AddComponent on '" + name() + "': " + TypeRegistry::Get().NameOf(std::type_index(type)) +
                    " is not registered (add it to the game's type registration)");
}

int GameObject::CallOperation(std::string_view operation, const OperationArg& arg) const {
    int called = 0;
    bool declared = false;
    // Walks by index and rereads the size, because a called operation may add components and
    // reallocate the vector; one added that way is visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->type()) continue;
        const OperationInfo* op = c->type()->FindOperation(operation);
        if (!op) continue;
        // Set before the argument check, so a mismatch logs its own error and not the undeclared
        // one as well.
        declared = true;
        // An operation that takes no argument accepts a call with any argument.
        const bool fits = op->arg == ArgKind::None || op->arg == ArgKindOf(arg);
        if (!fits) {
            Debug::LogError("operation " + c->type()->name + "." + std::string(operation) + " on '" + name() +
                            "' takes " + ArgKindName(op->arg) + "; the call was skipped");
            continue;
        }
        op->call(*c, arg);
        ++called;
    }
    if (!declared)
        Debug::LogError("CallOperation: no component of '" + name() + "' declares an operation '" + std::string(operation) +
                        "' (declare it in the component's Reflect)");
    return called;
}

const OperationInfo* GameObject::FindOperation(std::string_view operation) const {
    for (const auto& c : components_)
        if (const OperationInfo* op = c->type() ? c->type()->FindOperation(operation) : nullptr) return op;
    return nullptr;
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject().world().ApplyLifecycle(*this);
}

// Binds the field itself, not SetEnabled, so a write through this declaration does not call
// ApplyLifecycle.
void Behaviour::Reflect(TypeDecl& decl) { decl.Field("enabled", &Behaviour::enabled_); }

} // namespace engine
