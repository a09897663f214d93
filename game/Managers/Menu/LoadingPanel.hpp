#pragma once
// LoadingPanel: drives the circular transition instead of fading. Appear closes the circle
// (and, once closed, the transition raises LevelFinish or LevelRestart); Disappear opens it.
// Its canvas group is never faded.

#include "game/Managers/Menu/LooneyToonsScript.hpp"
#include "game/Managers/Menu/PanelManager.hpp"

namespace Kestrun::Managers::Menu {

class LoadingPanel : public PanelManager {
public:
    engine::Ref<LooneyToonsScript> looneyToons;

    // A BoolArgs payload says whether the level was finished (true: next level); any other
    // payload, or none, counts as a restart.
    void Appear(Events::EventArgs* args) override;
    void Disappear() override;
    // Hides the loading panel's object (bound to a button in scene data).
    void Close();

    static void Reflect(engine::ClassBuilder<LoadingPanel>& c);
};

} // namespace Kestrun::Managers::Menu
