/*
 * Eases two shown background colours toward targets taken from a shuffled palette copy. Awake
 * fills the copy, and Reset then sets the indexes and the first target. Three places here move the
 * walk on: Update on arrival, the coroutine on its timer, and BlockColor when its blend wraps.
 * They all set the target through AimBackground, which blends the current pair of entries at
 * m_time, so reading block colours also shifts the background.
 */
#include "game/Visual/ColorController.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <utility>

BY_COMPONENT(ColorController)

namespace {
// Seconds between two steps of the background routine.
constexpr float kStepSeconds = 5.f;
// Squared distance (1e-5 squared, as a float) under which the bottom colour has arrived.
constexpr float kArrived = 9.9999994e-11f;

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

const std::string& TopName() {
    static const std::string name = "_TopColor";
    return name;
}
const std::string& BottomName() {
    static const std::string name = "_BottomColor";
    return name;
}
} // namespace

// The index after i, wrapping at the end: with 3 entries 2 gives 0, and a single entry follows
// itself.
int ColorController::Next(int i) const {
    return i + 1 == static_cast<int>(m_colors.size()) ? 0 : i + 1;
}

void ColorController::Awake() {
    // An unset palette is reported by the loader, one without entries by the palette's own
    // load: the background then stays as it is.
    if (!colorPalette || colorPalette->colors.empty()) {
        SetEnabled(false);
        return;
    }
    m_colors = colorPalette->colors; // our own copy: the asset is never reordered
    Reset();
    StartCoroutine(BackgroundRoutine());
}

void ColorController::Reset() {
    const int n = static_cast<int>(m_colors.size());
    if (n == 0)
        return;
    // Sattolo's shuffle: j never equals i, so the result is one cycle and no entry stays.
    for (int i = n - 1; i >= 1; --i)
        std::swap(m_colors[static_cast<size_t>(i)],
                  m_colors[static_cast<size_t>(engine::Random::Range(0, i))]);
    // One delta below zero, so that the first BlockColor read lands on 0 and returns the first
    // entry's pure block colour.
    m_time = -delta;
    nextColor();
    m_blockIndexFrom = 0;
    m_blockIndexTo = Next(0);
    m_bgIndexFrom = 0;
    m_bgIndexTo = Next(0);
    m_bgTopColor = m_colors[0].TopColor;
    m_bgBottomColor = m_colors[0].BottomColor;
}

void ColorController::AimBackground() {
    // m_time is negative between Reset and the first read; the clamp keeps the blend from running
    // out past the first entry.
    const float t = std::clamp(m_time, 0.f, 1.f);
    const ColorBP& from = m_colors[static_cast<size_t>(m_bgIndexFrom)];
    const ColorBP& to = m_colors[static_cast<size_t>(m_bgIndexTo)];
    m_topBGTo = Blend(from.TopColor, to.TopColor, t);
    m_bottomBGTo = Blend(from.BottomColor, to.BottomColor, t);
}

void ColorController::nextColor() {
    const int n = static_cast<int>(m_colors.size());
    if (n == 0)
        return;
    m_bgIndexFrom = m_bgIndexFrom + 1 >= n ? 0 : m_bgIndexFrom + 1;
    m_bgIndexTo = Next(m_bgIndexFrom);
    AimBackground();
    ++m_steps;
}

engine::Color ColorController::BlockColor() {
    if (m_colors.empty())
        return engine::Color::White();
    m_time += delta;
    // With delta 0.25 the reads blend at 0, 0.25, 0.5, 0.75 and 1, then wrap to 0. The old target
    // becomes the new start, so the colour does not jump.
    if (m_time > 1.f) {
        m_time = 0.f;
        m_blockIndexFrom = Next(m_blockIndexFrom);
        m_blockIndexTo = Next(m_blockIndexFrom);
        m_bgIndexFrom = Next(m_bgIndexFrom);
        m_bgIndexTo = Next(m_bgIndexFrom);
    }
    AimBackground();
    const float t = std::clamp(m_time, 0.f, 1.f);
    return Blend(m_colors[static_cast<size_t>(m_blockIndexFrom)].blockColor,
                 m_colors[static_cast<size_t>(m_blockIndexTo)].blockColor, t);
}

void ColorController::Update() {
    // Capped at 1, so that a long frame lands on the target instead of overshooting it.
    const float k = std::clamp(engine::Time::deltaTime * bgTransitionSpeed, 0.f, 1.f);
    m_bgTopColor = Blend(m_bgTopColor, m_topBGTo, k);
    m_bgBottomColor = Blend(m_bgBottomColor, m_bottomBGTo, k);
    const float dr = m_bgBottomColor.r - m_bottomBGTo.r, dg = m_bgBottomColor.g - m_bottomBGTo.g;
    const float db = m_bgBottomColor.b - m_bottomBGTo.b, da = m_bgBottomColor.a - m_bottomBGTo.a;
    if (dr * dr + dg * dg + db * db + da * da < kArrived)
        nextColor();
    if (backgroundMat) {
        backgroundMat->SetColor(TopName(), m_bgTopColor);
        backgroundMat->SetColor(BottomName(), m_bgBottomColor);
    }
}

engine::Coroutine ColorController::BackgroundRoutine() {
    for (;;) {
        // Waits first, since Reset has already set a target.
        co_await engine::WaitForSeconds{kStepSeconds};
        nextColor();
    }
}
