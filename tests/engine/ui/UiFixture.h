/*
 * Gives UI tests a small running engine and a way to see which element got which pointer event. A
 * test builds elements with Box, attaches recorders, feeds touches to the input system and calls
 * Step to have them handled. The recorders append to one log shared by the whole process, which
 * the test then compares with the expected order. SetUp empties that log and resets the other
 * global state, so tests don't see each other's leftovers.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// Every pointer event a recorder hears, as "label:Event", in order.
inline std::vector<std::string>& Heard() {
    // A static inside an inline function is a single object across all test sources that include
    // this header. It is returned by reference so that tests can swap the entries out between
    // gestures.
    static std::vector<std::string> heard;
    return heard;
}

// Takes every pointer event and writes it down.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    std::string label = "r";
    static void Reflect(engine::TypeDecl& d) { d.Field("label", &PointerRecorder::label); }
    // A tap is expected to read Down, Init, Up, Click; a drag reads Down, Init, Begin, one or more
    // Drag, Up, End, with no Click.
    void OnPointerDown(engine::PointerEventData&) override { Heard().push_back(label + ":Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Heard().push_back(label + ":Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Heard().push_back(label + ":Click"); }
    // Comes with the press itself, before it is known whether a drag will follow, so plain taps
    // log it too.
    void OnInitializePotentialDrag(engine::PointerEventData&) override { Heard().push_back(label + ":Init"); }
    void OnBeginDrag(engine::PointerEventData&) override { Heard().push_back(label + ":Begin"); }
    void OnDrag(engine::PointerEventData&) override { Heard().push_back(label + ":Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Heard().push_back(label + ":End"); }
};

// A world with the renderer (headless), the interface and input, a 1080 x 1920 screen (so one
// canvas unit is one pixel) and a screen canvas to build on.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        // Messages are kept globally, so those of an earlier test could otherwise satisfy a
        // Contains check.
        engine::Debug::Clear();
        engine::Time::Reset();
        engine::Screen::SetSize(1080, 1920);
        render = engine::InstallRender(world);
        ui = engine::InstallUi(world);
        input = engine::InstallInput(world);
        engine::TypeRegistry::Get().Add<PointerRecorder>("PointerRecorder");
        Heard().clear();
        canvas = &world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // The screen size is global and would carry over into later tests that don't use this fixture.
    void TearDown() override { engine::Screen::SetSize(540, 960); }

    // An element under `parent` (the canvas when null) pinned at its lower-left corner `at`.
    engine::GameObject& Box(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                            engine::GameObject* parent = nullptr, bool image = true) {
        engine::GameObject& go = world.CreateGameObject(name, &(parent ? parent : canvas)->transform());
        auto rt = go.AddComponent<engine::RectTransform>();
        // With both anchors on the parent's lower-left corner the parent's size plays no part:
        // sizeDelta is the plain size and positions simply add up. A box at y 2100 in a parent at
        // y -2000 lands at 100.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        // The image is what a pointer can hit. Pass false for containers that should let touches
        // through to whatever lies behind.
        if (image) go.AddComponent<engine::Image>();
        return go;
    }
    // Give each element its own label, since the label is all that tells entries in the shared log
    // apart.
    PointerRecorder& Recorder(engine::GameObject& go, const std::string& label) {
        auto r = go.AddComponent<PointerRecorder>();
        r->label = label;
        return *r;
    }
    // A fixed frame time keeps results independent of how fast the machine runs.
    void Step() { world.Step(1.0f / 60.0f); }
    // Finger 0 (a script finger, so no mouse state leaks between tests).
    static constexpr std::int64_t Finger = engine::InputSystem::ScriptSource(0);

    // Declared before the systems installed into it, so it is destroyed after them.
    engine::World world;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::InputSystem> input;
    engine::GameObject* canvas = nullptr;
};

} // namespace uitest
