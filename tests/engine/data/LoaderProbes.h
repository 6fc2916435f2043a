#pragma once
// Component types with a field of every kind the data loader reads, shared by the loader tests and
// the loader fuzzer: a fuzz finding then replays in the unit tests against the very same types.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace probes {

enum class Mode { A, B };

// Names of the objects whose probes woke, in order. A refused file must leave it as it was.
inline std::vector<std::string> awoken;
// The first load contract a probe found broken in its Awake; empty while all hold.
inline std::string broken;

inline void Break(const std::string& what) {
    if (broken.empty()) broken = what;
}

struct Waypoint {
    engine::Vector3 at;
    float wait = 1.0f;
    engine::Handle<engine::Transform> marker;
    static void Reflect(engine::StructDecl& d) {
        d.Field("at", &Waypoint::at);
        d.Field("wait", &Waypoint::wait);
        d.Field("marker", &Waypoint::marker).Optional();
    }
};

// A struct whose reference is required: a component holding one is refused unless it is set.
struct Leash {
    float length = 2.0f;
    engine::Handle<engine::GameObject> anchor;
    static void Reflect(engine::StructDecl& d) {
        d.Field("length", &Leash::length);
        d.Field("anchor", &Leash::anchor);
    }
};

// Sound clips as far as the loader cares: named assets of a kind the probes register.
class Clip : public engine::Asset {
public:
    explicit Clip(std::string name) : Asset(std::move(name)) {}
};
inline const std::vector<std::string> kClipNames{"beep", "boop"};

// A kind of asset no module provides.
class Unprovided : public engine::Asset {};

// An interface that is not an engine object: references to it go through a cross cast.
class Hittable {
public:
    virtual ~Hittable() = default;
    virtual int Health() const = 0;
};

class Recorder : public engine::Behaviour {
public:
    void Awake() override {
        awoken.push_back(gameObject().name());
        Check();
    }

protected:
    // What the loader promises game code about this type's fields once it is awake.
    virtual void Check() const {}
};

class Target : public Recorder, public Hittable {
public:
    int hp = 10;
    int Health() const override { return hp; }
    void Hit(int damage) { hp -= damage; }
    void Heal() { hp = 10; }
    static void Reflect(engine::TypeDecl& d) {
        d.Field("hp", &Target::hp);
        d.Operation("Hit", &Target::Hit);
        d.Operation("Heal", &Target::Heal);
    }
};

inline bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Unit(const engine::Quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return std::fabs(length - 1.0f) < 1e-3f;
}

class Probe : public Recorder {
public:
    bool flag = true;
    int count = 7;
    float speed = 2.5f;
    std::string label = "none";
    engine::Vector2 size{1, 2};
    engine::Vector3 offset{0, 1, 0};
    engine::Quaternion turn = engine::Quaternion::identity;
    engine::Color tint = engine::Color::white;
    Mode mode = Mode::A;
    std::vector<int> steps{4, 5};
    std::vector<std::string> words;
    std::vector<std::vector<float>> grid;
    std::vector<Waypoint> path;
    Waypoint spot;
    engine::Handle<Probe> peer;
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Transform> pivot;
    engine::Handle<Target> body;
    engine::Handle<Hittable> hittable;
    engine::Handle<engine::GameObject> prefab;
    engine::AssetRef<Clip> clip;
    engine::AssetRef<Unprovided> ghost;
    std::vector<engine::OperationCall> onClick;

