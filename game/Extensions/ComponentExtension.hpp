#pragma once

#include "engine/core/GameObject.hpp"

#include <vector>

namespace Kestrun::Extensions {

class ComponentExtension {
public:
    // Every T on the component's object and its active descendants except the object's own
    // first one, in hierarchy order. The object is expected to carry a T; when it does not,
    // nothing is left out.
    template <class T>
    static std::vector<T*>
    GetComponentsInChildrensWithoutParent(const engine::Component& component) {
        std::vector<T*> all = component.gameObject()->GetComponentsInChildren<T>();
        if (!all.empty() && component.gameObject()->GetComponent<T>() == all.front())
            all.erase(all.begin());
        return all;
    }
};

} // namespace Kestrun::Extensions
