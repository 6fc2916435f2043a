#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <iterator>
#include <set>

#include "engine/core/Debug.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
World* currentWorld = nullptr;

// Pre-order walk of a hierarchy (parents before children, children in order).
template <class G>
void CollectTree(G& root, std::vector<G*>& out) {
    std::vector<G*> stack{&root};
    while (!stack.empty()) {
        G* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        const auto& kids = node->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}
// The same walk, with the index in `out` of each node's parent (the root's own index for the root).
void CollectTree(const GameObject& root, std::vector<const GameObject*>& out, std::vector<std::size_t>& parents) {
    std::vector<std::pair<const GameObject*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        const std::size_t index = out.size();
        out.push_back(node);
        parents.push_back(parent);
        const auto& kids = node->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->gameObject(), index);
    }
}
// Drops the empty entries of a list without changing the order of the rest, telling each its new
// index.
template <class List, class SetIndex>
void CloseGaps(List& list, SetIndex setIndex) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        setIndex(*list[i], static_cast<std::uint32_t>(kept));
        if (i != kept) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}
} // namespace

namespace {
bool IsExit(ContactKind kind) { return kind == ContactKind::TriggerExit || kind == ContactKind::CollisionExit; }

// One side of one pair of colliders, trigger and collision apart: what an enter and its exit share.
struct PairKey {
    std::uint64_t self, other;
    bool trigger;
    bool operator==(const PairKey&) const = default;
};
PairKey KeyOf(const QueuedContact& c) {
    auto id = [](const Handle<Component>& h) -> std::uint64_t {
        const Object* o = h.object();
        return o ? (std::uint64_t(o->InstanceId()) << 32 | o->Generation()) : 0;
    };
    const bool trigger = c.kind == ContactKind::TriggerEnter || c.kind == ContactKind::TriggerExit;
    return {id(c.self), id(c.other), trigger};
}
} // namespace

struct World::Scratch {
    // Delivery: the queue being delivered, its contacts sorted by pair (then queue order), and per
    // queued contact its pair, per pair its first contact and what was delivered of it last.
    struct Keyed {
        PairKey key;
        std::uint32_t index;
    };
    enum Last : std::uint8_t { Nothing, Exit, Enter };
    std::vector<QueuedContact> delivering;
    std::vector<Keyed> keys;
    std::vector<std::uint32_t> pairOf;
    std::vector<std::uint32_t> firstOf;
    std::vector<Last> last;
    std::vector<bool> done;
    // RefreshActive runs inside itself when an OnEnable activates another object: one per depth
    // (a deque, so that an outer walk's buffers stay where they are).
    struct Walk {
        std::vector<GameObject*> stack, changed;
    };
    std::deque<Walk> walks;
    std::size_t walkDepth = 0;
};

World::World(ProjectSettings settings, SceneSource* source)
    : settings_(std::move(settings)), source_(source), templates_(std::make_unique<TemplateStore>(*this)),
      scratch_(std::make_unique<Scratch>()), previous_(currentWorld) {
    if (settings_.tags.empty() || settings_.tags[0] != "Untagged")
        settings_.tags.insert(settings_.tags.begin(), "Untagged");
    if (settings_.layers[0].empty()) settings_.layers[0] = "Default";
    tagged_.resize(settings_.tags.size());
    currentWorld = this;
}

World::~World() {
    // Teardown is not a scene event: objects go without callbacks, and every hierarchy link is
    // cut first so that no object's deletion reaches into another one.
    for (auto& object : objects_) {
        if (!object) continue;
        object->transform_->parent_ = nullptr;
        object->transform_->children_.clear();
        object->transform_->childGaps_ = 0;
    }
    objects_.clear();
    // Last: nothing of the world can reach its owned services any more.
    owned_.clear();
    if (currentWorld == this) currentWorld = previous_;
}

std::size_t World::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* World::Owned(std::type_index type, void* (*make)(), void (*drop)(void*)) {
    auto it = owned_.find(type);
    if (it == owned_.end()) it = owned_.emplace(type, std::unique_ptr<void, void (*)(void*)>(make(), drop)).first;
    return it->second.get();
}

