/*
 * Finds the container on demand and caches it for later calls.
 */
#include "frame/ui/PopupContainer.h"

bool PopupContainer::TryGet(PopupContainer*& container) {
    if (!_instance) _instance = FindObjectOfType<PopupContainer>();
    container = _instance.Get();
    return container != nullptr;
}
