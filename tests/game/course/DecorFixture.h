#pragma once
// A scene written from a few objects into a fresh folder and loaded in a world with every module
// and the game's types: for the decoration behaviours, the camera rigs and the edit pass.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "game/GameWorld.h"

namespace decortest {

class DecorTest : public ::testing::Test {
protected:
    void SetUp() override { game.emplace(data.path() + "/save"); }
    void TearDown() override { game.reset(); }

    // A solid box on the Ground layer: `at` is its centre, `size` its full extents.
    static std::string Box(const std::string& name, const std::string& at, const std::string& size) {
        return R"({"name": ")" + name + R"(", "layer": "Ground", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "BoxCollider", "size": )" + size + "}]}";
    }
    // The scene file of `objects` (joined with commas), written under the test's folder.
    std::string Write(const std::string& objects, const std::string& name = "scene.json") const {
        const std::string path = data.path() + "/" + name;
        std::ofstream(path) << "{\"kind\": \"scene\", \"objects\": [\n" + objects + "\n]}\n";
        return path;
    }
    // Loads the scene of `objects` for play; false when it was refused.
    bool Load(const std::string& objects) { return game->world->LoadSceneFileNow(Write(objects)); }
    // The problems of a refused scene of `objects`, one line each; empty when it loads.
    std::string Refusal(const std::string& objects) {
        engine::Debug::Clear();
        if (Load(objects)) return "";
        std::string lines;
        for (const auto& l : engine::Debug::Lines()) lines += l.text + "\n";
        return lines;
    }
    engine::Transform& T(const std::string& name) const { return game->Find(name)->transform(); }
    void Frames(int n) { game->Frames(n); }

    TempDir data;
    std::optional<gametest::GameWorld> game;
};

} // namespace decortest
