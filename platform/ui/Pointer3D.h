#pragma once
// Pointer hooks on 3D colliders. Each frame the primary pointer (the first touch, else the mouse) is cast
// as a physics ray from the main camera; the handler found from the hit collider's object up its parents
// gets down, drag (every held frame), up (always to the object that took the down), click (released over
// that same object), enter, over (every frame while under the pointer) and exit. A pointer over UI hits
// nothing here. Touches hover only while held; the mouse hovers all the time.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Collider;

struct ColliderPointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement this frame
    Vector2 pressPosition;  // where it went down
    Collider* collider = nullptr;  // the collider under the pointer now, if any
    Vector3 worldPoint;            // where the ray met it
};

// Mix into a SceneComponent; override the hooks wanted.
class IColliderPointerHandler {
public:
    IColliderPointerHandler();
    virtual ~IColliderPointerHandler() = default;
    virtual void OnColliderPointerDown(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerUp(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerClick(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerDrag(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerEnter(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerOver(const ColliderPointerEventData&) {}
    virtual void OnColliderPointerExit(const ColliderPointerEventData&) {}
};

class Pointer3D {
public:
    // Layers the ray hits, and the layers of UI graphics that hide the colliders below them.
    static inline int raycastLayers = LayerMask::DefaultRaycastLayers;
    static inline int uiLayerMask = LayerMask::Everything;
    // The object that took the down and has not had its up yet; the object under the pointer.
    static SceneObject* pressed();
    static SceneObject* hovered();
    // Joins the frame (the first handler made does this).
    static void Ensure();
    // Runs in the input phase after the UI; exposed for tools that step input by hand.
    static void Update();
    static void Reset();
};
