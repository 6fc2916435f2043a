#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Report.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Contact.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneSource.h"

namespace engine {

class SortedCopyMap;
class TemplateStore;

// The running game: every scene object and template, the frame loop, the scene loads, the
// modules' frame systems and services. One world is current at a time; the static faces of game
// code (GameObject::FindWithTag, Instantiate, SceneManager, each module's face) use it.
//
// This header is the engine's: game code reaches the world only through GameObject.h,
// SceneManager.h and the modules' faces. The frame order is documented in FrameSystem.h.
class World {
public:
    explicit World(ProjectSettings settings = {}, SceneSource* source = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    const ProjectSettings& settings() const { return settings_; }
    TemplateStore& templates() { return *templates_; }
    // Where scene and template files come from; nullptr until a source is set (then every load is
    // refused with a message naming what to install).
    SceneSource* sceneSource() const { return source_; }
    void SetSceneSource(SceneSource* source) { source_ = source; }

    // A module's service for this world (the physics world, the renderer, the audio device), by
    // its type. Provide(nullptr) withdraws it. Service() is nullptr when no module provided one.
    template <class T>
    void Provide(T* service) {
        const std::size_t slot = ServiceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class T>
    T* Service() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // A service this world owns: made (default-constructed) the first time it is asked for and
    // deleted with the world, after every object has gone. For state above the engine that
    // belongs to one world, the game's (its face: OwnedService.h): a fresh world starts afresh.
    // `make` and `drop` create and delete the T behind `type`.
    void* Owned(std::type_index type, void* (*make)(), void (*drop)(void*));

    // A new active object in the running scene; parent nullptr makes a root.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Deep copy of `original`'s hierarchy with every declared field. References into the copied
    // hierarchy are re-pointed to the copy; others are kept. The copy's Awakes run before this
    // returns; its Starts run at the next start phase. With a position (and rotation) the copy is
    // placed there in world space; otherwise it keeps the original's local values under `parent`.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // Takes effect at the end of the frame: children go with their parent; OnDestroy runs then.
    void Destroy(Object* target);
    // The root of `object` survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    Handle<GameObject> FindWithTag(std::string_view tag) const;
    std::vector<Handle<GameObject>> FindGameObjectsWithTag(std::string_view tag) const;
    // Scene objects and templates alive now.
    std::size_t ObjectCount() const { return liveObjects_; }
    // Scene roots (templates excluded), in creation order.
    std::vector<GameObject*> RootObjects() const;

    // Scenes by build index. A request takes effect at the start of the next frame; the last
    // request of a frame wins; an index outside the build list is logged and ignored.
    void LoadSceneAsync(int buildIndex);
    // Loads now (before the first frame, or from tools). False, with the problems logged, when the
    // file is refused; the running scene is then left as it was.
    bool LoadSceneNow(int buildIndex);
    bool LoadSceneFileNow(const std::string& path);
    int ActiveSceneIndex() const { return activeScene_; }
    int SceneCount() const { return static_cast<int>(settings_.scenes.size()); }
    const std::string& ActiveScenePath() const { return activeScenePath_; }

    // Edit mode: the world of a scene being made, not played. Only behaviours of types that run in
    // edit mode (TypeInfo::runsInEditMode: colliders, the placement tools) come to life; the rest
    // never wake. Set it before the scene loads.
    void SetEditMode(bool on) { editMode_ = on; }
    bool editMode() const { return editMode_; }

    // What each component type came to in one scene, over all its visits: how many there were
    // (loaded, made during a visit, or kept from the scene before) and how many of their
    // moments ran (Awake, OnEnable, Start, Update, LateUpdate, contacts, OnDisable, OnDestroy).
    struct TypeUse {
        std::string type;
        long long present = 0;
        long long ran = 0;
    };
    struct SceneUse {
        int buildIndex = -1;
        std::string path;
        int visits = 0;
        long long frames = 0;
        std::vector<TypeUse> types;  // in registration order, only those present or run
    };
    // Every scene loaded so far, in the order of their first visit; the running one's counts so far.
    std::vector<SceneUse> SceneUses() const;
    // The run report's sections of the world and of every system (FrameSystem::AddToReport): "scenes"
    // (the uses above) and "component_types_used" (every type present in any scene, sorted).
    void Report(ReportSection& report) const;

    // One whole frame of `unscaledSeconds` (the phases of FrameSystem.h, in order).
    void Step(float unscaledSeconds);
    // How long each phase of the last Step took, in milliseconds, while timing is on (a frame
    // log of a windowed run: which phase a slow frame spent its time in). Off, Step reads no clock.
    // The phases in the order a frame runs them (FrameSystem.h says what each does).
    enum class Phase { Load, Starts, Input, Physics, Navigation, Contacts, Update, Animation, LateUpdate, Camera, Destruction, Draw, Count };
    static const char* PhaseName(Phase phase);
    void SetPhaseTiming(bool on) { phaseTiming_ = on; }
    float lastPhaseMs(Phase phase) const { return phaseMs_[static_cast<std::size_t>(phase)]; }
    // Adds a module's system (once); systems run in the order they were added.
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // For the physics step: `self`'s object will hear that it touched or left `other` (one call
    // per side). Called during PhysicsStep or NavigationStep; the world delivers the queue itself
    // after NavigationStep, to the live behaviours of `self`'s object, each through the guard that
    // disables a throwing behaviour. Order: a pair whose first queued event is an exit hears it
    // before any enter is delivered (leaving one trigger for the next reads as exit, then enter);
    // the rest follow in queue order. Within a pair the queue's order stands and a repeat of the
    // kind just delivered is dropped (two shapes touching count once). Events whose object or
    // collider has gone by delivery are skipped. Contacts queued by a callback wait for the next
    // delivery. C is Collider or a shape derived from it; the template lets this header name
    // Collider without its definition.
    template <class C>
    void QueueContact(ContactKind kind, C& self, C& other) {
        static_assert(std::is_base_of_v<Collider, C> && std::is_base_of_v<Component, C>, "contacts are between colliders");
        Collider& selfCollider = self;
        Collider& otherCollider = other;
        contacts_.push_back({kind, Handle<Component>(&self), Handle<Component>(&other), &selfCollider, &otherCollider});
    }

    // The phases one by one, for tests and for a run loop that needs them apart.
    void RunStarts();
    void RunPhysics();
    void DeliverContacts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestruction();
    void RunDraw();

    // For the scene source: objects outside the world until their file has been accepted.
    std::unique_ptr<GameObject> MakeDetached(std::string name);
    // For the scene source: a deep copy of `original`'s hierarchy as Instantiate makes it, root
    // first, kept outside the world (a file that places a template takes it in with the rest).
    std::vector<std::unique_ptr<GameObject>> CopyDetached(const GameObject& original);
    // Takes a loaded scene's objects into the running scene and runs their Awakes.
    void AddToScene(std::vector<std::unique_ptr<GameObject>> objects);
    // Keeps a loaded template's objects, outside every scene; returns the root.
    GameObject& AddTemplate(std::vector<std::unique_ptr<GameObject>> objects);
    // Deletes a template's hierarchy that nothing refers to any more (the file that loaded it was
    // refused).
    void RemoveTemplate(GameObject& root);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    void JoinScene(const std::vector<GameObject*>& objects);
    // The world holds each object from here on (created, loaded or copied); returns them.
    void Own(std::unique_ptr<GameObject> object);
    std::vector<GameObject*> Own(std::vector<std::unique_ptr<GameObject>> objects);
    void RefreshActive(GameObject& root);
    void ApplyLifecycle(Behaviour& behaviour);
    void ComponentAdded(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Release(GameObject& object);
    void Retire(Behaviour& behaviour);
    void Unlist(Behaviour& behaviour);
    void SwitchOff(Behaviour& behaviour);
    void AddToTag(GameObject& object);
    void RemoveFromTag(GameObject& object);
    void RunPhase(Phase phase);
    void ApplySceneLoad();
    void UnloadScene();
    // The counts of the visit that ends go to its scene's use; the next visit starts from zero.
    void CloseVisit();
    void CountPresent(const Component& component);
    bool InBuildList(int buildIndex) const;
    bool LoadScene(const std::string& path, int buildIndex);
    void Deliver(const QueuedContact& contact);
    template <class F>
    void EachSystem(F&& phase);
    template <class F>
    void Guarded(Behaviour& behaviour, const char* moment, F&& call);
    GameObject& Copy(const GameObject& original);
    std::unique_ptr<GameObject> CopyObject(const GameObject& source, SortedCopyMap& copies);
    GameObject& Place(GameObject& copy, Transform* parent, const Vector3* position, const Quaternion* rotation);

    ProjectSettings settings_;
    SceneSource* source_ = nullptr;
    std::unique_ptr<TemplateStore> templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // update order; nullptr where one has gone
    bool behavioursHaveGaps_ = false;
    bool objectsHaveGaps_ = false;
    std::size_t liveObjects_ = 0;
    std::vector<Handle<Behaviour>> pendingStarts_;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<QueuedContact> contacts_;
    // Buffers that contact delivery and activation changes reuse from frame to frame, so that a
    // steady scene (pooled objects going off and on, contacts every step) allocates nothing.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    // The objects of one tag in creation order; a removed one leaves a hole (null) until holes are
    // half the list. Each object knows its slot.
    struct TagEntry {
        std::uint64_t order;  // the object's creation order, kept in holes too
        GameObject* object;
    };
    struct TagList {
        std::vector<TagEntry> entries;
        std::size_t holes = 0;
    };
    std::vector<TagList> tagged_;  // by tag id
    std::vector<FrameSystem*> systems_;
    // By a number each service type draws the first time it is named: game code asks for the
    // physics or audio system on every move and sound, and hashing a type's name each time showed.
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    static std::size_t NextServiceSlot();
    std::vector<void*> services_;
    std::unordered_map<std::type_index, std::unique_ptr<void, void (*)(void*)>> owned_;
    int activeScene_ = -1;
    std::string activeScenePath_;
    std::optional<int> requestedScene_;
    World* previous_ = nullptr;
    bool editMode_ = false;
    bool phaseTiming_ = false;
    float phaseMs_[static_cast<std::size_t>(Phase::Count)] = {};
    // The running visit's counts by TypeInfo::index, and every finished visit's by scene.
    std::vector<long long> present_, ran_;
    long long visitFirstFrame_ = 0;
    std::vector<SceneUse> sceneUses_;
};

} // namespace engine
