#pragma once
// --frame-stats: what the app's own frames cost, measured in the shipped binary. Every frame of
// the loop (input, bot, game, render pass) is timed and its heap allocations counted (the app
// links the engine's allocation counter); Bullet's stepSimulation time in the same
// frames is read from the physics world. Frames while a level is being played, after the
// first kSettleFrames of it, are "steady play"; the report gives them apart from the rest.

#include "AllocationTrace.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace app {

class FrameStats {
public:
    static constexpr int kSettleFrames = 60; // a level's first second: spawns, tweens, panels

    // Also record the call stack of every allocation in steady play (printed by Print).
    void TraceAllocations() { m_trace = std::make_unique<AllocationTrace>(); }

    // Around one frame; `playing` is whether a level was being played in it.
    void BeginFrame();
    void EndFrame(bool playing);
    // The figures as a few lines.
    void Print(std::FILE* out) const;
    // Wall time of the frames in which a level was played (the match itself).
    double playSeconds() const { return m_play.seconds; }
    uint64_t playFrames() const { return m_play.frames; }
    // Steady play's frames and the allocations made in them.
    uint64_t steadyFrames() const { return m_steady.frames; }
    uint64_t steadyAllocations() const { return m_steady.allocations; }

private:
    struct Totals {
        uint64_t frames = 0;
        double seconds = 0;
        double bulletSeconds = 0;
        uint64_t allocations = 0;
        uint64_t framesAllocating = 0;
        uint64_t mostInAFrame = 0;
    };
    static void Add(Totals& t, double seconds, double bullet, uint64_t allocations);
    static void PrintTotals(std::FILE* out, const char* what, const Totals& t);

    std::chrono::steady_clock::time_point m_began{};
    uint64_t m_allocationsBefore = 0;
    double m_bulletBefore = 0;
    int m_playedFrames = 0; // frames of the current play spell
    Totals m_all, m_play, m_steady;
    std::unique_ptr<AllocationTrace> m_trace;
};

} // namespace app
