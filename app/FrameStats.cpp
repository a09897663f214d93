/*
 * Turns running counters into per-frame costs. BeginFrame stores the starting readings; EndFrame
 * subtracts them and feeds the differences through Add into up to three totals, which Print
 * reports. The calls must come in pairs, since EndFrame relies on what the last BeginFrame stored.
 */
#include "FrameStats.hpp"

#include "engine/core/AllocationCounter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <algorithm>

namespace {
double BulletSeconds() {
    engine::Engine* e = engine::Engine::TryGet();
    // Without an engine or a physics world the reading is 0.
    auto* world = e ? e->FindSystem<engine::PhysicsWorld>() : nullptr;
    return world ? world->bulletStepSeconds() : 0.0;
}
} // namespace

namespace app {

void FrameStats::BeginFrame() {
    m_allocationsBefore = engine::AllocationCount();
    m_bulletBefore = BulletSeconds();
    if (m_trace) m_trace->BeginFrame();
    // The clock is read last here and first in EndFrame, which keeps the bookkeeping of both out
    // of the measured time.
    m_began = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame(bool playing) {
    const auto now = std::chrono::steady_clock::now();
    const uint64_t allocations = engine::AllocationCount() - m_allocationsBefore;
    // The count does not include this frame yet, hence the + 1: with kSettleFrames at 60, the 61st
    // played frame in a row is the first steady one. One frame out of play restarts the count.
    const bool steady = playing && m_playedFrames + 1 > kSettleFrames;
    if (m_trace) m_trace->EndFrame(steady);
    const double seconds = std::chrono::duration<double>(now - m_began).count();
    const double bullet = BulletSeconds() - m_bulletBefore;
    Add(m_all, seconds, bullet, allocations);
    if (playing) Add(m_play, seconds, bullet, allocations);
    m_playedFrames = playing ? m_playedFrames + 1 : 0;
    if (steady) Add(m_steady, seconds, bullet, allocations);
}

void FrameStats::Add(Totals& t, double seconds, double bullet, uint64_t allocations) {
    ++t.frames;
    t.seconds += seconds;
    t.bulletSeconds += bullet;
    t.allocations += allocations;
    if (allocations > 0) ++t.framesAllocating;
    t.mostInAFrame = std::max(t.mostInAFrame, allocations);
}

void FrameStats::PrintTotals(std::FILE* out, const char* what, const Totals& t) {
    // Returning here keeps the averages below from dividing by zero.
    if (t.frames == 0) {
        std::fprintf(out, "frame stats: %s: no frames\n", what);
        return;
    }
    const double n = static_cast<double>(t.frames);
    std::fprintf(out, "frame stats: %s: %llu frames, %.3f s, %.4f ms a frame", what,
                 static_cast<unsigned long long>(t.frames), t.seconds, t.seconds * 1000.0 / n);
    // Also guards the ratio's division. For example, 100 frames taking 2 s with 0.5 s of Bullet
    // give 5 ms a frame and a ratio of 4.00.
    if (t.bulletSeconds > 0)
        std::fprintf(out, ", Bullet stepSimulation %.4f ms a frame (frame / step %.2f)",
                     t.bulletSeconds * 1000.0 / n, t.seconds / t.bulletSeconds);
    if (engine::AllocationsCounted())
        std::fprintf(out, ", %.2f allocations a frame (%llu frames allocated, at most %llu in one)",
                     static_cast<double>(t.allocations) / n, static_cast<unsigned long long>(t.framesAllocating),
                     static_cast<unsigned long long>(t.mostInAFrame));
    else
        std::fprintf(out, ", allocations not counted in this build");
    std::fprintf(out, "\n");
}

void FrameStats::Print(std::FILE* out) const {
    PrintTotals(out, "all frames", m_all);
    PrintTotals(out, "in play", m_play);
    PrintTotals(out, "steady play", m_steady);
    if (m_trace) m_trace->Print(out);
}

} // namespace app
