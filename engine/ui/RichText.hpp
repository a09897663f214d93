#pragma once
// Rich-text markup of UI labels, parsed into styled runs the renderer draws one after another.
//
//   <b>bold</b>  <i>italic</i>  <color=#RRGGBB>...</color> (also #RRGGBBAA, #RGB, or one of
//   the names white, black, red, green, blue, yellow, orange, grey)  <size=48>...</size>
//
// Tags nest. A tag that is not one of these, is malformed, or closes nothing open, is shown as
// the text it is. "\n" breaks the line.

#include "engine/core/Math.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    float size = 0;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextLine {
    std::vector<TextRun> runs; // empty for an empty line
    std::string PlainText() const;
};

// Splits `text` into lines of runs in the base colour and size, applying the markup when
// `rich` is set (otherwise tags are plain text).
std::vector<TextLine> ParseRichText(std::string_view text, const Color& baseColor, float baseSize, bool rich = true);
// Lines and runs a shorter text left over, parked with their storage for a longer one.
struct TextSpare {
    std::vector<TextLine> lines;
    std::vector<TextRun> runs;
};
// The same into `lines`, reusing the storage of the lines, runs and texts already in it (and,
// with `spare`, of those a shorter text parked there): a text no longer than one parsed into
// them before allocates nothing.
void ParseRichText(std::string_view text, const Color& baseColor, float baseSize, bool rich,
                   std::vector<TextLine>& lines, TextSpare* spare = nullptr);

} // namespace engine
