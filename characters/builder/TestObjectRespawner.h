#pragma once
// The R key throws away the last copy of a template and places a fresh one here, for trying a prop or a
// character again and again in a test scene.
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Input.h"

class TestObjectRespawner : public SceneComponent {
public:
    const ObjectTemplate* Template = nullptr;
    Ref<SceneObject> _reference;

    void Update() override {
        if (!Input::GetKeyDown(KeyCode::R) || !Template) return;
        if (_reference) Destroy(_reference.Get());
        _reference = Instantiate(*Template, transform()->position(), transform()->rotation());
    }
};
