#pragma once
// PoolingManager: hands out ready-made copies by PoolID and takes them back. Each pool is a
// first-in-first-out queue of free (inactive) copies under poolParent; an empty queue grows by
// one copy of the entry named after the PoolID. At every level end and restart the pool calls
// all its copies home: copies moved under other parents come back under poolParent first, then
// every active copy is switched off (which queues those that return on disable). The pool
// registers that reset ahead of the game manager's reload, so it runs before the level's scene
// is unloaded.

#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Pool/PoolElement.hpp"
#include "game/Managers/Pool/ScriptablePooling.hpp"
#include "game/Managers/Pool/PoolID.hpp"
#include "game/Utility/FifoQueue.hpp"

#include <map>
#include <memory>
#include <vector>

namespace Kestrun::Managers {

class PoolingManager : public engine::MonoBehaviour {
public:
    std::shared_ptr<Pool::ScriptablePooling> poolingData;
    engine::Ref<engine::Transform> poolParent;
    PoolID testPoolId = PoolID::Currency;
    // Elements moved away from poolParent since the last reset, in order, duplicates allowed.
    std::vector<engine::Ref<Pool::PoolElement>> parentsChangedPoolObjects;
    std::map<PoolID, Utility::FifoQueue<engine::Ref<engine::GameObject>>> objectPools; // free copies, oldest first

    // Makes the start-up copies and registers the reset (permanently). Called once by the hub.
    void Initialize();

    // An active copy at the given world pose, or null when the queue is empty and no entry of
    // the pooling data carries the PoolID's name.
    engine::GameObject* GetGameObjectById(PoolID poolId, const engine::Vector3& position,
                                          const engine::Quaternion& rotation);
    engine::GameObject* GetGameObjectById(PoolID poolId);
    engine::GameObject* GetGameObjectById(PoolID poolId, const engine::Transform& objectTransform);
    engine::GameObject* GetGameObjectById(PoolID poolId, const engine::Vector3& position);

    // A pooled effect, scaled and played; with parentInfo it is placed under parentInfo's parent.
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Vector3& position,
                                        const engine::Vector3& targetScale,
                                        engine::Transform* parentInfo);
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Transform& referance);
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Transform& referance,
                                        const engine::Vector3& targetScale);

    // Queues the element's object (the path of the element's own disable hook).
    void GoBackToPool(Pool::PoolElement* elementToGoBackToPool);
    // Moves the object under poolParent (keeping its world pose), then queues it.
    void GoBackToPool(engine::GameObject* poolObject);
    // Switches the object off, then queues it under poolId. For pools that do not return on
    // disable.
    void GoBackToPool(PoolID poolId, engine::GameObject* objectToAddPool);

    void PoolElementParentChanged(Pool::PoolElement* parentChangedObject);
    void OnPoolElementDestroyed(Pool::PoolElement* destroyedPoolElement);
    engine::GameObject* GetTestGameObject();
    void ResetPool(Events::EventArgs* args);

    static void Reflect(engine::ClassBuilder<PoolingManager>& c) {
        c.Field("poolingData", &PoolingManager::poolingData)
            .Field("poolParent", &PoolingManager::poolParent)
            .Field("testPoolId", &PoolingManager::testPoolId)
            .Handler("GetTestGameObject", &PoolingManager::GetTestGameObjectHandler);
    }

private:
    std::vector<engine::Ref<Pool::PoolElement>> m_parentsChangedScratch; // ResetPool's
    void GetTestGameObjectHandler() { GetTestGameObject(); }
    void Enqueue(PoolID poolId, engine::GameObject* object);
    engine::Transform* Parent();
};

} // namespace Kestrun::Managers
