// The text form of stored values (the browser's storage holds only strings): every value reads
// back exactly, and text edited or damaged outside the game is refused, never misread.

#include "engine/prefs/PrefsText.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::DecodePrefsValue;
using engine::EncodePrefsValue;
using engine::PrefsStore;
using Kind = PrefsStore::Kind;

// Builds an entry to encode. The key is a fixed filler, since these tests compare only the kind
// and the value.
PrefsStore::Entry Make(Kind kind, long long i, double f, std::string s) {
    PrefsStore::Entry e;
    e.key = "k";
    e.kind = kind;
    e.i = i;
    e.f = f;
    e.s = std::move(s);
    return e;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so need a void function.
// After a failed decode the caller compares whatever is in out.
PrefsStore::Entry RoundTrip(const PrefsStore::Entry& in) {
    PrefsStore::Entry out;
    std::string error;
    EXPECT_TRUE(DecodePrefsValue(EncodePrefsValue(in), out, error)) << error;
    return out;
}

TEST(PrefsTextTest, EveryValueReadsBackExactly) {
    for (long long i : {0LL, 1LL, -1LL, 42LL, LLONG_MAX, LLONG_MIN}) {
        const auto e = RoundTrip(Make(Kind::Int, i, 0, ""));
        EXPECT_EQ(e.kind, Kind::Int);
        EXPECT_EQ(e.i, i);
    }
    // 1.0 / 3.0 needs 17 significant digits to read back exactly, and 1e-310 is a denormal.
    for (double f : {0.0, -0.0, 0.1, 1.0 / 3.0, 1e-310, -123456.789, std::numeric_limits<double>::max()}) {
        const auto e = RoundTrip(Make(Kind::Float, 0, f, ""));
        EXPECT_EQ(e.kind, Kind::Float);
        EXPECT_EQ(e.f, f);
        // -0.0 == 0.0 holds, so only the sign bit tells them apart.
        EXPECT_EQ(std::signbit(e.f), std::signbit(f));
    }
    // "i:5" looks like an encoded int but has to stay a string.
    for (const std::string& s : std::vector<std::string>{"", "0", "i:5", "a\nb", std::string("nul\0in", 6), "\xc3\xa9t\xc3\xa9"}) {
        const auto e = RoundTrip(Make(Kind::String, 0, 0, s));
        EXPECT_EQ(e.kind, Kind::String);
        EXPECT_EQ(e.s, s);
    }
}

TEST(PrefsTextTest, DamagedTextIsRefusedWithAReason) {
    // The twenty nines exceed LLONG_MAX (about 9.2e18) and 1e999 exceeds the largest double, so
    // both must be refused, not clamped.
    const char* bad[] = {"", "5", "i", "i:", "i:12x", "i: 12", "i:99999999999999999999", "i:1.5",
                         "f:", "f:abc", "f:1.5.2", "f: 1", "f:inf", "f:nan", "f:1e999", "x:1", ":1"};
    for (const char* text : bad) {
        PrefsStore::Entry out;
        std::string error;
        EXPECT_FALSE(DecodePrefsValue(text, out, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