World& World::Current() {
    assert(currentWorld && "no world is running");
    return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

// ---- objects ---------------------------------------------------------------------------------

std::unique_ptr<GameObject> World::MakeDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

void World::Own(std::unique_ptr<GameObject> object) {
    object->worldIndex_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::move(object));
    ++liveObjects_;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto object = MakeDetached(std::move(name));
    GameObject& go = *object;
    Own(std::move(object));
    JoinScene({&go});
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

// Objects the world owns become part of the running scene: tag lists, update order, then the
// Awakes of the active ones.
void World::JoinScene(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        go->inWorld_ = true;
        AddToTag(*go);
        for (auto& c : go->components_) CountPresent(*c);
        for (auto& c : go->components_)
            if (auto* b = c->AsBehaviour()) {
                b->updateIndex_ = static_cast<std::uint32_t>(behaviours_.size());
                behaviours_.push_back(b);
            }
    }
    // A file may list a child before its parent, so each object looks up its whole chain.
    for (GameObject* go : objects) {
        bool active = true;
        for (const Transform* t = go->transform_; t && active; t = t->parent_) active = t->gameObject().activeSelf_;
        go->activeInHierarchy_ = active;
    }
    // Awake (and OnEnable) in file or hierarchy order; Starts wait for the start phase.
    for (GameObject* go : objects) {
        if (!go->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = go->components_[i]->AsBehaviour()) ApplyLifecycle(*b);
    }
}

std::vector<GameObject*> World::Own(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> raw;
    raw.reserve(objects.size());
    for (auto& o : objects) {
        raw.push_back(o.get());
        Own(std::move(o));
    }
    return raw;
}

void World::AddToScene(std::vector<std::unique_ptr<GameObject>> objects) { JoinScene(Own(std::move(objects))); }

GameObject& World::AddTemplate(std::vector<std::unique_ptr<GameObject>> objects) {
    const std::vector<GameObject*> raw = Own(std::move(objects));
    for (GameObject* go : raw) go->isTemplate_ = true;
    GameObject* root = raw.front();
    while (root->transform_->parent_) root = &root->transform_->parent_->gameObject();
    return *root;
}

void World::RemoveTemplate(GameObject& root) {
    assert(root.isTemplate_ && !root.transform_->parent_);
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) Release(**it);
}

void World::ComponentAdded(Component& component) {
    if (!component.gameObject().inWorld_) return;
    CountPresent(component);
    if (auto* b = component.AsBehaviour()) {
        b->updateIndex_ = static_cast<std::uint32_t>(behaviours_.size());
        behaviours_.push_back(b);
        ApplyLifecycle(*b);
    }
    EachSystem([&](FrameSystem& s) { s.ComponentAdded(component); });
}

void World::CountPresent(const Component& component) {
    const TypeInfo* type = component.type();
    if (!type || !type->create) return;  // the transform, and types added without registration
    if (present_.size() <= type->index) present_.resize(type->index + 1, 0);
    ++present_[type->index];
}

template <class F>
void World::Guarded(Behaviour& behaviour, const char* moment, F&& call) {
    if (const TypeInfo* type = behaviour.type()) {
        if (ran_.size() <= type->index) ran_.resize(type->index + 1, 0);
        ++ran_[type->index];
    }
    try {
        call();
    } catch (const std::exception& e) {
        // A throwing behaviour is a bug; it is switched off so one fault is reported once, not
        // every frame, and the loop goes on.
        Debug::LogError(std::string(moment) + " of " + (behaviour.type() ? behaviour.type()->name : "?") +
                        " on '" + behaviour.gameObject().name() + "' threw: " + e.what() + "; it is disabled");
        SwitchOff(behaviour);
    } catch (...) {
        Debug::LogError(std::string(moment) + " on '" + behaviour.gameObject().name() + "' threw; it is disabled");
        SwitchOff(behaviour);
    }
}

