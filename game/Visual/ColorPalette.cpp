/*
 * Implements the palette's alpha rewrite and its check after loading, which logs an error but
 * changes nothing.
 */
#include "game/Visual/ColorPalette.hpp"

#include "engine/core/Log.hpp"

BY_STRUCT(ColorBP)
BY_ASSET(ColorPalette)

namespace {
// The alpha FixColorAlpha writes (a byte's full value).
constexpr float kFixedAlpha = 255.f;
} // namespace

void ColorPalette::FixColorAlpha() {
    // By reference, so that the asset's own entries change, not copies.
    for (ColorBP& entry : colors) {
        entry.blockColor.a = kFixedAlpha;
        entry.TopColor.a = kFixedAlpha;
        entry.BottomColor.a = kFixedAlpha;
    }
}

void ColorPalette::OnLoaded() {
    if (colors.size() < 2)
        engine::Log::Error(assetPath + ": colors: a palette needs at least two entries, it has " +
                           std::to_string(colors.size()));
}
