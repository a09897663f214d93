/*
 * Turns label text into lines of styled runs in one left-to-right scan. ParseRichText finds the
 * line breaks and tags, while a Parser keeps the open styles and writes the runs. Text before a
 * tag is appended before the tag takes effect, so it gets the style in force where it stood.
 * Output vectors are overwritten from the front, and Finish must run last to drop what an earlier,
 * longer text left behind.
 */
#include "engine/ui/RichText.hpp"

#include <charconv>
#include <cstdlib>

namespace engine {

std::string TextLine::PlainText() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

namespace {

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#') return false;
    v.remove_prefix(1);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checks every digit first, since hex gives -1 for anything else and the two helpers below
    // would calculate with it.
    for (char c : v)
        if (hex(c) < 0) return false;
    auto byte = [&](size_t i) { return float(hex(v[i]) * 16 + hex(v[i + 1])) / 255.f; };
    // Times 17 repeats the digit, so #F80 reads as #FF8800: 15 becomes 255 and 8 becomes 136.
    auto nibble = [&](size_t i) { return float(hex(v[i]) * 17) / 255.f; };
    if (v.size() == 6 || v.size() == 8) {
        out = {byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 1.f};
        return true;
    }
    if (v.size() == 3) {
        out = {nibble(0), nibble(1), nibble(2), 1.f};
        return true;
    }
    return false;
}

bool ParseColorValue(std::string_view v, Color& out) {
    // Strips one pair of matching quotes. The length test keeps a lone quote from counting as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, out)) return true;
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {{"white", {1, 1, 1}},      {"black", {0, 0, 0}},
                                   {"red", {1, 0, 0}},        {"green", {0, 0.5f, 0}},
                                   {"blue", {0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f}},
                                   {"orange", {1, 0.647f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}};
    for (const auto& n : kNames)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

bool ParseSizeValue(std::string_view v, float& out) {
    if (v.ends_with("px")) v.remove_suffix(2);
    if (v.empty()) return false;
    char* end = nullptr;
    // strtof needs a terminated string, which a view does not promise. Comparing end with the
    // string's end rejects trailing characters, as in 40abc, and !(f > 0) turns down zero,
    // negatives and NaN.
    const std::string s(v);
    const float f = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !(f > 0)) return false;
    out = f;
    return true;
}

// Writes into a caller's lines, reusing their storage: lines, runs and run texts already there
// are overwritten in place and the surplus dropped at the end, so parsing a text like the last
// one allocates nothing.
struct Parser {
    Color baseColor;
    float baseSize = 0;
    // Depths rather than flags: after two b tags and one /b the text is still bold.
    int bold = 0, italic = 0;
    std::vector<Color>& colors;
    std::vector<float>& sizes;
    std::vector<TextLine>& lines;
    TextSpare* spare;
    size_t lineCount = 1; // lines[0 .. lineCount) are this text's
    size_t runCount = 0;  // runs of the last of them written so far

    Parser(std::vector<TextLine>& out, TextSpare* parked, std::vector<Color>& colorStack,
           std::vector<float>& sizeStack)
        : colors(colorStack), sizes(sizeStack), lines(out), spare(parked) {
        // The stacks are shared between calls and a text may end with tags still open, so they are
        // emptied here.
        colors.clear();
        sizes.clear();
        // From here on there is at least one line, so lines[lineCount - 1] is valid and an empty
        // text gives one line without runs.
        if (lines.empty()) AddLine();
    }

    // A line or run at the end, a parked one when there is one.
    void AddLine() {
        if (spare && !spare->lines.empty()) {
            lines.push_back(std::move(spare->lines.back()));
            spare->lines.pop_back();
        } else {
            lines.emplace_back();
        }
    }
    void AddRun(std::vector<TextRun>& runs) {
        if (spare && !spare->runs.empty()) {
            runs.push_back(std::move(spare->runs.back()));
            spare->runs.pop_back();
        } else {
            runs.emplace_back();
        }
    }

    void Style(TextRun& r) const {
        r.color = colors.empty() ? baseColor : colors.back();
        r.size = sizes.empty() ? baseSize : sizes.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
    }

    void Append(std::string_view text) {
        if (text.empty()) return;
        auto& runs = lines[lineCount - 1].runs;
        TextRun style;
        Style(style);
        // Joins the previous run when the style is the same, as it is after a tag that was shown
        // as text.
        if (runCount > 0) {
            TextRun& last = runs[runCount - 1];
            if (last.color == style.color && last.size == style.size && last.bold == style.bold &&
                last.italic == style.italic) {
                last.text += text;
                return;
            }
        }
        // Below runs.size() there is an old run to overwrite; it may hold another text and style,
        // so both are set again.
        if (runCount == runs.size()) AddRun(runs);
        TextRun& r = runs[runCount++];
        Style(r);
        r.text.assign(text);
    }

    // Trims the runs past runCount, left by an earlier text or a parked line. It has to come
    // before the step to the next line, which resets runCount.
    void EndLine() {
        auto& runs = lines[lineCount - 1].runs;
        while (runs.size() > runCount) {
            if (spare) spare->runs.push_back(std::move(runs.back()));
            runs.pop_back();
        }
    }
    // Open tags carry over to the new line, since only runCount starts again.
    void NewLine() {
        EndLine();
        if (lineCount == lines.size()) AddLine();
        ++lineCount;
        runCount = 0;
    }
    void Finish() {
        EndLine();
        while (lines.size() > lineCount) {
            if (spare) spare->lines.push_back(std::move(lines.back()));
            lines.pop_back();
        }
    }

    // Applies a tag's inner text ("b", "/color", "size=40"); false when it is not markup.
    bool Tag(std::string_view tag) {
        if (tag == "b") return ++bold, true;
        if (tag == "i") return ++italic, true;
        // A closing tag needs an open one of its own kind, whatever was opened in between: the
        // counters and stacks are independent, so bold and italic may overlap.
        if (tag == "/b") return bold > 0 ? (--bold, true) : false;
        if (tag == "/i") return italic > 0 ? (--italic, true) : false;
        if (tag == "/color") return !colors.empty() ? (colors.pop_back(), true) : false;
        if (tag == "/size") return !sizes.empty() ? (sizes.pop_back(), true) : false;
        if (tag.starts_with("color=")) {
            Color c;
            if (!ParseColorValue(tag.substr(6), c)) return false;
            colors.push_back(c);
            return true;
        }
        if (tag.starts_with("size=")) {
            float s = 0;
            if (!ParseSizeValue(tag.substr(5), s)) return false;
            sizes.push_back(s);
            return true;
        }
        return false;
    }
};

} // namespace

std::vector<TextLine> ParseRichText(std::string_view text, const Color& baseColor, float baseSize, bool rich) {
    std::vector<TextLine> lines;
    ParseRichText(text, baseColor, baseSize, rich, lines);
    return lines;
}

void ParseRichText(std::string_view text, const Color& baseColor, float baseSize, bool rich,
                   std::vector<TextLine>& lines, TextSpare* spare) {
    // The open tags' stacks, kept between calls (per thread) with their storage.
    thread_local std::vector<Color> colors;
    thread_local std::vector<float> sizes;
    Parser p(lines, spare, colors, sizes);
    p.baseColor = baseColor;
    p.baseSize = baseSize;
    size_t i = 0, textStart = 0;
    auto flush = [&](size_t end) { p.Append(text.substr(textStart, end - textStart)); };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            p.NewLine();
            textStart = ++i;
            continue;
        }
        if (rich && c == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            const size_t newline = text.find('\n', i + 1);
            // npos is the largest size_t, so a missing '<' or newline passes these tests. A second
            // '<' before the '>' makes this one plain text, and the scan goes on to the next.
            if (close != std::string_view::npos && close < nextOpen && close < newline) {
                const auto inner = text.substr(i + 1, close - i - 1);
                // Text before the tag keeps the style in force before it.
                flush(i);
                // If Tag refuses, textStart stays on the '<', so the characters go out later in
                // the unchanged style and join the run just flushed.
                textStart = i;
                if (p.Tag(inner)) { // Tag changes nothing when the text is not markup
                    textStart = i = close + 1;
                    continue;
                }
            }
        }
        ++i;
    }
    flush(text.size());
    p.Finish();
}

} // namespace engine
