/*
 * Subscribes one logging listener to each event of the collider component on the same object, and
 * does nothing when there is none.
 */
#include "frame/ui/SelectableColliderDebuger.h"

#include "frame/ui/SelectableCollider.h"
#include "platform/core/Log.h"

void SelectableColliderDebuger::Awake() {
    _selectableCollider = GetComponent<SelectableCollider>();
    SelectableCollider* c = _selectableCollider.Get();
    if (!c) return;
    // Builds a listener for each text. Only the pointer is captured, so the text must outlive the
    // listener, as string literals do.
    auto note = [this](const char* line) {
        return [this, line] { Log::Info(line, gameObject()); };
    };
    c->ClickEvent.AddListener(this, note("Click"));
    c->DownEvent.AddListener(this, note("Down"));
    c->DragEvent.AddListener(this, note("Drag"));
    c->EnterEvent.AddListener(this, note("Enter"));
    c->ExitEvent.AddListener(this, note("Exit"));
    c->LongPressEvent.AddListener(this, note("LongPress"));
    c->OverEvent.AddListener(this, note("Over"));
    c->UpEvent.AddListener(this, note("提升"));
}
