#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

class TemplateStore;
struct LoadedFile;

// Names the project gives to tags, layers and scenes (read from assets/project.json).
struct ProjectSettings {
    std::string assetsDir = "assets";
    std::vector<std::string> tags{"Untagged"};  // index = tag id; 0 is "Untagged"
    std::array<std::string, 32> layers{"Default"};
    std::vector<std::string> scenes;  // build index -> file, relative to assetsDir

    int TagId(std::string_view tag) const;       // -1 when unknown
    int LayerIndex(std::string_view layer) const;  // -1 when unknown
};

// A phase that another module runs inside the frame (physics, navigation, drawing).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // One physics step of the frame's delta time; contacts are delivered before it returns.
    virtual void PhysicsStep(float /*deltaTime*/) {}
    virtual void Draw() {}
    virtual void SceneLoaded() {}
};

// The running game: every scene object and template, the frame loop and the scene loads. One
// world is current at a time; the static helpers of GameObject and Behaviour use it.
//
// One frame (Step):
//   1. a scene load requested in an earlier frame takes effect
//   2. pending Starts (including those of objects made during this phase)
//   3. physics step, navigation agents, contact callbacks (frame systems)
//   4. Update of every live, started behaviour
//   5. LateUpdate
//   6. end-of-frame destruction: OnDisable, OnDestroy, then the objects go and handles test false
//   7. drawing
class World {
public:
    explicit World(ProjectSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    const ProjectSettings& settings() const { return settings_; }
    TemplateStore& templates() { return *templates_; }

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

    // One whole frame of `unscaledSeconds` (see the order above).
    void Step(float unscaledSeconds);
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // The phases one by one, for tests and for the app's own loop.
    void RunStarts();
    void RunPhysics();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestruction();
    void RunDraw();

    // For the data loader: objects outside the world until their file has been accepted.
    std::unique_ptr<GameObject> MakeDetached(std::string name);
    // Takes a loaded scene's objects into the running scene and runs their Awakes.
    void AdoptScene(std::vector<std::unique_ptr<GameObject>> objects);
    // Keeps a loaded template's objects outside every scene; returns the root.
    GameObject& AdoptTemplate(std::vector<std::unique_ptr<GameObject>> objects);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    void Adopt(const std::vector<GameObject*>& objects, bool asTemplate);
    void TakeOwnership(std::unique_ptr<GameObject> object);
    std::vector<GameObject*> TakeOwnership(std::vector<std::unique_ptr<GameObject>> objects);
    void RefreshActive(GameObject& root);
    void Sync(Behaviour& behaviour);
    void ComponentAdded(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Release(GameObject& object);
    void Retire(Behaviour& behaviour);
    void Unlist(Behaviour& behaviour);
    void SwitchOff(Behaviour& behaviour);
    void AddToTag(GameObject& object);
    void RemoveFromTag(GameObject& object);
    void ApplySceneLoad();
    void UnloadScene();
    bool InBuildList(int buildIndex) const;
    bool LoadScene(const std::string& path, int buildIndex);
    template <class F>
    void Guarded(Behaviour& behaviour, const char* moment, F&& call);
    GameObject& Copy(const GameObject& original);
    GameObject& Place(GameObject& copy, Transform* parent, const Vector3* position, const Quaternion* rotation);

    ProjectSettings settings_;
    std::unique_ptr<TemplateStore> templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // update order; nullptr where one has gone
    bool behavioursHaveGaps_ = false;
    bool objectsHaveGaps_ = false;
    std::size_t liveObjects_ = 0;
    std::vector<Handle<Behaviour>> pendingStarts_;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<std::vector<GameObject*>> tagged_;  // by tag id, creation order
    std::vector<FrameSystem*> systems_;
    int activeScene_ = -1;
    std::string activeScenePath_;
    std::optional<int> requestedScene_;
    World* previous_ = nullptr;
};

// Unqualified helpers for game code, on the current world.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The component of the same type on the copy of `original`'s object.
template <class T>
Handle<T> Instantiate(const Handle<T>& original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
void Destroy(Object* target);
template <class T>
void Destroy(const Handle<T>& target) {
    Destroy(target.object());
}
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
