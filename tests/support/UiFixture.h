/*
 * Gives UI tests a running engine with one canvas to build on, and a component that reports the
 * pointer events reaching it. A test places rects in screen pixels, attaches recorders and injects
 * pointers through Input; the engine steps that follow deliver them, and the recorders append to a
 * log the test owns. Recorders given the same log show the order of events across objects.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

// A 1000x800 screen with one overlay canvas at scale 1.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({});
        PreferenceStore::OpenInMemory();
        Log::SetConsoleEnabled(false);
        Screen::Reset();
        Screen::SetSize(1000, 800);
        canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        // No RectTransform is added by hand, so this lookup has to come after the canvas is added.
        root = canvasObject->GetComponent<RectTransform>();
    }
    void TearDown() override { Engine::Shutdown(); }

    // A rect of the given size with its centre at a screen point (parent: the canvas by default).
    RectTransform* Box(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        RectTransform* r = RectTransform::Create(name, parent ? parent : root->transform());
        r->SetSizeDelta(size);
        r->SetPosition({center.x, center.y, 0});
        return r;
    }
    Image* ImageBox(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        return Box(name, center, size, parent)->gameObject()->AddComponent<Image>();
    }
    // Press and release get a step each, so the UI sees the pointer go down in one frame and up in
    // the next; both use the same point, so nothing moves in between.
    static void Tap(int id, Vector2 p) {
        Input::SimulatePointerDown(id, p);
        Engine::Step();
        Input::SimulatePointerUp(id, p);
        Engine::Step();
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

// Writes every pointer event it gets into a shared log as "<name>:<event>".
class EventRecorder : public SceneComponent,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    // Owned by the test; while it is null only `lastPointer` is updated.
    std::vector<std::string>* log = nullptr;
    bool drags = true;
    int lastPointer = -99;
    void Note(const char* what, PointerEventData& e) {
        lastPointer = e.pointerId;
        // Pointer 0 pressed on an object named A gives "A:down#0".
        if (log) log->push_back(gameObject()->name + ":" + what + "#" + std::to_string(e.pointerId));
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};
