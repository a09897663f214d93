/*
 * Folds the CanvasGroups on an object and its ancestors into one State, recomputed on each call by
 * climbing the parent chain; drawing alpha and hit-testing both read the result.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace engine {

void CanvasGroup::Reflect(ClassBuilder<CanvasGroup>& c) {
    c.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::StateFor(const GameObject& go) {
    State s;
    for (const GameObject* g = &go; g; g = g->parent()) {
        bool stop = false;
        for (const auto& c : g->components()) { // walked in place: no list is built
            auto* group = detail::ComponentAs<CanvasGroup>(c.get());
            if (!group || c->IsDestroying() || !group->isActiveAndEnabled()) continue;
            // Clamped before multiplying, so groups of 0.5 and 2 give 0.5, not 1.
            s.alpha *= Mathf::Clamp01(group->alpha);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            // Only noted here: other groups on this same object still count, and the climb ends
            // after the object is done.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

BY_COMPONENT(CanvasGroup)

} // namespace engine
