#pragma once
// FailPanel: the panel shown when a level is lost; its button restarts the level.

#include "game/Managers/Menu/PanelManager.hpp"

namespace Kestrun::Managers::Menu {

class FailPanel : public PanelManager {
public:
    // Fades the panel out and starts the change to the same level.
    void HandleRestartButton();

    static void Reflect(engine::ClassBuilder<FailPanel>& c);
};

} // namespace Kestrun::Managers::Menu
