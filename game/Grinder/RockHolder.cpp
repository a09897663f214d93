/*
 * Gathers a level's rocks while it is authored and announces them once it has loaded. SetRocks
 * fills RockList, which the later steps read. OnSceneLoadComplete shuffles first if asked, then
 * passes the number to the grinder and sets the scale of the progress bar.
 */
#include "game/Grinder/RockHolder.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Grinder/GrinderController.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/MenuManager.hpp"

#include <string>

BY_COMPONENT(RockHolder)

void RockHolder::Reflect(engine::ClassBuilder<RockHolder>& c) {
    c.Base<MirvMonoBehaviour>();
    c.Field("RockParents", &RockHolder::RockParents).Field("RockList", &RockHolder::RockList);
    c.Field("shuffleRocks", &RockHolder::shuffleRocks);
    c.Handler("SetRocks", &RockHolder::SetRocks);
}

void RockHolder::SetRocks() {
    // Emptied first, so running the operation again does not list rocks twice.
    RockList.clear();
    for (const auto& parent : RockParents) {
        if (!parent) continue;
        engine::Transform* t = parent->transform();
        for (int i = 0; i < t->childCount(); ++i) RockList.emplace_back(t->GetChild(i)->gameObject());
    }
}

void RockHolder::ShuffleRocks() {
    std::vector<engine::Transform*> rocks;
    for (const auto& rock : RockList)
        if (rock) rocks.push_back(rock->transform());
    // All places are copied before any rock moves, since a moved rock would no longer show where
    // it was laid.
    std::vector<engine::Vector3> places;
    for (engine::Transform* t : rocks) places.push_back(t->position());
    // Walks down from the last place and swaps each with one at or below it. The pick may be the
    // place itself, so a rock can stay where it was.
    for (int i = static_cast<int>(places.size()) - 1; i > 0; --i)
        std::swap(places[i], places[engine::Random::Range(0, i + 1)]);
    for (size_t i = 0; i < rocks.size(); ++i) {
        // A rock at height 2 dealt the place (5, 7, 9) ends at (5, 2, 9).
        const engine::Vector3 own = rocks[i]->position();
        rocks[i]->SetPosition(engine::Vector3(places[i].x, own.y, places[i].z));
    }
}

void RockHolder::OnSceneLoadComplete() {
    if (shuffleRocks) ShuffleRocks();
    SceneHolder* holder = SceneHolder::Find();
    if (!holder) {
        AuthoringError(*this, "RockHolder", "the level has no SceneHolder; the rocks count for nothing");
        return;
    }
    holder->RegisterRocks(this);
    const int rocks = static_cast<int>(RockList.size());
    if (GrinderController* grinder = holder->GrinderController.get())
        grinder->TakeRocks(this, rocks);
    else
        AuthoringError(*this, "RockHolder", "the SceneHolder's field \"GrinderController\" is not set");
    // Same sum as GrinderController::Threshold, so the bar is full at the winning count: 50 rocks
    // at a WinRate of 80 give 40.
    if (auto* hub = Kestrun::Managers::MainManager::Find())
        if (auto* menu = hub->MenuManager(); menu && menu->GamePanel())
            if (auto* bar = menu->GamePanel()->progressBarFillImage.get())
                bar->maxValue = static_cast<float>(rocks * holder->WinRate / 100);
    engine::Log::Info(std::to_string(rocks));
}
