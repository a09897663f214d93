// Cost of a drawn frame at 1080 x 1920 (the reference portrait size): an empty scene against
// an arena of 500 blocks, 4 characters and a HUD. Counters report draw calls per frame.
// Run under a display or with SDL_VIDEODRIVER=offscreen (set here when there is no display);
// with Mesa's llvmpipe the figures are CPU rasterisation. On a busy machine llvmpipe's worker
// threads make the wall times swing; LP_NUM_THREADS=0 rasterises on the calling thread, so the
// CPU time column is then the whole frame's cost and steady. llvmpipe sizes its thread pool by
// the CPUs the process may run on: pinned to one core (taskset -c N) it starts no rasteriser
// threads at all, the same as LP_NUM_THREADS=0; its own threads need several cores.

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SkinnedMeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

void BuildArena() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 22, -18});
    cam->transform()->SetEulerAngles({50, 0, 0});
    auto mat = [](ShaderKind k, Color c) {
        auto m = std::make_shared<Material>(k);
        m->SetColor(c);
        return m;
    };
    auto bg = mat(ShaderKind::Background, {});
    bg->SetColor("_TopColor", {0.56f, 0.77f, 0.99f});
    bg->SetColor("_BottomColor", {0.88f, 0.76f, 0.99f});
    GameObject::Create("Background")->AddComponent<MeshRenderer>()->SetSharedMaterial(bg);
    auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    ground->transform()->SetLocalScale({20, 0.5f, 30});
    ground->SetSharedMaterial(mat(ShaderKind::Standard, {0.96f, 0.94f, 0.98f}));
    auto block = mat(ShaderKind::Block, {1, 0.62f, 0.26f});
    block->SetColor("_SecondColor", {0.33f, 0.63f, 1});
    for (int i = 0; i < 500; ++i) {
        auto* r = GameObject::Create("Block")->AddComponent<MeshRenderer>();
        r->transform()->SetPosition({float(i % 20) - 9.5f, 0.5f, float(i / 20) - 12.f});
        r->transform()->SetLocalScale(Vector3(0.8f));
        r->SetSharedMaterial(block);
        r->material()->SetFloat("_ColorChange", float(i % 3) * 0.5f); // each its own instance
    }
    for (int i = 0; i < 4; ++i) {
        auto* c = GameObject::Create("Character")->AddComponent<SkinnedMeshRenderer>();
        c->transform()->SetPosition({float(i) * 4 - 6, 1, -14});
        c->shadow = true;
        c->SetSharedMaterial(mat(ShaderKind::Standard, {0.3f + 0.2f * i, 0.5f, 0.9f - 0.2f * i}));
    }
    auto* canvas = GameObject::Create("HUD");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        auto* panel = GameObject::Create("Panel", canvas);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetSizeDelta({900, 120});
        rt->SetAnchoredPosition({0, -100.f - 150.f * i});
        panel->AddComponent<Image>()->color = {1, 1, 1, 0.8f};
        auto* label = GameObject::Create("Label", panel);
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->SetAnchorMin({0, 0});
        lrt->SetAnchorMax({1, 1});
        lrt->SetSizeDelta({0, 0});
        label->AddComponent<Text>()->SetText("<b>Team " + std::to_string(i) + "</b> 1,250 blocks");
    }
}

void RenderFrames(benchmark::State& state, bool arena) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineOptions eo;
    eo.assetRoot = BLOCKYARD_ASSET_DIR;
    Engine engine(eo);
    auto& render = engine.System<RenderSystem>();
    RenderOptions o;
    o.window.width = 1080;
    o.window.height = 1920;
    o.window.hidden = true;
    o.window.vsync = false;
    o.msaa = static_cast<int>(state.range(0));
    std::string err;
    if (!render.Start(o, err)) {
        state.SkipWithError(("no GL: " + err).c_str());
        return;
    }
    SceneManager::CreateScene("Bench");
    if (arena) BuildArena();
    else {
        auto* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
    }
    engine.Frames(3); // textures and buffers made
    for (auto _ : state) {
        engine.Frame();
        glFinish(); // count the GPU's work, not only the submission
    }
    // BLOCKYARD_BENCH_SHOT=DIR keeps each case's last frame as a PNG there, to look at.
    if (const char* dir = std::getenv("BLOCKYARD_BENCH_SHOT"); dir && *dir) {
        std::string shotError;
        const std::string path = std::string(dir) + "/" + (arena ? "arena" : "empty") + "_msaa" +
                                 std::to_string(state.range(0)) + ".png";
        if (!render.SaveScreenshot(path, shotError)) state.SkipWithError(shotError.c_str());
    }
    state.counters["draw_calls"] = render.stats().drawCalls;
    state.counters["instances"] = render.stats().instances;
    state.counters["width"] = render.renderer()->width();
}

void BM_EmptyScene(benchmark::State& s) { RenderFrames(s, false); }
void BM_Arena500Blocks4CharactersHud(benchmark::State& s) { RenderFrames(s, true); }

} // namespace

// Argument: MSAA samples (4 is the game's default, 0 is off).
BENCHMARK(BM_EmptyScene)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arena500Blocks4CharactersHud)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
