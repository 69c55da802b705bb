#pragma once
// Map settings kept with a location's content; nothing reads them yet.
#include <string>

#include "platform/core/Assets.h"

namespace Vorn::Map2DView {

struct MapConfig {
    double PixelToMeter = 1;
    std::string Image;  // texture file under content/
    float MaxZoom = 2;
};

class MapConfigSO : public DataAsset {
public:
    MapConfig Data;
    void Read(const Json& j) override;
};

}  // namespace Vorn::Map2DView
