// Meshes made by code (a MeshFilter beside the MeshRenderer): where the draw list puts them,
// and that the GL renderer really draws them, in the opaque pass and blended in the see-through
// pass, from either side.

#include "RenderFixture.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"

using namespace engine;

namespace {

// A square of side 2 on the x/y plane at z 0, wound so its front faces -z (or +z when flipped).
std::shared_ptr<Mesh> Square(bool flipped) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m->SetTriangles(flipped ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

class MadeMeshTest : public RenderFixture {
protected:
    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, ShaderKind shader, const Color& color, Vector3 at) {
        auto* go = GameObject::Create("Made");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(shader));
        r->material()->SetColor(color);
        return r;
    }
    void AddCamera() {
        auto* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
        cam->transform()->SetPosition({0, 0, -4});
    }
};

TEST_F(MadeMeshTest, TheDrawListKeepsMadeMeshesApartOneCallEach) {
    StartHeadless();
    AddCamera();
    auto square = Square(false);
    Add(square, ShaderKind::Unlit, {1, 0, 0, 1}, {0, 0, 0});
    Add(square, ShaderKind::Unlit, {0, 1, 0, 1}, {3, 0, 0});
    Add(square, ShaderKind::SeeThrough, {0, 0, 1, 0.5f}, {0, 0, 1});
    Frames(1);
    const DrawList& list = render->drawList();
    ASSERT_EQ(list.custom.size(), 2u);
    EXPECT_EQ(list.custom[0].mesh, square.get());
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].custom, square.get());
    for (const auto& batch : list.opaque)
        EXPECT_TRUE(batch.empty());
    EXPECT_EQ(render->stats().drawCalls, 3);
    // The world box comes from the made mesh, not from the renderer's built-in cube.
    EXPECT_EQ(FindObjectsOfType<MeshRenderer>()[0]->bounds().extents, Vector3(1, 1, 0));
}

TEST_F(MadeMeshTest, GlDrawsMadeMeshesFromBothSidesAndBlendsSeeThroughOnes) {
    if (!StartGl(200, 200)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    AddCamera();
    Add(Square(false), ShaderKind::Unlit, {1, 0, 0, 1}, {-1.2f, 0, 0});
    Add(Square(true), ShaderKind::Unlit, {0, 1, 0, 1}, {1.2f, 0, 0}); // its back faces the camera
    Add(Square(false), ShaderKind::SeeThrough, {0, 0, 1, 0.5f}, {-1.2f, 0, -1});
    Frames(2);
    PixelImage img;
    ASSERT_TRUE(render->renderer()->ReadPixels(img));
    const auto left = img.At(img.width / 2 - 40, img.height / 2);
    const auto right = img.At(img.width / 2 + 40, img.height / 2);
    // Red behind half-transparent blue: both show.
    EXPECT_GT(left[0], 60);
    EXPECT_GT(left[2], 60);
    EXPECT_LT(left[1], 40);
    EXPECT_GT(right[1], 150);
    EXPECT_LT(right[0], 40);
}

} // namespace
