/*
 * Answers the win panel's button: it starts the inherited fade-out, then the scene change at once,
 * without waiting for the fade to end.
 */
#include "game/Managers/Menu/WinPanel.hpp"

#include "game/Managers/Events/EventRunner.hpp"

namespace Kestrun::Managers::Menu {

void WinPanel::Reflect(engine::ClassBuilder<WinPanel>& c) {
    c.Base<PanelManager>();
    c.Handler("HandleNextLevel", &WinPanel::HandleNextLevel);
}

void WinPanel::HandleNextLevel() {
    Disappear();
    Events::EventRunner::LoadSceneStart(true);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::WinPanel;
BY_COMPONENT(WinPanel)
