#pragma once
// MonoSingleton<T>: a component that exists once in the loaded scenes.
//
// Two accessors:
//   T::Find()      finds the active T (cached), never creates; null when none is loaded. This is
//                  what level code and managers use.
//   T::Instance()  finds, else creates an object carrying a new T. Only the hub's own start-up
//                  (the start-up sweep) uses it: a component created from anywhere else would be
//                  a hub without its scene's references.
// The cache holds until the application quits or a component of this base is destroyed, after
// which every access searches the scenes again.
//
// The lock is re-entrant because the new component's Awake runs while it is held and may reach
// Instance() itself. Main thread only in this game; the lock guards the lookup only.

#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "game/Utility/TypeName.hpp"

#include <mutex>

namespace Kestrun::Utility {

template <class T> class MonoSingleton : public engine::MonoBehaviour {
public:
    // The active T, or null; never creates one.
    static T* Find() {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance || m_ShuttingDown)
            m_Instance = engine::FindObjectOfType<T>();
        return m_Instance.get();
    }

    // Never null after the call.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance || m_ShuttingDown) {
            m_Instance = engine::FindObjectOfType<T>();
            if (!m_Instance) {
                auto* go = engine::GameObject::Create("GameObject");
                T* created = go->AddComponent<T>();
                m_Instance = created;
                go->SetName(FullTypeName<T>() + " (Singleton)");
                m_ShuttingDown = false;
            }
        }
        return m_Instance.get();
    }

    // True after a quit notice or the destruction of a component of this base, until a new
    // instance is created.
    static bool IsShuttingDown() { return m_ShuttingDown; }

    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    inline static bool m_ShuttingDown = false;
    inline static std::recursive_mutex m_Lock;
    inline static engine::Ref<T> m_Instance;
};

} // namespace Kestrun::Utility
