#include "engine/data/DataWriter.h"

#include <gtest/gtest.h>

#include "LoaderProbes.h"
#include "engine/core/Debug.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/World.h"

namespace {

using probes::Probe;

constexpr const char* kTemplate = R"({"kind": "template", "objects": [
  {"id": "root", "name": "Root", "tag": "Enemy", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "LoaderProbe", "flag": true, "count": -7, "speed": 2.5, "label": "top",
     "size": [3, 4], "offset": [0.25, 0, -1], "turn": [10, 20, 30], "tint": [1, 0.5, 0, 1], "mode": "B",
     "steps": [1, 2, 3], "words": ["a", "b"], "grid": [[1, 2], [3]],
     "path": [{"at": [1, 0, 0], "wait": 0.5, "marker": {"object": "child"}}], "spot": {"wait": 3},
     "holder": {"object": "child"}, "peer": {"object": "child"}, "pivot": {"object": "child"},
     "body": {"object": "child"}, "hittable": {"object": "child", "component": "LoaderHittable"},
     "prefab": {"template": "Other"}, "clip": "boop", "onClick": [{"target": "child", "operation": "Hit", "argument": 2}]}]},
  {"id": "child", "name": "Child", "parent": "root", "active": false,
   "components": [{"type": "LoaderProbe", "peer": {"object": "root"}}, {"type": "LoaderTarget"}]}
]})";

class DataWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        probes::Register();
        std::vector<std::string> problems;
        other = world.templates().AddFromText("Other", R"({"kind": "template", "objects": [{"name": "Other"}]})", problems);
        prefab = world.templates().AddFromText("Probe", kTemplate, problems);
        ASSERT_TRUE(prefab) << (problems.empty() ? "" : problems.front());
    }
    engine::World world{probes::Settings(""), &engine::DataLoader::Shared()};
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
    EXPECT_NE(written.find("\"mode\": \"B\""), std::string::npos);
    EXPECT_NE(written.find("\"clip\": \"boop\""), std::string::npos);
}

TEST_F(DataWriterTest, ACopyHasEveryDeclaredFieldWithInnerReferencesRepointed) {
    engine::GameObject& copy = world.Instantiate(*prefab);
    // Described relative to their own roots, original and copy read the same only if every field
    // was copied and every reference into the hierarchy now points into the copy.
    EXPECT_EQ(engine::Describe(copy), engine::Describe(*prefab));
    engine::GameObject& child = copy.transform().GetChild(0).gameObject();
    auto probe = copy.GetComponent<Probe>();
    EXPECT_EQ(probe->holder.Get(), &child);
    EXPECT_EQ(probe->path.at(0).marker.Get(), &child.transform());
    EXPECT_EQ(probe->hittable.object(), child.GetComponent<probes::Target>().Get()) << "interface references too";
    EXPECT_EQ(probe->prefab.Get(), other) << "references outside the copied hierarchy are kept";
    EXPECT_EQ(child.GetComponent<Probe>()->peer.Get(), probe.Get());
    EXPECT_EQ(probe->onClick.at(0).target.Get(), &child) << "operation calls into the copy too";
    EXPECT_EQ(probe->clip.get(), prefab->GetComponent<Probe>()->clip.get()) << "assets are shared";
}

} // namespace
