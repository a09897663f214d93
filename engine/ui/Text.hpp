#pragma once
// Text: a rich-text label. The renderer draws lines() run by run, in the label's font (a TTF
// asset path), aligned in the RectTransform. Lines break at "\n"; wrapping long lines to the
// rect's width needs the font's metrics and is the renderer's.

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RichText.hpp"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
BY_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")

class Text : public Graphic {
public:
    // A line's height in font sizes (the bundled DejaVu Sans: ascent + descent).
    static constexpr float kLineHeight = 1.17f;

    Text() { color = Color(0.196f, 0.196f, 0.196f); }

    float fontSize = 36.f;       // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    float lineSpacing = 1.f;     // times the font's line height
    std::string font;            // asset path of a TTF file; empty: the renderer's default
    // A rim drawn behind the glyphs so the text reads on any background; alpha 0: none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2.f;    // canvas units

    // The height the lines take up, in canvas units: each line is kLineHeight times its
    // largest run (the font size for an empty line), times lineSpacing.
    float preferredHeight() const;
    // The part of the RectTransform's rect (local units) the lines cover vertically, placed
    // by the alignment's row; full width. Text taller than the rect spills out of it, as drawn.
    Rect textRect() const;

    const std::string& text() const { return m_text; }
    // Copied into the label's own string, whose storage is kept: a text no longer than one
    // shown before allocates nothing.
    void SetText(std::string_view value) { m_text.assign(value); }

    // The text split into styled runs; re-parsed only when text, colour, size or richText
    // changed since the last call.
    const std::vector<TextLine>& lines() const;
    // Moves on each time lines() parses the text again (what a cached layout checks).
    uint64_t linesGeneration() const {
        lines();
        return m_linesGeneration;
    }

    // The renderer's layout of lines() as last drawn: each run's texture and size in pixels
    // and each line's size, for the pixel scale and the renderer's text generation in `key`.
    // Kept with the label so that one that did not change costs no texture lookups.
    struct DrawnLayout {
        struct Piece {
            int tex, w, h;
        };
        struct Line {
            size_t first = 0, count = 0; // its pieces
            float width = 0, height = 0;
        };
        std::vector<Piece> pieces;
        std::vector<Line> lines;
        float total = 0; // the lines' height
        struct Key {
            const void* renderer = nullptr;
            uint64_t lines = 0, textures = 0;
            float scale = 0, fontSize = 0, lineSpacing = 0;
            bool operator==(const Key&) const = default;
        } key;
    };
    DrawnLayout& drawnLayout() const { return m_drawn; }

    static void Reflect(ClassBuilder<Text>& c);

private:
    std::string m_text;
    mutable std::vector<TextLine> m_lines;
    mutable TextSpare m_spare; // lines and runs a shorter text left, kept for a longer one
    mutable std::string m_parsedText;
    mutable Color m_parsedColor;
    mutable float m_parsedSize = -1;
    mutable bool m_parsedRich = true;
    mutable uint64_t m_linesGeneration = 0;
    mutable DrawnLayout m_drawn;
};

} // namespace engine
