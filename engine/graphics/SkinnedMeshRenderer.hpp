#pragma once
// SkinnedMeshRenderer: a character's body. We have no skinned meshes of our own, so it draws a
// built-in mesh (a capsule unless told otherwise) like MeshRenderer; what the game relies on
// is its material list, which it swaps as a whole when a character enters or leaves a base.

#include "engine/graphics/Renderer.hpp"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    BuiltinMesh meshType = BuiltinMesh::Capsule;
    BuiltinMesh mesh() const override { return meshType; }

    static void Reflect(ClassBuilder<SkinnedMeshRenderer>& c) {
        c.Base<Renderer>();
        c.Field("mesh", &SkinnedMeshRenderer::meshType);
    }
};

} // namespace engine
