/*
 * Brings up input and rendering without a window, loads the project's first scene and hands back a
 * configured bot; a failed step ends the start at once with null.
 */
#include "HeadlessLevel.hpp"

#include "Autoplay.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/Managers/Scene/LevelManager.hpp"

namespace app {

Autoplay* StartHeadlessLevel(engine::Engine& game, const std::string& scenePath, std::string& error) {
    game.System<engine::InputSystem>();
    auto& render = game.System<engine::RenderSystem>();
    engine::RenderOptions ro;
    ro.headless = true;
    ro.headlessDraws = false; // as the shipped binary runs headless
    // Set before the first scene loads, so the choice of level is already in place when that scene
    // runs.
    Kestrun::Managers::LevelManager::PlayOnly(scenePath);
    if (!render.Start(ro, error)) return nullptr;
    if (!engine::SceneManager::LoadSceneNow(game.project().firstScene).IsValid()) {
        error = "the start-up scene \"" + game.project().firstScene + "\" did not load";
        return nullptr;
    }
    // The bot is added only once the scene has loaded.
    auto& autoplay = game.System<Autoplay>();
    AutoplayOptions ao;
    ao.autoplay = true;
    ao.levels = 1;
    autoplay.Configure(ao);
    return &autoplay;
}

} // namespace app
