#pragma once
// MeshFilter: holds a mesh made by code for the MeshRenderer on the same object, which then
// draws it in place of its built-in mesh. Game code fills it (a pane's shards, a triangulated
// outline), or a scene names a mesh file (MeshFile.hpp):
//   {"type": "MeshFilter", "fields": {"mesh": "meshes/Floor.json"}}

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/graphics/Mesh.hpp"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    // Shared by every filter that shows the same mesh; null draws the renderer's built-in mesh.
    std::shared_ptr<Mesh> mesh;

    static void Reflect(ClassBuilder<MeshFilter>& c) { c.Field("mesh", &MeshFilter::mesh); }
};

} // namespace engine
