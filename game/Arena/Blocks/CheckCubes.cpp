/*
 * Runs a check that schedules its own successor: each pass gathers the tagged blocks around this
 * point, switches them off, asks the pool for a replacement and sets the next pass through Invoke.
 * Start makes the first pass at once and then subscribes Stop to the three level events; Stop
 * breaks the chain by cancelling the pending pass.
 */
#include "game/Arena/Blocks/CheckCubes.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

#include <vector>

BY_COMPONENT(CheckCubes)

namespace {
constexpr float kCheckPeriod = 20.f;                           // seconds between two checks
// Half sizes, so the full box is 0.2 wide, 2 high and 0.2 deep, centred on this object.
const engine::Vector3 kStandingHalfExtents(0.1f, 1.f, 0.1f);   // the box a standing block is in
constexpr float kGrowTime = 0.5f;                              // a fresh block's scale-in
const engine::Vector3 kBlockScale(0.5f);
constexpr size_t kFoundReserve = 16;                           // colliders a check finds, room kept
} // namespace

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;

void CheckCubes::Start() {
    m_found.reserve(kFoundReserve);
    m_standing.reserve(kFoundReserve);
    CheckIT();
    if (Events::EventManager* bus = MainManager::FindBus()) {
        bus->Register(EventTypes::LevelRestart, Callback(this, &CheckCubes::Stop), true);
        bus->Register(EventTypes::LevelSuccess, Callback(this, &CheckCubes::Stop), true);
        bus->Register(EventTypes::LevelFail, Callback(this, &CheckCubes::Stop), true);
    }
}

void CheckCubes::CheckIT() {
    const engine::Vector3 at = transform()->position();
    // Collect first, then switch off: a block may own several colliders.
    std::vector<engine::Ref<engine::GameObject>>& standing = m_standing;
    standing.clear();
    engine::Physics::OverlapBox(at, kStandingHalfExtents, m_found);
    for (engine::Collider* c : m_found)
        if (c->CompareTag("Rock"))
            standing.emplace_back(c->gameObject());
    // A block with two colliders is listed twice; its second switch-off changes nothing.
    for (auto& go : standing)
        if (go)
            go->SetActive(false);

    MainManager* hub = MainManager::Find();
    PoolingManager* pool = hub ? hub->PoolingManager() : nullptr;
    engine::GameObject* block =
        pool ? pool->GetGameObjectById(spawnid, at, engine::Quaternion(1, 0, 0, 0)) : nullptr;
    // The list still holds what was found before the switch-off, so empty means the place was
    // vacant. When a block was replaced, the new one keeps the scale the pool gave it.
    if (block && standing.empty()) {
        block->transform()->SetLocalScale(engine::Vector3(0.f));
        engine::Tweens::DOScale(block->transform(), kBlockScale, kGrowTime);
    }
    // Reached even when there is no hub, pool or block, so a failed pass is retried 20 s later.
    Invoke("CheckIT", kCheckPeriod, [this] { CheckIT(); });
}

void CheckCubes::Stop(EventArgs*) {
    // The name must match the one given to Invoke in CheckIT, or the checks would go on.
    CancelInvoke("CheckIT");
}
