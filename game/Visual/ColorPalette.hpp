#pragma once
// ColorPalette: a data asset of colour sets for a level's look. Each entry (ColorBP) pairs a
// block colour with the two colours of the background gradient. ColorController walks a
// shuffled copy of it; the asset itself is never reordered.
//
//   {"type": "ColorPalette", "fields": {"colors": [
//     {"blockColor": "#F4A259", "TopColor": "#8EC5FC", "BottomColor": "#E0C3FC"}, ...]}}

#include "engine/core/Assets.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"

#include <vector>

// One palette entry.
struct ColorBP {
    engine::Color blockColor;
    engine::Color TopColor;
    engine::Color BottomColor;

    static void Reflect(engine::ClassBuilder<ColorBP>& c) {
        c.Field("blockColor", &ColorBP::blockColor)
            .Field("TopColor", &ColorBP::TopColor)
            .Field("BottomColor", &ColorBP::BottomColor);
    }
};

class ColorPalette : public engine::ScriptableObject {
public:
    std::vector<ColorBP> colors;

    // Authoring aid: the alpha of all three colours of every entry := 255. The components are
    // floats, so 255 lies far above the usual opaque 1; palettes stored after it carry it.
    void FixColorAlpha();
    // Reports a palette of fewer than two entries (the walk needs two), naming the file.
    void OnLoaded() override;

    static void Reflect(engine::ClassBuilder<ColorPalette>& c) {
        c.Field("colors", &ColorPalette::colors);
        c.Handler("FixColorAlpha", &ColorPalette::FixColorAlpha);
    }
};
