#pragma once
// MonoBehaviour: the base of the game's components. Adds frame routines and invoke-by-name to
// a Behaviour; see Component.hpp for the lifecycle order.

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Coroutine.hpp"

#include <functional>
#include <string>

namespace engine {

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    // Runs the routine up to its first co_await now; the loop resumes it later. A routine
    // started on an inactive object does not run (and logs an error): routines belong to live
    // objects only.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Timers keyed by the method's name. The function runs in the invoke phase of the first
    // frame at or after the due time; repeating ones then every `period` seconds of game time.
    // They keep running while the object is inactive and end with the object.
    void Invoke(const std::string& methodName, float seconds, std::function<void()> fn);
    void InvokeRepeating(const std::string& methodName, float first, float period,
                         std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;
};

} // namespace engine
