#pragma once
// ColorController: drifts a level's background gradient through a shuffled palette. At
// creation it copies the palette, shuffles the copy so that every entry leaves its place, and
// aims the background at the next entry; the shown colours then ease toward their targets
// every frame ("_TopColor" and "_BottomColor" of the background material), and the background
// moves on one entry every 5 s, or sooner when the bottom colour has arrived. BlockColor
// offers a block colour that blends along the same palette, one `delta` per read.

#include "engine/core/Coroutine.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/graphics/Material.hpp"
#include "game/Visual/ColorPalette.hpp"

#include <memory>
#include <vector>

class ColorController : public engine::MonoBehaviour {
public:
    // The palette asset (at least two entries).
    std::shared_ptr<ColorPalette> colorPalette;
    // How far one BlockColor read advances the blend, as a share of one palette step.
    float delta = 0.1f;
    // The background material ("Background" shader); the shared asset is written.
    std::shared_ptr<engine::Material> backgroundMat;
    // How fast the shown background approaches its target, per second.
    float bgTransitionSpeed = 1.f;

    // Shuffles the copy and restarts the walk.
    void Reset();
    // Moves the background on by one palette entry.
    void nextColor();
    // Advances the block blend by `delta` and returns the blended block colour.
    engine::Color BlockColor();

    void Awake() override;
    void Update() override;

    // The walk, for tests and tools.
    const std::vector<ColorBP>& colors() const { return m_colors; }
    float time() const { return m_time; }
    int blockIndexFrom() const { return m_blockIndexFrom; }
    int blockIndexTo() const { return m_blockIndexTo; }
    int bgIndexFrom() const { return m_bgIndexFrom; }
    int bgIndexTo() const { return m_bgIndexTo; }
    const engine::Color& bgTopColor() const { return m_bgTopColor; }
    const engine::Color& bgBottomColor() const { return m_bgBottomColor; }
    const engine::Color& topBGTo() const { return m_topBGTo; }
    const engine::Color& bottomBGTo() const { return m_bottomBGTo; }
    // How many times nextColor has run since creation.
    int steps() const { return m_steps; }

    static void Reflect(engine::ClassBuilder<ColorController>& c) {
        c.Field("colorPalette", &ColorController::colorPalette).Required()
            .Field("delta", &ColorController::delta).Range(0, 1)
            .Field("backgroundMat", &ColorController::backgroundMat).Required()
            .Field("bgTransitionSpeed", &ColorController::bgTransitionSpeed).Min(0);
    }

private:
    int Next(int i) const;
    void AimBackground();
    engine::Coroutine BackgroundRoutine();

    std::vector<ColorBP> m_colors; // the controller's own shuffled copy of the palette
    float m_time = 0.f;            // blend position within the current step, nominally 0..1
    int m_blockIndexFrom = 0, m_blockIndexTo = 1;
    engine::Color m_bgTopColor, m_bgBottomColor; // shown now
    engine::Color m_topBGTo, m_bottomBGTo;       // moving toward
    int m_bgIndexFrom = 0, m_bgIndexTo = 1;
    int m_steps = 0;
};
