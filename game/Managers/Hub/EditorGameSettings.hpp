#pragma once
// The game-wide settings: the kind of controls and the delays before the result panels. One
// asset in assets/resources/Managers/, loaded by the hub; the whole game reads that one.

#include "engine/core/Registry.hpp"
#include "game/Managers/Hub/ControllerType.hpp"

class EditorGameSettings : public engine::ScriptableObject {
public:
    Kestrun::Managers::ControllerType controllerType = Kestrun::Managers::ControllerType::None;
    bool startFromGameScene = false;    // kept for authoring; nothing reads it
    float failPanelAppearTime = 0.f;    // seconds from a failure to the fail panel
    float successPanelAppearTime = 0.f; // seconds from a success to the win panel

    static void Reflect(engine::ClassBuilder<EditorGameSettings>& c) {
        c.Field("controllerType", &EditorGameSettings::controllerType)
            .Field("startFromGameScene", &EditorGameSettings::startFromGameScene)
            .Field("failPanelAppearTime", &EditorGameSettings::failPanelAppearTime).Min(0)
            .Field("successPanelAppearTime", &EditorGameSettings::successPanelAppearTime).Min(0);
    }
};