void World::SwitchOff(Behaviour& b) {
    if (!b.enabled_) return;
    b.enabled_ = false;
    ApplyLifecycle(b);
}

// Brings a behaviour's moments in line with its state: Awake once its object is active, then
// OnEnable / OnDisable as "enabled on an active object" turns on or off, queueing Start once.
void World::ApplyLifecycle(Behaviour& b) {
    using Stage = Behaviour::Stage;
    GameObject& go = b.gameObject();
    if (!go.inWorld_ || b.stage_ == Stage::Retired) return;
    if (editMode_ && !(b.type() && b.type()->runsInEditMode)) return;
    if (go.activeInHierarchy_ && b.stage_ == Stage::Created) {
        b.stage_ = Stage::Awake;
        Guarded(b, "Awake", [&] { b.Awake(); });
    }
    const bool want = b.enabled_ && go.activeInHierarchy_ && b.stageWoken();
    if (want && !b.stageLive()) {
        b.stage_ = b.stageStarted() ? Stage::Running : Stage::StartPending;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        // Queued after OnEnable, and only if it is still due: a start queued twice runs once.
        if (b.stage_ == Stage::StartPending) pendingStarts_.emplace_back(&b);
    } else if (!want && b.stageLive()) {
        b.stage_ = b.stageStarted() ? Stage::Paused : Stage::Awake;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void World::RefreshActive(GameObject& root) {
    if (!root.inWorld_) return;
    // An OnEnable may change another object's activation: each depth walks with its own buffers.
    if (scratch_->walkDepth == scratch_->walks.size()) scratch_->walks.emplace_back();
    Scratch::Walk& walk = scratch_->walks[scratch_->walkDepth++];
    walk.stack.assign(1, &root);
    walk.changed.clear();
    // Parents before children, so that each reads its parent's new state.
    while (!walk.stack.empty()) {
        GameObject* go = walk.stack.back();
        walk.stack.pop_back();
        const Transform* parent = go->transform_->parent_;
        const bool now = go->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk.stack.push_back(&(*it)->gameObject());
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        walk.changed.push_back(go);
    }
    for (GameObject* go : walk.changed)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = go->components_[i]->AsBehaviour()) ApplyLifecycle(*b);
    --scratch_->walkDepth;
}

GameObject& World::Copy(const GameObject& original) {
    std::vector<std::unique_ptr<GameObject>> made = CopyDetached(original);
    // Owned by the world from here; Place makes it part of the scene.
    GameObject& root = *made.front();
    for (auto& o : made) Own(std::move(o));
    return root;
}

// Old object -> its copy, for every game object and component of a copied hierarchy; sorted once
// filled, then searched.
class SortedCopyMap final : public CopyMap {
public:
    void Reserve(std::size_t n) { entries_.reserve(n); }
    void Add(const Object* original, Object* copy) { entries_.emplace_back(original, copy); }
    void Seal() { std::sort(entries_.begin(), entries_.end()); }
    Object* CopyOf(Object* original) const override {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                         [](const auto& entry, const Object* key) { return entry.first < key; });
        return it != entries_.end() && it->first == original ? it->second : original;
    }

private:
    std::vector<std::pair<const Object*, Object*>> entries_;
};

namespace {

void CopyFields(const TypeInfo& type, Component& to, const Component& from) {
    for (const FieldInfo& f : type.fields) f.type->copy(f.AddressIn(&to), f.AddressIn(&from));
}

void RepointFields(Component& c, const CopyMap& copies) {
    for (const FieldInfo& f : c.type()->fields)
        if (f.type->values->HoldsReferences(*f.type)) f.type->values->Repoint(*f.type, f.AddressIn(&c), copies);
}

} // namespace

