// Cost of a drawn frame at 1080 x 1920 (the reference portrait size): an empty scene against
// an arena of 500 blocks, 4 characters and a HUD. Counters report draw calls per frame.
// BM_ArenaOverEmptyInTurns draws the two in turns in one process and reports their ratio,
// which the two separate cases give only as well as the machine holds still between them.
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

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds the arena and returns its objects other than the camera (the scene's roots).
std::vector<GameObject*> BuildArena() {
    std::vector<GameObject*> roots;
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
    roots.push_back(GameObject::Create("Background"));
    roots.back()->AddComponent<MeshRenderer>()->SetSharedMaterial(bg);
    roots.push_back(GameObject::Create("Ground"));
    auto* ground = roots.back()->AddComponent<MeshRenderer>();
    ground->transform()->SetLocalScale({20, 0.5f, 30});
    ground->SetSharedMaterial(mat(ShaderKind::Standard, {0.96f, 0.94f, 0.98f}));
    auto block = mat(ShaderKind::Block, {1, 0.62f, 0.26f});
    block->SetColor("_SecondColor", {0.33f, 0.63f, 1});
    for (int i = 0; i < 500; ++i) {
        roots.push_back(GameObject::Create("Block"));
        auto* r = roots.back()->AddComponent<MeshRenderer>();
        r->transform()->SetPosition({float(i % 20) - 9.5f, 0.5f, float(i / 20) - 12.f});
        r->transform()->SetLocalScale(Vector3(0.8f));
        r->SetSharedMaterial(block);
        r->material()->SetFloat("_ColorChange", float(i % 3) * 0.5f); // each its own instance
    }
    for (int i = 0; i < 4; ++i) {
        roots.push_back(GameObject::Create("Character"));
        auto* c = roots.back()->AddComponent<SkinnedMeshRenderer>();
        c->transform()->SetPosition({float(i) * 4 - 6, 1, -14});
        c->shadow = true;
        c->SetSharedMaterial(mat(ShaderKind::Standard, {0.3f + 0.2f * i, 0.5f, 0.9f - 0.2f * i}));
    }
    auto* canvas = GameObject::Create("HUD");
    roots.push_back(canvas);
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
    return roots;
}

EngineOptions BenchEngineOptions() {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineOptions eo;
    eo.assetRoot = BLOCKYARD_ASSET_DIR;
    return eo;
}

// Opens the 1080 x 1920 window with the case's samples and makes the scene; false (the case
// skipped) without GL.
bool StartRender(RenderSystem& render, benchmark::State& state) {
    RenderOptions o;
    o.window.width = 1080;
    o.window.height = 1920;
    o.window.hidden = true;
    o.window.vsync = false;
    o.msaa = static_cast<int>(state.range(0));
    std::string err;
    if (!render.Start(o, err)) {
        state.SkipWithError(("no GL: " + err).c_str());
        return false;
    }
    SceneManager::CreateScene("Bench");
    return true;
}

void RenderFrames(benchmark::State& state, bool arena) {
    Engine engine(BenchEngineOptions());
    auto& render = engine.System<RenderSystem>();
    if (!StartRender(render, state)) return;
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

// The arena frame against the empty frame, drawn in turns in one process: the arena's objects
// are switched off for the empty frames (leaving the camera, which clears the frame as the
// empty scene's does) and on again for the arena's. Two separate runs on a shared machine
// swing by a tenth or more between them; frames a few milliseconds apart share the machine's
// state, so their ratio holds steady. Each turn draws two frames untimed after the switch
// (the switch's own work is the engine's, not the frame's) and times the third.
// Counters: empty_ms, arena_ms (means of the timed frames) and ratio (arena / empty).
void BM_ArenaOverEmptyInTurns(benchmark::State& state) {
    Engine engine(BenchEngineOptions());
    auto& render = engine.System<RenderSystem>();
    if (!StartRender(render, state)) return;
    const std::vector<GameObject*> arena = BuildArena();
    engine.Frames(3);
    double spent[2] = {0, 0};
    for (auto _ : state) {
        double turn = 0;
        for (int shown = 0; shown < 2; ++shown) {
            for (GameObject* go : arena) go->SetActive(shown == 1);
            engine.Frames(2);
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            engine.Frame();
            glFinish();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            spent[shown] += seconds;
            turn += seconds;
        }
        state.SetIterationTime(turn);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = spent[0] / n * 1e3;
    state.counters["arena_ms"] = spent[1] / n * 1e3;
    state.counters["ratio"] = spent[0] > 0 ? spent[1] / spent[0] : 0;
}

} // namespace

// Argument: MSAA samples (4 is the game's default, 0 is off).
BENCHMARK(BM_EmptyScene)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arena500Blocks4CharactersHud)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArenaOverEmptyInTurns)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_MAIN();
