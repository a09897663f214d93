/*
 * Builds highlighters with chosen active colours and applies the component registration macro to
 * the type.
 */
#include "game/Authoring/HierarchyHighlighter.hpp"

namespace Scripts::Utility {

HierarchyHighlighter::HierarchyHighlighter(const engine::Color& background) {
    Background_Color = background;
}

// The inactive colours and style are not touched, so they keep the header's defaults.
HierarchyHighlighter::HierarchyHighlighter(const engine::Color& background, const engine::Color& text,
                                           FontStyle style) {
    Background_Color = background;
    Text_Color = text;
    TextStyle = style;
}

} // namespace Scripts::Utility

using Scripts::Utility::HierarchyHighlighter;
BY_COMPONENT(HierarchyHighlighter)
