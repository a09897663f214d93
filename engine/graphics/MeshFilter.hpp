#pragma once
// MeshFilter: holds a mesh made by code for the MeshRenderer on the same object, which then
// draws it in place of its built-in mesh. Game code fills it (a pane's shards, a triangulated
// outline); it has no fields in scene files, since such meshes are made when the object is.

#include "engine/core/Component.hpp"
#include "engine/graphics/Mesh.hpp"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    // Shared by every filter that shows the same mesh; null draws the renderer's built-in mesh.
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
