#pragma once
// HierarchyHighlighter: marks a scene object with the colours and font style under which an
// editor's object list shows it. The game draws nothing with it; it is kept, loaded and saved
// with the scene like any component, so authoring tools can show it.

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

namespace Scripts::Utility {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
BY_ENUM_NAMES(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")

class HierarchyHighlighter : public engine::MonoBehaviour {
public:
    static constexpr engine::Color DEFAULT_BACKGROUND_COLOR{0.76f, 0.76f, 0.76f, 1.f};
    static constexpr engine::Color DEFAULT_BACKGROUND_COLOR_INACTIVE{0.306f, 0.396f, 0.612f, 1.f};
    static constexpr engine::Color DEFAULT_TEXT_COLOR{0.f, 0.f, 0.f, 1.f};

    engine::Color Text_Color = DEFAULT_TEXT_COLOR;
    FontStyle TextStyle = FontStyle::Normal;
    engine::Color Background_Color = DEFAULT_BACKGROUND_COLOR;
    bool Custom_Inactive_Colors = false;
    engine::Color Text_Color_Inactive = DEFAULT_TEXT_COLOR;
    FontStyle TextStyle_Inactive = FontStyle::Normal;
    engine::Color Background_Color_Inactive = DEFAULT_BACKGROUND_COLOR_INACTIVE;

    // Every field at its default.
    HierarchyHighlighter() = default;
    // The defaults with another background.
    explicit HierarchyHighlighter(const engine::Color& background);
    // The defaults with another background, text colour and font style.
    HierarchyHighlighter(const engine::Color& background, const engine::Color& text,
                         FontStyle style = FontStyle::Normal);

    static void Reflect(engine::ClassBuilder<HierarchyHighlighter>& c) {
        c.Field("Text_Color", &HierarchyHighlighter::Text_Color)
            .Field("TextStyle", &HierarchyHighlighter::TextStyle)
            .Field("Background_Color", &HierarchyHighlighter::Background_Color)
            .Field("Custom_Inactive_Colors", &HierarchyHighlighter::Custom_Inactive_Colors)
            .Field("Text_Color_Inactive", &HierarchyHighlighter::Text_Color_Inactive)
            .Field("TextStyle_Inactive", &HierarchyHighlighter::TextStyle_Inactive)
            .Field("Background_Color_Inactive", &HierarchyHighlighter::Background_Color_Inactive);
    }
};

} // namespace Scripts::Utility