// One object of a copied hierarchy, with every component and its declared fields, outside the
// world and not yet linked to its parent.
std::unique_ptr<GameObject> World::CopyObject(const GameObject& source, SortedCopyMap& copies) {
    auto copy = MakeDetached(source.name());
    copy->tagId_ = source.tagId_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    // The transform comes with the object; its fields are copied like any component's.
    CopyFields(*source.transform_->type_, *copy->transform_, *source.transform_);
    copies.Add(&source, copy.get());
    copies.Add(source.transform_, copy->transform_);
    for (std::size_t i = 1; i < source.components_.size(); ++i) {
        const Component& from = *source.components_[i];
        const TypeInfo* type = from.type_;
        if (!type || !type->create) {
            Debug::LogError("Instantiate: a component of '" + source.name() + "' has no registered type; it is left out");
            continue;
        }
        Component& to = copy->Attach(type->create(), type);
        CopyFields(*type, to, from);
        copies.Add(&from, &to);
    }
    return copy;
}

std::vector<std::unique_ptr<GameObject>> World::CopyDetached(const GameObject& original) {
    std::vector<const GameObject*> source;
    std::vector<std::size_t> parentOf;
    CollectTree(original, source, parentOf);

    // 1. Each object with its components and fields, linked to its parent's copy.
    SortedCopyMap copies;
    copies.Reserve(source.size() * 4);
    std::vector<std::unique_ptr<GameObject>> made;
    made.reserve(source.size());
    for (std::size_t at = 0; at < source.size(); ++at) {
        made.push_back(CopyObject(*source[at], copies));
        if (at == 0) continue;
        made[parentOf[at]]->transform_->AddChild(*made[at]->transform_);
    }
    // 2. References into the hierarchy now point into the copy; the rest stay as they were.
    copies.Seal();
    for (auto& go : made)
        for (std::size_t i = 1; i < go->components_.size(); ++i) RepointFields(*go->components_[i], copies);
    return made;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    return Place(Copy(original), parent, nullptr, nullptr);
}

GameObject& World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return Place(Copy(original), parent, &position, &rotation);
}

// Puts a fresh copy where it belongs, then lets it join the world, so that its Awakes already
// see it there.
GameObject& World::Place(GameObject& copy, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (parent) copy.transform().SetParent(parent, false);
    if (position) copy.transform().SetPositionAndRotation(*position, *rotation);
    std::vector<GameObject*> tree;
    CollectTree(copy, tree);
    JoinScene(tree);
    return copy;
}

void World::Destroy(Object* target) {
    if (!target || target->destroyPending_) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->isTemplate_) {
            Debug::LogError("Destroy: '" + go->name() + "' is a template; templates live as long as the game");
            return;
        }
    } else if (dynamic_cast<Transform*>(target)) {
        Debug::LogError("Destroy: a transform goes only with its object; destroy '" +
                        static_cast<Transform*>(target)->gameObject().name() + "' instead");
        return;
    } else if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject().isTemplate_) {
        Debug::LogError("Destroy: a component of the template '" + c->gameObject().name() + "' cannot be destroyed");
        return;
    }
    target->destroyPending_ = true;
    pendingDestroy_.emplace_back(target);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root().gameObject();
    if (root != &object) Debug::LogWarning("DontDestroyOnLoad: '" + object.name() + "' is not a root; its root '" + root->name() + "' is kept instead");
    root->dontDestroyOnLoad_ = true;
}

void World::AddToTag(GameObject& object) {
    if (object.tagId_ >= tagged_.size()) tagged_.resize(object.tagId_ + 1u);
    auto& entries = tagged_[object.tagId_].entries;
    // Usually the newest object, which goes at the end; an older one (re-tagged) goes to its place.
    if (entries.empty() || entries.back().order < object.creationOrder_) {
        object.tagSlot_ = static_cast<std::uint32_t>(entries.size());
        entries.push_back({object.creationOrder_, &object});
        return;
    }
    const auto at = std::lower_bound(entries.begin(), entries.end(), object.creationOrder_,
                                     [](const TagEntry& e, std::uint64_t order) { return e.order < order; });
    const std::size_t from = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, {object.creationOrder_, &object});
    for (std::size_t i = from; i < entries.size(); ++i)
        if (entries[i].object) entries[i].object->tagSlot_ = static_cast<std::uint32_t>(i);
}

