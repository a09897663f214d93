/*
 * Turns the page's query string into a WebOptions, or into one error text. ParseWebQuery walks the
 * query from '&' to '&', cuts a part at its first '=', decodes both halves and lets the branch for
 * the key check the value and store it. The first part that fails ends the walk with false. Fields
 * stored by earlier parts keep their new values then, so a caller has to drop the options on
 * false.
 */
#include "app/web/WebQuery.hpp"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

namespace app {

namespace {

// Measured after the leading '?' is dropped but before decoding, so "%20" counts as three
// characters.
constexpr size_t kMaxQuery = 2048;
// Lies below the int maximum of 2147483647, which keeps the narrowing cast in Count exact.
constexpr long kMaxCount = 100000000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as forms write it ('+' is a space). False on a broken escape.
bool Decode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') out += ' ';
        else if (in[i] == '%') {
            // Both digits must exist: "%4" fails because 0 + 2 >= 2, while "%41" passes.
            if (i + 2 >= in.size()) return false;
            const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // For "%2F", hi is 2 and lo is 15, which gives byte 47, '/'. Decoded bytes are not
            // scanned again, so "%2541" ends as "%41".
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else out += in[i];
    }
    return true;
}

// Printable for an error line: control bytes shown as '?', long values cut.
std::string Shown(const std::string& s) {
    std::string out;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control bytes.
    for (char c : s.substr(0, 60)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 60) out += "...";
    return out;
}

// An empty value means true, so "?headless" and "?headless=" both switch the flag on. Other words
// leave `out` as it was.
bool Flag(const std::string& v, bool& out) {
    if (v.empty() || v == "1" || v == "true") out = true;
    else if (v == "0" || v == "false") out = false;
    else return false;
    return true;
}

bool Count(const std::string& v, int& out) {
    long n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // The pointer test rejects trailing text such as "12x", and r.ec reports a number too big for
    // long. `out` is written only after all tests pass.
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1 || n > kMaxCount) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

bool ParseWebQuery(const std::string& query, WebOptions& out, std::string& error) {
    std::string q = query;
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    if (q.size() > kMaxQuery) {
        error = "the query is " + std::to_string(q.size()) + " characters long (at most " +
                std::to_string(kMaxQuery) + ")";
        return false;
    }
    std::set<std::string> seen;
    size_t start = 0;
    // After a trailing '&' start equals q.size(). That last pass yields an empty part and leaves
    // the loop.
    while (start <= q.size() && !q.empty()) {
        size_t end = q.find('&', start);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == q.size()) break;
            continue;
        }
        const size_t eq = part.find('=');
        std::string key, value;
        // Splitting comes before decoding, so an escaped "%26" or "%3D" stays part of a key or
        // value instead of separating.
        if (!Decode(part.substr(0, eq), key) ||
            (eq != std::string::npos && !Decode(part.substr(eq + 1), value))) {
            error = "?" + Shown(part) + ": a broken %-escape";
            return false;
        }
        const std::string where = "?" + Shown(key) + (eq == std::string::npos ? "" : "=" + Shown(value));
        // Keys are compared decoded, so "seed" and "%73eed" count as the same key.
        if (!seen.insert(key).second) {
            error = where + ": \"" + Shown(key) + "\" is given twice";
            return false;
        }
        bool ok = true;
        std::string why;
        // The comma operator runs last: ok takes Flag's result, and why is filled in even on
        // success but read only when ok is false.
        if (key == "autoplay") ok = Flag(value, out.autoplay), why = "expected 1, 0, true or false";
        else if (key == "headless") ok = Flag(value, out.headless), why = "expected 1, 0, true or false";
        else if (key == "show-fps") ok = Flag(value, out.showFps), why = "expected 1, 0, true or false";
        else if (key == "dev-keys") ok = Flag(value, out.devKeys), why = "expected 1, 0, true or false";
        else if (key == "levels") ok = Count(value, out.levels), why = "\"" + Shown(value) + "\" is not a whole number from 1 up";
        else if (key == "frames") ok = Count(value, out.frames), why = "\"" + Shown(value) + "\" is not a whole number from 1 up";
        else if (key == "seed") {
            why = "\"" + Shown(value) + "\" is not a whole number from 0 up";
            // Nineteen nines are still below 2^64, so the conversion below cannot overflow and its
            // result needs no check.
            ok = !value.empty() && value.size() <= 19 &&
                 std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (ok) {
                std::from_chars(value.data(), value.data() + value.size(), out.seed);
                // Tells "seed=0" apart from no seed at all, since both leave the number 0.
                out.seeded = true;
            }
        } else if (key == "log-level") {
            static const std::vector<std::string> levels = {"trace", "debug", "info", "warning", "error", "off"};
            // main does not look at what ParseLogLevel returns, so an unknown name has to be
            // stopped here.
            ok = std::find(levels.begin(), levels.end(), value) != levels.end();
            why = "expected trace, debug, info, warning, error or off";
            if (ok) out.logLevel = value;
        } else if (key == "scene") {
            // Neither '.' nor '/' passes, so the path main builds from the name stays directly
            // inside "scenes/".
            ok = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            });
            why = "a scene name has letters, digits, '_' and '-' only";
            if (ok) out.scene = value;
        } else {
            error = where + ": unknown option \"" + Shown(key) +
                    "\" (autoplay, levels, seed, frames, headless, show-fps, dev-keys, log-level, scene)";
            return false;
        }
        if (!ok) {
            error = where + ": " + why;
            return false;
        }
        if (end == q.size()) break;
    }
    return true;
}

} // namespace app
