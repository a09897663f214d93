// blockyard: the game's executable. Parses the command line, opens the data folder (store and
// logs), starts sound, input and the renderer (a window, or nothing when headless), loads the
// first scene and runs frames.

#include "AppLoop.hpp"
#include "Autoplay.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/graphics/Gizmos.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Arena/Cameras/CameraManager.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Managers/Scene/LevelManager.hpp"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    int camera = -1;
    bool debugDraw = false;
    int levels = 0;
    std::string report;
    bool frameStats = false;
    bool allocationTrace = false;
    bool fixedStep = false;
};

// The data asset that lists the game's levels (the level loader scene uses the same one).
constexpr const char* kLevelManagerAsset = "data/LevelManager.json";

// The length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points above U+10FFFF are not).
size_t Utf8SequenceAt(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// `s` as valid UTF-8: each byte that is not part of a valid sequence becomes the text \xHH.
std::string EscapeInvalidUtf8(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = Utf8SequenceAt(s, i)) {
            out.append(s, i, n);
            i += n;
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(s[i]));
            out += buf;
            ++i;
        }
    }
    return out;
}

// Prints every key of the store as one JSON object (numbers as numbers, texts as strings; a
// byte of a key or text that is not valid UTF-8 is shown as the text \xHH). Only reads: the
// store is opened read-only and nothing is created, moved or written.
int DumpPrefs(const std::string& dataDir) {
    std::string error;
    auto store = engine::OpenSqlitePrefsReadOnly((std::filesystem::path(dataDir) / "prefs.sqlite3").string(), error);
    if (!store) {
        std::fprintf(stderr, "blockyard: error: --dump-prefs: %s\n", error.c_str());
        return 1;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store->All()) {
        const std::string key = EscapeInvalidUtf8(e.key);
        switch (e.kind) {
        case engine::PrefsStore::Kind::Int: out[key] = e.i; break;
        case engine::PrefsStore::Kind::Float: out[key] = e.f; break;
        case engine::PrefsStore::Kind::String: out[key] = EscapeInvalidUtf8(e.s); break;
        }
    }
    std::cout << out.dump() << "\n";
    return 0;
}

// The store of the data folder. A folder that cannot be written (read-only media, wrong
// owner) still plays from the progress stored there: the file is read and its keys are kept
// in memory, and the player is told once that progress will not be saved.
std::unique_ptr<engine::PrefsStore> OpenStore(const std::string& dataDir) {
    const std::string path = (std::filesystem::path(dataDir) / "prefs.sqlite3").string();
    if (auto store = engine::OpenSqlitePrefs(path)) return store;
    auto memory = engine::MakeMemoryPrefs();
    std::string error;
    if (auto stored = engine::OpenSqlitePrefsReadOnly(path, error)) {
        for (const auto& e : stored->All()) memory->Set(e);
        engine::Log::Warning("The store " + path + " cannot be written: playing from the progress stored there; "
                             "progress will not be saved");
    } else {
        engine::Log::Warning("No store can be opened in " + dataDir + " (" + error + "); progress will not be saved");
    }
    return memory;
}

// The scene file a scene name or path names (as the scene manager resolves it), or "".
std::string ScenePathOf(engine::Engine& engine, const std::string& scene) {
    const int index = engine.project().BuildIndexOf(scene);
    if (index >= 0) return engine.project().scenes[index].path;
    const std::string asFile = "scenes/" + scene + ".json";
    std::error_code ec;
    if (std::filesystem::exists(engine.AssetPath(asFile), ec)) return asFile;
    return scene.ends_with(".json") ? scene : "";
}

