#pragma once
// CanvasGroup: alpha and pointer rules for a whole subtree. Groups nest: the effective alpha is
// the product of the groups from the element up to the root, and the element is interactable
// (or catches pointer hits) only when every group on the way allows it. A group with
// ignoreParentGroups ends the walk at itself. Disabled groups, and groups on inactive objects,
// count for nothing.

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined rules for an element on `go` (its own groups included).
    static State StateFor(const GameObject& go);

    static void Reflect(ClassBuilder<CanvasGroup>& c);
};

} // namespace engine
