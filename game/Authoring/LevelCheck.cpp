/*
 * Inspects a loaded scene and collects the reasons why its match could not be decided. The first
 * SceneHolder found is the starting point: its references give the player, the clock, the grinder
 * and the holes, while rivals and water floors are searched for across the scene. Teams and
 * characters are gathered along the way and then matched against holes and spawn places. Only an
 * unloaded scene or a missing SceneHolder stops the check early; otherwise the faults add up, so
 * one run can report several.
 */
#include "game/Authoring/LevelCheck.hpp"

#include "engine/core/Transform.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "game/Arena/Characters/SpawnController.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Grinder/FloorDestroyer.hpp"

#include <algorithm>

namespace LevelCheck {

namespace {

// Walks the roots in order and passes true so that components on inactive objects are found too.
template <class T>
std::vector<T*> InScene(const engine::Scene& scene) {
    std::vector<T*> out;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// False for null as well as for a component living in another scene, so callers need no null test
// of their own.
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

    // Everything below reads from the holder, so without one there is nothing more to examine.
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

    // Written as !(x > 0) so that a NaN clock counts as no clock, just like zero or a negative
    // one.
    if (!(holder.startTime > 0.f) && !holder.GrinderController.WasSet())
        fault("no way to end (a clock of " + std::to_string(holder.startTime) + " s and no grinder)");

    std::vector<ColorType> holes;
    for (const auto& hole : holder.HoleScales) {
        if (const BallDetector* h = hole.get(); InThisScene(h, scene)) holes.push_back(h->_colorType);
        else fault("an entry of HoleScales is not a hole of this level");
    }
    // A grinder decides its level; without one the holes do, and every team needs its own.
    const bool grinder = holder.GrinderController.WasSet();
    if (holder.HoleScales.empty() && !grinder) fault("no hole in HoleScales");

    // One entry per character, not per colour: with a single Orange hole, an Orange player and two
    // Purple rivals, the Purple fault is reported twice.
    std::vector<ColorType> teams;
    std::vector<const engine::Component*> characters;
    if (movement) {
        if (!grinder) teams.push_back(movement->_colorType);
        characters.push_back(movement);
    }
    for (const AiController* rival : InScene<AiController>(scene)) {
        teams.push_back(rival->_colorType); // a rival always takes its blocks home
        characters.push_back(rival);
    }
    for (ColorType team : teams)
        if (std::find(holes.begin(), holes.end(), team) == holes.end())
            fault(std::string("the ") + engine::EnumName(team) + " team has no hole in HoleScales");

    // A character pushed off the level comes back through the water floor, at its spawn place.
    const auto waters = InScene<FloorDestroyer>(scene);
    // none_of is true for an empty list, so a scene with no FloorDestroyer at all fails here too.
    if (std::none_of(waters.begin(), waters.end(), [](const FloorDestroyer* w) { return !w->Splash; }))
        fault("no water floor (a FloorDestroyer without Splash) to bring fallen characters back");
    for (const engine::Component* c : characters) {
        const auto* spawn = c->GetComponent<SpawnController>();
        if (!spawn || !spawn->SpawnPos)
            fault("the character \"" + c->gameObject()->name() + "\" has no spawn place (SpawnController.SpawnPos)");
    }
    return faults;
}

} // namespace LevelCheck
