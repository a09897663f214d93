// Renders the renderer's test scene with GL and checks what the frame shows: the gradient
// background, the block colour blend, and the UI panel. The frame is kept as
// RenderTest.png in the test's working folder for a person to look at.

#include "RenderFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/core/SceneManager.hpp"

#include <epoxy/gl.h>
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>

using namespace engine;

namespace {
Vector3 Rgb(const std::array<uint8_t, 4>& p) { return Vector3(p[0], p[1], p[2]) / 255.f; }
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
// How far apart two colours' hues and saturations are, ignoring how brightly they are lit.
float ChromaDistance(Vector3 a, Vector3 b) {
    const float sa = a.x + a.y + a.z, sb = b.x + b.y + b.z;
    return glm::length(a / std::max(sa, 1e-4f) - b / std::max(sb, 1e-4f));
}
} // namespace

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, RenderTestSceneShowsGradientBlockBlendAndUi) {
    if (!StartGl()) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/RenderTest.json").IsValid());
    Frames(3);
    EXPECT_FALSE(log.Contains("[error]"));
    PixelImage img;
    ASSERT_TRUE(render->renderer()->ReadPixels(img));
    ASSERT_EQ(img.width, Screen::width);
    ASSERT_EQ(img.height, Screen::height);
    std::string err;
    EXPECT_TRUE(WritePng(img, "RenderTest.png", err)) << err;

    // The gradient: top row close to "_TopColor", bottom row close to "_BottomColor".
    const auto bg = engine->assets().Load<Material>("materials/rendertest/Background.json");
    ASSERT_TRUE(bg);
    const Vector3 top = Rgb(bg->GetColor("_TopColor")), bottom = Rgb(bg->GetColor("_BottomColor"));
    const Vector3 shownTop = Rgb(img.At(img.width / 2, 2));
    const Vector3 shownBottom = Rgb(img.At(img.width / 2, img.height - 3));
    EXPECT_LT(glm::length(shownTop - top), 0.03f);
    EXPECT_LT(glm::length(shownBottom - bottom), 0.03f);

    // The blocks: the top face of blend 0 shows the block's colour, of blend 1 the second
    // colour, and of 0.5 something between.
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto faceColour = [&](const char* name) {
        GameObject* go = Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return Vector3(0);
        const Vector3 p = go->transform()->position() + Vector3(0, go->transform()->lossyScale().y * 0.5f, 0);
        const Vector3 s = cam->WorldToScreenPoint(p);
        return Rgb(img.At(int(s.x), img.height - 1 - int(s.y)));
    };
    const auto blockMat = engine->assets().Load<Material>("materials/rendertest/BlockBlend0.json");
    ASSERT_TRUE(blockMat);
    const Vector3 own = Rgb(blockMat->GetColor("_Color")), second = Rgb(blockMat->GetColor("_SecondColor"));
    const Vector3 at0 = faceColour("Block BlockBlend0");
    const Vector3 at1 = faceColour("Block BlockBlendFull");
    const Vector3 atHalf = faceColour("Block BlockBlendHalf");
    EXPECT_LT(ChromaDistance(at0, own), 0.08f);
    EXPECT_LT(ChromaDistance(at1, second), 0.08f);
    EXPECT_LT(ChromaDistance(atHalf, own), ChromaDistance(at0, second));
    EXPECT_GT(ChromaDistance(atHalf, own), ChromaDistance(at0, own) + 0.05f);
    EXPECT_GT(ChromaDistance(atHalf, second), ChromaDistance(at1, second) + 0.05f);

    // The UI: the title's box holds pixels of the text colour; the bar is green on its left half
    // only.
    auto box = [&](const char* name) {
        GameObject* go = Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<RectTransform>()->WorldRect() : Rect{};
    };
    const Rect title = box("Title");
    int inked = 0;
    for (int y = int(title.y); y < int((title.y + title.height)); ++y)
        for (int x = int(title.x); x < int((title.x + title.width)); ++x)
            if (glm::length(Rgb(img.At(x, img.height - 1 - y)) - Vector3(0x3B, 0x2F, 0x63) / 255.f) < 0.12f) ++inked;
    EXPECT_GT(inked, 200);
    const Rect bar = box("Bar");
    const float midY = (bar.y + (bar.y + bar.height)) * 0.5f;
    const Vector3 green = Vector3(0x26, 0xDE, 0x81) / 255.f;
    EXPECT_LT(glm::length(Rgb(img.At(int(bar.x + bar.width * 0.25f), img.height - 1 - int(midY))) - green), 0.1f);
    EXPECT_GT(glm::length(Rgb(img.At(int(bar.x + bar.width * 0.75f), img.height - 1 - int(midY))) - green), 0.3f);

    // Instanced: the whole scene is a handful of draws.
    EXPECT_LE(render->stats().drawCalls, 20);
}

