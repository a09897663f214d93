/*
 * Checks rich text parsing, the text, slider and image widgets, and loading sprites from PNG
 * files. The parser and the hostile-file tests call their functions directly and need no engine;
 * the widget tests build a canvas with one element and read results back through the widget's
 * getters or its rect. Expected values are worked out by hand from the inputs, and the
 * table-driven tests print the failing case with each mismatch.
 */
#include "UiTestSupport.hpp"
#include "engine/core/AllocationCounter.hpp"
#include "engine/core/Assets.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Keeps just the runs, which are what the cases spell out. The copies allocate, so this must stay
// outside any stretch where allocations are counted.
std::vector<std::vector<TextRun>> Runs(const std::vector<TextLine>& lines) {
    std::vector<std::vector<TextRun>> out;
    for (const auto& l : lines) out.push_back(l.runs);
    return out;
}

TextRun Styled(std::string text, Color color = Color::White(), float size = 20, bool bold = false, bool italic = false) {
    return {std::move(text), color, size, bold, italic};
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
    const Color w = Color::White();
    const Color red{1, 0, 0, 1};
    // Alpha 80 in hex is 128 of 255, about 0.502, so the expected value is written as that
    // fraction and not as 0.5.
    const Color half{0, 1, 0, 128.f / 255.f};
    struct Case {
        const char* text;
        std::vector<std::vector<TextRun>> expected;
    };
    // The rules behind the cases: a tag that is unknown, has a bad value or closes nothing stays
    // as literal text; an unclosed tag styles everything to the end; a style carries over a line
    // break; and a trailing break yields one more line with no runs.
    const std::vector<Case> cases = {
        {"plain", {{Styled("plain")}}},
        {"a <b>bold</b> word", {{Styled("a "), Styled("bold", w, 20, true), Styled(" word")}}},
        {"<color=#FF0000>red</color>", {{Styled("red", red)}}},
        {"<color=#00FF0080>x</color>", {{Styled("x", half)}}},
        {"<size=40>big <b>and bold</b></size>", {{Styled("big ", w, 40), Styled("and bold", w, 40, true)}}},
        {"<b><i>both</i></b>", {{Styled("both", w, 20, true, true)}}},
        {"one\ntwo", {{Styled("one")}, {Styled("two")}}},
        {"end\n", {{Styled("end")}, {}}},
        {"<b>across\nlines</b>", {{Styled("across", w, 20, true)}, {Styled("lines", w, 20, true)}}},
        {"1 < 2 > 0", {{Styled("1 < 2 > 0")}}},
        {"<u>not ours</u>", {{Styled("<u>not ours</u>")}}},
        {"</b>stray", {{Styled("</b>stray")}}},
        {"<color=#GG0000>bad</color>", {{Styled("<color=#GG0000>bad</color>")}}},
        {"<size=-3>bad</size>", {{Styled("<size=-3>bad</size>")}}},
        {"<b>unclosed", {{Styled("unclosed", w, 20, true)}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Runs(ParseRichText(c.text, w, 20)), c.expected) << c.text;
    // With the last argument false, tags are not interpreted and come out as plain text in a
    // single run.
    EXPECT_EQ(Runs(ParseRichText("<b>x</b>", w, 20, false)), (std::vector<std::vector<TextRun>>{{Styled("<b>x</b>")}}));

    // Parsed one after another into kept lines (longer, shorter, more lines, fewer), each
    // gives the same runs; once the kept lines and the spare have grown to the sequence (two
    // rounds), a third allocates nothing.
    std::vector<TextLine> kept;
    TextSpare spare;
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases) {
            // The count is read right before the parse and compared right after it, ahead of
            // Runs(), whose own copies would otherwise be charged to the parser.
            const uint64_t before = AllocationCount();
            ParseRichText(c.text, w, 20, true, kept, &spare);
            if (round == 2 && AllocationsCounted()) {
                EXPECT_EQ(AllocationCount(), before) << c.text;
            }
            EXPECT_EQ(Runs(kept), c.expected) << c.text;
        }
}

class WidgetTest : public ui_test::UiTest {};

TEST_F(WidgetTest, TextReparsesWhenItsTextChanges) {
    auto* text = MakeRect(MakeCanvas()->gameObject(), {})->gameObject()->AddComponent<Text>();
    text->SetText("<b>10</b>$");
    ASSERT_EQ(text->lines().size(), 1u);
    EXPECT_EQ(text->lines()[0].PlainText(), "10$");
    text->SetText("20$");
    EXPECT_EQ(text->lines()[0].PlainText(), "20$");
    // The bold run of the first text must not linger once the new text has no tags.
    EXPECT_FALSE(text->lines()[0].runs[0].bold);
}

TEST_F(WidgetTest, SliderClampsAndDrivesItsFillRect) {
    GameObject* root = MakeRect(MakeCanvas()->gameObject(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 40}})->gameObject();
    // Anchors from 0 to 1 with no extra size make the fill as wide as the root, 400, until the
    // slider narrows it: 10 of 30 gives 400 / 3, about 133.3.
    RectTransform* fill = MakeRect(root, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, "Fill");
    auto* slider = root->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->SetMaxValue(30);
    slider->SetValue(10);
    EXPECT_NEAR(slider->normalizedValue(), 1.f / 3, 1e-6f);
    EXPECT_NEAR(fill->WorldRect().width, 400.f / 3, 1e-3f);
    // The value was 10, so lowering the maximum has to pull it down as well, and the normalized
    // value must be 0 rather than the result of 0 / 0.
    slider->SetMaxValue(0); // the leader's total is 0: max and value 0
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->normalizedValue(), 0);
    EXPECT_EQ(fill->WorldRect().width, 0);
    slider->SetMaxValue(10);
    slider->SetValue(15);
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(WidgetTest, ImageFillAmountStaysWithinZeroAndOne) {
    auto* image = MakeRect(MakeCanvas()->gameObject(), {})->gameObject()->AddComponent<Image>();
    image->SetFillAmount(2.f);
    EXPECT_EQ(image->fillAmount(), 1.f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.f);
}

