#pragma once
// The four teams of an arena; also names block colours.

#include "engine/core/Codecs.hpp"

enum class ColorType { Orange = 0, Purple = 1, Green = 2, Blue = 3 };
BY_ENUM_NAMES(ColorType, "Orange", "Purple", "Green", "Blue")
