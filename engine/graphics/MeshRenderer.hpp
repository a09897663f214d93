#pragma once
// MeshRenderer: draws one of the built-in meshes with its materials, or the mesh of a
// MeshFilter on the same object.
//
//   {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "materials/Block.json",
//                                       "shadow": true}}

#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
public:
    BuiltinMesh meshType = BuiltinMesh::Cube;
    BuiltinMesh mesh() const override { return meshType; }
    // The MeshFilter's mesh when the object has one that holds a mesh.
    const Mesh* customMesh() const override {
        const MeshFilter* f = GetComponent<MeshFilter>();
        return f && f->mesh ? f->mesh.get() : nullptr;
    }

    static void Reflect(ClassBuilder<MeshRenderer>& c) {
        c.Base<Renderer>();
        c.Field("mesh", &MeshRenderer::meshType);
    }
};

} // namespace engine
