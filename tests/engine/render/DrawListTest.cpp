// What a frame draws, as the null renderer counts it: batching by mesh, the see-through pass
// sorted far to near, and the material properties that decide where an object goes.

#include "RenderFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SkinnedMeshRenderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace engine;

class DrawListTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        StartHeadless();
        AddCamera();
    }
    MeshRenderer* Add(BuiltinMesh mesh, ShaderKind shader, Vector3 pos) {
        auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
        r->meshType = mesh;
        r->transform()->SetPosition(pos);
        r->SetSharedMaterial(std::make_shared<Material>(shader));
        return r;
    }
};

// 500 blocks are one draw for each program that lights them (the far ones flat, the near ones).
TEST_F(DrawListTest, ManyObjectsSharingAMeshAreOneDrawAProgram) {
    auto shared = std::make_shared<Material>(ShaderKind::Block);
    for (int i = 0; i < 500; ++i) {
        auto* r = Add(BuiltinMesh::Cube, ShaderKind::Block, {float(i % 25), float(i / 25), 0});
        r->SetSharedMaterial(shared);
        if (i % 2) r->material()->SetFloat("_ColorChange", 1.f); // own instances batch too
    }
    for (int i = 0; i < 4; ++i) {
        auto* c = GameObject::Create("Unit")->AddComponent<SkinnedMeshRenderer>();
        c->shadow = true;
    }
    Add(BuiltinMesh::Quad, ShaderKind::Background, {});
    Frames(1);
    const DrawList& list = render->drawList();
    EXPECT_TRUE(list.hasBackground);
    EXPECT_EQ(list.opaque[int(BuiltinMesh::Cube)].size(), 500u);
    EXPECT_EQ(list.opaque[int(BuiltinMesh::Capsule)].size(), 4u);
    EXPECT_EQ(list.shadows.size(), 4u);
    // background + cubes (the far ones drawn flat, the near ones) + capsules + shadows
    EXPECT_GT(list.faceLit[int(BuiltinMesh::Cube)], 0u);
    EXPECT_LT(list.faceLit[int(BuiltinMesh::Cube)], 500u);
    EXPECT_EQ(render->stats().drawCalls, 5);
    EXPECT_EQ(std::count_if(list.opaque[int(BuiltinMesh::Cube)].begin(), list.opaque[int(BuiltinMesh::Cube)].end(),
                            [](const InstanceData& d) { return d.params.x == 1.f; }),
              250);
}

TEST_F(DrawListTest, SeeThroughSortedFarToNearAndDissolvedRocksSkipped) {
    Add(BuiltinMesh::Cube, ShaderKind::SeeThrough, {0, 0, 0})->material()->SetColor({1, 1, 1, 0.5f});
    Add(BuiltinMesh::Cube, ShaderKind::SeeThrough, {0, 0, 10})->material()->SetColor({1, 1, 1, 0.5f});
    Add(BuiltinMesh::Sphere, ShaderKind::SeeThrough, {0, 0, 5})->material()->SetColor({1, 1, 1, 0.5f});
    Add(BuiltinMesh::Cube, ShaderKind::SeeThrough, {0, 0, 3})->material()->SetColor({1, 1, 1, 0.f});
    Add(BuiltinMesh::Sphere, ShaderKind::Rock, {0, 0, 0})->material()->SetFloat("_Dissolve", 1.f);
    Add(BuiltinMesh::Sphere, ShaderKind::Rock, {2, 0, 0})->material()->SetFloat("_Dissolve", 0.4f);
    Frames(1);
    const DrawList& list = render->drawList();
    ASSERT_EQ(list.transparent.size(), 3u); // the fully faded gate is not drawn
    EXPECT_FLOAT_EQ(list.transparent[0].data.model[3].z, 10.f);
    EXPECT_FLOAT_EQ(list.transparent[1].data.model[3].z, 5.f);
    EXPECT_FLOAT_EQ(list.transparent[2].data.model[3].z, 0.f);
    EXPECT_FLOAT_EQ(list.transparent[0].data.color.w, 0.5f);
    ASSERT_EQ(list.opaque[int(BuiltinMesh::Sphere)].size(), 1u);
    EXPECT_FLOAT_EQ(list.opaque[int(BuiltinMesh::Sphere)][0].params.y, 0.4f);
    // cube, sphere, cube runs of the see-through pass + the rock batch
    EXPECT_EQ(render->stats().drawCalls, 4);
}

