#pragma once
// CollectableController: on every block (an object tagged "Rock" with a rigid body and a mesh
// renderer). The first time a block becomes active it registers as a possible rival target in
// SceneHolder::Collectables and, when `spawner` is set, leaves a respawn point where it stands.
// A block that is switched off leaves the target list and returns to its own colour; a gate
// blends it toward a team colour through the material's "_ColorChange"/"_SecondColor"; a hole
// retires it (SetDisable: off 2 s later, back to its pool).

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Pool/PoolID.hpp"

class CollectableController : public engine::MonoBehaviour {
public:
    // Leave a respawn point (CheckCubes) at the place where the block first becomes active.
    bool spawner = false;
    // The pool that respawn point takes its blocks from.
    PoolID spawnid = PoolID::LightOrangeMid;
    // The second colour the block takes on for each team.
    engine::Color orange{1.f, 0.62f, 0.26f, 1.f};
    engine::Color green{0.11f, 0.82f, 0.63f, 1.f};
    engine::Color purple{0.64f, 0.45f, 0.95f, 1.f};
    engine::Color blue{0.33f, 0.63f, 1.f, 1.f};
    // Switches the block off 2 s from now (a hole took it). Cancelled if the block is switched
    // off earlier, so a delay can never reach the block's next life out of the pool.
    void SetDisable();
    // Starts the blend toward that team's colour.
    void ChangeColor(ColorType type);
    // The share of the second colour, 0..1.
    void UpdateColor(float a);

    // Bumped each time the block is switched off: a delayed action that captured it can tell
    // whether the block has since gone back to its pool (and maybe out again).
    int lifeCount() const { return m_lives; }
    // The block's own material instance (its mesh renderer's), which carries the blend; taken
    // when the block first becomes active (null before). Owned by the renderer.
    engine::Material* material() const { return mat; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::ClassBuilder<CollectableController>& c);

private:
    engine::Material* Mat();

    engine::Material* mat = nullptr; // the renderer's own instance, taken on first use
    bool m_registered = false;
    int m_lives = 0;
    int m_disableDelay = 0; // the pending SetDisable delay, 0 for none
    engine::Tween m_colorTween;
};
