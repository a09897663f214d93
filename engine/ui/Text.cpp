#include "engine/ui/Text.hpp"

namespace engine {

void Text::Reflect(ClassBuilder<Text>& c) {
    c.Base<Graphic>();
    c.Field("text", &Text::m_text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("font", &Text::font);
}

const std::vector<TextLine>& Text::lines() const {
    if (m_parsedSize != fontSize || m_parsedText != m_text || !(m_parsedColor == color) || m_parsedRich != richText) {
        m_lines = ParseRichText(m_text, color, fontSize, richText);
        m_parsedText = m_text;
        m_parsedColor = color;
        m_parsedSize = fontSize;
        m_parsedRich = richText;
    }
    return m_lines;
}

BY_COMPONENT(Text)

} // namespace engine
