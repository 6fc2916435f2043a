#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
struct TypeInfo;

// Something attached to a game object. Owned by its game object; destroyed with it or alone by
// Destroy(component), at the end of the frame.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // The registered type; nullptr only for types added without registration (never from data).
    const TypeInfo* type() const { return type_; }

    template <class T>
    Handle<T> GetComponent() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // This component as a behaviour, nullptr when it is not one: the world asks for every
    // component it walks, more cheaply than a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
};

} // namespace engine
