/*
 * Checks three ways of carrying a live hierarchy onward: written out as a whole file, copied
 * within the world, and patched into the text it was loaded from. A fixture loads one template
 * that fills fields of many kinds, and the first two tests compare text descriptions of it rather
 * than walking the fields one by one. The third loads a scene that places that template, captures
 * its state, edits the live objects and expects only the differences to appear in the original
 * text.
 */
#include "engine/data/DataWriter.h"

#include <gtest/gtest.h>

#include "LoaderProbes.h"
#include "engine/core/Debug.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/World.h"

namespace {

using probes::Probe;

// References run both ways: the root's probe names "child" in several handle kinds, inside a list
// of structs and in an operation call, while the child's peer names "root". "Other" lies outside
// the hierarchy, so a copy must treat it differently.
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
        // The template text names component types such as LoaderProbe, so they have to be
        // registered before it is parsed.
        probes::Register();
        std::vector<std::string> problems;
        other = world.templates().AddFromText("Other", R"({"kind": "template", "objects": [{"name": "Other"}]})", problems);
        prefab = world.templates().AddFromText("Probe", kTemplate, problems);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can
        // dereference prefab without testing it.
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
    // Writing the reloaded template must give identical text, which compares every written value
    // at once.
    EXPECT_EQ(engine::WriteFile(*again, engine::FileKind::Template), written);
    // 2.5 is also the default speed of a probe, so a whole-file write includes fields that still
    // hold their default.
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
    // The upward direction: the copied child must point at the copied root's probe, not at the one
    // in the template.
    EXPECT_EQ(child.GetComponent<Probe>()->peer.Get(), probe.Get());
    EXPECT_EQ(probe->onClick.at(0).target.Get(), &child) << "operation calls into the copy too";
    EXPECT_EQ(probe->clip.get(), prefab->GetComponent<Probe>()->clip.get()) << "assets are shared";
}

TEST_F(DataWriterTest, ChangesAreWrittenIntoTheFileWhereTheyStandAndNothingElseMoves) {
    // A placed template with a setting, a plain object and one no tool touches; spacing as an author left it.
    const std::string text = R"({"kind": "scene", "objects": [
  {"id": "p", "template": "Probe", "set": [{"component": "LoaderProbe", "fields": {"label": "placed"}}]},
  {"name": "Plain",  "transform": {"position": [0, 1, 2]}, "components": [{"type": "LoaderProbe", "count": 3}]},
  {"name": "Bare"},
  {"name": "Kept", "components": [{"type": "LoaderTarget"}]}
]})";
    std::vector<std::string> problems;
    auto file = engine::DataLoader::LoadText(world, text, "s.json", engine::FileKind::Scene, problems);
    ASSERT_TRUE(file) << (problems.empty() ? "" : problems.front());
    const std::vector<engine::GameObject*> entries = file->entries;
    ASSERT_EQ(entries.size(), 4u);
    // Has to be captured before the edits below, since WriteChanges finds what changed by
    // comparing the entries with this state.
    const engine::FileState before = engine::CaptureState(entries);

    engine::GameObject& placed = *entries[0];
    placed.transform().SetLocalPosition({5, 0, 0});           // the root's transform is the entry's
    placed.GetComponent<Probe>()->count = 9;                   // into the existing setting
    placed.transform().GetChild(0).gameObject().GetComponent<Probe>()->speed = 4;  // a new setting
    placed.transform().GetChild(0).SetLocalPosition({0, 2, 0});                    // cannot be written
    entries[1]->transform().SetLocalPosition({0, 1.5f, 2});   // replaced in place
    entries[1]->GetComponent<Probe>()->count = 4;
    entries[1]->GetComponent<Probe>()->speed = 0.1f;           // added to the component
    entries[2]->transform().SetLocalScale({2, 2, 2});          // a transform the entry lacks

    std::vector<std::string> notes;
    const std::string written = engine::WriteChanges(text, "s.json", entries, before, notes);
    // Seven of the eight edits show up here. Untouched text survives to the character, including
    // the double space after "Plain", and "Bare" gains only its scale, not a full transform. 0.1f
    // comes out as 0.1, without the digits that widening it to double would show.
    EXPECT_EQ(written, R"({"kind": "scene", "objects": [
  {"id": "p", "template": "Probe", "transform": {"position": [5, 0, 0]}, "set": [{"component": "LoaderProbe", "fields": {"label": "placed", "count": 9}}, {"object": "Child", "component": "LoaderProbe", "fields": {"speed": 4}}]},
  {"name": "Plain",  "transform": {"position": [0, 1.5, 2]}, "components": [{"type": "LoaderProbe", "count": 4, "speed": 0.1}]},
  {"name": "Bare", "transform": {"scale": [2, 2, 2]}},
  {"name": "Kept", "components": [{"type": "LoaderTarget"}]}
]})");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "s.json: $.objects[0] 'Root': 'p/Child' moved inside the placed template; that is not written back");
    // With a state captured after the edits there is no difference left, so the text comes back as
    // it was, although the objects no longer match it.
    EXPECT_EQ(engine::WriteChanges(text, "s.json", entries, engine::CaptureState(entries), notes), text) << "nothing changed";
}

} // namespace
