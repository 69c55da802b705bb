#pragma once
// The 3D content of a viewport preview. It lives at the scene root while its owner shows it and rejoins
// the owner when the owner is switched off, so it hides with it; it goes when the owner goes.
#include "platform/core/Object.h"

class Image3DViewport;
class ObjectTemplate;

class Image3DViewportContent : public SceneComponent {
public:
    Ref<Image3DViewport> Owner;
    Ref<Transform> ContentRoot;  // where new content goes; this object when unset
    Ref<SceneObject> ContentObject;

    // A live object becomes the content as it is.
    void SetContent(SceneObject* content, bool deletePreviousContent);
    // A copy of the template becomes the content (none for no template).
    void SetContent(const ObjectTemplate* content, bool deletePreviousContent);
    void Join();
    void Update() override;

private:
    void DropPrevious(bool deletePreviousContent);
    void Place(SceneObject* content);
};
