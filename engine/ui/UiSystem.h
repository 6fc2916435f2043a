#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

class Canvas;
class EventSystem;
class Graphic;
class RectTransform;

// One pointer of this frame as the input module hands it over. Screen pixels, origin bottom-left.
struct PointerInput {
    enum class Phase { Pressed, Held, Released, Cancelled };
    int id = 0;  // finger id
    Vector2 position;
    Vector2 delta;
    Phase phase = Phase::Held;
};

// The interface module: lays out the canvases, finds what is under a pointer, sends the pointer
// events (when the input module hands it the frame's pointers, in the input phase) and draws the
// canvases as a layer of the renderer. Layout and events need no window.
class UiSystem final : public FrameSystem, public RenderLayer {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Of(const World& world);

    // This frame's pointers: every one down, or released or cancelled this frame. A pointer
    // missing from the list is taken as cancelled.
    void ProcessPointers(const std::vector<PointerInput>& pointers);
    bool IsPointerOver(int pointerId) const;
    std::vector<GameObject*> RaycastAll(const Vector2& screenPosition);
    // One list per position, from one walk of the canvases.
    std::vector<std::vector<GameObject*>> RaycastAll(const std::vector<Vector2>& screenPositions);

    void Collect(RenderFrame& frame) override;
    // In a window: at each scene load, the glyphs of every label loaded so far (the scene's and its
    // templates') are baked ahead in the label's font (Font::BakeAhead): the signs of its text and
    // the printable ASCII that numbers and the game's own texts are made of. So the first scene's
    // glyphs bake while the window opens, and a later scene's new signs by its first frame.
    void SetBakeGlyphsAhead(bool on) { bakeGlyphsAhead_ = on; }
    void SceneLoaded() override;

    // The rectangle of `rect`'s parent in the parent's own space: the canvas's for a canvas's
    // child, the parent element's otherwise, 0 x 0 at the origin when there is none.
    static UiRect ParentRect(const RectTransform& rect);

    void Add(Canvas& c);
    void Remove(Canvas& c);
    void Add(EventSystem& e);
    void Remove(EventSystem& e);
    EventSystem* currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }
    const std::vector<EventSystem*>& eventSystems() const { return eventSystems_; }

    // One drawn or hit element, as a walk of the canvases finds it.
    struct Element {
        Graphic* graphic;
        UiRect rect;           // its own space
        Matrix4x4 toOutput;    // own space to window pixels (screen) or world (world canvases)
        bool clip;
        int clipRect[4];
    };
    // Every graphic of the root canvases of one kind, in drawing order.
    std::vector<Element> Walk(bool screen) const;

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    void Press(PointerState& s, GameObject* hit);
    void Move(PointerState& s);
    void Release(PointerState& s, GameObject* hit, bool cancelled);
    int DragThreshold() const;

    World& world_;
    bool bakeGlyphsAhead_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<EventSystem*> eventSystems_;
    std::map<int, PointerState> pointers_;
    std::map<int, bool> over_;
};

// Canvas, RectTransform, Image, Text, Button, ScrollRect, RectMask2D, EventSystem and the asset
// kind "font". Also headless and for --check.
void RegisterUiTypes(const std::string& assetsDir);
// The interface for this world; install it after the renderer, whose layer it becomes.
std::unique_ptr<UiSystem> InstallUi(World& world);

} // namespace engine
