#pragma once
// LevelPrefab: the marker on the root of a level template. It takes part in the ordered
// initialisation and announces the level it belongs to.

#include "game/Managers/Game/MirvMonoBehaviour.hpp"

namespace Kestrun::Managers::Scene {

class LevelPrefab : public Game::MirvMonoBehaviour {
public:
    // Writes "Initalized Level: <object name>", whatever LoggingOn says.
    void OnSceneLoadComplete() override;
    // Holds no resources; marks the template as needing no further clean-up.
    void Dispose();
    bool IsDisposed() const { return m_disposed; }

    static void Reflect(engine::ClassBuilder<LevelPrefab>& c) { c.Base<Game::MirvMonoBehaviour>(); }

private:
    bool m_disposed = false;
};

} // namespace Kestrun::Managers::Scene
