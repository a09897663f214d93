#pragma once
// Project settings from <assets>/project.json: tags, layers and their collision matrix, the
// fixed time step, and the scenes of the build.
//
//   {
//     "tags": ["Rock", "Unit"],
//     "layers": {"Default": 0, "Ground": 6},
//     "ignoreCollisions": [["Ground", "Ground"]],
//     "fixedDeltaTime": 0.02,
//     "scenes": [{"name": "EmptyScene", "path": "scenes/EmptyScene.json"}],
//     "firstScene": "EmptyScene"
//   }

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct BuildScene {
    std::string name;
    std::string path;
};

class Project {
public:
    Project();
    // Reads a project file; false with `error` set (naming the file and the place) when broken.
    bool LoadFile(const std::string& path, std::string& error);

    std::vector<std::string> tags;          // besides the built-in ones
    std::array<std::string, 32> layerNames; // "" for unnamed layers
    float fixedDeltaTime = 0.02f;
    std::vector<BuildScene> scenes;
    std::string firstScene;

    bool IsKnownTag(const std::string& tag) const;
    int NameToLayer(const std::string& name) const; // -1 when unknown
    bool LayersCollide(int a, int b) const { return m_collide[a][b]; }
    void SetLayersCollide(int a, int b, bool collide);
    int BuildIndexOf(const std::string& nameOrPath) const; // -1 when not listed

private:
    std::array<std::bitset<32>, 32> m_collide;
};

// Layer names and masks, as game code asks for them.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
};

} // namespace engine
