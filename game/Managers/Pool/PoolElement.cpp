/*
 * Turns engine callbacks on a pooled copy into calls on the pool: a disable may queue the copy,
 * and a change of parent may get it noted for the next reset. Both callbacks do nothing while the
 * application quits or the object is being destroyed. The pool is looked up through the main
 * manager each time, and without one the call has no effect.
 */
#include "game/Managers/Pool/PoolElement.hpp"

#include "engine/core/Transform.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

namespace Kestrun::Managers::Pool {

void PoolElement::Initialize(bool gBackOnDisable, PoolID id) {
    goBackOnDisable = gBackOnDisable;
    poolId = id;
}

void PoolElement::GoBackToPool() {
    if (PoolingManager* pool = MainManager::Find() ? MainManager::Find()->PoolingManager() : nullptr)
        pool->GoBackToPool(this);
}

void PoolElement::Deactivator() {
    gameObject()->SetActive(false);
}

void PoolElement::OnDisable() {
    // A copy being destroyed (with a level object it was moved under) must not be queued.
    if (isApplicationQuitting || !goBackOnDisable || gameObject()->IsDestroying())
        return;
    GoBackToPool();
}

void PoolElement::OnApplicationQuit() {
    isApplicationQuitting = true;
}

void PoolElement::OnTransformParentChanged() {
    if (isApplicationQuitting || gameObject()->IsDestroying())
        return;
    MainManager* hub = MainManager::Find();
    PoolingManager* pool = hub ? hub->PoolingManager() : nullptr;
    // Moves back under poolParent raise this callback too; they need no note, as the copy is home
    // already.
    if (pool && transform()->parent() != pool->poolParent.get())
        pool->PoolElementParentChanged(this);
}

} // namespace Kestrun::Managers::Pool

using Kestrun::Managers::Pool::PoolElement;
BY_COMPONENT(PoolElement)
