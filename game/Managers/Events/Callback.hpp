#pragma once
// A bus callback: a callable taking one payload, with an identity made of its target object
// and its method, so that the same registration can be found and removed again.
//
//   Callback(this, &GameManager::LevelLoaded)       // a member function
//   Callback(this, "Refresh", [this](EventArgs*) {}) // a lambda, identified by a key
//
// Two callbacks are equal when they have the same target and the same method (or key). When the
// target is a scene object (a component), the callback does nothing once that object has been
// destroyed, so a registration left behind by a destroyed component can never call into freed
// memory.

#include "engine/core/Object.hpp"
#include "game/Managers/Events/EventArgs.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

namespace Kestrun::Managers::Events {

class Callback {
public:
    Callback() = default;

    template <class T, class M>
    requires std::is_base_of_v<M, T> Callback(T* target, void (M::*method)(EventArgs*))
        : m_target(static_cast<const void*>(target)),
          m_fn([target, method](EventArgs* args) { (target->*method)(args); }) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
        BindLifetime(target);
    }

    // A lambda identified by (target, key). The key is hashed; use distinct keys per target.
    template <class T, class F>
    requires std::is_invocable_v<F&, EventArgs*> Callback(T* target, std::string_view key, F fn)
        : m_target(static_cast<const void*>(target)), m_fn(std::move(fn)) {
        const size_t h = std::hash<std::string_view>{}(key);
        m_method[sizeof(m_method) - 1] = 1; // marks a keyed callback: never equal to a method
        std::memcpy(m_method.data(), &h, sizeof(h));
        BindLifetime(target);
    }

    // Runs the callable unless its scene-object target is gone.
    void operator()(EventArgs* args) const {
        if (m_tracksLifetime && !m_life)
            return;
        m_fn(args);
    }
    explicit operator bool() const { return static_cast<bool>(m_fn); }
    const void* target() const { return m_target; }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.m_target == b.m_target && a.m_method == b.m_method;
    }

private:
    template <class T> void BindLifetime(T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            m_life = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
            m_tracksLifetime = target != nullptr;
        }
    }

    const void* m_target = nullptr;
    std::array<unsigned char, 24> m_method{};
    std::function<void(EventArgs*)> m_fn;
    engine::Ref<engine::Object> m_life;
    bool m_tracksLifetime = false;
};

} // namespace Kestrun::Managers::Events
