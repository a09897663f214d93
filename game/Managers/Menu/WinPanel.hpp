#pragma once
// WinPanel: the panel shown when a level is won; its button goes on to the next level.

#include "game/Managers/Menu/PanelManager.hpp"

namespace Kestrun::Managers::Menu {

class WinPanel : public PanelManager {
public:
    // Fades the panel out and starts the change to the next level.
    void HandleNextLevel();

    static void Reflect(engine::ClassBuilder<WinPanel>& c);
};

} // namespace Kestrun::Managers::Menu