// Leaves a hole, closed once holes are half the list: removing costs the same however long it is.
void World::RemoveFromTag(GameObject& object) {
    TagList& list = tagged_[object.tagId_];
    list.entries[object.tagSlot_].object = nullptr;
    if (++list.holes * 2 <= list.entries.size()) return;
    std::erase_if(list.entries, [](const TagEntry& e) { return e.object == nullptr; });
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i].object->tagSlot_ = static_cast<std::uint32_t>(i);
    list.holes = 0;
}

Handle<GameObject> World::FindWithTag(std::string_view tag) const {
    const int id = settings_.TagId(tag);
    if (id < 0) return {};
    for (const TagEntry& e : tagged_[static_cast<std::size_t>(id)].entries)
        if (e.object && e.object->activeInHierarchy_) return Handle<GameObject>(e.object);
    return {};
}

std::vector<Handle<GameObject>> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<Handle<GameObject>> out;
    const int id = settings_.TagId(tag);
    if (id < 0) return out;
    for (const TagEntry& e : tagged_[static_cast<std::size_t>(id)].entries)
        if (e.object && e.object->activeInHierarchy_) out.emplace_back(e.object);
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && !o->isTemplate_ && !o->transform_->parent_) roots.push_back(o.get());
    return roots;
}

// ---- destruction -----------------------------------------------------------------------------

void World::RunDestruction() {
    // OnDestroy may destroy more; those go in this same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* target = pendingDestroy_[i].Get();
        if (!target) continue;  // already gone with its parent
        if (auto* go = dynamic_cast<GameObject*>(target))
            DestroyObjectNow(*go);
        else
            DestroyComponentNow(*static_cast<Component*>(target));
    }
    pendingDestroy_.clear();
    if (objectsHaveGaps_) CloseGaps(objects_, [](GameObject& o, std::uint32_t i) { o.worldIndex_ = i; });
    if (behavioursHaveGaps_) CloseGaps(behaviours_, [](Behaviour& b, std::uint32_t i) { b.updateIndex_ = i; });
    objectsHaveGaps_ = behavioursHaveGaps_ = false;
}

void World::DestroyObjectNow(GameObject& object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* go : tree) {
        go->destroyPending_ = true;
        go->dying_ = true;
    }
    for (GameObject* go : tree)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = go->components_[i]->AsBehaviour()) Retire(*b);
    if (Transform* parent = object.transform_->parent_) parent->RemoveChild(*object.transform_);
    // Children first, so no parent goes while a child still points at it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) Release(**it);
}

// The last moments of a behaviour that is going: OnDisable if it was live, OnDestroy if it woke.
void World::Retire(Behaviour& b) {
    using Stage = Behaviour::Stage;
    if (b.stage_ == Stage::Retired) return;
    const bool woke = b.stageWoken();
    if (b.stageLive()) {
        b.stage_ = b.stageStarted() ? Stage::Paused : Stage::Awake;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
    // From here on, whatever it does to itself or its object in OnDestroy wakes it no more.
    b.stage_ = Stage::Retired;
    if (woke) Guarded(b, "OnDestroy", [&] { b.OnDestroy(); });
}

void World::Unlist(Behaviour& b) {
    if (!b.gameObject().inWorld_) return;
    behaviours_[b.updateIndex_] = nullptr;
    behavioursHaveGaps_ = true;
}

void World::Release(GameObject& object) {
    if (object.inWorld_) RemoveFromTag(object);
    for (auto& c : object.components_)
        if (auto* b = c->AsBehaviour()) Unlist(*b);
    object.transform_->children_.clear();
    object.transform_->childGaps_ = 0;
    object.transform_->parent_ = nullptr;
    // The slot stays empty until the pass ends, so objects_ keeps creation order.
    objects_[object.worldIndex_].reset();  // deletes the object and its components
    --liveObjects_;
    objectsHaveGaps_ = true;
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    if (auto* b = component.AsBehaviour()) {
        Retire(*b);
        Unlist(*b);
    }
    auto& list = go.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &component) {
            list.erase(it);
            return;
        }
}

