// contact_sheet OUT.png COLUMNS CELL_WIDTH LABEL IMAGE [LABEL IMAGE ...]
//
// Scales every IMAGE to CELL_WIDTH (keeping its shape), lays them out COLUMNS to a row on a
// dark sheet and writes LABEL above each one. A missing or unreadable image leaves its cell
// empty with its label and is reported; the exit code is then 1.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kGap = 12;          // between cells and around the sheet
constexpr int kLabelHeight = 44;  // the strip above each cell
constexpr float kFontPixels = 28.f;
constexpr unsigned char kSheet[3] = {0x1E, 0x22, 0x33};

// One image with its label. A failed load leaves height 0 and rgb empty, so the copying loop in
// main does nothing for it and only the label is drawn.
struct Cell {
    std::string label;
    std::vector<unsigned char> rgb; // CELL_WIDTH x height, or empty
    int height = 0;
};

// Draws text in white straight into the RGB sheet, starting at x with the letters standing on
// baseline. Each glyph is rendered as a coverage bitmap, blended in and freed.
void DrawText(std::vector<unsigned char>& sheet, int width, int height, const stbtt_fontinfo& font,
              const std::string& text, int x, int baseline) {
    const float scale = stbtt_ScaleForPixelHeight(&font, kFontPixels);
    // Kept as a float so that fractional advances add up; only the pixel position is cut to a
    // whole number.
    float pen = static_cast<float>(x);
    // Each byte is taken as one code point from 0 to 255; unsigned keeps the high bytes from
    // turning negative.
    for (unsigned char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        int w = 0, h = 0, ox = 0, oy = 0;
        // ox and oy lead from the pen and baseline to the bitmap's top left corner. A space has no
        // pixels, so w and h are 0 and only the pen moves.
        unsigned char* glyph = stbtt_GetCodepointBitmap(&font, 0, scale, ch, &w, &h, &ox, &oy);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                const int px = static_cast<int>(pen) + ox + gx, py = baseline + oy + gy;
                // Clips at the sheet's edges, not the cell's.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const int a = glyph[gy * w + gx];
                unsigned char* p = &sheet[(static_cast<size_t>(py) * width + px) * 3];
                // Mixes towards white by coverage: a red of 30 at coverage 128 becomes (30 * 127 +
                // 255 * 128) / 255 = 142. Coverage 0 leaves the pixel as it is and 255 makes it
                // white.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * (255 - a) + 255 * a) / 255);
            }
        stbtt_FreeBitmap(glyph, nullptr);
        pen += static_cast<float>(advance) * scale;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The program name and three fixed arguments make four, and the rest must be label and image
    // pairs: argc 6 is one pair, 7 leaves a label without an image.
    if (argc < 6 || (argc - 4) % 2 != 0) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS CELL_WIDTH LABEL IMAGE [LABEL IMAGE ...]\n");
        return 2;
    }
    const std::string out = argv[1];
    // atoi gives 0 for text that is not a number. At least one column keeps the divisions by
    // columns below valid.
    const int columns = std::max(1, std::atoi(argv[2]));
    const int cellWidth = std::clamp(std::atoi(argv[3]), 32, 2048);

    std::ifstream fontFile(CONTACT_SHEET_FONT, std::ios::binary);
    // The font info points into these bytes and does not copy them, so the vector must live as
    // long as the font is used. A file that does not open simply leaves it empty.
    const std::vector<unsigned char> fontData((std::istreambuf_iterator<char>(fontFile)), {});
    stbtt_fontinfo font;
    if (fontData.empty() || !stbtt_InitFont(&font, fontData.data(), 0)) {
        std::fprintf(stderr, "contact_sheet: error: the font %s cannot be read\n", CONTACT_SHEET_FONT);
        return 2;
    }

    int status = 0;
    std::vector<Cell> cells;
    int cellHeight = 0;
    for (int i = 4; i + 1 < argc; i += 2) {
        Cell cell;
        cell.label = argv[i];
        int w = 0, h = 0, n = 0;
        // The final 3 asks for RGB whatever the file holds, which is the layout the resize and the
        // sheet expect; n receives the file's own channel count.
        unsigned char* pixels = stbi_load(argv[i + 1], &w, &h, &n, 3);
        if (!pixels) {
            std::fprintf(stderr, "contact_sheet: error: %s: %s\n", argv[i + 1], stbi_failure_reason());
            status = 1;
        } else {
            // A 1080 x 1920 image at width 270 becomes 1920 * 270 / 1080 = 480 high. A very wide
            // one could round down to 0, so one row is the least.
            cell.height = std::max(1, h * cellWidth / w);
            cell.rgb.resize(static_cast<size_t>(cellWidth) * cell.height * 3);
            stbir_resize_uint8(pixels, w, h, 0, cell.rgb.data(), cellWidth, cell.height, 0, 3);
            stbi_image_free(pixels);
            // The tallest image sets the height of every row; shorter ones sit at the top of their
            // cells.
            cellHeight = std::max(cellHeight, cell.height);
        }
        cells.push_back(std::move(cell));
    }
    // When no image loaded, the empty cells get an upright 9:16 shape, for example 270 x 480.
    if (cellHeight == 0) cellHeight = cellWidth * 16 / 9;

    // Rounds up so that a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // One leading gap, then each cell brings its own: three columns of 270 give 12 + 3 * 282 =
    // 858.
    const int width = kGap + columns * (cellWidth + kGap);
    const int height = kGap + rows * (kLabelHeight + cellHeight + kGap);
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < sheet.size(); i += 3) std::copy(kSheet, kSheet + 3, &sheet[i]);

    for (size_t k = 0; k < cells.size(); ++k) {
        // Cells fill row by row: in three columns of 270, cell 4 has column 1 and row 1, so x is
        // 12 + 282 = 294.
        const int x = kGap + static_cast<int>(k) % columns * (cellWidth + kGap);
        const int y = kGap + static_cast<int>(k) / columns * (kLabelHeight + cellHeight + kGap);
        // The baseline lies 12 pixels above the strip's lower edge, leaving 32 above it for the
        // 28-pixel font.
        DrawText(sheet, width, height, font, cells[k].label, x + 4, y + kLabelHeight - 12);
        // Copied a row at a time, because a cell row is cellWidth * 3 bytes long while the sheet
        // moves on by width * 3.
        for (int row = 0; row < cells[k].height; ++row)
            std::copy_n(&cells[k].rgb[static_cast<size_t>(row) * cellWidth * 3], cellWidth * 3,
                        &sheet[(static_cast<size_t>(y + kLabelHeight + row) * width + x) * 3]);
    }
    // The last argument is the length of a row in bytes; the rows are packed without padding.
    if (!stbi_write_png(out.c_str(), width, height, 3, sheet.data(), width * 3)) {
        std::fprintf(stderr, "contact_sheet: error: %s cannot be written\n", out.c_str());
        return 2;
    }
    // Here the sheet has been written, with 1 if an image failed; 2 is kept for the cases that end
    // without a sheet.
    return status;
}