// The frame is drawn from lists and layouts kept between frames. After a round of changes (a
// new animator, a block moved under it, a new label text, a resized panel) the frame drawn from
// them must be, pixel for pixel, the frame drawn with every cache gathered afresh.
TEST_F(ScreenshotTest, FrameFromKeptListsMatchesAFreshlyGatheredFrame) {
    if (!StartGl()) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/RenderTest.json").IsValid());
    Frames(3);
    GameObject* orange = Find("Character Orange");
    GameObject* block = Find("Block BlockBlend0");
    GameObject* money = Find("Money");
    GameObject* panel = Find("Panel");
    ASSERT_TRUE(orange && block && money && panel);
    auto lift = std::make_shared<AnimatorController>();
    AnimatorStateDef up;
    up.name = "Up";
    up.loop = true;
    up.bob = AnimationCurve::Constant(0.6f);
    up.scale = AnimationCurve::Constant(1.3f);
    lift->states.push_back(up);
    auto* anim = orange->AddComponent<Animator>();
    anim->controller = lift;
    anim->Play("Up");
    block->transform()->SetParent(orange->transform(), true);
    money->GetComponent<Text>()->SetText("<b>12,345</b> coins");
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetSizeDelta(rt->sizeDelta() + Vector2(-80, 60));
    Frames(1);
    PixelImage kept;
    ASSERT_TRUE(render->renderer()->ReadPixels(kept));

    for (Renderer* r : Renderer::Live()) r->poseChain().generation = 0;
    ForEachSceneObject([](GameObject& go) {
        if (auto* t = go.GetComponent<Text>()) t->drawnLayout().key = {};
    });
    render->Render(); // the same state, drawn again from scratch
    PixelImage fresh;
    ASSERT_TRUE(render->renderer()->ReadPixels(fresh));
    ASSERT_EQ(kept.width, fresh.width);
    ASSERT_EQ(kept.height, fresh.height);
    size_t differing = 0;
    for (size_t i = 0; i < kept.rgba.size(); ++i) differing += kept.rgba[i] != fresh.rgba[i];
    EXPECT_EQ(differing, 0u);
}

