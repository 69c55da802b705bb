#pragma once
// Scrolls the main texture of its renderer's own material (conveyor belts, water, screens). The offset
// keeps growing; the texture's own wrap mode repeats it.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

class TextureMover : public SceneComponent {
public:
    Ref<Renderer> GetRenderer;
    Vector2 MoveVelocity;

    void Update() override {
        if (!GetRenderer) return;
        _offset = _offset + MoveVelocity * Time::deltaTime();
        GetRenderer->material()->SetMainTextureOffset(_offset);
    }

private:
    Vector2 _offset;
};