// ---- frame -----------------------------------------------------------------------------------

void World::RunStarts() {
    // Starts may make objects whose Starts join this same phase.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].Get();
        if (!b || b->stage_ != Behaviour::Stage::StartPending) continue;
        b->stage_ = Behaviour::Stage::Running;
        Guarded(*b, "Start", [&] { b->Start(); });
    }
    pendingStarts_.clear();
}

template <class F>
void World::EachSystem(F&& phase) {
    // By index: a system may add another (a module installed late) without breaking the walk.
    for (std::size_t i = 0; i < systems_.size(); ++i) phase(*systems_[i]);
}

void World::RunPhysics() {
    EachSystem([](FrameSystem& s) { s.PhysicsStep(Time::deltaTime()); });
}


void World::DeliverContacts() {
    if (contacts_.empty()) return;
    Scratch& s = *scratch_;
    std::vector<QueuedContact>& queue = s.delivering;
    queue.clear();
    queue.swap(contacts_);  // contacts queued by a callback wait for the next delivery
    const std::size_t n = queue.size();
    // Group the queue by pair, keeping queue order within a pair.
    s.keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.keys[i] = {KeyOf(queue[i]), static_cast<std::uint32_t>(i)};
    std::sort(s.keys.begin(), s.keys.end(), [](const Scratch::Keyed& a, const Scratch::Keyed& b) {
        if (a.key.self != b.key.self) return a.key.self < b.key.self;
        if (a.key.other != b.key.other) return a.key.other < b.key.other;
        if (a.key.trigger != b.key.trigger) return a.key.trigger < b.key.trigger;
        return a.index < b.index;
    });
    s.pairOf.resize(n);
    s.firstOf.clear();
    for (std::size_t j = 0; j < n; ++j) {
        if (j == 0 || !(s.keys[j].key == s.keys[j - 1].key)) s.firstOf.push_back(s.keys[j].index);
        s.pairOf[s.keys[j].index] = static_cast<std::uint32_t>(s.firstOf.size() - 1);
    }
    s.last.assign(s.firstOf.size(), Scratch::Nothing);
    s.done.assign(n, false);
    // Exits first, so that moving from one trigger into the next reads as leaving, then entering:
    // a pair whose first event is an exit hears it before any enter.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t pair = s.pairOf[i];
        if (s.firstOf[pair] != i || !IsExit(queue[i].kind)) continue;
        s.done[i] = true;
        s.last[pair] = Scratch::Exit;
        Deliver(queue[i]);
    }
    // Then the rest in queue order. Within a pair the order stands and a repeat of the kind just
    // delivered is dropped, so a behaviour never hears "enter" twice running however the step's
    // sub-steps reported it.
    for (std::size_t i = 0; i < n; ++i) {
        if (s.done[i]) continue;
        const Scratch::Last kind = IsExit(queue[i].kind) ? Scratch::Exit : Scratch::Enter;
        Scratch::Last& last = s.last[s.pairOf[i]];
        if (last == kind) continue;
        last = kind;
        Deliver(queue[i]);
    }
    queue.clear();
}

void World::Deliver(const QueuedContact& contact) {
    auto* self = contact.self.Get();
    if (!self || !contact.other) return;
    GameObject& go = self->gameObject();
    // By index: a callback may add components to its own object.
    for (std::size_t i = 0, n = go.components_.size(); i < n && contact.self && contact.other; ++i) {
        auto* b = go.components_[i]->AsBehaviour();
        if (!b || !b->stageLive()) continue;
        Collider& other = *contact.otherCollider;
        switch (contact.kind) {
        case ContactKind::TriggerEnter: Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); }); break;
        case ContactKind::TriggerExit: Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); }); break;
        case ContactKind::CollisionEnter: Guarded(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(other); }); break;
        case ContactKind::CollisionExit: Guarded(*b, "OnCollisionExit", [&] { b->OnCollisionExit(other); }); break;
        }
    }
}

