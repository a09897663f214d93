/*
 * Fills a queue per PoolID at start-up, hands out copies from its front and puts returned ones at
 * its back. The other GetGameObjectById and GetParticleById overloads lead to the
 * GetGameObjectById that takes a full pose, and the ways back lead to Enqueue, which keeps
 * duplicates out. PoolElement's callback feeds the list of moved elements, from which ResetPool
 * knows what to bring home. Initialize must run before the first level event, since it registers
 * that reset.
 */
#include "game/Managers/Pool/PoolingManager.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Instantiate.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Utility/TypeName.hpp"

#include <algorithm>

namespace Kestrun::Managers {

using Pool::PoolElement;

namespace {
constexpr size_t kParentsChangedReserve = 128; // elements moved off the pool in one level, room kept
} // namespace

// The fallback is stored in poolParent, so the warning appears once and later calls, here and in
// PoolElement, compare against the same transform.
engine::Transform* PoolingManager::Parent() {
    if (!poolParent) {
        engine::Debug::LogWarning("PoolingManager on \"" + name() +
                                  "\": poolParent is not set; the copies "
                                  "live under the pool's own object");
        poolParent = transform();
    }
    return poolParent.get();
}

void PoolingManager::Initialize() {
    // Resolved before a copy exists: PoolElement compares its parent with poolParent, and an unset
    // one would make a copy under the pool look as if it had been moved away.
    engine::Transform* parent = Parent();
    // ResetPool swaps these two vectors, so both get the same room.
    parentsChangedPoolObjects.reserve(kParentsChangedReserve);
    m_parentsChangedScratch.reserve(kParentsChangedReserve);
    if (!poolingData) {
        engine::Debug::LogError("PoolingManager on \"" + name() +
                                "\": no poolingData asset is set");
    } else {
        // Each pool takes the entry named after it, wherever the file lists it.
        const size_t pools = EnumNamesOf(static_cast<PoolID*>(nullptr)).size();
        // The PoolID values run from 0 without gaps, in the order of the names, so the index can
        // be cast to the identifier. A new member must keep to that.
        for (size_t i = 0; i < pools; ++i) {
            const auto id = static_cast<PoolID>(i);
            const Pool::PoolObject* found = poolingData->EntryFor(id);
            // A pool without an entry is passed over silently; a later request for it finds no
            // entry either and returns null.
            if (!found)
                continue;
            const Pool::PoolObject& entry = *found;
            auto& queue = objectPools[id];
            queue.clear();
            const engine::GameObject* prefab = entry.objectPrefab.get();
            if (!prefab || !prefab->GetComponent<PoolElement>()) {
                // An entry that asks for no copies is not reported here; its missing prefab is
                // logged when GetGameObjectById first has to make a copy.
                if (entry.objectCount > 0)
                    engine::Debug::LogError(poolingData->assetPath + ": the entry \"" +
                                            entry.poolName +
                                            "\" has no objectPrefab with a "
                                            "PoolElement; no copies are made");
                continue;
            }
            for (int n = 0; n < entry.objectCount; ++n) {
                engine::GameObject* copy = engine::Instantiate(prefab, parent, false);
                auto* element = copy->GetComponent<PoolElement>();
                // The copy is queued below; switching it off must not queue it as well.
                element->goBackOnDisable = false;
                copy->SetActive(false);
                // Comes after the switch-off, because it puts the entry's own goBackOnDisable in
                // place. Set any earlier, the disable hook could try to return a copy that is
                // still being set up.
                element->Initialize(entry.goBackOnDisable, id);
                queue.emplace_back(copy);
            }
        }
    }
    Events::EventManager* bus = MainManager::FindBus();
    // Without a bus the pool still hands out copies, but level events do not reset it.
    if (!bus) return;
    bus->Register(EventTypes::LevelRestart, Events::Callback(this, &PoolingManager::ResetPool),
                  false);
    bus->Register(EventTypes::LevelFinish, Events::Callback(this, &PoolingManager::ResetPool),
                  false);
}

engine::GameObject* PoolingManager::GetGameObjectById(PoolID poolId,
                                                      const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
    // The index operator creates an empty queue for a PoolID that has none, which then takes the
    // same path as a queue that has run out.
    auto& queue = objectPools[poolId];
    engine::GameObject* object = nullptr;
    // Copies destroyed with a level object they had been moved under read as empty: skip them.
    while (!object && !queue.empty()) {
        object = queue.front().get();
        queue.pop_front();
    }
    if (object) {
        object->transform()->SetPositionAndRotation(position, rotation);
    } else {
        // The queue has run out, so one more copy is made. With an objectCount of 2 and three
        // copies in use at once, the third request lands here; once returned, that copy is queued
        // like the others, so the pool grows to its peak use.
        if (!poolingData)
            return nullptr;
        const std::string wanted = engine::EnumName(poolId);
        const Pool::PoolObject* it = poolingData->EntryFor(poolId);
        if (!it)
            return nullptr;
        const engine::GameObject* prefab = it->objectPrefab.get();
        if (!prefab || !prefab->GetComponent<PoolElement>()) {
            engine::Debug::LogError(poolingData->assetPath + ": the entry \"" + wanted +
                                    "\" has no objectPrefab with a PoolElement");
            return nullptr;
        }
        object = engine::Instantiate(prefab, position, rotation);
        // The new copy is not queued, since it goes straight to the caller. It is placed under the
        // pool's parent like the start-up copies, so that ResetPool finds it there.
        object->transform()->SetParent(Parent(), true);
        // A UI element takes its place from its layout when it wakes: put it back where asked.
        object->transform()->SetPositionAndRotation(position, rotation);
        object->GetComponent<PoolElement>()->Initialize(it->goBackOnDisable, poolId);
    }
    // A queued copy is switched on only after its pose is set, so its enable hooks already see the
    // requested place.
    object->SetActive(true);
    return object;
}

engine::GameObject* PoolingManager::GetGameObjectById(PoolID poolId) {
    return GetGameObjectById(poolId, engine::Vector3(0.f), engine::Quaternion(1.f, 0.f, 0.f, 0.f));
}

engine::GameObject* PoolingManager::GetGameObjectById(PoolID poolId,
                                                      const engine::Transform& objectTransform) {
    return GetGameObjectById(poolId, objectTransform.position(), objectTransform.rotation());
}

engine::GameObject* PoolingManager::GetGameObjectById(PoolID poolId,
                                                      const engine::Vector3& position) {
    return GetGameObjectById(poolId, position, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId, const engine::Vector3& position,
                                                    const engine::Vector3& targetScale,
                                                    engine::Transform* parentInfo) {
    engine::GameObject* copy =
        GetGameObjectById(poolId, position, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    if (!copy)
        return nullptr;
    // A reused copy still has the scale of its last use, so it is set on each call;
    // GetGameObjectById alone leaves the scale as it was.
    copy->transform()->SetLocalScale(targetScale);
    // The effect becomes a sibling of parentInfo, not its child, so it does not follow
    // parentInfo's own movement. Leaving poolParent also makes the copy's PoolElement report the
    // move, which is how ResetPool gets it back.
    if (parentInfo)
        copy->transform()->SetParent(parentInfo->parent(), true);
    if (auto* particles = copy->GetComponent<engine::ParticleSystem>())
        particles->Play();
    return copy;
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId,
                                                    const engine::Transform& referance) {
    return GetParticleById(poolId, referance.position(), engine::Vector3(1.f), nullptr);
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId,
                                                    const engine::Transform& referance,
                                                    const engine::Vector3& targetScale) {
    return GetParticleById(poolId, referance.position(), targetScale, nullptr);
}

// The search is linear in the number of free copies and covers this one queue, so the caller must
// pass the PoolID the copy belongs to. Objects being destroyed are refused, as they could not be
// handed out again.
void PoolingManager::Enqueue(PoolID poolId, engine::GameObject* object) {
    if (!object || object->IsDestroying())
        return;
    auto& queue = objectPools[poolId];
    // A copy stands in its queue once, however many ways it came back.
    for (const auto& queued : queue)
        if (queued.get() == object)
            return;
    queue.emplace_back(object);
}

void PoolingManager::GoBackToPool(PoolElement* elementToGoBackToPool) {
    if (elementToGoBackToPool)
        Enqueue(elementToGoBackToPool->PoolId(), elementToGoBackToPool->gameObject());
}

void PoolingManager::GoBackToPool(engine::GameObject* poolObject) {
    if (!poolObject)
        return;
    auto* element = poolObject->GetComponent<PoolElement>();
    // The element holds the PoolID, so without it there is no telling which queue the object
    // belongs to.
    if (!element) {
        engine::Debug::LogError("PoolingManager: \"" + poolObject->name() +
                                "\" has no PoolElement and cannot "
                                "go back to a pool");
        return;
    }
    poolObject->transform()->SetParent(Parent(), true);
    Enqueue(element->PoolId(), poolObject);
}

void PoolingManager::GoBackToPool(PoolID poolId, engine::GameObject* objectToAddPool) {
    if (!objectToAddPool)
        return;
    // If the copy returns itself on disable, this call has already queued it through
    // PoolElement::OnDisable; Enqueue then finds it and adds nothing. Otherwise the call below
    // does the queuing.
    objectToAddPool->SetActive(false);
    Enqueue(poolId, objectToAddPool);
}

// A copy moved twice is noted twice. That does no harm, because ResetPool's second move puts it
// under the parent it already has.
void PoolingManager::PoolElementParentChanged(PoolElement* parentChangedObject) {
    parentsChangedPoolObjects.emplace_back(parentChangedObject);
}

void PoolingManager::OnPoolElementDestroyed(PoolElement* destroyedPoolElement) {
    engine::Debug::Log("element Destroyed : " + Utility::ComponentText(destroyedPoolElement));
}

engine::GameObject* PoolingManager::GetTestGameObject() {
    return GetGameObjectById(testPoolId);
}

void PoolingManager::ResetPool(Events::EventArgs*) {
    engine::Transform* parent = Parent();
    // Swapped with a kept buffer, so that both keep their storage for the next level.
    std::vector<engine::Ref<Pool::PoolElement>>& moved = m_parentsChangedScratch;
    moved.clear();
    // With the list swapped out, an element reported while the loop below moves others goes into
    // the member vector and cannot invalidate the iteration.
    moved.swap(parentsChangedPoolObjects);
    for (const auto& element : moved)
        if (element)
            element->transform()->SetParent(parent, true); // destroyed ones are skipped
    moved.clear();

    // Collect first, then switch off: each disable may queue its copy.
    const std::vector<PoolElement*> active =
        parent->gameObject()->GetComponentsInChildren<PoolElement>(false);
    // Switching one copy off can run code that destroys another. A Ref to a destroyed element
    // tests as empty and is skipped, where the raw pointer would dangle.
    std::vector<engine::Ref<PoolElement>> handles(active.begin(), active.end());
    for (const auto& element : handles)
        if (element)
            element->gameObject()->SetActive(false);
}

} // namespace Kestrun::Managers

using Kestrun::Managers::PoolingManager;
BY_COMPONENT(PoolingManager)
