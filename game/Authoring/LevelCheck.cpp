#include "game/Authoring/LevelCheck.hpp"

#include "engine/core/Transform.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "game/Arena/Match/SceneHolder.hpp"

#include <algorithm>

namespace LevelCheck {

namespace {

template <class T>
std::vector<T*> InScene(const engine::Scene& scene) {
    std::vector<T*> out;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

bool InThisScene(const engine::Component* c, const engine::Scene& scene) {
    return c && c->gameObject()->scene() == scene.data();
}

} // namespace

std::vector<std::string> Faults(const engine::Scene& scene) {
    std::vector<std::string> faults;
    const std::string name = scene.IsValid() ? scene.name() : std::string("(no scene)");
    auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
    if (!scene.IsValid()) {
        fault("not loaded");
        return faults;
    }

    const auto holders = InScene<SceneHolder>(scene);
    if (holders.empty()) {
        fault("no match state (SceneHolder)");
        return faults;
    }
    if (holders.size() > 1) fault("more than one match state (SceneHolder)");
    const SceneHolder& holder = *holders.front();

    const PlayerController* player = holder.playerController.get();
    const CharacterMovement* movement = holder.CharacterMovement.get();
    if (!InThisScene(player, scene) || !InThisScene(movement, scene))
        fault("no player (the match state's playerController and CharacterMovement)");

    if (!(holder.startTime > 0.f) && !holder.GrinderController.WasSet())
        fault("no way to end (a clock of " + std::to_string(holder.startTime) + " s and no grinder)");

    std::vector<ColorType> holes;
    for (const auto& hole : holder.HoleScales) {
        if (const BallDetector* h = hole.get(); InThisScene(h, scene)) holes.push_back(h->_colorType);
        else fault("an entry of HoleScales is not a hole of this level");
    }
    if (holder.HoleScales.empty()) fault("no hole in HoleScales");

    std::vector<ColorType> teams;
    if (movement) teams.push_back(movement->_colorType);
    for (const AiController* rival : InScene<AiController>(scene)) teams.push_back(rival->_colorType);
    for (ColorType team : teams)
        if (std::find(holes.begin(), holes.end(), team) == holes.end())
            fault(std::string("the ") + engine::EnumName(team) + " team has no hole in HoleScales");
    return faults;
}

} // namespace LevelCheck
