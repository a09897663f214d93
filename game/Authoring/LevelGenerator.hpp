#pragma once
// LevelGenerator: lays out objects from the pixels of a layout PNG (LayoutImage.hpp). For
// every pixel (x, y) that is not fully transparent, each mapping whose colour equals the pixel
// makes one object at world (x, 0, y): taken from the mapping's pool while the game plays, a
// copy of the mapping's `obj` while authoring. The objects become children of the generator
// (keeping their world place) and are listed in `created`; the next Generate destroys them
// first. Nothing in a running level calls Generate: the authoring tool does, and writes the
// result into the level's scene file.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Authoring/ColorToPrefab.hpp"
#include "game/Authoring/LayoutImage.hpp"

#include <string>
#include <vector>

class LevelGenerator : public engine::MonoBehaviour {
public:
    // The layout PNG, asset-relative (or absolute).
    std::string map;
    std::vector<ColorToPrefab> colormappings;
    // The objects made by the last generation.
    std::vector<engine::Ref<engine::GameObject>> created;

    // Reads `map` and lays it out; false with a one-line error naming the file when the image
    // cannot be read (nothing is destroyed or made then).
    bool Generate(std::string* error = nullptr);
    // Lays out an image already read (the tool reads it once, checks it, then generates).
    void Generate(const Authoring::LayoutImage& image);

    // One object the layout asks for: pixel (x, y) and the index of the mapping it matched.
    struct Placement {
        int x, y;
        size_t mapping;
    };
    // What Generate makes, in its order (x outer, y inner, mappings in order), without making
    // it. The authoring tool writes these into a scene file.
    static std::vector<Placement> Layout(const Authoring::LayoutImage& image,
                                         const std::vector<ColorToPrefab>& mappings);

    static void Reflect(engine::ClassBuilder<LevelGenerator>& c) {
        c.Field("map", &LevelGenerator::map)
            .Field("colormappings", &LevelGenerator::colormappings)
            .Field("created", &LevelGenerator::created);
    }

private:
    void GenerateTile(const Authoring::LayoutImage& image, int x, int y);
};
