#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeDecl;

enum class Space { Self, World };

// Position, rotation and scale of a game object, local to its parent. Every game object has
// exactly one, made with it and destroyed with it. World values are derived from the parent chain
// on each call (hierarchies here are shallow).
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { Assign(localPosition_, p); }
    void SetLocalRotation(const Quaternion& q) { Assign(localRotation_, q.Normalized()); }
    void SetLocalScale(const Vector3& s) { Assign(localScale_, s); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { Assign(localRotation_, Quaternion::Euler(e)); }

    // Set whenever its position, rotation or scale, or those of an ancestor, or its parent
    // change to another value; true for a transform just made or loaded. Nothing clears it but
    // SetHasChanged(false): whoever watches it clears it when it has seen the change.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    // Counts the same changes and is never cleared: a system that keeps the count it last saw
    // knows the world position, rotation and scale are as they were while it is the same.
    std::uint64_t changeCount() const { return changeCount_; }

    Vector3 position() const;
    Quaternion rotation() const;
    // Product of the scales up the chain, ignoring rotation (exact for axis-aligned chains).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    // Turns +z toward the point; nothing happens when the point is the object's own position.
    void LookAt(const Vector3& point, const Vector3& worldUp = Vector3::up);
    // Euler angles in degrees, about the object's own axes or the world's.
    void Rotate(const Vector3& euler, Space relativeTo = Space::Self);
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }

    // nullptr for a root.
    Transform* parent() const { return parent_; }
    Transform& root();
    // keepWorld: the world position and rotation stay; otherwise the local values stay.
    // Refused (logged) when it would make a cycle or would join a template and a scene object.
    void SetParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size() - childGaps_; }
    Transform& GetChild(std::size_t index) const { return *children().at(index); }
    // In sibling order. To move children of this one elsewhere while walking it, walk a copy.
    const std::vector<Transform*>& children() const;
    std::size_t GetSiblingIndex() const;
    // The first direct child with that name, or a path "a/b/c" below this one; nullptr when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // position, rotation and scale, all local: what an object's "transform" key holds in data.
    static void Reflect(TypeDecl& decl);

private:
    friend class World;
    friend class GameObject;
    // Stores `value` and marks this transform and everything below it as changed, when it
    // differs from what is there (bit for bit: a value set again is no change).
    template <class V>
    void Assign(V& slot, const V& value) {
        if (slot.x == value.x && slot.y == value.y && slot.z == value.z && SameW(slot, value)) return;
        slot = value;
        MarkChanged();
    }
    static bool SameW(const Vector3&, const Vector3&) { return true; }
    static bool SameW(const Quaternion& a, const Quaternion& b) { return a.w == b.w; }
    void MarkChanged();
    void AddChild(Transform& child);
    // Leaves a gap in the list, closed at the next read of it: removing many children one by one
    // (destroying them, moving them elsewhere) costs the same for each however many there are.
    void RemoveChild(Transform& child);
    void CloseChildGaps() const;

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // nullptr in a gap
    mutable std::uint32_t childGaps_ = 0;
    std::uint32_t siblingSlot_ = 0;  // where it stands in its parent's children_, gaps counted
    std::uint64_t changeCount_ = 0;
    bool hasChanged_ = true;
};

} // namespace engine
