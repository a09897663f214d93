#pragma once
// Singleton<T>: a component of a level that exists once while its level is loaded. Find()
// finds the active T and caches it; it finds again once the cached one has been destroyed
// (for example after its level was unloaded). It never creates one: the result may be null,
// and a caller treats null as "this level has none" (a level without an arena, a test scene).

#include "engine/core/Find.hpp"
#include "engine/core/MonoBehaviour.hpp"

#include <mutex>

namespace RunnerBase::Utilities {

template <class T> class Singleton : public engine::MonoBehaviour {
public:
    static T* Find() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (!_instance)
            _instance = engine::FindObjectOfType<T>();
        return _instance.get();
    }

private:
    inline static std::recursive_mutex _lock;
    inline static engine::Ref<T> _instance;
};

} // namespace RunnerBase::Utilities