void World::RunUpdates() {
    // Behaviours added during the phase wait for their Start next frame.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->stage_ == Behaviour::Stage::Running) Guarded(*b, "Update", [b] { b->Update(); });
    }
}

void World::RunLateUpdates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->stage_ == Behaviour::Stage::Running) Guarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void World::RunDraw() {
    EachSystem([](FrameSystem& s) { s.Draw(); });
}

// The frame's order is Phase's: Step runs them one after another.
void World::RunPhase(Phase phase) {
    switch (phase) {
    case Phase::Load: return ApplySceneLoad();
    case Phase::Starts: return RunStarts();
    case Phase::Input: return EachSystem([](FrameSystem& s) { s.InputStep(Time::unscaledDeltaTime()); });
    case Phase::Physics: return RunPhysics();
    case Phase::Navigation: return EachSystem([](FrameSystem& s) { s.NavigationStep(Time::deltaTime()); });
    case Phase::Contacts: return DeliverContacts();
    case Phase::Update: return RunUpdates();
    case Phase::Animation: return EachSystem([](FrameSystem& s) { s.AnimationStep(Time::deltaTime()); });
    case Phase::LateUpdate: return RunLateUpdates();
    case Phase::Camera: return EachSystem([](FrameSystem& s) { s.CameraStep(Time::deltaTime()); });
    case Phase::Destruction: return RunDestruction();
    case Phase::Draw: return RunDraw();
    case Phase::Count: break;
    }
}

void World::Step(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    using Clock = std::chrono::steady_clock;
    // Off, no clock is read.
    auto last = phaseTiming_ ? Clock::now() : Clock::time_point{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(Phase::Count); ++i) {
        RunPhase(static_cast<Phase>(i));
        if (!phaseTiming_) continue;
        const auto now = Clock::now();
        phaseMs_[i] = std::chrono::duration<float, std::milli>(now - last).count();
        last = now;
    }
}

const char* World::PhaseName(Phase phase) {
    static const char* const names[] = {"load", "starts", "input", "physics", "navigation", "contacts",
                                        "update", "animation", "late_update", "camera", "destruction", "draw"};
    static_assert(std::size(names) == static_cast<std::size_t>(Phase::Count));
    return names[static_cast<std::size_t>(phase)];
}

void World::AddSystem(FrameSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- scenes ----------------------------------------------------------------------------------

bool World::InBuildList(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < SceneCount()) return true;
    Debug::LogError("no scene " + std::to_string(buildIndex) + " in the build list (it has " + std::to_string(SceneCount()) +
                    "); the request is ignored");
    return false;
}

void World::LoadSceneAsync(int buildIndex) {
    if (InBuildList(buildIndex)) requestedScene_ = buildIndex;
}

void World::ApplySceneLoad() {
    if (!requestedScene_) return;
    const int index = *requestedScene_;
    requestedScene_.reset();
    LoadSceneNow(index);
}

bool World::LoadSceneNow(int buildIndex) {
    if (!InBuildList(buildIndex)) return false;
    return LoadScene(settings_.assetsDir + "/" + settings_.scenes[static_cast<std::size_t>(buildIndex)], buildIndex);
}

bool World::LoadSceneFileNow(const std::string& path) {
    int index = -1;
    for (std::size_t i = 0; i < settings_.scenes.size(); ++i) {
        std::error_code ignored;
        if (std::filesystem::equivalent(settings_.assetsDir + "/" + settings_.scenes[i], path, ignored))
            index = static_cast<int>(i);
    }
    return LoadScene(path, index);
}