TEST_F(WidgetTest, SpritesLoadFromPngAndBrokenFilesNameThemselves) {
    std::string err;
    auto sprite = engine->assets().Load<Sprite>("ui/Red3x2.png", &err);
    ASSERT_TRUE(sprite) << err;
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    // Four bytes a pixel: 3 x 2 x 4 = 24. The first two bytes checked below are the red and green
    // of the first pixel.
    ASSERT_EQ(sprite->pixels.size(), 3u * 2 * 4);
    EXPECT_EQ(sprite->pixels[0], 255);
    EXPECT_EQ(sprite->pixels[1], 0);
    // Compares pointers: a second load of the same path returns the sprite already held here, not
    // an equal copy.
    EXPECT_EQ(engine->assets().Load<Sprite>("ui/Red3x2.png"), sprite); // shared

    EXPECT_FALSE(engine->assets().Load<Sprite>("ui/Broken.png", &err));
    EXPECT_NE(err.find("ui/Broken.png: not a readable PNG image"), std::string::npos) << err;
    EXPECT_FALSE(engine->assets().Load<Sprite>("ui/Missing.png", &err));
    EXPECT_NE(err.find("ui/Missing.png: the sprite file does not exist"), std::string::npos) << err;

    auto* image = MakeRect(MakeCanvas()->gameObject(), {})->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    // The element starts at the Layout default of 100 x 100, so a size of 3 x 2 can only have come
    // from the sprite.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(3, 2));
}

// Hostile sprite files: each is refused with one line naming the file, and no decoder buffer
// is sized from what the file claims.
TEST(SpriteFileTest, HostileFilesAreOneLineNamingTheFile) {
    testing_support::TempDir dir;
    std::ifstream in(std::string(BLOCKYARD_TEST_DATA_DIR) + "/ui/Red3x2.png", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cases below overwrite bytes 16 to 19 and cut at 33 and at 12 from the end, so a missing
    // or tiny source file must stop the test here.
    ASSERT_GT(good.size(), 40u);
    // A header claiming 100000 x 2 pixels (the checksum is not looked at before the sides).
    std::string wide = good;
    // A PNG stores its width in bytes 16 to 19, highest byte first: 0x000186A0 = 65536 + 34304 +
    // 160 = 100000. The height stays 2.
    wide[16] = 0, wide[17] = 1, wide[18] = static_cast<char>(0x86), wide[19] = static_cast<char>(0xA0);
    // In the chunk case, 33 bytes are the PNG signature and header chunk, and the last 12 are the
    // end chunk. The chunk put between them declares 0x11 = 17 data bytes, so 21 filler bytes
    // cover its data and 4-byte checksum.
    struct Case {
        const char* name;
        std::string bytes;
        bool folder;
        const char* says;
    } cases[] = {
        {"a folder", "", true, ": the sprite file is a folder"},
        {"empty", "", false, ": not a readable PNG image (not a PNG file)"},
        {"not a PNG", "GIF89a", false, ": not a readable PNG image (not a PNG file)"},
        {"truncated", good.substr(0, good.size() / 2), false, ": not a readable PNG image ("},
        {"sides beyond the limit", wide, false, ": not a readable PNG image (the image is 100000 x 2 pixels; at most 4096 a side)"},
        // Found by the fuzzer: the decoder's complaint quotes the chunk's name, here with a line break.
        {"a chunk named with control bytes", good.substr(0, 33) + std::string("\0\0\0\x11G\r\x1a\n", 8) + std::string(21, 'x') +
                                                  good.substr(good.size() - 12),
         false, ": not a readable PNG image (G\\x0D\\x1A\\x0A PNG chunk not known)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The first case leaves a folder at this path, which would keep the next case from writing
        // a file there.
        std::filesystem::remove_all(dir.path() / "s.png", ec);
        if (c.folder)
            std::filesystem::create_directories(dir.path() / "s.png");
        else
            dir.Write("s.png", c.bytes);
        std::string error;
        EXPECT_EQ(Sprite::LoadPng(dir.File("s.png"), error), nullptr);
        // Finding the text at position 0 means the error starts with it. Cases whose text ends in
        // an open bracket leave the decoder's own wording unchecked.
        EXPECT_EQ(error.rfind(dir.File("s.png") + c.says, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