TEST_F(DrawListTest, NothingDrawnWithoutACamera) {
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {});
    Camera::main()->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(render->drawList().hasCamera);
    EXPECT_EQ(render->stats().drawCalls, 0);
}

// Opaque batches go near to far by the far side of each box, so a ground that everything
// stands on is drawn after what stands on it (the depth test then skips its covered pixels),
// though its centre is nearer than some of them.
TEST_F(DrawListTest, GroundUnderEverythingIsDrawnAfterWhatStandsOnIt) {
    Camera::main()->transform()->SetPosition({0, 10, -10});
    Camera::main()->transform()->SetEulerAngles({45, 0, 0});
    auto* ground = Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, -0.25f, 0});
    ground->transform()->SetLocalScale({20, 0.5f, 30});
    for (float z : {8.f, -8.f, 0.f}) Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0.5f, z});
    Frames(1);
    const auto& cubes = render->drawList().opaque[int(BuiltinMesh::Cube)];
    ASSERT_EQ(cubes.size(), 4u);
    EXPECT_FLOAT_EQ(cubes[0].model[3].z, -8.f);
    EXPECT_FLOAT_EQ(cubes[1].model[3].z, 0.f);
    EXPECT_FLOAT_EQ(cubes[2].model[3].z, 8.f);
    EXPECT_FLOAT_EQ(cubes[3].model[3].x, 0.f);
    EXPECT_FLOAT_EQ(cubes[3].model[0].x, 20.f); // the ground, last
}

// Small faceted objects far enough away (25 times their box's size, at a 2.5-unit box's
// distance from the camera) are drawn flat: they come first among the small ones, and each
// part is near to far.
TEST_F(DrawListTest, FarSmallFacetedObjectsComeFirstToBeDrawnFlat) {
    Camera::main()->transform()->SetPosition({0, 0, -10});
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 40});                                            // flat
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 5});                                             // near
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 20});                                            // flat: 29.5 away
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 2});                                             // near
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 30})->transform()->SetLocalScale(Vector3(2));   // 2 across, 39 away
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 50})->transform()->SetLocalScale(Vector3(2));   // 2 across, 59 away: flat
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, -2, 0})->transform()->SetLocalScale({30, 0.5f, 20}); // a floor
    Frames(1);
    const DrawList& list = render->drawList();
    const auto& cubes = list.opaque[int(BuiltinMesh::Cube)];
    ASSERT_EQ(cubes.size(), 7u);
    EXPECT_EQ(list.faceLit[int(BuiltinMesh::Cube)], 3u);
    EXPECT_EQ(list.vertexLit[int(BuiltinMesh::Cube)], 6u);
    const float order[] = {20, 40, 50, 2, 5, 30, 0};
    for (size_t i = 0; i < cubes.size(); ++i) EXPECT_FLOAT_EQ(cubes[i].model[3].z, order[i]) << i;
    EXPECT_EQ(render->stats().drawCalls, 3); // flat, the other small ones, the floor's grid
}

