/*
 * Logs the level object's name when its scene has finished loading, and lets Dispose raise the
 * flag that IsDisposed reports.
 */
#include "game/Managers/Scene/LevelPrefab.hpp"

#include "engine/core/Log.hpp"

namespace Kestrun::Managers::Scene {

void LevelPrefab::OnSceneLoadComplete() {
    engine::Debug::Log("Initalized Level: " + name());
}

void LevelPrefab::Dispose() {
    m_disposed = true;
}

} // namespace Kestrun::Managers::Scene

using Kestrun::Managers::Scene::LevelPrefab;
BY_COMPONENT(LevelPrefab)
