/*
 * Gives a fragment its wedge mesh on Awake, adding a MeshFilter when there is none.
 */
#include "game/Fixtures/GlassShard.hpp"

#include "engine/graphics/MeshFilter.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/Fixtures/PaneShards.hpp"

BY_COMPONENT(GlassShard)

void GlassShard::Awake() {
    auto mesh = Fixtures::SharedShardMesh(index, pieces, static_cast<uint32_t>(seed));
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter)
        filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->mesh = mesh;
    // The box is optional; when present it takes the wedge's bounds, so the mesh must be obtained
    // first.
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        box->SetCenter(mesh->bounds().center);
        box->SetSize(mesh->bounds().size());
    }
}
