#include "frame/ui/Image3DViewport.h"

#include <algorithm>

#include "frame/ui/Image3DViewportContent.h"
#include "platform/core/Log.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

void Image3DViewport::Awake() {
    RawImage* view = Viewport.Get();
    if (SetWhiteOnAwake && view) view->color = Color::white();
    if (ContentRoot) ContentRoot->transform()->SetPosition(ContentPosition);
    const int width = Resolution.x > 0 ? Resolution.x : 1;
    int height = Resolution.y > 0 ? Resolution.y : 1;
    if (HeightByViewportAspect && view) {
        const Vector2 size = view->rectTransform()->size();
        // Before the first layout the rect may still be empty; the fixed height is better than no texture.
        if (size.x > 0 && size.y > 0)
            height = std::max(1, Mathf::RoundToInt(size.y / size.x * static_cast<float>(width)));
        else
            Log::Warning("Image3DViewport: the viewport has no size yet, using the fixed resolution", gameObject());
    }
    // 32-bit colour with a real depth buffer: the preview is a 3D scene.
    _texture = std::make_shared<RenderTexture>(width, height, 24);
    _texture->Create();
    // The camera keeps drawing into it every frame (a turning preview must stay live).
    if (Camera* cam = RenderSource.Get()) cam->targetTexture = _texture;
}

void Image3DViewport::OnEnable() {
    if (Image3DViewportContent* content = ContentRoot.Get()) {
        SceneObject* go = content->gameObject();
        if (content->transform()->parent()) {
            // Moved out while our own activation is still walking down: switched off and on again so that
            // its hooks come on, which the walk would no longer do for an object that left the subtree.
            go->SetActive(false);
            content->transform()->SetParent(nullptr, true);
        }
        go->SetActive(true);
    }
    if (RawImage* view = Viewport.Get()) view->SetTexture(_texture.get());
}

void Image3DViewport::OnDestroy() {
    if (!_texture) return;
    if (RawImage* view = Viewport.Get(); view && view->mainTexture() == _texture.get()) view->SetTexture(nullptr);
    if (Camera* cam = RenderSource.Get(); cam && cam->targetTexture == _texture) cam->targetTexture.reset();
    _texture->Release();
    _texture.reset();
}