// The new file is read and checked before anything of the running scene goes.
bool World::LoadScene(const std::string& path, int buildIndex) {
    if (!source_) {
        Debug::LogError("scene '" + path + "' cannot be read: this world has no scene source (install the data module)");
        return false;
    }
    std::vector<std::string> problems;
    auto file = source_->ReadFile(*this, path, FileKind::Scene, problems);
    for (const auto& p : problems) Debug::LogError(p);
    if (!file) {
        Debug::LogError("scene '" + path + "' was refused; the running scene stays");
        return false;
    }
    UnloadScene();
    // The old scene's OnDestroys count for it; what survives it is present in the new one.
    CloseVisit();
    for (const auto& o : objects_)
        if (o && o->inWorld_)
            for (const auto& c : o->components_) CountPresent(*c);
    activeScene_ = buildIndex;
    activeScenePath_ = path;
    AddToScene(std::move(file->objects));
    EachSystem([](FrameSystem& s) { s.SceneLoaded(); });
    return true;
}

namespace {
// Adds one visit's counts (by TypeInfo::index) to its scene's use.
void AddVisit(std::vector<World::SceneUse>& uses, int buildIndex, const std::string& path, long long frames,
              const std::vector<long long>& present, const std::vector<long long>& ran) {
    auto use = std::find_if(uses.begin(), uses.end(), [&](const World::SceneUse& u) { return u.path == path; });
    if (use == uses.end()) {
        uses.push_back({buildIndex, path, 0, 0, {}});
        use = uses.end() - 1;
    }
    ++use->visits;
    use->frames += frames;
    const auto& types = TypeRegistry::Get().Types();
    for (std::size_t i = 0; i < std::max(present.size(), ran.size()) && i < types.size(); ++i) {
        const long long p = i < present.size() ? present[i] : 0;
        const long long r = i < ran.size() ? ran[i] : 0;
        if (p == 0 && r == 0) continue;
        const std::string& name = types[i]->name;
        auto t = std::find_if(use->types.begin(), use->types.end(), [&](const World::TypeUse& u) { return u.type == name; });
        if (t == use->types.end()) {
            use->types.push_back({name, 0, 0});
            t = use->types.end() - 1;
        }
        t->present += p;
        t->ran += r;
    }
}
} // namespace

void World::CloseVisit() {
    // Objects made by code before any scene loaded belong to no scene.
    if (!activeScenePath_.empty())
        AddVisit(sceneUses_, activeScene_, activeScenePath_, Time::frameCount() - visitFirstFrame_, present_, ran_);
    visitFirstFrame_ = Time::frameCount();
    present_.clear();
    ran_.clear();
}

std::vector<World::SceneUse> World::SceneUses() const {
    std::vector<SceneUse> uses = sceneUses_;
    if (!activeScenePath_.empty())
        AddVisit(uses, activeScene_, activeScenePath_, Time::frameCount() - visitFirstFrame_, present_, ran_);
    return uses;
}

void World::Report(ReportSection& report) const {
    std::vector<ReportSection> scenes;
    std::set<std::string> used;
    for (const SceneUse& use : SceneUses()) {
        ReportSection types;
        for (const TypeUse& t : use.types) {
            types.push_back({t.type, ReportSection{{"present", t.present}, {"ran", t.ran}}});
            if (t.present > 0) used.insert(t.type);
        }
        scenes.push_back({{"scene", use.buildIndex}, {"path", use.path}, {"visits", use.visits}, {"frames", use.frames},
                          {"components", std::move(types)}});
    }
    report.push_back({"scenes", std::move(scenes)});
    report.push_back({"component_types_used", std::vector<std::string>(used.begin(), used.end())});
    for (const FrameSystem* system : systems_) system->AddToReport(report);
}

void World::UnloadScene() {
    for (GameObject* root : RootObjects())
        if (!root->dontDestroyOnLoad_) Destroy(root);
    RunDestruction();
}

// ---- unqualified helpers ---------------------------------------------------------------------

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return World::Current().Instantiate(original, parent);
}
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* target) { World::Current().Destroy(target); }
void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }

Component* Counterpart(const Component& original, const GameObject& copy) {
    // The copy was made from the original's own object, so the component stands at the same index.
    const GameObject& from = original.gameObject();
    for (std::size_t i = 0; i < from.componentCount(); ++i)
        if (&from.componentAt(i) == &original)
            return i < copy.componentCount() ? &copy.componentAt(i) : nullptr;
    return nullptr;
}

} // namespace engine
