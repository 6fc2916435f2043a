/*
 * Keeps each object's position, rotation and scale relative to its parent and derives world values
 * by walking the parent chain, so no cached world value can go stale. World setters convert into
 * the parent's space and store through Assign, which marks the whole subtree changed when the
 * value differs. Child lists may hold null gaps after a removal; code that needs sibling order
 * closes them first.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

void Transform::Reflect(TypeDecl& d) {
    d.Field("position", &Transform::localPosition_);
    d.Field("rotation", &Transform::localRotation_);
    d.Field("scale", &Transform::localScale_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local 2.
void Transform::SetPosition(const Vector3& p) { Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    Assign(localRotation_, (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized());
}

// Called on every move, so it allocates nothing; hierarchies are shallow (files allow 64 levels).
void Transform::MarkChanged() {
    hasChanged_ = true;
    ++changeCount_;
    // Walks the raw list, so gaps left by RemoveChild must be skipped.
    for (Transform* child : children_)
        if (child) child->MarkChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position x = 10, local x = 1
    // becomes 12.
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the chain from the root down, and within each level in the reverse order of
    // TransformPoint.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens that axis, so no original value can be recovered; 0 avoids a division
    // by zero.
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(unrotated.x, localScale_.x), safe(unrotated.y, localScale_.y), safe(unrotated.z, localScale_.z)};
}

void Transform::LookAt(const Vector3& point, const Vector3& worldUp) {
    const Vector3 direction = point - position();
    // Compares a squared length, so points closer than about 1e-6 count as the same place and give
    // no direction.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(euler.x, euler.y, euler.z);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        Assign(localRotation_, (localRotation_ * q).Normalized());
    else
        SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection only rotates, so the object's scale does not stretch the distance moved.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    GameObject& self = gameObject();
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("SetParent: '" + parent->gameObject().name() + "' is below '" + self.name() + "'; a hierarchy cannot loop");
        return;
    }
    if (parent && parent->gameObject().isTemplate() != self.isTemplate()) {
        Debug::LogError("SetParent: '" + self.name() + "' and '" + parent->gameObject().name() +
                        "' are not both templates or both scene objects");
        return;
    }
    if (self.dying_ || (parent && parent->gameObject().dying_)) {
        Debug::LogError("SetParent: '" + self.name() + "' is being destroyed; its hierarchy can no longer change");
        return;
    }
    // Read before relinking, since all three derive from the old parent chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    // Removal comes first because it uses siblingSlot_, which AddChild overwrites.
    if (parent_) parent_->RemoveChild(*this);
    if (parent) parent->AddChild(*this);
    MarkChanged();
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one;
        // World scale 6 under a parent scale of 2 stores 3; under a parent scale of 0 the world
        // value itself is stored.
        auto safe = [](float v, float s) { return s == 0.0f ? v : v / s; };
        localScale_ = {safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y), safe(worldScale.z, parentScale.z)};
    }
    self.world_->RefreshActive(self);
}

void Transform::AddChild(Transform& child) {
    child.parent_ = this;
    child.siblingSlot_ = static_cast<std::uint32_t>(children_.size());
    children_.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
    // The slot gives the place directly, without a search; the child must be in this list.
    children_[child.siblingSlot_] = nullptr;
    child.parent_ = nullptr;
    ++childGaps_;
}

void Transform::CloseChildGaps() const {
    if (childGaps_ == 0) return;
    std::uint32_t kept = 0;
    for (Transform* child : children_) {
        if (!child) continue;
        child->siblingSlot_ = kept;
        // Compacts in place, as kept never passes the read position: A, gap, C becomes A, C, and
        // C's slot goes from 2 to 1.
        children_[kept++] = child;
    }
    children_.resize(kept);
    childGaps_ = 0;
}

const std::vector<Transform*>& Transform::children() const {
    CloseChildGaps();
    return children_;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    // Slots count gaps, so they equal the sibling index only once gaps are closed.
    parent_->CloseChildGaps();
    return siblingSlot_;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first match at each level is final: if two children are named "a" and only the
        // second has "b", "a/b" finds nothing.
        for (const Transform* child : at->children())
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives nullptr.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

} // namespace engine
