#pragma once
// Dresses a soldier in one of several materials, picked at random.
#include <memory>
#include <vector>

#include "platform/core/Object.h"

class Renderer;
class Material;

class BotConfigurator : public SceneComponent {
public:
    std::vector<Ref<SceneObject>> Equipment;
    std::vector<Ref<Renderer>> RenderedsForMaterialSwap;
    std::vector<std::shared_ptr<Material>> SwappedMaterials;

    void SetRandomMaterial();
    int GetSelectedMaterialIndex() const;
};
