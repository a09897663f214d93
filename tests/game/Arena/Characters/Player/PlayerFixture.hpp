#pragma once
// A shipped arena level running through the real start-up and level flow, with the player's
// on-screen stick driven by pointer drags as a person would.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Arena/Cameras/CameraManager.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/Player/SPManager.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Scene/LevelManager.hpp"

#include <string>

namespace playertest {

class ArenaTest : public gametest::GameTest {
protected:
    // Loads the arena whose scene file is `scenePath` as the first level of a fresh game.
    void StartArena(const std::string& scenePath = "scenes/Arena1.json") {
        auto levels = engine->assets().Load<Kestrun::Managers::LevelManager>("data/LevelManager.json");
        ASSERT_TRUE(levels);
        int index = -1;
        for (size_t i = 0; i < levels->scenes.size(); ++i)
            if (levels->scenes[i].ScenePath() == scenePath) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << scenePath << " is not in the LevelManager asset";
        engine::PlayerPrefs::SetInt("Level", index);
        StartGame();
        for (int i = 0; i < 300 && !SceneHolder::Find(); ++i) Frames(1);
        ASSERT_NE(SceneHolder::Find(), nullptr) << scenePath << " did not load";
        Frames(2);
    }

    CharacterMovement* Movement() { return SceneHolder::Find()->CharacterMovement.get(); }
    PlayerController* Avatar() { return SceneHolder::Find()->playerController.get(); }
    engine::InputSource& In() { return engine::Input::source(); }

    // Presses in the middle of the screen and holds the stick pushed by (dx, dy) pixels.
    void Push(float dx, float dy) {
        if (!m_pressed) {
            In().PointerDown(kCentre);
            Frames(1);
            m_pressed = true;
        }
        In().PointerMove(kCentre + engine::Vector2(dx, dy));
        Frames(1);
    }
    void Release() {
        In().PointerUp(kCentre);
        m_pressed = false;
        Frames(1);
    }
    // Runs frames until the next physics step has run.
    void Step() {
        const float t = engine::Time::fixedTime;
        for (int i = 0; i < 4 && engine::Time::fixedTime == t; ++i) Frames(1);
    }

    // The index in Vcams of the one active virtual camera; -1 for none, -2 for several.
    int ActiveCamera() {
        int found = -1;
        const auto& cams = CameraManager::Find()->Vcams;
        for (size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->activeSelf()) {
                if (found >= 0) return -2;
                found = static_cast<int>(i);
            }
        return found;
    }
    bool Flag(const char* name) { return Avatar()->PlayerAC->GetBool(name); }
    // An open spot of Arena1, outside every base.
    void ToOpenGround() {
        Movement()->transform()->SetPosition(engine::Vector3(-8, 0, 0));
        Step();
        Step();
    }

    static constexpr engine::Vector2 kCentre{540, 700};
    bool m_pressed = false;
};

} // namespace playertest