// Boxes are lit at corners: small ones at their own, large ones at the corners of the cells
// their faces are cut into; small ones far enough away are drawn flat, a colour a face. Close
// up, where the view turns most across a face or a cell (for the flat ones: at the nearest they
// are drawn flat, through a long lens to fill the frame), each looks as the same box lit per
// pixel does (the same mesh made by code, which the renderer lights per pixel), to within 2
// steps of 255.
TEST_F(ScreenshotTest, BoxesLitAtCornersLookAsTheyDoLitPerPixel) {
    if (!StartGl(270, 480)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    struct Case {
        const char* name;
        Vector3 scale, eye, target;
        float fieldOfView = 60.f;
        bool flat = false;
    };
    // Lit at only its eight corners, the floor would be 26 steps off and the wall 9; drawn
    // flat, the small cube up close would be 14 off.
    const Case cases[] = {
        {"a small cube", Vector3(2.4f), {3, 4, -4}, {0, 0, 0}},
        {"a small cube drawn flat", Vector3(2.4f), Vector3(30, 40, -40) * 1.01f, {0, 0, 0}, 6.f, true},
        {"a floor", {30, 0.5f, 30}, {1, 5, -9}, {0, 0, 2}},
        {"a wall", {24, 6, 1}, {-6, 4, -9}, {2, 2, 0}},
        {"a floor seen from afar, in cells of 10", {80, 0.5f, 80}, {0, 24, -30}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = SceneManager::CreateScene(c.name);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(c.eye);
        cam->transform()->LookAt(c.target);
        cam->GetComponent<Camera>()->fieldOfView = c.fieldOfView;
        auto mat = std::make_shared<Material>(ShaderKind::Standard);
        mat->SetColor({0.9f, 0.5f, 0.2f});
        auto* box = GameObject::Create("Box");
        box->transform()->SetLocalScale(c.scale);
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        const PixelImage corners = NextFrame();
        EXPECT_EQ(render->drawList().custom.size(), 0u);
        EXPECT_EQ(render->drawList().faceLit[int(BuiltinMesh::Cube)], c.flat ? 1u : 0u);
        auto made = std::make_shared<Mesh>();
        made->SetData(GetBuiltinMesh(BuiltinMesh::Cube));
        box->AddComponent<MeshFilter>()->mesh = made;
        const PixelImage perPixel = NextFrame();
        EXPECT_EQ(render->drawList().custom.size(), 1u);
        ASSERT_EQ(corners.rgba.size(), perPixel.rgba.size());
        auto apart = [](const std::array<uint8_t, 4>& a, const std::array<uint8_t, 4>& b) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
            return d;
        };
        // The pixels inside the box's faces in both frames: off the background and off the
        // edges, where the two ways of drawing may cover a pixel differently.
        int onFaces = 0, worst = 0;
        for (int y = 1; y + 1 < corners.height; ++y)
            for (int x = 1; x + 1 < corners.width; ++x) {
                bool inside = true;
                for (int dy = -1; dy <= 1 && inside; ++dy)
                    for (int dx = -1; dx <= 1 && inside; ++dx)
                        for (const PixelImage* img : {&corners, &perPixel})
                            inside = inside && apart(img->At(x + dx, y + dy), img->At(x, y)) <= 8;
                if (!inside || apart(perPixel.At(x, y), perPixel.At(0, 0)) == 0) continue;
                ++onFaces;
                worst = std::max(worst, apart(corners.At(x, y), perPixel.At(x, y)));
            }
        EXPECT_GT(onFaces, 5000);
        EXPECT_LE(worst, 2);
        SceneManager::UnloadScene(scene);
    }
}

// A round mesh small on screen is drawn coarser and looks as the full mesh does. Each case is
// sized to just inside its level's range (RoundDetail) and drawn against the same copy with the
// full mesh (made by code, which the renderer draws as given). White on black and unlit, the
// outline moves by under half of kRoundOutlineTolerance on average (the area between the two
// outlines over their length: 0.04 to 0.09 pixels); lit, the pixels inside stay within a few
// steps of 255. Drawn one level coarser still, the shading inside goes 13 steps and more off
// and a sphere's outline moves by 0.18 pixels.
TEST_F(ScreenshotTest, RoundMeshesDrawnCoarserKeepTheirOutlineAndShading) {
    if (!StartGl(270, 480)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    struct Case {
        BuiltinMesh mesh;
        float radiusPixels; // of the round part, as the draw list works it out
        float outline;      // the outline's length, in radii
        int detail;
        int shadingSteps; // inside
    };
    const Case cases[] = {
        {BuiltinMesh::Sphere, 12.5f, 2 * Mathf::PI, 1, 4},
        {BuiltinMesh::Sphere, 3.2f, 2 * Mathf::PI, 2, 6},
        {BuiltinMesh::Capsule, 12.5f, 2 * Mathf::PI + 4, 1, 4}, // a circle and two sides 2 radii long
        {BuiltinMesh::Cylinder, 12.5f, 12, 1, 4},                // 4 radii by 2
    };
    // From z = -10 on a 480-pixel-high frame, a unit at depth d is 415.7 / d pixels; the copy's
    // near side is at 10 - s / 2 for a scale s.
    const float perUnit = 240.f / std::tan(Mathf::PI / 6.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.mesh)) + " " + std::to_string(c.radiusPixels) + " px");
        const float scale = 20.f * c.radiusPixels / (perUnit + c.radiusPixels);
        const Scene scene = SceneManager::CreateScene("Round");
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        cam->transform()->SetPosition({0, 0, -10});
        auto* object = GameObject::Create("Round");
        object->transform()->SetLocalScale(Vector3(scale));
        object->transform()->SetEulerAngles({0, 0, 90}); // lying down: the round ends left and right
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->meshType = c.mesh;
        auto draw = [&](ShaderKind shader, Color color, bool full) {
            auto mat = std::make_shared<Material>(shader);
            mat->SetColor(color);
            renderer->SetSharedMaterial(mat);
            if (full && !object->GetComponent<MeshFilter>()) {
                auto made = std::make_shared<Mesh>();
                made->SetData(GetBuiltinMesh(c.mesh));
                object->AddComponent<MeshFilter>()->mesh = made;
            }
            Frames(1);
            if (!full) {
                const auto& runs = render->drawList().detailRuns;
                EXPECT_TRUE(runs.size() == 1 && runs[0].detail == c.detail);
            }
            PixelImage img;
            EXPECT_TRUE(render->renderer()->ReadPixels(img));
            return img;
        };
        const PixelImage coarseOutline = draw(ShaderKind::Unlit, {1, 1, 1, 1}, false);
        const PixelImage coarseLit = draw(ShaderKind::Standard, {0.9f, 0.5f, 0.2f, 1}, false);
        const PixelImage fullOutline = draw(ShaderKind::Unlit, {1, 1, 1, 1}, true);
        const PixelImage fullLit = draw(ShaderKind::Standard, {0.9f, 0.5f, 0.2f, 1}, true);
        double between = 0; // pixels of area
        int inside = 0, worst = 0;
        for (int y = 1; y + 1 < fullLit.height; ++y)
            for (int x = 1; x + 1 < fullLit.width; ++x) {
                between += std::abs(int(coarseOutline.At(x, y)[0]) - int(fullOutline.At(x, y)[0])) / 255.0;
                bool covered = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        covered = covered && coarseOutline.At(x + dx, y + dy)[0] == 255 && fullOutline.At(x + dx, y + dy)[0] == 255;
                if (!covered) continue;
                ++inside;
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(coarseLit.At(x, y)[k]) - int(fullLit.At(x, y)[k])));
            }
        const double moved = between / (c.outline * c.radiusPixels);
        EXPECT_LT(moved, 0.5 * kRoundOutlineTolerance);
        EXPECT_GT(inside, 0);
        EXPECT_LE(worst, c.shadingSteps);
        SceneManager::UnloadScene(scene);
    }
}

