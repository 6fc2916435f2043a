/*
 * Lays out a world's interface and drives both its drawing and its pointer events. Walk flattens
 * the root canvases of one kind into a list of elements, back to front, each with its rectangle,
 * matrix and clip. Collect has the graphics draw themselves in that order, and RaycastAll reads
 * the list backwards. ProcessPointers gives the topmost hit to Press, Move and Release, which send
 * events to handlers on that object or its ancestors and keep their progress in pointers_ between
 * calls.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

Matrix4x4 WorldMatrix(const Transform& t) {
    return t.parent() ? WorldMatrix(*t.parent()) * LocalMatrix(t) : LocalMatrix(t);
}

// The origin is the pivot, so an element turns and scales about it: pivot (0.5, 0) and size 200 x
// 50 put the lower-left corner at (-100, 0).
UiRect OwnRect(const Vector2& pivot, const Vector2& size) { return {-Vector2::Scale(pivot, size), size}; }

UiRect RootRect(const Canvas& canvas) {
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpace) return {Vector2::zero, canvas.size()};
    const Handle<RectTransform> rt = canvas.GetComponent<RectTransform>();
    return rt ? OwnRect(rt->pivot, rt->sizeDelta) : UiRect{};
}

// The first object from `start` up through its ancestors with a component of handler type H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(&go.componentAt(i));
            // A disabled handler is passed over and the search goes on upwards; a component that
            // is not a Behaviour has no such switch and counts.
            if (dynamic_cast<H*>(&go.componentAt(i)) && (!b || b->isActiveAndEnabled())) return &go;
        }
    }
    return nullptr;
}

// Calls `call` on every live component of `target` that implements H. Handlers may destroy or
// create things; both are deferred, but the list is taken first all the same.
template <class H, class F>
void Execute(GameObject* target, F call) {
    if (!target) return;
    std::vector<Handle<Component>> handlers;
    for (std::size_t i = 0; i < target->componentCount(); ++i)
        if (dynamic_cast<H*>(&target->componentAt(i))) handlers.emplace_back(&target->componentAt(i));
    for (const Handle<Component>& h : handlers) {
        // Looked up just before its call, because an earlier handler may have destroyed or
        // disabled this one.
        Component* c = h.Get();
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
    }
}

// One object on the way down the walk. clipRect is x, y, width and height, and has meaning only
// while `clip` is set.
struct Node {
    const Transform* transform;
    UiRect rect;
    Matrix4x4 toOutput;
    bool clip;
    int clipRect[4];
};

// Narrows a node's clip to its own rectangle within any clip it inherited. Edges round outwards to
// keep partly covered pixels: 10.4 to 50.2 becomes 10 to 51, and under an inherited 20 to 120 that
// ends as x 20, width 31.
void ClipTo(Node& n) {
    // The mask's corners in window pixels; masks only clip on screen, where they stay upright.
    const Vector3 a = n.toOutput.MultiplyPoint3x4(Vector3(n.rect.min.x, n.rect.min.y, 0));
    const Vector3 b = n.toOutput.MultiplyPoint3x4(Vector3(n.rect.max().x, n.rect.max().y, 0));
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    if (n.clip) {
        x0 = std::max(x0, n.clipRect[0]);
        y0 = std::max(y0, n.clipRect[1]);
        x1 = std::min(x1, n.clipRect[0] + n.clipRect[2]);
        y1 = std::min(y1, n.clipRect[1] + n.clipRect[3]);
    }
    n.clip = true;
    n.clipRect[0] = x0;
    n.clipRect[1] = y0;
    n.clipRect[2] = std::max(x1 - x0, 0);
    n.clipRect[3] = std::max(y1 - y0, 0);
}

// Depth first, an object's own graphics before its children, which puts children and later
// siblings on top. Each child gets a copy of the clip, so a mask leaves its siblings alone.
void WalkNode(const Node& node, bool screen, std::vector<UiSystem::Element>& out) {
    const GameObject& go = node.transform->gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i)
        if (auto* g = dynamic_cast<Graphic*>(&go.componentAt(i)); g && g->isActiveAndEnabled()) {
            UiSystem::Element e{g, node.rect, node.toOutput, node.clip, {}};
            std::copy(node.clipRect, node.clipRect + 4, e.clipRect);
            out.push_back(e);
        }
    for (const Transform* child : node.transform->children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        Node c{child, {}, {}, node.clip, {}};
        std::copy(node.clipRect, node.clipRect + 4, c.clipRect);
        Matrix4x4 local = LocalMatrix(*child);
        if (const Handle<RectTransform> rt = child->gameObject().GetComponent<RectTransform>()) {
            const RectPlacement p = PlaceRect(node.rect.min, node.rect.size, rt->anchorMin, rt->anchorMax, rt->pivot,
                                              rt->anchoredPosition, rt->sizeDelta);
            // The layout offset goes on the left, so the object's own Transform acts about the
            // pivot first: placed at (300, 200) with a local position of (5, 0), the pivot lands
            // at (305, 200).
            local = Matrix4x4::Translate(Vector3(p.position.x, p.position.y, 0.0f)) * local;
            c.rect = OwnRect(rt->pivot, p.size);
        }
        c.toOutput = node.toOutput * local;
        // Comes after the rectangle and matrix are set, since ClipTo reads both.
        if (screen && child->gameObject().GetComponent<RectMask2D>()) ClipTo(c);
        WalkNode(c, screen, out);
    }
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    world_.Provide<UiSystem>(this);
    world_.AddSystem(this);
    if (RenderSystem* r = RenderSystem::Of(world)) r->AddLayer(this);
}

// Undoes the constructor through world_, so the world has to outlive this object. The service is
// cleared only while it still names this system.
UiSystem::~UiSystem() {
    if (RenderSystem* r = RenderSystem::Of(world_)) r->RemoveLayer(this);
    world_.RemoveSystem(this);
    if (world_.Service<UiSystem>() == this) world_.Provide<UiSystem>(nullptr);
}

UiSystem* UiSystem::Of(const World& world) { return world.Service<UiSystem>(); }

void UiSystem::Add(Canvas& c) { canvases_.push_back(&c); }
void UiSystem::Remove(Canvas& c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end()); }
void UiSystem::Add(EventSystem& e) { eventSystems_.push_back(&e); }
void UiSystem::Remove(EventSystem& e) {
    eventSystems_.erase(std::remove(eventSystems_.begin(), eventSystems_.end(), &e), eventSystems_.end());
}

UiRect UiSystem::ParentRect(const RectTransform& rect) {
    const Transform* parent = rect.transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    if (const Handle<Canvas> c = p.GetComponent<Canvas>(); c && c->isRootCanvas()) return RootRect(*c);
    if (const Handle<RectTransform> prt = p.GetComponent<RectTransform>()) return OwnRect(prt->pivot, prt->size());
    return {};
}

std::vector<UiSystem::Element> UiSystem::Walk(bool screen) const {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because the walk from their root reaches their objects as
    // ordinary children.
    for (Canvas* c : canvases_)
        if ((c->renderMode == Canvas::RenderMode::ScreenSpace) == screen && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Element> out;
    for (const Canvas* c : roots) {
        Node root{&c->transform(), RootRect(*c), {}, false, {0, 0, 0, 0}};
        // A screen canvas ignores its own Transform: at scale factor 0.5 the canvas point (1080,
        // 1920) is window pixel (540, 960).
        root.toOutput = screen ? Matrix4x4::Scale(Vector3(c->scaleFactor(), c->scaleFactor(), 1.0f)) : WorldMatrix(c->transform());
        WalkNode(root, screen, out);
    }
    return out;
}

std::vector<GameObject*> UiSystem::RaycastAll(const Vector2& screenPosition) {
    return std::move(RaycastAll(std::vector<Vector2>{screenPosition}).front());
}

// One walk serves all positions. Each list starts with the topmost object, and an object with two
// raycast graphics can appear twice.
std::vector<std::vector<GameObject*>> UiSystem::RaycastAll(const std::vector<Vector2>& screenPositions) {
    std::vector<std::vector<GameObject*>> hits(screenPositions.size());
    const std::vector<Element> elements = Walk(true);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        // Testing in the element's own space hits turned and scaled elements where they are drawn.
        // Only the rectangle counts, so the cut corners of a rounded image still hit.
        const Matrix4x4 toLocal = it->toOutput.Inverse();
        for (std::size_t i = 0; i < screenPositions.size(); ++i) {
            const Vector2& p = screenPositions[i];
            if (it->clip) {
                const int* r = it->clipRect;
                if (p.x < static_cast<float>(r[0]) || p.y < static_cast<float>(r[1]) || p.x > static_cast<float>(r[0] + r[2]) ||
                    p.y > static_cast<float>(r[1] + r[3]))
                    continue;
            }
            const Vector3 local = toLocal.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f));
            if (it->rect.Contains(local)) hits[i].push_back(&it->graphic->gameObject());
        }
    }
    return hits;
}

bool UiSystem::IsPointerOver(int pointerId) const {
    auto it = over_.find(pointerId);
    return it != over_.end() && it->second;
}

int UiSystem::DragThreshold() const {
    const EventSystem* e = currentEventSystem();
    // A negative threshold counts as 0, with which a drag begins at the first Move even without
    // movement.
    return e ? std::max(e->dragThreshold, 0) : 10;
}

void UiSystem::Press(PointerState& s, GameObject* hit) {
    PointerEventData& d = s.data;
    s.down = true;
    d.pressPosition = d.position;
    d.delta = Vector2::zero;
    d.eligibleForClick = true;
    d.dragging = false;
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!press) press = HandlerObject<IPointerClickHandler>(hit);
    d.pointerPress = Handle<GameObject>(press);
    // Searched apart from the press, so a button in a scroll list can take the press while the
    // list takes the drag.
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    d.pointerDrag = Handle<GameObject>(drag);
    Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UiSystem::Move(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    const float threshold = static_cast<float>(DragThreshold());
    // Measured from the press, so slow movement adds up. With a threshold of 10, a distance of (6,
    // 8) gives 100 >= 100 and begins the drag.
    if (!d.dragging && (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A press that turns into a drag is no longer a tap; one that pressed something else than
        // what it drags lets go of that now.
        d.eligibleForClick = false;
        if (d.pointerPress.Get() != drag) {
            Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // Cleared so that Release does not send a second OnPointerUp.
            d.pointerPress = {};
        }
    }
    // Not an else: the movement that begins a drag is also reported as its first OnDrag.
    if (d.dragging && d.delta.sqrMagnitude() > 0.0f)
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends up, then click, then end of drag. The data is reset only afterwards, so handlers still
// find the drag's state in it.
void UiSystem::Release(PointerState& s, GameObject* hit, bool cancelled) {
    PointerEventData& d = s.data;
    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The nearest click handler above the release point has to be the pressed object: letting go
    // outside a button gives no click.
    if (!cancelled && press && d.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.pointerDrag = {};
    s.down = false;
}

void UiSystem::ProcessPointers(const std::vector<PointerInput>& pointers) {
    over_.clear();
    // Pointers that went away without a word (a scene change, a lost window) end as cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(pointers.begin(), pointers.end(), [&](const PointerInput& p) { return p.id == it->first; });
        if (!present && it->second.down) Release(it->second, nullptr, true);
        it = present ? std::next(it) : pointers_.erase(it);
    }
    for (const PointerInput& p : pointers) {
        PointerState& s = pointers_[p.id];
        PointerEventData& d = s.data;
        d.pointerId = p.id;
        d.position = p.position;
        d.delta = p.delta;
        // Cast again for each pointer, since handlers run for the one before may have moved or
        // hidden elements.
        const std::vector<GameObject*> hits = RaycastAll(p.position);
        GameObject* hit = hits.empty() ? nullptr : hits.front();
        d.pointerEnter = Handle<GameObject>(hit);
        over_[p.id] = hit != nullptr;
        switch (p.phase) {
        case PointerInput::Phase::Pressed:
            // A second press without a release ends the first one as cancelled, which keeps down
            // and up paired.
            if (s.down) Release(s, nullptr, true);
            Press(s, hit);
            break;
        case PointerInput::Phase::Held:
            // A pointer first seen while already held gets its press now, so Move has a
            // pressPosition to measure from.
            if (!s.down) Press(s, hit);
            else Move(s);
            break;
        case PointerInput::Phase::Released:
        case PointerInput::Phase::Cancelled:
            if (!s.down) break;
            // The last movement counts before the release: a quick flick over a drag handler that
            // arrives whole here becomes a drag, not a click.
            Move(s);
            Release(s, hit, p.phase == PointerInput::Phase::Cancelled);
            break;
        }
    }
}

void UiSystem::Collect(RenderFrame& frame) {
    for (const bool screen : {false, true}) {
        UiDrawList& list = screen ? frame.screenUi : frame.worldUi;
        for (const Element& e : Walk(screen)) {
            // The length of the first column is the scale along x, whatever the rotation: a canvas
            // at 0.5 with an element scaled by 3 gives 1.5.
            const float ppu = screen ? e.toOutput.GetColumn3(0).magnitude() : 1.0f;
            UiBuilder builder(list, e.toOutput, ppu, e.clip, e.clipRect);
            e.graphic->Populate(builder, e.rect);
        }
    }
}

void RegisterUiTypes(const std::string& assetsDir) {
    AssetRegistry::Get().AddKind<Font>("font", [assetsDir](std::string_view name) { return Font::Find(name, assetsDir); });
    auto& types = TypeRegistry::Get();
    types.Add<RectTransform>("RectTransform");
    types.Add<Canvas>("Canvas");
    types.AddAbstract<Graphic>("Graphic");
    types.Add<Image>("Image");
    types.Add<Text>("Text");
    types.Add<Button>("Button");
    types.Add<ScrollRect>("ScrollRect");
    types.Add<RectMask2D>("RectMask2D");
    types.Add<EventSystem>("EventSystem");
}

// The caller owns the result, and destroying it takes the interface out of the world again.
std::unique_ptr<UiSystem> InstallUi(World& world) {
    RegisterUiTypes(world.settings().assetsDir);
    return std::make_unique<UiSystem>(world);
}

void UiSystem::SceneLoaded() {
    if (!bakeGlyphsAhead_) return;
    // Gathered per font, so each gets one BakeAhead call with the signs of all its texts,
    // duplicates removed.
    std::map<const Font*, std::set<char32_t>> signs;
    const auto gather = [&](const GameObject& root) {
        for (const Handle<Text>& text : root.GetComponentsInChildren<Text>(true)) {
            const Font* font = text->font ? text->font.get() : Font::Default().get();
            std::set<char32_t>& set = signs[font];
            // Printable ASCII ends at 126 and is added for each font below, so "é" (233) is
            // gathered and "5" (53) is not.
            for (const std::uint32_t cp : DecodeUtf8(text->text))
                if (cp >= 127) set.insert(static_cast<char32_t>(cp));
        }
    };
    for (const GameObject* root : world_.RootObjects()) gather(*root);
    // Templates are read too, so that objects made from them later find their glyphs baked.
    for (const auto& [name, root] : world_.templates().Loaded())
        if (root) gather(*root);
    for (const auto& [font, extra] : signs) font->BakeAhead(Font::PrintableAscii() + std::u32string(extra.begin(), extra.end()));
}

} // namespace engine
