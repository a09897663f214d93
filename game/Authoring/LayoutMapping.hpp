#pragma once
// LayoutMapping: the mapping file beside a layout PNG, which says what each painted colour
// becomes and where the layout sits:
//   {"generator": "Layout", "origin": [x, y, z], "everyColorMaps": true,
//    "colormappings": [{"color": "#FF8800", "prefab": "LightOrangeMid",
//                       "obj": "prefabs/Arena/Blocks/LightOrangeMid.json"}, ...]}
//
// Reading is total: any file gives either the settings or false with one line naming the file
// and the place ("<file>: colormappings[2].prefab: unknown pool name \"Pebble\"").

#include "engine/core/Math.hpp"
#include "game/Authoring/ColorToPrefab.hpp"

#include <string>
#include <vector>

namespace engine {
class AssetCache;
}

namespace Authoring {

struct LayoutMappingEntry {
    ColorToPrefab rule;
    std::string objPath; // the prefab copied while authoring, asset-relative
};

struct LayoutSettings {
    std::string generator = "Layout"; // the scene's root object the layout goes under
    engine::Vector3 origin{0.f};      // where cell (0, 0) lands
    bool everyColorMaps = true;       // a painted colour that maps to nothing is an error
    std::vector<LayoutMappingEntry> mappings;
};

// Reads the mapping file at `path`; every "obj" prefab is loaded through `assets` (so a
// mapping naming a missing or broken prefab is refused here).
bool ReadLayoutMapping(const std::string& path, engine::AssetCache& assets, LayoutSettings& out, std::string& error);

} // namespace Authoring
