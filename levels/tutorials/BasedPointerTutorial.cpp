/*
 * Keeps two references, the selected pointer and its target, and lays the first over the second in
 * Update. As long as both are set, Update also switches the pointer on again, so hiding it for
 * longer than a frame means clearing one of them.
 */
#include "levels/tutorials/BasedPointerTutorial.h"

void BasedPointerTutorial::Update() {
    if (RectTransform* target = _pointerTarget.Get()) PlacePointer(target);
}

void BasedPointerTutorial::PlacePointer(RectTransform* target) {
    Button* pointer = _selectedPointer.Get();
    if (!pointer || !target) return;
    pointer->gameObject()->SetActive(true);
    Cover(pointer->GetComponent<RectTransform>(), target);
}

void BasedPointerTutorial::Cover(RectTransform* rect, RectTransform* target) {
    if (!rect || !target) return;
    Vector3 corners[4];
    target->GetWorldCorners(corners);
    const Vector2 pivot = rect->pivot();
    // Corners 0 and 2 are opposite. The pivot is placed, not the corner: from x 100 to 300 with
    // pivot 0.25 the position is 150.
    const Vector3 at(corners[0].x + (corners[2].x - corners[0].x) * pivot.x, corners[0].y + (corners[2].y - corners[0].y) * pivot.y,
                     corners[0].z);
    // Sizes are set in the parent's units: 200 wide in the world under a scale of 2 becomes 100.
    Vector3 scale = rect->transform()->parent() ? rect->transform()->parent()->lossyScale() : Vector3(1, 1, 1);
    // A flattened parent would otherwise divide by zero.
    if (scale.x == 0) scale.x = 1;
    if (scale.y == 0) scale.y = 1;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, (corners[2].x - corners[0].x) / scale.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, (corners[2].y - corners[0].y) / scale.y);
    rect->SetPosition(at);
}

void BasedPointerTutorial::SelectPointer(Button* pointer) {
    if (Button* previous = _selectedPointer.Get(); previous && previous != pointer) {
        // The old pointer loses its click action too, so showing it again needs a new listener.
        previous->onClick.RemoveAllListeners();
        previous->gameObject()->SetActive(false);
    }
    _selectedPointer = pointer;
    if (pointer) pointer->gameObject()->SetActive(true);
}

void BasedPointerTutorial::SetPointerTarget(RectTransform* target) {
    _pointerTarget = target;
    if (!target && HidePointerWithoutTarget)
        if (Button* pointer = _selectedPointer.Get()) pointer->gameObject()->SetActive(false);
}

void BasedPointerTutorial::OnlyListener(Button* pointer, SceneComponent* owner, std::function<void()> action) {
    if (!pointer) return;
    pointer->onClick.RemoveAllListeners();
    pointer->onClick.AddListener(owner, std::move(action));
}