// Small objects with a faceted mesh (at most 2.5 units across their box) are lit at their
// corners, by a program of their own: they come first in their batch, the rest after them,
// each part still near to far; other meshes are never split. The large cubes follow in runs of
// one grid (cells along each of the box's own axes, larger the farther the box), near to far in
// each.
TEST_F(DrawListTest, SmallFacetedObjectsComeFirstAndLargeCubesInRunsOfOneGrid) {
    Camera::main()->transform()->SetPosition({0, 0, -10});
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, 0, 4})->transform()->SetLocalScale({6, 1, 1});     // a wall, near
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 9});                                               // small, far
    Add(BuiltinMesh::Cube, ShaderKind::Block, {0, 0, 1});                                               // small, near
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, 0, 6})->transform()->SetLocalScale({2, 2, 2});    // 2 across: small
    auto* turned = Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, 0, 7});                              // 2.8 across, turned
    turned->transform()->SetLocalScale({2, 2, 2});
    turned->transform()->SetEulerAngles({0, 45, 0});
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, 0, 5})->transform()->SetLocalScale({6.5f, 1, 1}); // the wall's grid
    Add(BuiltinMesh::Cube, ShaderKind::Standard, {0, -2, 0})->transform()->SetLocalScale({30, 0.5f, 20}); // a floor
    Add(BuiltinMesh::Sphere, ShaderKind::Standard, {0, 0, 2});
    Frames(1);
    const DrawList& list = render->drawList();
    const auto& cubes = list.opaque[int(BuiltinMesh::Cube)];
    ASSERT_EQ(cubes.size(), 7u);
    EXPECT_EQ(list.vertexLit[int(BuiltinMesh::Cube)], 3u);
    EXPECT_EQ(list.vertexLit[int(BuiltinMesh::Sphere)], 0u);
    const float order[] = {1, 6, 9, 7, 4, 5, 0};
    for (size_t i = 0; i < cubes.size(); ++i) EXPECT_FLOAT_EQ(cubes[i].model[3].z, order[i]) << i;
    using Run = DrawList::GridRun;
    ASSERT_EQ(list.gridRuns.size(), 3u);
    auto same = [](const Run& a, const Run& b) { return a.cells == b.cells && a.begin == b.begin && a.end == b.end; };
    EXPECT_TRUE(same(list.gridRuns[0], Run{{1, 1, 1}, 3, 4})); // turned, but 2 along its own axes
    EXPECT_TRUE(same(list.gridRuns[1], Run{{2, 1, 1}, 4, 6})); // 13.5 and 14.5 away: cells of 5
    EXPECT_TRUE(same(list.gridRuns[2], Run{{12, 1, 8}, 6, 7})); // under the camera: cells of 2.5
    // the small cubes, three grids, the sphere
    EXPECT_EQ(render->stats().drawCalls, 5);
}

