/*
 * Puts one randomly drawn material into the first slot of the listed renderers, and finds its
 * index again by comparing pointers.
 */
#include "actors/enemies/BotConfigurator.h"

#include "platform/core/Math.h"
#include "platform/render/Rendering.h"

void BotConfigurator::SetRandomMaterial() {
    if (RenderedsForMaterialSwap.empty() || SwappedMaterials.empty()) return;
    // A single draw for all renderers, so the parts match. The upper bound is exclusive: three
    // materials give 0 to 2.
    const auto& material = SwappedMaterials[Random::Range(0, static_cast<int>(SwappedMaterials.size()))];
    for (const auto& r : RenderedsForMaterialSwap) {
        if (!r) continue;
        if (r->sharedMaterials.empty()) r->sharedMaterials.push_back(material);
        else r->sharedMaterials[0] = material;
    }
}

// Looks at the first renderer only; -1 means nothing to compare or no match.
int BotConfigurator::GetSelectedMaterialIndex() const {
    if (SwappedMaterials.empty()) return -1;
    Renderer* first = RenderedsForMaterialSwap.empty() ? nullptr : RenderedsForMaterialSwap[0].Get();
    if (!first) return -1;
    auto current = first->sharedMaterial();
    for (size_t i = 0; i < SwappedMaterials.size(); ++i)
        if (SwappedMaterials[i] && SwappedMaterials[i] == current) return static_cast<int>(i);
    return -1;
}
