#pragma once
// BallDetector: a team's hole, on its trigger volume. Every collider tagged "Rock" that enters
// is retired (SetDisable) and counted, whatever its colour. After requiredAmount[levelCounter]
// blocks the hole levels up: its "Size" grows by 20 with an out-bounce, it raises ScaleUpgrade
// for its colour (the character of that colour grows), plays its glow, and takes the block that
// caused it out of play at once (collider off, object off 2 s later). Two labels show the
// blocks still needed and the level. total() is what the match ranks and what ends it early.
//
// With `destroy` set the hole writes no labels and counts the level-up block twice (also as the
// first block of the new level). Once the last entry of requiredAmount has been reached the hole
// still takes and counts blocks but levels up no more.

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/Arena/Holes/HoleScriptable.hpp"
#include "game/Data/ColorType.hpp"

#include <memory>

class BallDetector : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> _animator; // its float "Size" drives the hole's visual size
    ColorType _colorType = ColorType::Orange;
    bool destroy = false;
    engine::Ref<engine::ParticleSystem> glowFX;
    engine::Ref<engine::Text> scaleText; // blocks still needed
    std::shared_ptr<HoleScriptable> holeData;
    engine::Ref<engine::GameObject> DropTXT; // when set, a level-up rewrites the labels
    engine::Ref<engine::Text> DropTXT2;      // the hole's level

    // Every block taken in this level: what the match ranks and what ends it early.
    int total() const { return totalCounter; }
    // The level index (shown as level() + 1).
    int level() const { return levelCounter; }
    // Blocks taken since the last level-up.
    int blocksThisLevel() const { return cubecounter; }

    void UpdateSize(float a);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<BallDetector>& c);

private:
    // requiredAmount[levelCounter], or 0 once the hole's levels are used up (or it has no data).
    int Required() const;
    // Tweens "Size" from its value now to that value + `by` over 2.3 s with an out-bounce.
    void Grow(float by);
    // Sets the label (when there is one) to the printf-style text.
    static void SetText(const engine::Ref<engine::Text>& label, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // Tests put a hole at a standing directly (a ranking at 500 blocks) through this; no game
    // code writes a hole's counts.
    friend struct BallDetectorTestAccess;

    int cubecounter = 0;  // blocks since the last level-up
    int levelCounter = 0; // level index
    int totalCounter = 0; // every block taken in this level
};
