#pragma once
// The one reader of JSON from outside the game: asset files (scenes, prefabs, materials, data
// assets, project.json) and JSON text kept in the store. Total: any bytes give either a value
// or an error naming the file (or key), the line and the column; nothing it reads throws or
// aborts. Numbers too large for a double, invalid UTF-8, truncated or empty text, a folder in
// place of a file and nesting deeper than kMaxJsonDepth are all errors.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Deeper nesting than this is refused before parsing, so that no reader walking the value
// recursively can run out of stack.
inline constexpr int kMaxJsonDepth = 128;
// Larger files are refused without reading them whole (no asset comes near this).
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{64} << 20;

// Where and why a JSON text could not be read.
struct JsonError {
    std::string file;        // the path (or the store key) as the caller named it
    std::size_t line = 0;    // 1-based; 0 when the fault is not at a place in the text
    std::size_t column = 0;  // 1-based, in bytes
    std::string what;        // "not valid JSON (...)", "the file cannot be opened (...)", ...
    // "file:line:column: what", or "file: what" when there is no place. Plain ASCII: bytes
    // that are not are written as \xHH.
    std::string Text() const;
};

// A value, or the error that stopped it. Must be looked at before use.
class JsonResult {
public:
    static JsonResult Value(nlohmann::json v);
    static JsonResult Error(JsonError e);

    explicit operator bool() const { return m_ok; }
    const nlohmann::json& value() const& { return m_value; }
    nlohmann::json&& value() && { return std::move(m_value); }
    const JsonError& error() const { return m_error; }

private:
    bool m_ok = false;
    nlohmann::json m_value;
    JsonError m_error;
};

// `s` with every byte outside printable ASCII written as \xHH: text from a hostile file (a
// name, a decoder's complaint quoting the file's bytes) made fit for a one-line error.
std::string Printable(std::string_view s);

// Reads and parses the file at `path` (named so in errors).
JsonResult ReadJsonFile(const std::string& path);
// Parses `text`; `name` (a file or a store key) is what errors name.
JsonResult ParseJsonText(std::string_view text, const std::string& name);

} // namespace engine
