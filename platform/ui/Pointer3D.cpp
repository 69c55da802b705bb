// The collider pointer dispatcher: one tracked pointer, a physics ray per frame, hooks bubbled up the parents.
#include "platform/ui/Pointer3D.h"

#include <climits>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int NoPointer = INT_MIN;

struct State {
    int pointerId = NoPointer;
    Ref<SceneObject> pressed;
    Ref<SceneObject> hovered;
};
State& S() {
    static State s;
    return s;
}

class Pointer3DSystem final : public EngineSystem {
public:
    void OnInput() override { Pointer3D::Update(); }
    void OnShutdown() override { Pointer3D::Reset(); }
    int Order() const override { return 5; }  // after the UI's dispatch, so its hit state is this frame's
};

bool Live(SceneComponent* c) { return c && UiDetail::ComponentLive(c); }

// The first object from `from` up its parents with a live handler.
SceneObject* HandlerObject(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->ParentObject())
        for (auto& c : o->components())
            if (dynamic_cast<IColliderPointerHandler*>(c.get()) && Live(c.get())) return o;
    return nullptr;
}

void Send(SceneObject* target, const std::function<void(IColliderPointerHandler*)>& call) {
    if (!target) return;
    std::vector<Ref<SceneComponent>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<IColliderPointerHandler*>(c.get()) && Live(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        if (!h || !Live(h.Get())) continue;  // an earlier handler may have switched it off
        try {
            call(dynamic_cast<IColliderPointerHandler*>(h.Get()));
        } catch (const std::exception& ex) {
            Log::Error(std::string("Collider pointer handler threw: ") + ex.what(), target);
        }
    }
}

// A held pointer stays the tracked one until its up; otherwise the first touch, else the mouse.
const PointerState* PickPointer(State& s) {
    if (s.pointerId != NoPointer)
        if (const PointerState* p = Input::GetPointer(s.pointerId); p && p->pressed) return p;
    for (const PointerState& p : Input::pointers())
        if (p.id != Input::MousePointerId) return &p;
    return Input::GetPointer(Input::MousePointerId);
}

}  // namespace

IColliderPointerHandler::IColliderPointerHandler() { Pointer3D::Ensure(); }

void Pointer3D::Ensure() {
    static Pointer3DSystem system;
    static bool added = false;
    if (!added) {
        Engine::AddSystem(&system);
        added = true;
    }
}

SceneObject* Pointer3D::pressed() { return S().pressed.Get(); }
SceneObject* Pointer3D::hovered() { return S().hovered.Get(); }

void Pointer3D::Reset() {
    State& s = S();
    s.pointerId = NoPointer;
    s.pressed.Reset();
    s.hovered.Reset();
}

void Pointer3D::Update() {
    State& s = S();
    const PointerState* ps = PickPointer(s);
    if (!ps) {
        // The pointer is gone without an up we saw (input reset): close what it had open.
        ColliderPointerEventData e;
        e.pointerId = s.pointerId;
        if (SceneObject* h = s.hovered.Get()) Send(h, [&](IColliderPointerHandler* x) { x->OnColliderPointerExit(e); });
        if (SceneObject* p = s.pressed.Get()) Send(p, [&](IColliderPointerHandler* x) { x->OnColliderPointerUp(e); });
        Reset();
        return;
    }
    if (ps->id != s.pointerId && s.pointerId != NoPointer) {
        // Another pointer takes over: the old one leaves.
        ColliderPointerEventData e;
        e.pointerId = s.pointerId;
        if (SceneObject* h = s.hovered.Get()) Send(h, [&](IColliderPointerHandler* x) { x->OnColliderPointerExit(e); });
        if (SceneObject* p = s.pressed.Get()) Send(p, [&](IColliderPointerHandler* x) { x->OnColliderPointerUp(e); });
        s.pressed.Reset();
        s.hovered.Reset();
    }
    s.pointerId = ps->id;

    ColliderPointerEventData e;
    e.pointerId = ps->id;
    e.position = ps->position;
    e.delta = ps->delta;
    e.pressPosition = ps->pressPosition;

    // What is under the pointer: nothing over UI, nothing without a main camera.
    SceneObject* under = nullptr;
    const bool isMouse = ps->id == Input::MousePointerId;
    const bool hovers = isMouse || ps->pressed;
    if (hovers && !EventSystem::current().IsPointOverUi(ps->position, uiLayerMask)) {
        if (Camera* cam = Camera::main()) {
            RaycastHit hit;
            Ray ray = cam->ScreenPointToRay({ps->position.x, ps->position.y, 0});
            if (Physics::Raycast(ray, hit, Physics::Unlimited, raycastLayers) && hit.collider) {
                e.collider = hit.collider;
                e.worldPoint = hit.point;
                under = HandlerObject(hit.collider->gameObject());
            }
        }
    }

    // Hover changes first, so a press lands on an object that has been entered.
    if (s.hovered.Get() != under) {
        if (SceneObject* old = s.hovered.Get()) Send(old, [&](IColliderPointerHandler* x) { x->OnColliderPointerExit(e); });
        s.hovered = under;
        if (under) Send(under, [&](IColliderPointerHandler* x) { x->OnColliderPointerEnter(e); });
    }
    if (ps->downThisFrame) {
        s.pressed = under;
        if (under) Send(under, [&](IColliderPointerHandler* x) { x->OnColliderPointerDown(e); });
    } else if (ps->pressed && !ps->upThisFrame) {
        if (SceneObject* p = s.pressed.Get()) Send(p, [&](IColliderPointerHandler* x) { x->OnColliderPointerDrag(e); });
    }
    if (SceneObject* h = s.hovered.Get()) Send(h, [&](IColliderPointerHandler* x) { x->OnColliderPointerOver(e); });
    if (ps->upThisFrame) {
        if (SceneObject* p = s.pressed.Get()) {
            Send(p, [&](IColliderPointerHandler* x) { x->OnColliderPointerUp(e); });
            if (under == p) Send(p, [&](IColliderPointerHandler* x) { x->OnColliderPointerClick(e); });
        }
        s.pressed.Reset();
        // A lifted finger no longer hovers anything.
        if (!isMouse) {
            if (SceneObject* h = s.hovered.Get()) Send(h, [&](IColliderPointerHandler* x) { x->OnColliderPointerExit(e); });
            s.hovered.Reset();
        }
        s.pointerId = NoPointer;
    }
}
