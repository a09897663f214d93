// blockyard: the game's executable. Parses the command line, opens the data folder (store and
// logs), starts sound, input and the renderer (a window, or nothing when headless), loads the
// first scene and runs frames.

#include "AppLoop.hpp"
#include "Autoplay.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

struct Args {
    bool headless = false;
    int frames = 0;
    uint64_t seed = 0;
    bool seeded = false;
    std::string dataDir;
    std::string assets = BLOCKYARD_ASSET_DIR;
    std::string screenshot;
    bool dumpPrefs = false;
    std::string logLevel = "info";
    std::string scene;
    bool showFps = false;
    bool autoplay = false;
    bool devKeys = false;
    int levels = 0;
    std::string report;
};

// Prints every key of the store as one JSON object (numbers as numbers, texts as strings).
int DumpPrefs(const std::string& dataDir) {
    auto store = engine::OpenSqlitePrefs(engine::PrefsPathIn(dataDir));
    if (!store) {
        std::fprintf(stderr, "blockyard: error: the store in %s cannot be opened\n", dataDir.c_str());
        return 1;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store->All()) {
        switch (e.kind) {
        case engine::PrefsStore::Kind::Int: out[e.key] = e.i; break;
        case engine::PrefsStore::Kind::Float: out[e.key] = e.f; break;
        case engine::PrefsStore::Kind::String: out[e.key] = e.s; break;
        }
    }
    std::cout << out.dump() << "\n";
    return 0;
}

// With no display at all, a windowed run (for a screenshot, say) renders through SDL's
// offscreen driver instead of failing. True when it does (nobody is watching or listening).
bool ChooseVideoDriver() {
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) return std::string(d) == "offscreen";
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wl && *wl)) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

