// blockyard in the browser: the page's program. Reads the options from the page's query string,
// keeps the store in the browser's storage, opens the canvas with a WebGL 2 context (or, with
// ?headless=1, nothing) and runs one game frame per browser animation frame.
//
// What the page sees (index.html listens): console lines as the desktop program prints them
// (the autoplay report lines among them), and calls to the page's hooks blockyardError(text)
// (a query the page cannot use) and blockyardStopped(levels) (a run with ?levels=N is over).

#include "Autoplay.hpp"
#include "app/web/WebQuery.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/core/Project.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kAssetRoot = "/assets"; // where the packed assets are mounted
constexpr const char* kDataFolder = "/data";  // analytics log (in memory; the store is not here)
constexpr const char* kStorePrefix = "blockyard/";
constexpr const char* kCanvas = "#canvas";
constexpr double kMaxFrameSeconds = 0.1; // a hidden tab's pause is not replayed as game time
constexpr double kHeadlessSliceMs = 50;  // headless frames run in slices, so the page stays live

EM_JS(char*, by_query_string, (), {
    const s = window.location.search || "";
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

EM_JS(void, by_page_error, (const char* text), {
    const t = UTF8ToString(text);
    if (typeof window.blockyardError === "function") window.blockyardError(t);
});

EM_JS(void, by_page_stopped, (int levels), {
    if (typeof window.blockyardStopped === "function") window.blockyardStopped(levels);
});

struct WebApp {
    app::WebOptions options;
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    engine::InputSource* source = nullptr;
    double last = 0;
    int frame = 0;
    bool stopped = false;
};

WebApp* g_app = nullptr; // lives as long as the page

void Stop(WebApp& a) {
    a.stopped = true;
    emscripten_cancel_main_loop();
    const int levels = a.engine->System<app::Autoplay>().decidedLevels();
    std::printf("blockyard: stopped after %d frames, %d decided levels\n", a.frame, levels);
    std::fflush(stdout);
    // The last frame stays on the canvas; the store is already written through.
    by_page_stopped(levels);
}

bool Done(const WebApp& a) {
    return engine::Application::isQuitting || (a.options.frames > 0 && a.frame >= a.options.frames);
}

void WindowedFrame(WebApp& a) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) engine::FeedSdlEvent(*a.source, e);
    const double now = emscripten_get_now();
    const double dt = std::clamp((now - a.last) / 1000.0, 0.0, kMaxFrameSeconds);
    a.last = now;
    a.engine->Frame(dt);
    ++a.frame;
}

// Headless: fixed 1/60 s frames, as many as fit in a slice of the browser's frame.
void HeadlessSlice(WebApp& a) {
    const double until = emscripten_get_now() + kHeadlessSliceMs;
    while (!Done(a) && emscripten_get_now() < until) {
        a.engine->Frame(1.0 / 60.0);
        ++a.frame;
    }
}

void Tick(void*) {
    WebApp& a = *g_app;
    if (a.stopped) return;
    if (a.options.headless) HeadlessSlice(a);
    else WindowedFrame(a);
    if (Done(a)) Stop(a);
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "blockyard: error: %s\n", text.c_str());
    by_page_error(("blockyard: error: " + text).c_str());
    return 2;
}

} // namespace

int main() {
    auto a = std::make_unique<WebApp>();
    std::string error;
    {
        char* q = by_query_string();
        const std::string query = q ? q : "";
        std::free(q);
        if (!app::ParseWebQuery(query, a->options, error)) return Fail(error);
    }
    const app::WebOptions& o = a->options;

    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(o.logLevel, level);
    engine::Log::SetLevel(level);
    if (o.seeded) engine::Random::InitState(o.seed);

    std::error_code ec;
    std::filesystem::create_directories(kDataFolder, ec);
    engine::PublisherSdk::SetDataFolder(kDataFolder);
    auto store = engine::OpenBrowserPrefs(kStorePrefix);
    engine::PlayerPrefs::SetStore(store ? std::move(store) : engine::MakeMemoryPrefs());
    if (engine::PlayerPrefs::HasKey("Level"))
        std::printf("blockyard: continuing at stored level %d\n", engine::PlayerPrefs::GetInt("Level"));
    // Sound starts suspended until the player's first touch (the page resumes it then).
    engine::Audio::Init(o.headless);
    if (!o.headless) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }

    engine::EngineOptions eo;
    eo.assetRoot = kAssetRoot;
    a->engine = std::make_unique<engine::Engine>(eo);
    engine::Engine& game = *a->engine;
    a->source = &game.System<engine::InputSystem>().source();
    a->render = &game.System<engine::RenderSystem>();
    engine::RenderOptions ro;
    ro.headless = o.headless;
    ro.window.resizable = true;
    // The window takes the canvas's size on the page (CSS pixels); SDL follows the page's
    // resizes and orientation changes from there and draws at the device's pixel ratio.
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW > 0 && cssH > 0) {
        ro.window.width = static_cast<int>(std::lround(cssW));
        ro.window.height = static_cast<int>(std::lround(cssH));
    }
    a->render->showFps = o.showFps;
    if (!a->render->Start(ro, error)) return Fail("cannot start the renderer: " + error);

    const std::string scene = o.scene.empty() ? game.project().firstScene : o.scene;
    const std::string path = game.project().BuildIndexOf(scene) >= 0 ? scene : "scenes/" + scene + ".json";
    if (scene.empty() || !engine::SceneManager::LoadSceneNow(path).IsValid())
        return Fail("the scene \"" + scene + "\" cannot be loaded");

    PlayerController::developmentKeysEverywhere = o.devKeys;
    app::AutoplayOptions ao;
    ao.autoplay = o.autoplay;
    ao.levels = o.levels;
    game.System<app::Autoplay>().Configure(ao);

    a->last = emscripten_get_now();
    g_app = a.release();
    std::printf("blockyard: running%s\n", o.headless ? " headless" : "");
    std::fflush(stdout);
    // One frame per animation frame of the browser (its refresh rate: vsync); main returns
    // into the browser's event loop and the program lives on.
    emscripten_set_main_loop_arg(Tick, nullptr, 0, 0);
    return 0;
}
