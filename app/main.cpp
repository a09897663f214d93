// blockyard: the game's executable. For now a minimal runner: loads the build's first scene
// and runs frames headless.

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Project.hpp"
#include "engine/scene/SceneManager.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int frames = 60;
    std::string assets = BLOCKYARD_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
    }
    engine::EngineOptions o;
    o.assetRoot = assets;
    engine::Engine e(o);
    const std::string first = e.project().firstScene;
    if (first.empty() || !engine::SceneManager::LoadSceneNow(first).IsValid()) {
        engine::Log::Error("no first scene to run");
        return 1;
    }
    e.Frames(frames);
    return 0;
}