// A scene of the build by name, else scenes/<name>.json of the asset tree (test scenes such as
// RenderTest are not part of the build's list), else the text as a path.
std::string SceneToLoad(engine::Engine& engine, const std::string& scene) {
    if (engine.project().BuildIndexOf(scene) >= 0) return scene;
    std::error_code ec;
    if (std::filesystem::exists(engine.AssetPath("scenes/" + scene + ".json"), ec)) return "scenes/" + scene + ".json";
    return scene;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    CLI::App cli{"Blockyard: push the blocks into your team's hole before the clock runs out."};
    cli.set_version_flag("--version", std::string("blockyard ") + BLOCKYARD_VERSION);
    cli.add_flag("--headless", a.headless, "Run without a window or sound, with a fixed frame time");
    const CLI::Validator atLeastOne(
        [](std::string& v) {
            try {
                size_t used = 0;
                const long n = std::stol(v, &used);
                if (used == v.size() && n >= 1 && n <= 100000000) return std::string();
            } catch (const std::exception&) {
            }
            return "\"" + v + "\" is not a whole number from 1 up";
        },
        "N >= 1");
    cli.add_option("--frames", a.frames, "Stop after N frames")->check(atLeastOne);
    cli.add_option_function<std::string>(
           "--seed",
           [&](const std::string& s) {
               a.seed = std::stoull(s);
               a.seeded = true;
           },
           "Seed the shared random generator (repeatable runs)")
        ->check(CLI::Validator(
            [](std::string& v) {
                const bool digits = !v.empty() && v.size() <= 19 &&
                                    std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
                return digits ? std::string() : "\"" + v + "\" is not a whole number from 0 up";
            },
            "S >= 0"));
    cli.add_option("--data-dir", a.dataDir, "Folder for the store, the analytics log and logs/");
    cli.add_option("--assets", a.assets, "Asset root (project.json, scenes/, ...)")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", a.screenshot, "Save the last frame of the run as a PNG file");
    cli.add_flag("--dump-prefs", a.dumpPrefs, "Print every stored key as one JSON object and exit");
    cli.add_option("--log-level", a.logLevel, "trace, debug, info, warning, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}, CLI::ignore_case));
    cli.add_option("--scene", a.scene, "Start from this scene instead of the project's first");
    cli.add_flag("--show-fps", a.showFps, "Show the frame rate in a corner");
    cli.add_flag("--autoplay", a.autoplay, "Let a bot steer the player");
    cli.add_flag("--dev-keys", a.devKeys, "Development keys: W wins the level, L loses it");
    cli.add_option("--levels", a.levels, "Quit after N decided levels, printing each outcome")->check(atLeastOne);
    cli.add_option("--report", a.report, "Append one JSON line per decided level to this file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "blockyard: error: %s (see --help)\n", e.what());
        return 2;
    }
    // An output file's folder must exist: the run would end before it could write there.
    auto folderMissing = [](const char* option, const std::string& file) {
        if (file.empty()) return false;
        const auto dir = std::filesystem::absolute(file).parent_path();
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return false;
        std::fprintf(stderr, "blockyard: error: %s: the folder %s does not exist\n", option, dir.string().c_str());
        return true;
    };
    if (folderMissing("--screenshot", a.screenshot) || folderMissing("--report", a.report)) return 2;
    if (!a.screenshot.empty()) {
        if (a.headless) {
            std::fprintf(stderr, "blockyard: error: --screenshot needs the renderer; drop --headless "
                                 "(with no display it renders offscreen)\n");
            return 2;
        }
    }

    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(a.logLevel, level);
    engine::Log::SetLevel(level);

    if (a.dataDir.empty()) a.dataDir = engine::DefaultDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(a.dataDir) / "logs", ec);
    if (ec) {
        std::fprintf(stderr, "blockyard: error: --data-dir: %s cannot be created (%s)\n", a.dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    if (a.dumpPrefs) return DumpPrefs(a.dataDir);

    auto fileSink = std::make_shared<engine::FileSink>((std::filesystem::path(a.dataDir) / "logs" / "blockyard.log").string());
    if (fileSink->ok()) engine::Log::AddSink(fileSink);

    if (a.seeded) engine::Random::InitState(a.seed);
    engine::PlayerPrefs::SetStore(engine::OpenSqlitePrefs(engine::PrefsPathIn(a.dataDir)));
    engine::PublisherSdk::SetDataFolder(a.dataDir);
    const bool offscreen = !a.headless && ChooseVideoDriver();
    engine::Audio::Init(a.headless || offscreen);
    if (!a.headless) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }

    int code = 0;
    {
        engine::EngineOptions eo;
        eo.assetRoot = a.assets;
        engine::Engine engine(eo);
        engine.System<engine::InputSystem>();
        auto& render = engine.System<engine::RenderSystem>();
        engine::RenderOptions ro;
        ro.headless = a.headless;
        render.showFps = a.showFps;
        std::string err;
        if (!render.Start(ro, err)) {
            engine::Log::Error("cannot start the renderer: " + err);
            code = 1;
        } else {
            const std::string scene = a.scene.empty() ? engine.project().firstScene : a.scene;
            if (scene.empty()) {
                engine::Log::Error(a.assets + "/project.json: no first scene to run");
                code = 1;
            } else if (!engine::SceneManager::LoadSceneNow(SceneToLoad(engine, scene)).IsValid()) {
                engine::Log::Error("the scene \"" + scene + "\" cannot be loaded");
                code = 1;
            } else {
                PlayerController::developmentKeysEverywhere = a.devKeys;
                app::AutoplayOptions ao;
                ao.autoplay = a.autoplay;
                ao.levels = a.levels;
                ao.reportFile = a.report;
                engine.System<app::Autoplay>().Configure(ao);
                app::LoopOptions lo;
                lo.headless = a.headless;
                lo.frames = a.frames;
                lo.screenshot = a.screenshot;
                code = app::RunLoop(engine, render, lo);
            }
        }
        engine.Quit();
    }
    engine::PlayerPrefs::Close();
    engine::Audio::Shutdown();
    engine::Log::ClearSinks();
    if (!a.headless) SDL_Quit();
    return code;
}
