#pragma once
// Shows a 3D preview in a raw image: a camera away from the scene renders its content into a texture.
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Camera;
class RawImage;
class RenderTexture;
class Image3DViewportContent;

class Image3DViewport : public SceneComponent {
public:
    struct Size {
        int x = 256, y = 256;
    };
    Ref<RawImage> Viewport;
    Size Resolution;
    bool HeightByViewportAspect = true;  // height from the viewport's shape, width from Resolution.x
    Ref<Camera> RenderSource;
    Ref<Image3DViewportContent> ContentRoot;
    Vector3 ContentPosition{500, 500, 500};
    bool SetWhiteOnAwake = false;

    RenderTexture* texture() const { return _texture.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RenderTexture> _texture;
};