// True when `path` is one of the levels the level manager plays.
bool IsLevel(engine::Engine& engine, const std::string& path) {
    auto levels = engine.assets().Load<Kestrun::Managers::LevelManager>(kLevelManagerAsset);
    if (!levels) return false;
    for (const auto& s : levels->scenes)
        if (s.ScenePath() == path) return true;
    return false;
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
    cli.add_option("--scene", a.scene,
                   "Play this level inside the full game (the manager scene first, then this level, every time "
                   "a level loads); a scene that is not a level is loaded alone instead of the project's first");
    cli.add_flag("--show-fps", a.showFps, "Show the frame rate in a corner");
    cli.add_flag("--autoplay", a.autoplay, "Let a bot steer the player");
    cli.add_flag("--dev-keys", a.devKeys, "Development keys: W wins the level, L loses it, A earns 100 in a grinder level");
    cli.add_option("--camera", a.camera,
                   "Show only the level's virtual camera N: 0 at rest in a base, 1 moving in a base, 2 at rest "
                   "outside, 3 moving outside (for screenshots)")
        ->check(CLI::Range(0, 3));
    cli.add_flag("--debug-draw", a.debugDraw, "Show the debug overlay (outline points of the authoring aids)");
    cli.add_option("--levels", a.levels, "Quit after N decided levels, printing each outcome")->check(atLeastOne);
    auto* frameStatsOption = cli.add_flag("--frame-stats", a.frameStats,
                 "Print each frame's cost at the end: time, allocations, Bullet's step in it");
    cli.add_flag("--allocation-trace", a.allocationTrace,
                 "With --frame-stats: print the call stack of every allocation made in steady play")
        ->needs(frameStatsOption);
    cli.add_flag("--fixed-step", a.fixedStep,
                 "In a window too, advance game time by 1/60 s a frame whatever the frame took (repeatable "
                 "screenshots with --seed and --frames)");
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
        std::error_code ec;
        const auto dir = std::filesystem::absolute(file, ec).parent_path();
        if (!ec && std::filesystem::is_directory(dir, ec)) return false;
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

    if (!a.report.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(a.report, ec)) {
            std::fprintf(stderr, "blockyard: error: --report: %s is a folder, not a file\n", a.report.c_str());
            return 2;
        }
        // Opened for appending here, as the run will: a file that cannot be written is a
        // mistake on the command line, not something to find out after the first level.
        std::FILE* f = std::fopen(a.report.c_str(), "a");
        if (!f) {
            std::fprintf(stderr, "blockyard: error: --report: %s cannot be written (%s)\n", a.report.c_str(),
                         std::strerror(errno));
            return 2;
        }
        std::fclose(f);
    }

    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(a.logLevel, level);
    engine::Log::SetLevel(level);

    if (a.dumpPrefs) return DumpPrefs(a.dataDir.empty() ? engine::DataFolderPath() : a.dataDir);
    if (a.dataDir.empty()) a.dataDir = engine::DefaultDataFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(a.dataDir, ec)) {
        std::filesystem::create_directories(a.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "blockyard: error: --data-dir: %s cannot be created (%s)\n", a.dataDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    // A folder that exists but cannot be written still plays; the log file is then left out.
    std::filesystem::create_directories(std::filesystem::path(a.dataDir) / "logs", ec);
    auto fileSink = std::make_shared<engine::FileSink>((std::filesystem::path(a.dataDir) / "logs" / "blockyard.log").string());
    if (fileSink->ok()) engine::Log::AddSink(fileSink);

    if (a.seeded) engine::Random::InitState(a.seed);
    app::InstallStopSignals();
    engine::PlayerPrefs::SetStore(OpenStore(a.dataDir));
    engine::PublisherSdk::SetDataFolder(a.dataDir);
    const bool offscreen = !a.headless && ChooseVideoDriver();
    // Headless, nobody listens: no device at all (sources keep their state all the same).
    if (a.headless) engine::Audio::Disable();
    else engine::Audio::Init(offscreen);
    if (!a.headless) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // ours end the loop after the frame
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
        // Headless, nobody looks at a frame: the draw list and the overlay are not built.
        ro.headlessDraws = false;
        std::string err;
        if (!render.Start(ro, err)) {
            engine::Log::Error("cannot start the renderer: " + err);
            code = 1;
        } else {
            std::string scene = a.scene.empty() ? engine.project().firstScene : a.scene;
            if (!a.scene.empty()) {
                // A level is played inside the full game: the start-up runs as always and the
                // level manager loads this level.
                const std::string path = ScenePathOf(engine, a.scene);
                if (!path.empty() && IsLevel(engine, path)) {
                    Kestrun::Managers::LevelManager::PlayOnly(path);
                    scene = engine.project().firstScene;
                }
            }
            if (scene.empty()) {
                engine::Log::Error(a.assets + "/project.json: no first scene to run");
                code = 1;
            } else if (!engine::SceneManager::LoadSceneNow(SceneToLoad(engine, scene)).IsValid()) {
                engine::Log::Error("the scene \"" + scene + "\" cannot be loaded");
                code = 1;
            } else {
                PlayerController::developmentKeysEverywhere = a.devKeys;
                CameraManager::pinnedCamera = a.camera;
                engine::Gizmos::enabled = a.debugDraw;
                app::AutoplayOptions ao;
                ao.autoplay = a.autoplay;
                ao.levels = a.levels;
                ao.reportFile = a.report;
                engine.System<app::Autoplay>().Configure(ao);
                app::LoopOptions lo;
                lo.headless = a.headless;
                lo.frames = a.frames;
                lo.screenshot = a.screenshot;
                lo.frameStats = a.frameStats;
                lo.allocationTrace = a.allocationTrace;
                lo.fixedStep = a.fixedStep;
                code = app::RunLoop(engine, render, lo);
                if (engine.System<app::Autoplay>().failed() && code == 0) code = 1;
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