    static void Reflect(engine::TypeDecl& d) {
        d.Field("flag", &Probe::flag);
        d.Field("count", &Probe::count);
        d.Field("speed", &Probe::speed);
        d.Field("label", &Probe::label);
        d.Field("size", &Probe::size);
        d.Field("offset", &Probe::offset);
        d.Field("turn", &Probe::turn);
        d.Field("tint", &Probe::tint);
        d.Field("mode", &Probe::mode, {{"A", Mode::A}, {"B", Mode::B}});
        d.Field("steps", &Probe::steps);
        d.Field("words", &Probe::words);
        d.Field("grid", &Probe::grid);
        d.Field("path", &Probe::path);
        d.Field("spot", &Probe::spot);
        d.Field("peer", &Probe::peer).Optional();
        d.Field("holder", &Probe::holder).Optional();
        d.Field("pivot", &Probe::pivot).Optional();
        d.Field("body", &Probe::body).Optional();
        d.Field("hittable", &Probe::hittable).Optional();
        d.Field("prefab", &Probe::prefab).Optional();
        d.Field("clip", &Probe::clip).Optional();
        d.Field("ghost", &Probe::ghost).Optional();
        d.Field("onClick", &Probe::onClick);
    }

protected:
    void Check() const override {
        const std::string at = "'" + gameObject().name() + "': ";
        if (!std::isfinite(speed) || !std::isfinite(size.x) || !std::isfinite(size.y) || !Finite(offset))
            Break(at + "a float field is not finite");
        if (!Unit(turn)) Break(at + "the quaternion field is not a unit rotation");
        for (float c : {tint.r, tint.g, tint.b, tint.a})
            if (!(c >= 0.0f && c <= 1.0f)) Break(at + "a colour channel is outside 0..1");
        if (mode != Mode::A && mode != Mode::B) Break(at + "the enum holds no declared value");
        if (!Unit(transform().localRotation())) Break(at + "the transform's rotation is not a unit rotation");
    }
};

class Needy : public Recorder {
public:
    engine::Handle<Target> target;
    Leash leash;
    std::vector<engine::Handle<engine::GameObject>> group;

    static void Reflect(engine::TypeDecl& d) {
        d.Field("target", &Needy::target);
        d.Field("leash", &Needy::leash);
        d.Field("group", &Needy::group);
    }

protected:
    // Required references: game code uses them without a null test.
    void Check() const override {
        const std::string at = "'" + gameObject().name() + "': ";
        if (!target) Break(at + "the required 'target' is empty");
        if (!leash.anchor) Break(at + "the required 'leash.anchor' is empty");
        for (const auto& member : group)
            if (!member) Break(at + "an element of the required 'group' is empty");
    }
};

// An asset it cannot do without.
class Speaker : public Recorder {
public:
    engine::AssetRef<Clip> clip;
    static void Reflect(engine::TypeDecl& d) { d.Field("clip", &Speaker::clip); }

protected:
    void Check() const override {
        if (!clip) Break("'" + gameObject().name() + "': the required 'clip' is empty");
    }
};

// Two lists read side by side: a rule over several fields, checked by the loader.
class Scale : public Recorder {
public:
    std::vector<float> marks;
    std::vector<std::string> names;
    static void Reflect(engine::TypeDecl& d) {
        d.Field("marks", &Scale::marks);
        d.Field("names", &Scale::names);
        d.Check(&Scale::CheckData);
        d.Check("names", +[](const Scale& s) { return s.names.size() <= 4 ? std::string() : std::string("at most four names"); });
    }
    static void CheckData(const Scale& s, engine::DataCheck& check) {
        check.Expect(s.names.size() >= s.marks.size(), "names", "a name for each of the " + std::to_string(s.marks.size()) + " marks");
        for (std::size_t i = 0; i < s.marks.size(); ++i) check.ExpectAt(s.marks[i] >= 0.0f, "marks", i, "a mark of 0 or more");
    }

protected:
    void Check() const override {
        if (names.size() < marks.size()) Break("'" + gameObject().name() + "': a mark without a name");
    }
};