// The background shows wherever nothing else is drawn, with and without multisampling, and
// nowhere else: against the same frame with a clear colour in its place, every pixel the clear
// colour shows is the gradient's there (to the step of 255 that rounding may take), and every
// other pixel is as it was, byte for byte (multisampled, off the edges). The scene has a floor,
// whose rows the background leaves out, blocks standing up into the rows above it and a ball in
// the sky. Changed colours show in the next frame.
class MsaaFrameTest : public RenderFixture, public testing::WithParamInterface<int> {};

TEST_P(MsaaFrameTest, BackgroundShowsWhereNothingElseIsDrawn) {
    const int msaa = GetParam();
    if (!StartGl(270, 480, msaa)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    const Color clear{1, 0, 1, 1}; // a colour nothing in the scene shows
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = clear;
    cam->transform()->SetPosition({0, 9, -16});
    cam->transform()->LookAt({0, 0, 2});
    auto mat = [](ShaderKind kind, Color c) {
        auto m = std::make_shared<Material>(kind);
        m->SetColor(c);
        return m;
    };
    auto add = [](BuiltinMesh mesh, const std::shared_ptr<Material>& m, Vector3 at, Vector3 scale) {
        auto* r = GameObject::Create("Thing")->AddComponent<MeshRenderer>();
        r->meshType = mesh;
        r->SetSharedMaterial(m);
        r->transform()->SetPosition(at);
        r->transform()->SetLocalScale(scale);
    };
    add(BuiltinMesh::Cube, mat(ShaderKind::Standard, {0.9f, 0.9f, 0.95f}), {0, -0.25f, 0}, {14, 0.5f, 24});
    const auto block = mat(ShaderKind::Block, {1, 0.6f, 0.25f});
    for (int i = 0; i < 7; ++i) add(BuiltinMesh::Cube, block, {float(i) * 2 - 6, 1, 11}, {1.5f, 2, 1.5f});
    add(BuiltinMesh::Sphere, mat(ShaderKind::Standard, {0.3f, 0.5f, 0.9f}), {3, 7, 12}, Vector3(2));

    const PixelImage plain = NextFrame();
    auto background = std::make_shared<Material>(ShaderKind::Background);
    background->SetColor("_TopColor", {0.56f, 0.77f, 0.99f});
    background->SetColor("_BottomColor", {0.88f, 0.46f, 0.29f});
    GameObject::Create("Background")->AddComponent<MeshRenderer>()->SetSharedMaterial(background);

    auto isClear = [&](int x, int y) {
        const auto p = plain.At(x, y);
        return p[0] == 255 && p[1] == 0 && p[2] == 255;
    };
    // The gradient's colour at (x, y), y from the top, as its program works it out: the colour
    // at the pixel's centre and the interleaved-gradient dither.
    auto gradient = [&](const Vector3& top, const Vector3& bottom, int x, int y, int k) {
        const float fx = float(x) + 0.5f, fy = float(plain.height - 1 - y) + 0.5f;
        const float t = fy / float(plain.height);
        const float inner = fx * 0.06711056f + fy * 0.00583715f;
        const float d = 52.9829189f * (inner - std::floor(inner));
        const float dither = d - std::floor(d);
        return 255.f * (bottom[k] + (top[k] - bottom[k]) * t + (dither - 0.5f) / 255.f);
    };
    auto check = [&](const PixelImage& shown) {
        ASSERT_EQ(shown.rgba.size(), plain.rgba.size());
        const Vector3 top = Rgb(background->GetColor("_TopColor")), bottom = Rgb(background->GetColor("_BottomColor"));
        int sky = 0, kept = 0, worstSky = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                if (!isClear(x, y)) {
                    // Multisampled, a pixel on an edge mixes in what is behind it.
                    bool edge = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            edge = edge || (plain.At(x + dx, y + dy)[3] != 0 && isClear(x + dx, y + dy));
                    if (msaa > 0 && edge) continue;
                    ++kept;
                    if (shown.At(x, y) != plain.At(x, y)) {
                        ADD_FAILURE() << "pixel " << x << ", " << y << " drawn over";
                        return;
                    }
                    continue;
                }
                ++sky;
                for (int k = 0; k < 3; ++k)
                    worstSky = std::max(worstSky, int(std::ceil(std::fabs(float(shown.At(x, y)[k]) - gradient(top, bottom, x, y, k)) - 0.5f)));
            }
        EXPECT_GT(sky, 20000);
        EXPECT_GT(kept, 60000);
        EXPECT_LE(worstSky, 1);
    };
    {
        SCOPED_TRACE("the background");
        check(NextFrame());
    }
    background->SetColor("_TopColor", {0.2f, 0.1f, 0.4f});
    background->SetColor("_BottomColor", {0.1f, 0.7f, 0.3f});
    {
        SCOPED_TRACE("its colours changed");
        check(NextFrame());
    }
}

