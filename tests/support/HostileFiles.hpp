#pragma once
// The table of hostile files every JSON reader is tested with: a number too large for a double,
// a folder in place of the file, invalid UTF-8, a truncated file, an empty file and nesting
// deeper than the reader allows.

#include "TestSupport.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Hostile {
    const char* name;
    std::string text;  // the file's bytes; unused when `folder`
    bool folder;       // a folder stands where the file should be
    std::string error; // the error says "<file><this>": the place, then what is wrong
};

// The table for one reader: the hostile value is put between `before` and `after`, a document
// of that reader's shape.
inline std::vector<Hostile> HostileTable(const std::string& before, const std::string& after) {
    const std::string deep(200, '[');
    // The bracket past the limit: `before` opens some levels itself.
    const auto opened = static_cast<size_t>(std::count(before.begin(), before.end(), '[') +
                                            std::count(before.begin(), before.end(), '{'));
    return {
        {"a number beyond a double", before + "1e309" + after, false,
         ":1:" + std::to_string(before.size() + 1) + ": not valid JSON (number overflow parsing '1e309')"},
        {"a negative number beyond a double", before + "-1e309" + after, false,
         ":1:" + std::to_string(before.size() + 1) + ": not valid JSON (number overflow parsing '-1e309')"},
        {"a folder", "", true, ": the file cannot be opened (it is a folder)"},
        {"invalid UTF-8", before + "\"a\xff\xfe\"" + after, false,
         ":1:" + std::to_string(before.size() + 3) + ": not valid JSON (syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"a\\xFF')"},
        {"truncated", before.substr(0, before.size() - 1), false,
         ":1:" + std::to_string(before.size()) + ": not valid JSON (syntax error while parsing"},
        {"empty", "", false, ":1:1: not valid JSON (syntax error while parsing value - unexpected end of input"},
        {"nested too deep", before + deep + after, false,
         ":1:" + std::to_string(before.size() + 129 - opened) + ": not valid JSON (nested deeper than 128 levels)"},
    };
}

inline void PlaceHostile(const testing_support::TempDir& dir, const std::string& rel, const Hostile& h) {
    std::error_code ec;
    std::filesystem::remove_all(dir.path() / rel, ec);
    if (h.folder)
        std::filesystem::create_directories(dir.path() / rel / "inside");
    else
        dir.Write(rel, h.text);
}

} // namespace testing_support
