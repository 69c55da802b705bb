/*
 * Keeps one content object for a preview and ties this object's life to its owner. Both SetContent
 * overloads first let go of the previous content, then place the new one at the local origin.
 */
#include "frame/ui/Image3DViewportContent.h"

#include "frame/ui/Image3DViewport.h"
#include "platform/core/Scene.h"

void Image3DViewportContent::Update() {
    Image3DViewport* owner = Owner.Get();
    // An owner that was set but is now gone is a different case, and destroys this object below.
    if (!Owner.IsSet()) return;  // never had an owner: a free-standing root
    if (!owner) {
        Destroy(gameObject());
        return;
    }
    // Outside the owner's subtree this still updates after the owner is switched off; the parent
    // test avoids joining again.
    if (!owner->gameObject()->activeInHierarchy() && transform()->parent() != owner->transform()) Join();
}

void Image3DViewportContent::Join() {
    if (Image3DViewport* owner = Owner.Get()) transform()->SetParent(owner->transform(), true);
}

void Image3DViewportContent::DropPrevious(bool deletePreviousContent) {
    if (deletePreviousContent)
        if (SceneObject* previous = ContentObject.Get()) Destroy(previous);
    ContentObject.Reset();
}

void Image3DViewportContent::Place(SceneObject* content) {
    ContentObject = content;
    if (!content) return;
    // A live object keeps its parent; only its local position and rotation are reset.
    content->transform()->SetLocalPosition({0, 0, 0});
    content->transform()->SetLocalRotation(Quaternion::identity());
}

void Image3DViewportContent::SetContent(SceneObject* content, bool deletePreviousContent) {
    if (content == ContentObject.Get()) deletePreviousContent = false;  // never destroy what we are given
    DropPrevious(deletePreviousContent);
    Place(content);
}

void Image3DViewportContent::SetContent(const ObjectTemplate* content, bool deletePreviousContent) {
    DropPrevious(deletePreviousContent);
    Place(content ? Instantiate(*content, ContentRoot ? ContentRoot.Get() : transform()) : nullptr);
}
