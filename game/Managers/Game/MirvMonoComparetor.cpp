/*
 * Orders two components by comparing their priorities directly, not by subtracting, so extreme
 * values cannot overflow; both pointers must be non-null.
 */
#include "game/Managers/Game/MirvMonoComparetor.hpp"

#include "game/Managers/Game/MirvMonoBehaviour.hpp"

namespace Kestrun::Managers::Game {

int MirvMonoComparetor::Compare(const MirvMonoBehaviour* x, const MirvMonoBehaviour* y) const {
    if (x->priorityLevel > y->priorityLevel)
        return 1;
    if (x->priorityLevel < y->priorityLevel)
        return -1;
    return 0;
}

} // namespace Kestrun::Managers::Game
