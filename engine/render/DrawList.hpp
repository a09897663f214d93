#pragma once
// DrawList: what one frame draws, gathered from the live renderers, particle systems and the
// main camera. Both frame renderers build it (the null renderer to count what would be drawn),
// so batching is the same headless and windowed.
//
// Opaque objects are grouped by mesh into one instanced batch each (the Standard, Block, Rock
// and Unlit shaders share the GL programs; per-instance colours and parameters tell them apart).
// Objects with meshes made by code (MeshFilter) are drawn one call each, from both sides.
// See-through objects are sorted far to near and drawn after, in runs of one mesh. Objects
// flagged for a shadow get a soft round blob on the ground under them.
//
// Built from live lists (Renderer::Live, ParticleSystem::Live), never from a walk of the scene;
// each renderer's chain of animators is cached on the renderer (see Renderer::PoseChain), and
// the batches keep their storage from frame to frame, so a steady frame allocates nothing.

#include "engine/core/Math.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/Mesh.hpp"

#include <array>
#include <vector>

namespace engine {

class Camera;

// One drawn copy of a mesh, laid out as the GL renderer's per-instance vertex attributes.
struct InstanceData {
    Matrix4x4 model{1.f};
    Vector4 color{1.f};  // main colour (alpha used by the see-through pass)
    Vector4 color2{1.f}; // the colour blended toward (Block shader)
    // x colour change 0..1, y dissolve 0..1, z 1 = lit / 0 = unlit; w the draw list's sort
    // depth for opaque objects (the shaders do not read it)
    Vector4 params{0.f};
};

struct TransparentItem {
    BuiltinMesh mesh;
    InstanceData data;
    float distance; // from the camera, for sorting
    const Mesh* custom = nullptr; // drawn in place of `mesh` when set
    uint32_t order = 0; // place in the renderer list: the tie-break of equal distances
};

// One object drawn with a mesh made by code (valid for the frame the list was built in).
struct CustomItem {
    const Mesh* mesh;
    InstanceData data;
};

struct DrawList {
    Matrix4x4 view{1.f}, projection{1.f};
    Vector3 cameraPosition{0};
    Vector3 cameraForward{0, 0, 1};
    bool hasCamera = false;
    Color clearColor{0.12f, 0.12f, 0.16f, 1.f};
    bool hasBackground = false;
    Color backgroundTop, backgroundBottom;
    // By BuiltinMesh, near to far by the far side of each object's box (params.w); in each
    // batch whole objects come first, then the dissolving
    // ones (params.y > 0), drawn apart with a program that can cut pixels away.
    std::array<std::vector<InstanceData>, kBuiltinMeshCount> opaque;
    // By BuiltinMesh: how many whole instances at the front of the batch are small faceted
    // objects, lit wholly at their corners (their own part of the batch, near to far).
    std::array<size_t, kBuiltinMeshCount> vertexLit{};
    // By BuiltinMesh: how many of those, at the front, are far enough away for a colour a face
    // (drawn flat; near to far among themselves, and the rest of the small ones after them).
    std::array<size_t, kBuiltinMeshCount> faceLit{};
    // The large whole cubes, which follow the small ones in the cube batch, in runs of one grid:
    // each is drawn as a box whose faces are cut into cells (MakeBoxGrid(cells), see GridCells)
    // and lit at the cells' corners like the small ones. Runs are in order of their cells; each
    // run is near to far.
    struct GridRun {
        std::array<int, 3> cells; // along the box's own x, y and z
        size_t begin, end;        // in opaque[Cube]
    };
    std::vector<GridRun> gridRuns;
    // The whole instances of the round meshes (IsRound) in runs of one level of detail, finest
    // first, each run near to far: a copy small on screen is drawn with a coarser mesh
    // (RoundDetail of the radius it is drawn at, from pixelHeight). Runs are by mesh, in order.
    struct DetailRun {
        BuiltinMesh mesh;
        int detail;
        size_t begin, end; // in opaque[mesh]
    };
    std::vector<DetailRun> detailRuns;
    float pixelHeight = 0.f; // the frame's height in pixels; 0 draws every round copy in full
    std::vector<CustomItem> custom;           // opaque objects with meshes made by code
    std::vector<TransparentItem> transparent; // far to near
    std::vector<InstanceData> shadows;   // flat quads on the ground
    std::vector<InstanceData> particles; // camera-facing quads

    // Refills the list for `camera` (null: nothing 3D, only the clear colour) at `aspect`, for a
    // frame `pixelHeight` pixels high (0: round meshes at full detail).
    void Build(const Camera* camera, float aspect, float pixelHeight = 0.f);
    void Clear();
    // The draw calls the GL renderer issues for the 3D part of this list.
    int DrawCalls() const;
    int InstanceCount() const;
    // How many of `mesh`'s opaque instances are whole (not dissolving): the front of its batch.
    size_t WholeCount(BuiltinMesh mesh) const;

    std::vector<InstanceData> largeScratch; // the partition's buffers, kept between builds
    std::vector<InstanceData> smallScratch;
    std::vector<uint8_t> detailScratch;     // each round copy's level, kept between builds

    // The level of detail of a copy of round `mesh` (RoundDetail of its radius on screen, at the
    // nearest depth of its bounds; 0 when these reach the camera's plane or pixelHeight is 0).
    int DetailOf(BuiltinMesh mesh, const InstanceData& d) const;

    // The cells a large box of `model` (the unit cube's) is cut into along its own axes, seen
    // from `distance` (the camera's to the nearest point of the box's bounds). A cell is at most
    // as long as a small object is across, or, for a box seen from afar, at most half the
    // distance (the view turns across it no more than across a small object up close), in steps
    // of doubling so that a moving camera meets few grids; at most kMaxGridCells along an axis
    // (past that the cells grow instead).
    static constexpr int kMaxGridCells = 64;
    static std::array<int, 3> GridCells(const Matrix4x4& model, float distance);
    // The camera's distance to the nearest point of a large cube's bounds (0 inside them).
    float BoxDistance(const InstanceData& box) const;
};

} // namespace engine
