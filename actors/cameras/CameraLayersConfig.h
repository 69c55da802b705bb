#pragma once
// Per-layer draw distances for the camera on the same object.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class CameraLayersConfig : public SceneComponent {
public:
    struct Layer {
        std::string LayerName;
        float DrawDistance = 0;
    };
    std::vector<Layer> Layers;

    void Awake() override;
};
