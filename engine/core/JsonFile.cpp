// Parsing goes through nlohmann's SAX interface with a DOM builder whose error hook records
// the position and message instead of throwing, so range errors (a number too large for a
// double) come back with their place like syntax errors do.

#include "engine/core/JsonFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

using Json = nlohmann::json;

// The 1-based line and column of the byte at `offset` (clamped to the text).
void PlaceOf(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
    if (offset > text.size()) offset = text.size();
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = offset - lineStart + 1;
}

// nlohmann's messages start "[json.exception.parse_error.101] parse error at line 1, column
// 3: "; the place is reported by us, so only the reason is kept.
std::string Reason(const std::string& what) {
    std::string r = what;
    if (!r.empty() && r[0] == '[') {
        const auto close = r.find("] ");
        if (close != std::string::npos) r = r.substr(close + 2);
    }
    if (r.rfind("parse error", 0) == 0) {
        const auto colon = r.find(": ");
        if (colon != std::string::npos) r = r.substr(colon + 2);
    }
    return r;
}

// Offset of the first opening bracket nested deeper than kMaxJsonDepth, or npos.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

class RecordingDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit RecordingDomParser(Json& root) : json_sax_dom_parser(root, false) {}
    // `position` counts the bytes read. A syntax error (ids 1xx) is at the last byte read; a
    // value out of range is reported after its whole token, `lastToken`, and is placed at its
    // first byte.
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) {
        failed = true;
        if (ex.id < 200)
            errorAt = position > 0 ? position - 1 : 0;
        else
            errorAt = position >= lastToken.size() ? position - lastToken.size() : 0;
        message = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t errorAt = 0;
    std::string message;
};

} // namespace

// Bytes outside printable ASCII become \xHH, so that an error about invalid UTF-8 is itself
// valid text for every log sink and JSON writer.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string JsonError::Text() const {
    std::string out = Printable(file);
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    return out + ": " + Printable(what);
}

JsonResult JsonResult::Value(Json v) {
    JsonResult r;
    r.m_ok = true;
    r.m_value = std::move(v);
    return r;
}

JsonResult JsonResult::Error(JsonError e) {
    JsonResult r;
    r.m_error = std::move(e);
    return r;
}

JsonResult ParseJsonText(std::string_view text, const std::string& name) {
    JsonError err;
    err.file = name;
    if (const std::size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
        PlaceOf(text, deep, err.line, err.column);
        err.what = "not valid JSON (nested deeper than " + std::to_string(kMaxJsonDepth) + " levels)";
        return JsonResult::Error(std::move(err));
    }
    try {
        Json value;
        RecordingDomParser sax(value);
        Json::sax_parse(text.begin(), text.end(), &sax);
        if (!sax.failed) return JsonResult::Value(std::move(value));
        PlaceOf(text, sax.errorAt, err.line, err.column);
        err.what = "not valid JSON (" + Reason(sax.message) + ")";
    } catch (const std::exception& e) { // only memory exhaustion is left to throw
        err.what = std::string("not valid JSON (") + e.what() + ")";
    }
    return JsonResult::Error(std::move(err));
}

JsonResult ReadJsonFile(const std::string& path) {
    namespace fs = std::filesystem;
    JsonError err;
    err.file = path;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        err.what = "the file cannot be opened (it is a folder)";
        return JsonResult::Error(std::move(err));
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        err.what = std::string("the file cannot be opened (") + std::strerror(errno) + ")";
        return JsonResult::Error(std::move(err));
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        text.append(buf, n);
        if (text.size() > kMaxJsonFileBytes) {
            err.what = "the file is larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
            return JsonResult::Error(std::move(err));
        }
        if (n < sizeof buf) break;
    }
    if (std::ferror(f.get())) {
        err.what = std::string("the file cannot be read (") + std::strerror(errno) + ")";
        return JsonResult::Error(std::move(err));
    }
    return ParseJsonText(text, path);
}

} // namespace engine
