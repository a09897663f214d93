#pragma once
// MeshRenderer: draws one of the built-in meshes with its materials.
//
//   {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "materials/Block.json",
//                                       "shadow": true}}

#include "engine/graphics/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
public:
    BuiltinMesh meshType = BuiltinMesh::Cube;
    BuiltinMesh mesh() const override { return meshType; }

    static void Reflect(ClassBuilder<MeshRenderer>& c) {
        c.Base<Renderer>();
        c.Field("mesh", &MeshRenderer::meshType);
    }
};

} // namespace engine
