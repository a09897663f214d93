#pragma once
// GlassShard: one fragment of a glass pane. Put on each fragment object below a pane (a
// MeshRenderer, a BoxCollider and a Rigidbody beside it, the object at the pane's centre with
// the pane's scale): when it is first activated it takes wedge `index` of the pane's cut into
// `pieces` (PaneShards.hpp) as its mesh, and fits its box collider around the wedge, so the
// fragment falls and is pushed as the piece it looks like.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Fixtures/PaneShards.hpp"

#include <cstdint>

class GlassShard : public engine::MonoBehaviour {
public:
    // Which wedge, 0 to pieces - 1.
    int index = 0;
    // How many wedges the pane is cut into (3 to 16).
    int pieces = 6;
    // The cut's shape: panes with one seed break alike.
    int seed = 1;

    void Awake() override;

    static void Reflect(engine::ClassBuilder<GlassShard>& c) {
        c.Field("index", &GlassShard::index).Range(0, Fixtures::kMaxPieces - 1)
            .Field("pieces", &GlassShard::pieces).Range(Fixtures::kMinPieces, Fixtures::kMaxPieces)
            .Field("seed", &GlassShard::seed);
    }
};
