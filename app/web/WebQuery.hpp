#pragma once
// The page's options: the desktop program's command line where it makes sense in a browser,
// read from the page's query string (index.html?autoplay=1&levels=2&seed=7).
//
//   autoplay, headless, show-fps, dev-keys   flags: no value, 1/0 or true/false
//   levels=N, frames=N                       whole numbers from 1 up
//   seed=S                                   a whole number from 0 up (at most 19 digits)
//   log-level=L                              trace, debug, info, warning, error or off
//   scene=NAME                               letters, digits, '_' and '-'
//
// `headless` simulates without drawing (the benchmark page). A query the page cannot use (an
// unknown or repeated key, a bad value or escape, a very long query) is an error naming the
// key and the value; the page then shows it and starts nothing.

#include <cstdint>
#include <string>

namespace app {

struct WebOptions {
    bool autoplay = false;
    bool headless = false;
    bool showFps = false;
    bool devKeys = false;
    int levels = 0;
    int frames = 0;
    uint64_t seed = 0;
    bool seeded = false;
    std::string logLevel = "info";
    std::string scene;
};

// Parses `query` ("?a=1&b", the leading '?' optional, empty for none). False with `error`.
bool ParseWebQuery(const std::string& query, WebOptions& out, std::string& error);

} // namespace app
