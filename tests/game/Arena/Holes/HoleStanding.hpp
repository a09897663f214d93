#pragma once
// Puts a hole at a standing directly, for tests of what reads the counts (the ranking, the
// early end at 500, the leaderboard) that would take hundreds of delivered blocks to reach.
// Game code has no such operation: a hole's counts change only by the blocks it takes.

#include "game/Arena/Holes/BallDetector.hpp"

struct BallDetectorTestAccess {
    static void SetTotal(BallDetector& hole, int total) { hole.totalCounter = total; }
    // At level index `level` with `blocks` taken since the last level-up.
    static void SetLevel(BallDetector& hole, int level, int blocks) {
        hole.levelCounter = level;
        hole.cubecounter = blocks;
    }
};

namespace holetest {
inline void SetTotal(BallDetector* hole, int total) {
    BallDetectorTestAccess::SetTotal(*hole, total);
}
inline void SetTotal(const engine::Ref<BallDetector>& hole, int total) {
    SetTotal(hole.get(), total);
}
inline void SetLevel(BallDetector* hole, int level, int blocks) {
    BallDetectorTestAccess::SetLevel(*hole, level, blocks);
}
} // namespace holetest
