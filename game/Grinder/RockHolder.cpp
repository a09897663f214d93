#include "game/Grinder/RockHolder.hpp"

#include "engine/core/Log.hpp"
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
    c.Handler("SetRocks", &RockHolder::SetRocks);
}

void RockHolder::SetRocks() {
    RockList.clear();
    for (const auto& parent : RockParents) {
        if (!parent) continue;
        engine::Transform* t = parent->transform();
        for (int i = 0; i < t->childCount(); ++i) RockList.emplace_back(t->GetChild(i)->gameObject());
    }
}

void RockHolder::OnSceneLoadComplete() {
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
    if (auto* hub = Kestrun::Managers::MainManager::Find())
        if (auto* menu = hub->MenuManager(); menu && menu->GamePanel())
            if (auto* bar = menu->GamePanel()->progressBarFillImage.get())
                bar->maxValue = static_cast<float>(rocks * holder->WinRate / 100);
    engine::Log::Info(std::to_string(rocks));
}
