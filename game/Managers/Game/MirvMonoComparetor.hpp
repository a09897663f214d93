#pragma once
// The ordering of MirvMonoBehaviour components: ascending priorityLevel.

namespace Kestrun::Managers::Game {

class MirvMonoBehaviour;

class MirvMonoComparetor {
public:
    // 1 when x's priority is greater than y's, -1 when smaller, 0 when equal.
    int Compare(const MirvMonoBehaviour* x, const MirvMonoBehaviour* y) const;
};

} // namespace Kestrun::Managers::Game
