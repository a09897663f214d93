/*
 * Flattens rows of four-byte pixels into one buffer and writes it with stb_image_write, whose
 * implementation is compiled here with static linkage.
 */
#include "AuthoringTestSupport.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace authoringtest {

void WritePng(const std::string& path, const std::vector<std::vector<Rgba>>& rows) {
    const int h = static_cast<int>(rows.size());
    // With no rows the width is 0, and rows[0] is not read.
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    std::vector<uint8_t> px;
    for (const auto& row : rows)
        for (const auto& p : row)
            px.insert(px.end(), p.begin(), p.end());
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) << path;
}

} // namespace authoringtest
