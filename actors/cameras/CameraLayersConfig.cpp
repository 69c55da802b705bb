/*
 * Builds a 32-entry table of cull distances on Awake and hands it to the camera beside it.
 */
#include "actors/cameras/CameraLayersConfig.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/render/Rendering.h"

void CameraLayersConfig::Awake() {
    if (Layers.empty()) return;
    auto* camera = GetComponent<Camera>();
    if (!camera) {
        Log::Warning("CameraLayersConfig has no camera beside it", gameObject());
        return;
    }
    std::array<float, 32> distances;
    // Layers without an entry keep the far clip plane as their distance.
    distances.fill(camera->farClipPlane);
    for (const Layer& entry : Layers) {
        const int layer = LayerMask::NameToLayer(entry.LayerName);
        if (layer < 0 || layer >= 32) {
            Log::Warning(fmt::format("CameraLayersConfig: no layer named '{0}'", entry.LayerName), gameObject());
            continue;
        }
        // When two entries name the same layer, the later one wins.
        distances[static_cast<size_t>(layer)] = entry.DrawDistance;
    }
    camera->layerCullDistances = distances;
}
