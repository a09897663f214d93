#pragma once
// Billboard: a label that floats above a character and faces the same way as the camera. At
// level set-up it leaves its parent (so it does not turn or grow with the character), then
// every frame after all motion it stands over the character, one unit higher per unit of the
// character's scale.

#include "engine/graphics/Camera.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"

class Billboard : public Kestrun::Managers::Game::MirvMonoBehaviour {
public:
    engine::Ref<engine::Camera> Cam;              // empty: the main camera
    engine::Ref<engine::Transform> Parentscaler;  // the character the label floats above

    // The camera to face: fills Cam with the main camera while it is empty (may stay empty).
    engine::Camera* _Cam();

    void OnSceneLoadComplete() override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<Billboard>& c) {
        c.Base<MirvMonoBehaviour>();
        c.Field("Cam", &Billboard::Cam).Field("Parentscaler", &Billboard::Parentscaler);
    }
};
