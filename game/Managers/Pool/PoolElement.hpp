#pragma once
// PoolElement: on every pooled copy. Knows its pool, returns the copy to it when switched off
// (when goBackOnDisable is set), and tells the pool when the copy is moved away from the pool's
// parent, so that the end-of-level reset brings it home.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Pool/PoolID.hpp"

namespace Kestrun::Managers::Pool {

class PoolElement : public engine::MonoBehaviour {
public:
    PoolID poolId = PoolID::Currency;
    bool goBackOnDisable = false;
    bool isApplicationQuitting = false;

    PoolID PoolId() const { return poolId; }
    void SetPoolId(PoolID id) { poolId = id; }

    void Initialize(bool gBackOnDisable, PoolID poolId);
    void GoBackToPool();
    // Switches its own object off (for editor-wired triggers such as animation events).
    void Deactivator();

    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTransformParentChanged() override;

    static void Reflect(engine::ClassBuilder<PoolElement>& c) {
        c.Field("poolId", &PoolElement::poolId)
            .Field("goBackOnDisable", &PoolElement::goBackOnDisable)
            .Handler("Deactivator", &PoolElement::Deactivator);
    }
};

} // namespace Kestrun::Managers::Pool
