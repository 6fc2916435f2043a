#include "engine/data/DataWriter.h"

#include <gtest/gtest.h>

#include "engine/app/Debug.h"
#include "engine/data/TemplateStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

enum class Mode { Walk, Run };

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

// One field of every kind the loader reads.
class WriterProbe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 3;
    float speed = 0.1f;
    std::string label = "probe";
    engine::Vector2 size{1, 2};
    engine::Vector3 offset{0, 1, 0};
    engine::Quaternion turn = engine::Quaternion::identity;
    engine::Color tint = engine::Color::white;
    Mode mode = Mode::Walk;
    std::vector<int> steps;
    std::vector<Waypoint> path;
    engine::Handle<engine::GameObject> myChild;
    engine::Handle<WriterProbe> myPeer;
    engine::Handle<engine::GameObject> myTemplate;
    static void Reflect(engine::TypeDecl& d) {
        Behaviour::Reflect(d);
        d.Field("flag", &WriterProbe::flag);
        d.Field("count", &WriterProbe::count);
        d.Field("speed", &WriterProbe::speed);
        d.Field("label", &WriterProbe::label);
        d.Field("size", &WriterProbe::size);
        d.Field("offset", &WriterProbe::offset);
        d.Field("turn", &WriterProbe::turn);
        d.Field("tint", &WriterProbe::tint);
        d.Field("mode", &WriterProbe::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
        d.Field("steps", &WriterProbe::steps);
        d.Field("path", &WriterProbe::path);
        d.Field("myChild", &WriterProbe::myChild).Optional();
        d.Field("myPeer", &WriterProbe::myPeer).Optional();
        d.Field("myTemplate", &WriterProbe::myTemplate).Optional();
    }
};

constexpr const char* kTemplate = R"({"kind": "template", "objects": [
  {"id": "root", "name": "Root", "tag": "Enemy", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "WriterProbe", "flag": true, "count": -7, "speed": 2.5, "label": "top",
     "size": [3, 4], "offset": [0.25, 0, -1], "turn": [10, 20, 30], "tint": [1, 0.5, 0, 1], "mode": "Run",
     "steps": [1, 2, 3], "path": [{"at": [1, 0, 0], "wait": 0.5, "marker": {"object": "child"}}],
     "myChild": {"object": "child"}, "myPeer": {"object": "child"}, "myTemplate": {"template": "Other"}}]},
  {"id": "child", "name": "Child", "parent": "root", "active": false,
   "components": [{"type": "WriterProbe", "myPeer": {"object": "root"}}]}
]})";

class DataWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::TypeRegistry::Get().Add<WriterProbe>("WriterProbe");
        std::vector<std::string> problems;
        other = world.templates().AddFromText("Other", R"({"kind": "template", "objects": [{"name": "Other"}]})", problems);
        prefab = world.templates().AddFromText("Probe", kTemplate, problems);
        ASSERT_TRUE(prefab) << (problems.empty() ? "" : problems.front());
    }
    engine::World world{[] {
        engine::ProjectSettings s;
        s.tags = {"Untagged", "Enemy"};
        return s;
    }()};
    engine::GameObject* other = nullptr;
    engine::GameObject* prefab = nullptr;
};

TEST_F(DataWriterTest, WhatIsWrittenLoadsBackToTheSameValues) {
    const std::string written = engine::WriteFile(*prefab, engine::FileKind::Template);
    std::vector<std::string> problems;
    engine::GameObject* again = world.templates().AddFromText("Again", written, problems);
    ASSERT_TRUE(again) << written << "\n" << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(engine::WriteFile(*again, engine::FileKind::Template), written);
    EXPECT_NE(written.find("\"speed\": 2.5"), std::string::npos) << "floats print as the author wrote them";
    EXPECT_NE(written.find("\"mode\": \"Run\""), std::string::npos);
}

TEST_F(DataWriterTest, ACopyHasEveryDeclaredFieldWithInnerReferencesRepointed) {
    engine::GameObject& copy = world.Instantiate(*prefab);
    // Described relative to their own roots, original and copy read the same only if every field
    // was copied and every reference into the hierarchy now points into the copy.
    EXPECT_EQ(engine::Describe(copy), engine::Describe(*prefab));
    auto probe = copy.GetComponent<WriterProbe>();
    EXPECT_EQ(probe->myChild.Get(), &copy.transform().GetChild(0).gameObject());
    EXPECT_EQ(probe->path.at(0).marker.Get(), &copy.transform().GetChild(0));
    EXPECT_EQ(probe->myTemplate.Get(), other) << "references outside the copied hierarchy are kept";
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().GetComponent<WriterProbe>()->myPeer.Get(), probe.Get());
}

} // namespace
