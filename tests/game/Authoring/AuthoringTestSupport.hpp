#pragma once
// Small PNG files written on the spot for the layout tests.

#include "TestSupport.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace authoringtest {

using Rgba = std::array<uint8_t, 4>;

// Writes `rows` (top row first) as a PNG; every row has the same width.
void WritePng(const std::string& path, const std::vector<std::vector<Rgba>>& rows);

} // namespace authoringtest
