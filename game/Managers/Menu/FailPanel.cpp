/*
 * Exposes the button's handler by name through Reflect; the handler closes the panel with
 * Disappear before it raises LoadSceneStart on the event side.
 */
#include "game/Managers/Menu/FailPanel.hpp"

#include "game/Managers/Events/EventRunner.hpp"

namespace Kestrun::Managers::Menu {

void FailPanel::Reflect(engine::ClassBuilder<FailPanel>& c) {
    c.Base<PanelManager>();
    c.Handler("HandleRestartButton", &FailPanel::HandleRestartButton);
}

void FailPanel::HandleRestartButton() {
    Disappear();
    Events::EventRunner::LoadSceneStart(false);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::FailPanel;
BY_COMPONENT(FailPanel)
