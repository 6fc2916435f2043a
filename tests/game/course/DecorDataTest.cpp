/*
 * Gives the fixture's Refusal small scenes with one faulty setting each and looks for the expected
 * problem in the text it returns.
 */
#include <gtest/gtest.h>

#include "DecorFixture.h"

namespace decortest {
namespace {

// Scenes the rigs and decoration cannot work from are refused at load, naming the field.
TEST_F(DecorTest, BrokenRigAndDecorationDataIsRefusedAtLoad) {
    // Object indexes follow the order in the list, so the look point after the hero is objects[1].
    // The mesh case is reported on the parent that does the hiding, though its child Bare is what
    // lacks the renderer.
    struct Case {
        const char* what;
        const char* objects;
        // Searched for as a substring: the first two cases give path and wording, the last two
        // only the path, so any wording after it passes.
        const char* problem;
    } const cases[] = {
        {"a look point without a range (its height would be infinite)",
         R"({"name": "Hero"}, {"name": "Look", "components": [{"type": "LookPoint", "targetPosition": {"object": "Hero"}, "myRange": 0}]})",
         "$.objects[1].components[0].myRange: a range other than 0 (the height is divided by it) (LookPoint.myRange on 'Look')"},
        {"a hidden helper without a mesh to hide",
         R"({"id": "helpers", "name": "Helpers", "components": [{"type": "MeshDisable"}]}, {"name": "Bare", "parent": "helpers"})",
         "$.objects[0].components[0].enabled: a mesh renderer on every direct child (its child 'Bare' has none)"},
        {"a position lock without a target",
         R"({"name": "Pivot", "components": [{"type": "PositionLock"}]})", "$.objects[0].components[0].Target"},
        {"a ground probe whose layer is no layer of the project",
         R"({"name": "Post", "components": [{"type": "StickToBlock", "layer": ["Lava"]}]})", "$.objects[0].components[0].layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refused = Refusal(c.objects);
        EXPECT_NE(refused.find(c.problem), std::string::npos) << refused;
    }
}

} // namespace
} // namespace decortest
