/*
 * Measures and places a label from its parsed lines. preferredHeight and textRect both go through
 * lines(), which parses again when an input has changed, so callers need no update step first.
 */
#include "engine/ui/Text.hpp"

#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

void Text::Reflect(ClassBuilder<Text>& c) {
    c.Base<Graphic>();
    c.Field("text", &Text::m_text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("font", &Text::font)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

float Text::preferredHeight() const {
    float total = 0;
    for (const TextLine& line : lines()) {
        float size = 0;
        for (const TextRun& run : line.runs) size = std::max(size, run.size);
        total += (size > 0 ? size : fontSize) * kLineHeight * lineSpacing;
    }
    return total;
}

Rect Text::textRect() const {
    const RectTransform* rt = rectTransform();
    const Rect box = rt ? rt->rect() : Rect{};
    const float h = preferredHeight();
    // Relies on TextAnchor listing its rows in threes: MiddleCenter is 4, and 4 / 3 gives 1. y
    // grows upward: in a box from -50 to 50, text 40 high has its top at 20 in the middle row.
    const int row = static_cast<int>(alignment) / 3; // 0 upper, 1 middle, 2 lower
    const float top = row == 0 ? box.y + box.height : row == 1 ? box.y + (box.height + h) * 0.5f : box.y + h;
    return {box.x, top - h, box.width, h};
}

const std::vector<TextLine>& Text::lines() const {
    // Colour and size are compared because they are written into the runs; lineSpacing only scales
    // heights. m_parsedSize starts at -1, so the first call with a positive font size parses.
    if (m_parsedSize != fontSize || m_parsedText != m_text || !(m_parsedColor == color) || m_parsedRich != richText) {
        ParseRichText(m_text, color, fontSize, richText, m_lines, &m_spare);
        m_parsedText = m_text;
        m_parsedColor = color;
        m_parsedSize = fontSize;
        m_parsedRich = richText;
        ++m_linesGeneration;
    }
    return m_lines;
}

BY_COMPONENT(Text)

} // namespace engine
