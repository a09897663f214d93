/*
 * Turns an entry's value into tagged text and back: a kind letter, a colon, then the value, so the
 * integer 42 becomes "i:42". The key is not part of the text, and decoding leaves `out.key` for
 * the caller to fill. Decoding writes to `out` only once the whole text has passed its checks;
 * otherwise it sets `error` and returns false.
 */
#include "engine/prefs/PrefsText.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string EncodePrefsValue(const PrefsStore::Entry& e) {
    switch (e.kind) {
    case PrefsStore::Kind::Int: return "i:" + std::to_string(e.i);
    case PrefsStore::Kind::Float: {
        // The longest finite value takes 24 characters, as in -1.7976931348623157e+308; with the
        // tag and the terminator that is 27.
        char buf[40];
        // 17 significant digits: the double reads back exactly.
        std::snprintf(buf, sizeof buf, "f:%.17g", e.f);
        return buf;
    }
    // Stored without escaping, since only the first two characters are the tag: "a:b" becomes
    // "s:a:b" and reads back whole.
    case PrefsStore::Kind::String: return "s:" + e.s;
    }
    return "s:";
}

bool DecodePrefsValue(const std::string& text, PrefsStore::Entry& out, std::string& error) {
    if (text.size() < 2 || text[1] != ':') {
        error = "not a stored value (expected i:, f: or s: first)";
        return false;
    }
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    switch (text[0]) {
    case 'i': {
        long long v = 0;
        const auto r = std::from_chars(first, last, v);
        // from_chars stops at the first character it cannot use, so "i:12x" yields 12 with `r.ptr`
        // at the x and is refused here.
        if (first == last || r.ec != std::errc() || r.ptr != last) {
            error = "\"" + text.substr(2) + "\" is not a whole number in range";
            return false;
        }
        out.kind = PrefsStore::Kind::Int;
        out.i = v;
        return true;
    }
    case 'f': {
        // strtod, not from_chars: the locale is "C" in the game, and older libraries lack the
        // floating-point from_chars.
        const std::string digits(first, last);
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(digits.c_str(), &end);
        // strtod skips leading white space, which the end check below would not notice.
        const bool spaces = !digits.empty() && (std::isspace(static_cast<unsigned char>(digits.front())) != 0);
        // The finite check refuses "inf" and "nan", and also "1e999", which strtod turns into
        // infinity.
        if (digits.empty() || spaces || end != digits.c_str() + digits.size() || !std::isfinite(v)) {
            error = "\"" + digits + "\" is not a finite number";
            return false;
        }
        out.kind = PrefsStore::Kind::Float;
        out.f = v;
        return true;
    }
    case 's':
        out.kind = PrefsStore::Kind::String;
        out.s.assign(first, last);
        return true;
    default: error = "unknown kind '" + std::string(1, text[0]) + "' (expected i, f or s)"; return false;
    }
}

} // namespace engine
