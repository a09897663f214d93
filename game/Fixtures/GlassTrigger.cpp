#include "game/Fixtures/GlassTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Fixtures/GlassShard.hpp"
#include "game/Fixtures/PaneShards.hpp"

BY_COMPONENT(GlassTrigger)

namespace {
// Every object below `t` in hierarchy order (depth first, parents before children).
void Gather(engine::Transform* t, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        out.emplace_back(child->gameObject());
        Gather(child, out);
    }
}
} // namespace

bool GlassTrigger::Breaks(const engine::GameObject& other) {
    return other.CompareTag("Rock") || other.CompareTag("Picker");
}

void GlassTrigger::Awake() {
    if (sideglass)
        return;
    Fractures.clear();
    Gather(transform(), Fractures);
    // The fragments' wedge meshes are cut, and their mesh filters made, now at the level's load
    // rather than when the pane breaks in play (each fragment takes its mesh when it wakes).
    for (const auto& fragment : Fractures) {
        const GlassShard* shard = fragment ? fragment->GetComponent<GlassShard>() : nullptr;
        if (!shard) continue;
        Fixtures::SharedShardMesh(shard->index, shard->pieces, static_cast<uint32_t>(shard->seed));
        if (!fragment->GetComponent<engine::MeshFilter>()) fragment->AddComponent<engine::MeshFilter>();
    }
}

void GlassTrigger::OnTriggerEnter(engine::Collider& other) {
    if (sideglass || !Breaks(*other.gameObject()))
        return;
    // Two blocks in one step both get here while the pane still stands: the second pass finds
    // the fragments free already and changes nothing; the pane is destroyed once.
    for (auto& fragment : Fractures) {
        engine::GameObject* go = fragment.get();
        if (!go)
            continue;
        go->SetActive(true);
        go->transform()->SetParent(nullptr, true);
    }
    engine::Destroy(gameObject());
}

void GlassTrigger::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!sideglass || !other || !Breaks(*other))
        return;
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetIsKinematic(false);
}