// What the window shows is the frame that screenshots read, byte for byte, with and without
// multisampling (multisampled, the frame is resolved straight into the window and the image
// for reading back is resolved apart, when asked for). The window's buffer is read before it
// is shown.
TEST_P(MsaaFrameTest, WindowShowsTheFrameScreenshotsRead) {
    if (!StartGl(270, 480, GetParam())) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/RenderTest.json").IsValid());
    Frames(3);
    FrameRenderer& r = *render->renderer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0); // nothing of the frames before stays in the window
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    r.DrawFrame(render->drawList(), render->overlay());
    std::vector<uint8_t> window(static_cast<size_t>(r.width() * r.height()) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width(), r.height(), GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    PixelImage shot;
    ASSERT_TRUE(r.ReadPixels(shot));
    ASSERT_EQ(shot.width, r.width());
    ASSERT_EQ(shot.height, r.height());
    int differing = 0, inked = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* w = &window[static_cast<size_t>((shot.height - 1 - y) * shot.width + x) * 4];
            const auto p = shot.At(x, y);
            differing += w[0] != p[0] || w[1] != p[1] || w[2] != p[2];
            inked += p[0] != shot.At(0, 0)[0];
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 1000); // a frame with something drawn in it
}

INSTANTIATE_TEST_SUITE_P(Gl, MsaaFrameTest, testing::Values(0, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Msaa" + std::to_string(info.param); });

// The renderer leaves out the overlay quads that change no pixel: a ring picture with a clear
// hole (an iris) opened past the screen's corners adds no draw and leaves the frame as it was;
// moved so that its ring comes on the screen, it is drawn.
TEST_F(ScreenshotTest, OverlayQuadsThatChangeNoPixelAreLeftOut) {
    if (!StartGl(270, 480)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    FrameRenderer& r = *render->renderer();
    const int size = 256;
    std::vector<uint8_t> ring(static_cast<size_t>(size * size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f) < size / 2.f)
                ring[static_cast<size_t>(y * size + x) * 4 + 3] = 0;
    const int texture = r.PixelTexture(&ring, ring.data(), size, size);
    ASSERT_NE(texture, 0);
    auto quad = [](Vector2 lo, Vector2 hi, int tex, Vector4 color) {
        OverlayQuad q;
        q.corners = {lo, Vector2(lo.x, hi.y), hi, Vector2(hi.x, lo.y)};
        q.texture = tex;
        q.color = color;
        return q;
    };
    const OverlayQuad panel = quad({20, 20}, {120, 60}, 0, {0.9f, 0.4f, 0.1f, 0.8f});
    // 600 pixels across with a hole 300 in radius, centred: the screen's corners are 275 away.
    const OverlayQuad open = quad({-165, -60}, {435, 540}, texture, {0.1f, 0.1f, 0.2f, 1});
    OverlayQuad moved = open;
    for (Vector2& c : moved.corners) c.y += 200;
    DrawList list; // no camera: the clear colour under the overlay
    auto frame = [&](const std::vector<OverlayQuad>& overlay, int& calls) {
        r.DrawFrame(list, overlay);
        calls = r.stats().drawCalls;
        PixelImage img;
        EXPECT_TRUE(r.ReadPixels(img));
        return img.rgba;
    };
    int panelCalls = 0, openCalls = 0, movedCalls = 0;
    const auto panelOnly = frame({panel}, panelCalls);
    EXPECT_EQ(frame({panel, open}, openCalls), panelOnly);
    EXPECT_EQ(openCalls, panelCalls);
    EXPECT_NE(frame({panel, moved}, movedCalls), panelOnly);
    EXPECT_EQ(movedCalls, panelCalls + 1);
}

// Text is drawn texel for pixel, sampled without blending texels: every text quad of the
// overlay is upright, on whole pixels, and the size of its run's texture, wherever the label
// sits, however the canvas scales and however the text is aligned or outlined.
TEST_F(ScreenshotTest, TextQuadsLieOnWholePixelsAtTheirTexturesSize) {
    if (!StartGl(270, 480)) GTEST_SKIP() << "no OpenGL 3.3 context can be had here: " << startError;
    SceneManager::CreateScene("Labels");
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.37f;
    std::vector<Text*> texts;
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    for (int i = 0; i < 3; ++i) {
        auto* label = GameObject::Create("Label", canvas->gameObject());
        auto* rt = label->AddComponent<RectTransform>();
        rt->SetSizeDelta({133.3f, 41.7f});
        rt->SetAnchoredPosition({-37.31f + 29.9f * float(i), 51.77f - 63.1f * float(i)});
        auto* text = label->AddComponent<Text>();
        text->SetText("<b>Team</b> 1,250\nblocks");
        text->fontSize = 17.f + float(i);
        text->alignment = anchors[i];
        if (i == 1) text->outlineColor = {0, 0, 0, 1};
        texts.push_back(text);
    }
    Frames(1);
    std::set<std::pair<int, int>> sizes; // of the runs' textures
    for (const Text* t : texts)
        for (const auto& p : t->drawnLayout().pieces) sizes.insert({p.w, p.h});
    int textured = 0;
    for (const OverlayQuad& q : render->overlay()) {
        if (!q.texture) continue;
        ++textured;
        for (const Vector2& c : q.corners) {
            EXPECT_EQ(c.x, std::round(c.x));
            EXPECT_EQ(c.y, std::round(c.y));
        }
        EXPECT_EQ(q.corners[0].x, q.corners[1].x); // upright
        EXPECT_EQ(q.corners[1].y, q.corners[2].y);
        const int w = int(q.corners[2].x - q.corners[0].x), h = int(q.corners[2].y - q.corners[0].y);
        EXPECT_TRUE(sizes.count({w, h})) << w << " x " << h;
    }
    EXPECT_EQ(textured, 3 * 3 + 8 * 3); // three labels of three runs, and eight copies of one label as its outline
}
