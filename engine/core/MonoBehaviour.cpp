/*
 * Forwards a component's coroutine and timer calls to the Engine, passing the component itself as
 * the owner. The queues are held on the engine's side, so these methods keep no state of their
 * own, and the destructor has to clear what the component left there.
 */
#include "engine/core/MonoBehaviour.hpp"

#include "engine/core/CoroutineScheduler.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>

namespace engine {

MonoBehaviour::~MonoBehaviour() {
    // TryGet allows for an engine that is already gone. The Object base gives up its slot only
    // after this body, so CancelInvoke can still match the owner's Ref to this.
    if (Engine* e = Engine::TryGet()) {
        e->StopCoroutinesOf(this);
        e->CancelInvoke(this, nullptr);
    }
}

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() +
                   "' is inactive!");
        return {};
    }
    return Engine::Get().coroutines().Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) {
    if (handle) Engine::Get().coroutines().Stop(handle.id);
}

void MonoBehaviour::StopAllCoroutines() { Engine::Get().StopCoroutinesOf(this); }

void MonoBehaviour::Invoke(const std::string& methodName, float seconds, std::function<void()> fn) {
    Engine& e = Engine::Get();
    // A negative delay counts as 0. The period of 0 makes RunInvokes cancel the entry when it
    // runs.
    e.AddInvoke(this, methodName, e.timeExact() + std::max(0.f, seconds), 0, std::move(fn));
}

void MonoBehaviour::InvokeRepeating(const std::string& methodName, float first, float period,
                                    std::function<void()> fn) {
    Engine& e = Engine::Get();
    // RunInvokes repeats only for a period above 0; otherwise the function runs once.
    e.AddInvoke(this, methodName, e.timeExact() + std::max(0.f, first), period, std::move(fn));
}

// A null name matches every timer of this owner.
void MonoBehaviour::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
void MonoBehaviour::CancelInvoke(const std::string& n) { Engine::Get().CancelInvoke(this, &n); }
bool MonoBehaviour::IsInvoking() const { return Engine::Get().IsInvoking(this, nullptr); }
bool MonoBehaviour::IsInvoking(const std::string& n) const {
    return Engine::Get().IsInvoking(this, &n);
}

} // namespace engine