inline void Register() {
    engine::AssetRegistry::Get().AddKind<Clip>("test clip", [](std::string_view name) -> std::shared_ptr<const Clip> {
        if (std::find(kClipNames.begin(), kClipNames.end(), name) == kClipNames.end()) return nullptr;
        return std::make_shared<Clip>(std::string(name));
    });
    auto& types = engine::TypeRegistry::Get();
    types.AddAbstract<Hittable>("LoaderHittable");
    types.Add<Target>("LoaderTarget");
    types.Add<Probe>("LoaderProbe");
    types.Add<Needy>("LoaderNeedy");
    types.Add<Speaker>("LoaderSpeaker");
    types.Add<Scale>("LoaderScale");
}

// Kept in memory from the start; "Barrel" lives on disk and loads on first use.
constexpr const char* kCrate = R"({"kind": "template", "objects": [
  {"id": "crate", "name": "Crate", "components": [{"type": "LoaderTarget", "hp": 3}, {"type": "LoaderProbe"}]},
  {"name": "Lid", "parent": "crate", "components": [{"type": "LoaderTarget"}]}]})";
constexpr const char* kBarrel = R"({"kind": "template", "objects": [
  {"name": "Barrel", "components": [{"type": "LoaderTarget", "hp": 5}]}]})";

inline engine::ProjectSettings Settings(const std::string& assetsDir) {
    engine::ProjectSettings s;
    s.assetsDir = assetsDir;
    s.tags = {"Untagged", "Enemy", "Player"};
    s.layers[8] = "Ground";
    return s;
}

inline void WriteText(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Writes <assetsDir>/templates/Barrel.json; call before the world first asks for it.
inline void WriteAssets(const std::string& assetsDir) {
    std::filesystem::create_directories(assetsDir + "/templates");
    WriteText(assetsDir + "/templates/Barrel.json", kBarrel);
}

// Brings both templates into the world, so that loading a file never adds one.
inline bool AddTemplates(engine::World& world) {
    std::vector<std::string> problems;
    return world.templates().AddFromText("Crate", kCrate, problems) && world.templates().Find("Barrel", problems);
}

// Loads `text` the way the fuzzer does: an accepted scene joins the world, is copied, runs one frame
// and is destroyed again; a refused file must change nothing. Returns the first broken contract,
// or "" when every one held.
inline std::string Replay(engine::World& world, std::string_view text) {
    const std::string name = "fuzz.json";
    const std::size_t before = world.ObjectCount();
    awoken.clear();
    broken.clear();
    std::vector<std::string> problems;
    auto file = engine::DataLoader::LoadText(world, text, name, std::nullopt, problems);
    for (const std::string& p : problems) {
        if (p.find('\n') != std::string::npos) return "a problem spans lines: " + p;
        if (p.find(": $") == std::string::npos) return "a problem names no JSON path: " + p;
        // The loader's last line of defence caught an exception: something below it threw.
        if (p.starts_with(name + ": $: the file could not be read (")) return "the loader threw: " + p;
    }
    if (!file) {
        if (problems.empty()) return "refused without a problem";
        // A template the file names may add its own problems; the file still names itself.
        if (std::none_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.starts_with(name + ": $"); }))
            return "no problem names the file: " + problems.front();
        if (world.ObjectCount() != before) return "a refused file changed the object count";
        if (!awoken.empty()) return "a refused file woke '" + awoken.front() + "'";
        return "";
    }
    if (!problems.empty()) return "accepted with a problem: " + problems.front();
    if (file->kind == engine::FileKind::Template) return "";

    const std::size_t count = file->objects.size();
    world.AddToScene(std::move(file->objects));
    if (world.ObjectCount() != before + count) return "adopting a scene did not add its objects";
    if (!broken.empty()) return broken;
    const auto roots = world.RootObjects();
    if (!roots.empty()) world.Instantiate(*roots.front());
    if (!broken.empty()) return "in a copy: " + broken;
    world.Step(1.0f / 60.0f);
    for (engine::GameObject* root : world.RootObjects()) world.Destroy(root);
    world.RunDestruction();
    if (world.ObjectCount() != before) return "destroying every root left objects behind";
    return broken;
}

} // namespace probes
