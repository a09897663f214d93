#pragma once
// ColorToPrefab: one mapping of a layout generator: the pixel colour it stands for, the pool
// to take from while the game plays, and the object template copied while authoring. Write
// colours as "#RRGGBB" or "#RRGGBBAA": a pixel matches only when all four channels are equal.

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Pool/PoolID.hpp"

struct ColorToPrefab {
    engine::Color color;
    PoolID prefab = PoolID::LightOrangeMid;
    engine::Ref<engine::GameObject> obj;

    static void Reflect(engine::ClassBuilder<ColorToPrefab>& c) {
        c.Field("color", &ColorToPrefab::color)
            .Field("prefab", &ColorToPrefab::prefab)
            .Field("obj", &ColorToPrefab::obj);
    }
};
