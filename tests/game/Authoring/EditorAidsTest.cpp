// The editor aids: the highlighter's ways of being made and its trip through a scene file, the
// outline's overlay, and the outline's triangulation into a mesh.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneLoader.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Gizmos.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/render/DrawList.hpp"
#include "game/Authoring/HierarchyHighlighter.hpp"
#include "game/Authoring/PolygonTester.hpp"

namespace {

using Scripts::Utility::FontStyle;
using Scripts::Utility::HierarchyHighlighter;
using Mirv::Utility::Triangulator::PointGizmoHandler;
using Mirv::Utility::Triangulator::PolygonTester;

const engine::Color kPink{1.f, 0.4f, 0.7f, 1.f};
const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

// The inactive set is not among the constructor arguments, so the same four defaults must hold
// however the highlighter was made.
void ExpectInactiveDefaults(const HierarchyHighlighter& h) {
    EXPECT_FALSE(h.Custom_Inactive_Colors);
    EXPECT_EQ(h.Text_Color_Inactive, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(h.TextStyle_Inactive, FontStyle::Normal);
    EXPECT_EQ(h.Background_Color_Inactive, engine::Color(0.306f, 0.396f, 0.612f, 1.f));
}

class EditorAidsTest : public testing_support::EngineTest {};

// Goes through the three ways of making one: no argument, the background alone, then background,
// text colour and style. What is not passed must stay at the default that the plain one shows.
TEST_F(EditorAidsTest, TheHighlighterKeepsItsDefaultsExceptWhatItIsMadeWith) {
    const HierarchyHighlighter plain;
    EXPECT_EQ(plain.Background_Color, engine::Color(0.76f, 0.76f, 0.76f, 1.f));
    EXPECT_EQ(plain.Text_Color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(plain.TextStyle, FontStyle::Normal);
    ExpectInactiveDefaults(plain);

    const HierarchyHighlighter background(kPink);
    EXPECT_EQ(background.Background_Color, kPink);
    EXPECT_EQ(background.Text_Color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(background.TextStyle, FontStyle::Normal);
    ExpectInactiveDefaults(background);

    const HierarchyHighlighter all(kPink, kWhite, FontStyle::BoldAndItalic);
    EXPECT_EQ(all.Background_Color, kPink);
    EXPECT_EQ(all.Text_Color, kWhite);
    EXPECT_EQ(all.TextStyle, FontStyle::BoldAndItalic);
    ExpectInactiveDefaults(all);
}

// Takes the component through JSON and back: Write turns the object into a document, and Build
// makes new objects from it in a separate list of roots. The checks read the rebuilt component,
// not the one that was set up.
TEST_F(EditorAidsTest, TheHighlighterIsSavedAndLoadedWithItsScene) {
    engine::GameObject* go = engine::GameObject::Create("Marked");
    auto* h = go->AddComponent<HierarchyHighlighter>(kPink, kWhite, FontStyle::Italic);
    // Set to something other than the defaults (false and Normal), so a field lost on the way
    // would show up below.
    h->Custom_Inactive_Colors = true;
    h->TextStyle_Inactive = FontStyle::Bold;
    const nlohmann::json doc = engine::SceneLoader::Write(*go, &engine->assets());
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    int errors = 0;
    ASSERT_TRUE(engine::SceneLoader::Build(doc, "written.json", &engine->assets(), roots, &errors));
    // Counted apart from Build's return value, so both are checked.
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(roots.size(), 1u);
    const auto* back = roots[0]->GetComponent<HierarchyHighlighter>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Background_Color, kPink);
    EXPECT_EQ(back->Text_Color, kWhite);
    EXPECT_EQ(back->TextStyle, FontStyle::Italic);
    EXPECT_TRUE(back->Custom_Inactive_Colors);
    EXPECT_EQ(back->TextStyle_Inactive, FontStyle::Bold);
}

TEST_F(EditorAidsTest, TheOutlineIsDrawnAsRedSpheresOnlyWithTheDebugOverlayOn) {
    engine::GameObject* go = engine::GameObject::Create("Outline");
    go->transform()->SetPosition({50.f, 50.f, 50.f}); // not applied to the points
    auto* handler = go->AddComponent<PointGizmoHandler>();
    Frames(1);
    EXPECT_TRUE(engine::Gizmos::Spheres().empty()); // off by default

    engine::Gizmos::enabled = true;
    Frames(1);
    EXPECT_TRUE(engine::Gizmos::Spheres().empty()); // an empty outline draws nothing
    handler->vertices = {{0, 0}, {2, 0}, {2, 1}};
    Frames(1);
    const auto spheres = engine::Gizmos::Spheres();
    // The overlay switch is shared by the whole program. It goes off before the ASSERT below,
    // which leaves the test at once when it fails and would otherwise leave the overlay on.
    engine::Gizmos::enabled = false;
    engine::Gizmos::Clear();
    ASSERT_EQ(spheres.size(), 3u);
    // The second point (2, 1 being the third) is (2, 0), drawn at z 0. With the object's position
    // added it would be (52, 50, 50).
    EXPECT_EQ(spheres[1].center, engine::Vector3(2, 0, 0));
    for (const auto& s : spheres) {
        EXPECT_FLOAT_EQ(s.radius, 0.1f);
        EXPECT_EQ(s.color, engine::Color(1, 0, 0, 1));
    }
    // The renderer's list shows them, unlit.
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    // Six units in front of the outline's plane and level with its middle: x runs from 0 to 2 and
    // y from 0 to 1.
    eye->transform()->SetPosition({1.f, 0.5f, -6.f});
    auto* camera = eye->AddComponent<engine::Camera>();
    engine::Gizmos::enabled = true;
    Frames(1);
    engine::DrawList list;
    list.Build(camera, 1.f);
    engine::Gizmos::enabled = false;
    EXPECT_EQ(list.opaque[static_cast<size_t>(engine::BuiltinMesh::Sphere)].size(), 3u);
}

// DoTriangulate reads the outline and the material from the handler and puts the mesh, filter and
// renderer on the object itself, which starts with neither of the two.
TEST_F(EditorAidsTest, ASquareOutlineBecomesFourVerticesAndTwoTrianglesOnItsObject) {
    engine::GameObject* go = engine::GameObject::Create("Floor");
    auto* handler = go->AddComponent<PointGizmoHandler>();
    handler->vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Standard);
    handler->SetMaterial(material);
    auto* tester = go->AddComponent<PolygonTester>();
    tester->handler = handler;
    ASSERT_TRUE(tester->DoTriangulate());
    EXPECT_EQ(tester->vertices2D.size(), 4u);
    // Only the handler was given the material, so the tester must have fetched it during the run.
    EXPECT_EQ(tester->meshMaterial, material);
    const auto* filter = go->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const engine::Mesh& mesh = *filter->mesh;
    EXPECT_EQ(mesh.vertexCount(), 4u);
    // A simple outline of n corners splits into n - 2 triangles: 4 - 2 = 2.
    EXPECT_EQ(mesh.triangleCount(), 2u);
    for (const auto& v : mesh.data().vertices) {
        EXPECT_EQ(v.position.z, 0.f);
        // The absolute value accepts a face towards either side of the plane; only a tilted normal
        // fails.
        EXPECT_NEAR(std::abs(v.normal.z), 1.f, 1e-6f);
    }
    // The corners span 0 to 1 on both axes, so the centre is 0.5 and the extents, being half
    // sizes, are 0.5 too. The flat mesh has no depth.
    EXPECT_EQ(mesh.bounds().center, engine::Vector3(0.5f, 0.5f, 0.f));
    EXPECT_EQ(mesh.bounds().extents, engine::Vector3(0.5f, 0.5f, 0.f));
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), material);
    // Compares pointers: the renderer must draw the very mesh the filter holds, not an equal copy.
    EXPECT_EQ(renderer->customMesh(), filter->mesh.get());

    // A second run reuses the renderer and the filter.
    handler->vertices = {{0, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}};
    // Five corners this time, so the new mesh must have 5 - 2 = 3 triangles. A count still at 2
    // would mean the filter kept the first mesh.
    ASSERT_TRUE(tester->DoTriangulate());
    EXPECT_EQ(go->GetComponents<engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(go->GetComponents<engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->mesh->triangleCount(), 3u);
}

} // namespace
