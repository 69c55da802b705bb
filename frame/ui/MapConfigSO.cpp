/*
 * Fills the map settings from JSON, taking them from a nested Data object when there is one and
 * otherwise from the root.
 */
#include "frame/ui/MapConfigSO.h"

namespace Vorn::Map2DView {

void MapConfigSO::Read(const Json& j) {
    const Json& d = j.contains("Data") && j["Data"].is_object() ? j["Data"] : j;
    JsonRead::Field(d, "PixelToMeter", Data.PixelToMeter);
    JsonRead::Field(d, "Image", Data.Image);
    JsonRead::Field(d, "MaxZoom", Data.MaxZoom);
}

}  // namespace Vorn::Map2DView

using Vorn::Map2DView::MapConfigSO;
REGISTER_DATA_ASSET(MapConfigSO);
