/*
 * Pairs two ints, converts them to and from the engine's float vector, and adds in place.
 */
#pragma once
// A two-component integer vector; converting from floats truncates toward zero.

#include "engine/core/Math.hpp"

namespace Kestrun::Utility {

class MirvVector2Int {
public:
    MirvVector2Int(int x, int y) : X(x), Y(y) {}
    explicit MirvVector2Int(const engine::Vector2& v) { SetFromVector2(v); }

    engine::Vector2 GetVector2() const { return {static_cast<float>(X), static_cast<float>(Y)}; }
    // (1.9, -1.9) becomes (1, -1). Each component must fit an int once truncated, or the cast is
    // undefined.
    void SetFromVector2(const engine::Vector2& v) {
        X = static_cast<int>(v.x);
        Y = static_cast<int>(v.y);
    }
    void Add(const MirvVector2Int& other) {
        X += other.X;
        Y += other.Y;
    }

    int X = 0;
    int Y = 0;
};

} // namespace Kestrun::Utility
