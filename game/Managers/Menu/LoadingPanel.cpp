/*
 * Hands the panel's appear and disappear times to the looneyToons transition, which owns the
 * movement; without that reference both calls only log an error.
 */
#include "game/Managers/Menu/LoadingPanel.hpp"

#include "engine/core/Log.hpp"
#include "game/Managers/Events/BoolArgs.hpp"

namespace Kestrun::Managers::Menu {

void LoadingPanel::Reflect(engine::ClassBuilder<LoadingPanel>& c) {
    c.Base<PanelManager>();
    c.Field("looneyToons", &LoadingPanel::looneyToons);
    c.Handler("Close", &LoadingPanel::Close);
}

void LoadingPanel::Appear(Events::EventArgs* args) {
    // A null payload or one of another type leaves flag null, which the call below turns into
    // false, a restart.
    const auto* flag = dynamic_cast<Events::BoolArgs*>(args);
    if (!looneyToons) {
        engine::Debug::LogError("LoadingPanel on \"" + name() + "\": looneyToons is not set");
        return;
    }
    looneyToons->CloseTheCircle(appearTime, flag && flag->value);
}

void LoadingPanel::Disappear() {
    if (!looneyToons) {
        engine::Debug::LogError("LoadingPanel on \"" + name() + "\": looneyToons is not set");
        return;
    }
    looneyToons->OpenTheCircle(disappearTime);
}

// Deactivates the object directly; the circle is not opened first.
void LoadingPanel::Close() { gameObject()->SetActive(false); }

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::LoadingPanel;
BY_COMPONENT(LoadingPanel)