// Round meshes go in runs of one level of detail, finest first, each near to far: the level
// follows the copy's radius on the 1920-pixel-high frame (the camera's vertical view and the
// depth of the copy's near side), or only its size for an orthographic camera; a copy around the
// camera, the dissolving ones and a list built for no frame height keep the full mesh.
TEST_F(DrawListTest, RoundMeshesSmallOnScreenGoInRunsOfCoarserDetail) {
    auto add = [&](BuiltinMesh mesh, Vector3 pos, float scale, ShaderKind shader = ShaderKind::Standard) {
        auto* r = Add(mesh, shader, pos);
        r->transform()->SetLocalScale(Vector3(scale));
        return r;
    };
    // From z = -20 a unit of width at depth d is 1663 / d pixels.
    add(BuiltinMesh::Sphere, {0, 0, 200}, 1);   // 3.8 px in radius: level 1
    add(BuiltinMesh::Sphere, {0, 0, 0}, 1);     // 43 px: level 0
    add(BuiltinMesh::Sphere, {2, 0, 60}, 0.1f); // 1 px: level 2
    add(BuiltinMesh::Sphere, {1, 0, 10}, 0.2f); // 5.6 px: level 1
    add(BuiltinMesh::Sphere, {0, 0, -20}, 10);  // around the camera: level 0
    add(BuiltinMesh::Capsule, {0, 0, 300}, 1);  // 2.6 px: level 2
    add(BuiltinMesh::Cube, {0, 0, 500}, 1);
    add(BuiltinMesh::Sphere, {0, 0, 400}, 1, ShaderKind::Rock)->material()->SetFloat("_Dissolve", 0.5f);
    Frames(1);
    const DrawList& list = render->drawList();
    struct Run {
        BuiltinMesh mesh;
        int detail;
        std::vector<float> z; // of each copy, in order
    };
    auto runs = [](const DrawList& l) {
        std::vector<Run> out;
        for (const DrawList::DetailRun& r : l.detailRuns) {
            out.push_back({r.mesh, r.detail, {}});
            for (size_t i = r.begin; i < r.end; ++i) out.back().z.push_back(l.opaque[int(r.mesh)][i].model[3].z);
        }
        return out;
    };
    auto expect = [](const std::vector<Run>& got, const std::vector<Run>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].mesh, want[i].mesh) << i;
            EXPECT_EQ(got[i].detail, want[i].detail) << i;
            EXPECT_EQ(got[i].z, want[i].z) << i;
        }
    };
    expect(runs(list), {{BuiltinMesh::Sphere, 0, {-20, 0}},
                        {BuiltinMesh::Sphere, 1, {10, 200}},
                        {BuiltinMesh::Sphere, 2, {60}},
                        {BuiltinMesh::Capsule, 2, {300}}});
    EXPECT_FLOAT_EQ(list.opaque[int(BuiltinMesh::Sphere)].back().model[3].z, 400.f); // dissolving, after
    // three sphere levels, the capsule, the cube, the dissolving sphere
    EXPECT_EQ(render->stats().drawCalls, 6);

    // Orthographic, 5 units up from the middle: 192 pixels a unit, however far.
    Camera::main()->orthographic = true;
    Frames(1);
    expect(runs(render->drawList()), {{BuiltinMesh::Sphere, 0, {-20, 0, 10, 200}}, // 19 px and more
                                      {BuiltinMesh::Sphere, 1, {60}},               // 9.6 px
                                      {BuiltinMesh::Capsule, 0, {300}}});

    DrawList unsized;
    unsized.Build(Camera::main(), 9.f / 16.f);
    expect(runs(unsized), {{BuiltinMesh::Sphere, 0, {-20, 0, 10, 60, 200}}, {BuiltinMesh::Capsule, 0, {300}}});
}

// The cells of a box's grid: a cell at most 2.5 units along each of the box's own axes, or at
// most half the box's distance from the camera in steps of doubling; at least one, at most
// DrawList::kMaxGridCells, and one for a broken matrix.
TEST(DrawListGrid, CellsFollowTheBoxsOwnAxesAndDistance) {
    struct Case {
        Vector3 scale;
        Vector3 euler;
        float distance;
        std::array<int, 3> cells;
    };
    const Case cases[] = {
        {{2.5f, 2.5f, 2.5f}, {0, 0, 0}, 0, {1, 1, 1}},   {{2.6f, 0.1f, 5.f}, {0, 0, 0}, 0, {2, 1, 2}},
        {{20, 0.5f, 30}, {0, 30, 10}, 0, {8, 1, 12}},    {{20, 0.5f, 30}, {0, 0, 0}, 9.9f, {8, 1, 12}},
        {{20, 0.5f, 30}, {0, 0, 0}, 10, {4, 1, 6}},      {{20, 0.5f, 30}, {0, 0, 0}, 22, {2, 1, 3}},
        {{120, 0.02f, 120}, {0, 0, 0}, 0, {48, 1, 48}},  {{120, 0.02f, 120}, {0, 0, 0}, 1e30f, {1, 1, 1}},
        {{1000, 1, 1}, {0, 0, 0}, 0, {DrawList::kMaxGridCells, 1, 1}},
        {{20, 0.5f, 30}, {0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), {8, 1, 12}},
    };
    for (const Case& c : cases) {
        const Matrix4x4 m = glm::mat4_cast(QuatFromEuler(c.euler)) * glm::scale(Matrix4x4(1.f), c.scale);
        EXPECT_EQ(DrawList::GridCells(m, c.distance), c.cells)
            << c.scale.x << " " << c.scale.y << " " << c.scale.z << " at " << c.distance;
    }
    Matrix4x4 broken(1.f);
    broken[0].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(DrawList::GridCells(broken, 0.f), (std::array<int, 3>{1, 1, 1}));
}
