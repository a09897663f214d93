// The facade over both backends: what game code sees. The SQLite runs reopen the file before
// reading back, so every value goes through the disk.

#include "engine/prefs/PlayerPrefs.hpp"
#include "TestSupport.hpp"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::PlayerPrefs;
using engine::PrefsStore;
using Kind = PrefsStore::Kind;

// The test parameter: Open picks the store by it, and each TEST_P below runs once per value.
enum class Backend { Memory, Sqlite };

// PlayerPrefs is used through static calls, so the installed store is shared by the whole process:
// SetUp puts a new one in place and TearDown closes it. The members are destroyed after TearDown,
// so the SQLite file is closed before dir goes away.
class PlayerPrefsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { Open(); }

    void TearDown() override {
        // Closing comes before the log check, so an error logged while closing fails the test too.
        PlayerPrefs::Close();
        // A healthy store opens, reopens and writes without a single error.
        for (const auto& line : log.sink().lines) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        }
    }

    void Open() {
        if (GetParam() == Backend::Memory) {
            PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
            return;
        }
        auto store = engine::OpenSqlitePrefs(dir.File("prefs.sqlite3"));
        // A fatal failure here during SetUp keeps gtest from running the test body with no store
        // installed.
        ASSERT_NE(store, nullptr);
        PlayerPrefs::SetStore(std::move(store));
    }

    // SQLite: close the file and open it again. Memory: the store simply stays.
    void Reopen() {
        if (GetParam() == Backend::Sqlite) {
            // The old connection has to end first; otherwise the reads that follow could be
            // answered by state it still holds instead of by the file.
            PlayerPrefs::Close();
            Open();
        }
    }

    testing_support::LogCapture log;
    testing_support::TempDir dir;
};

// One key and its value. Only the field that kind names carries the value; the other two keep
// their zero or empty defaults.
struct Value {
    std::string key;
    Kind kind;
    int i = 0;
    float f = 0;
    std::string s = {};
};

Value Int(std::string key, int v) {
    return {std::move(key), Kind::Int, v};
}
Value Float(std::string key, float v) {
    return {std::move(key), Kind::Float, 0, v};
}
// The braces fill the fields in declaration order (key, kind, i, f, s), so the text needs two
// zeros before it. Reordering the fields of Value would break these helpers.
Value String(std::string key, std::string v) {
    return {std::move(key), Kind::String, 0, 0, std::move(v)};
}

TEST_P(PlayerPrefsTest, EachKindRoundTrips) {
    const std::vector<Value> values = {
        Int("int.zero", 0),
        Int("int.negative", -42),
        Int("int.max", INT_MAX),
        Int("int.min", INT_MIN),
        Float("float.tenth", 0.1f),
        Float("float.negative", -1234.5f),
        Float("float.max", std::numeric_limits<float>::max()),
        Float("float.denormal", std::numeric_limits<float>::denorm_min()),
        Float("float.negative_zero", -0.0f),
        Float("float.infinity", -std::numeric_limits<float>::infinity()),
        Float("float.nan", std::numeric_limits<float>::quiet_NaN()),
        String("string.empty", ""),
        String("string.quotes", R"(it's "quoted" `really`)"),
        String("string.sql", "x'); DROP TABLE prefs; --"),
        String("string.unicode", "h\u00e9llo w\u00f6rld \u2014 \u65e5\u672c\u8a9e \U0001F3AE"),
        String("string.embedded_nul", std::string("before\0after", 12)),
        String("string.json", R"({"coins": 10, "skins": ["red"]})"),
        String("string.long", std::string(100000, 'x')),
    };
    // Everything is written before anything is read, so a value that overwrites another key's
    // value is noticed.
    for (const auto& v : values) {
        switch (v.kind) {
        case Kind::Int:
            PlayerPrefs::SetInt(v.key, v.i);
            break;
        case Kind::Float:
            PlayerPrefs::SetFloat(v.key, v.f);
            break;
        case Kind::String:
            PlayerPrefs::SetString(v.key, v.s);
            break;
        }
    }
    Reopen();
    for (const auto& v : values) {
        SCOPED_TRACE(v.key);
        EXPECT_TRUE(PlayerPrefs::HasKey(v.key));
        // The defaults passed below (7, 7.f and "default") equal none of the stored values, so a
        // lost entry or one of the wrong kind cannot pass for a good read.
        switch (v.kind) {
        case Kind::Int:
            EXPECT_EQ(PlayerPrefs::GetInt(v.key, 7), v.i);
            break;
        case Kind::Float: {
            float got = PlayerPrefs::GetFloat(v.key, 7.f);
            // NaN is unequal even to itself, so it needs its own check; its exact bits are not
            // required to survive.
            if (std::isnan(v.f)) {
                EXPECT_TRUE(std::isnan(got)) << got;
            } else {
                // Bit for bit: the sign of zero and denormals survive too.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v.f))
                    << got << " vs " << v.f;
            }
            break;
        }
        case Kind::String:
            EXPECT_EQ(PlayerPrefs::GetString(v.key, "default"), v.s);
            break;
        }
    }
    // The keys are all different, so 18 values must leave exactly 18 entries.
    EXPECT_EQ(PlayerPrefs::Store().All().size(), values.size());
}

// Without a default argument the getters fall back to 0, 0.f and empty text. The last HasKey also
// shows that neither reading with a default nor deleting creates the key.
TEST_P(PlayerPrefsTest, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 25), 25);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "");
    EXPECT_EQ(PlayerPrefs::GetString("name", "Player"), "Player");
    PlayerPrefs::DeleteKey("coins"); // deleting nothing is harmless
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

// Keys are shared between the kinds: a set of another kind replaces the entry, and a getter of the
// wrong kind returns its default instead of converting the value.
TEST_P(PlayerPrefsTest, AKeyHoldsOneValueOfOneKind) {
    PlayerPrefs::SetString("slot", "text");
    PlayerPrefs::SetInt("slot", 5);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("slot", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetString("slot", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetFloat("slot", 2.5f), 2.5f);

    PlayerPrefs::SetFloat("slot", 1.5f);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("slot"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("slot", -1), -1); // a float is not read as an int
    // No Reopen this time: the change of kind must also show at once in the open store.
    PlayerPrefs::SetString("slot", "again");
    EXPECT_EQ(PlayerPrefs::GetString("slot"), "again");
    EXPECT_EQ(PlayerPrefs::GetFloat("slot", -1.f), -1.f);
    // Four sets of three kinds went to this one key, and one entry is left.
    EXPECT_EQ(PlayerPrefs::Store().All().size(), 1u);
}

TEST_P(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.f);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("b");
    // Reopening before the checks shows that the deletion itself was stored, not just applied to
    // the open store.
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetFloat("b", 9.f), 9.f);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "3");

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_TRUE(PlayerPrefs::Store().All().empty());

    PlayerPrefs::SetInt("a", 4); // the store keeps working after being emptied
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
}

// Quotes, pattern characters, backslashes, trailing spaces and non-ASCII text must all come back
// as the same key, and the empty key is a valid one.
TEST_P(PlayerPrefsTest, KeysAreTakenLiterally) {
    const std::vector<std::string> keys = {
        "O'Brien",
        "\"double\"",
        "'; DROP TABLE prefs; --",
        "a%",
        "_",
        "*",
        "back\\slash",
        "\u043a\u043b\u044e\u0447",
        "\U0001F3AE level 3",
        "key with  spaces ",
        "",
    };
    PlayerPrefs::SetInt("a", 1); // what "a%" or "_" would match if treated as a pattern
    for (const auto& key : keys) {
        PlayerPrefs::SetString(key, "value of " + key);
    }
    Reopen();
    for (const auto& key : keys) {
        EXPECT_EQ(PlayerPrefs::GetString(key), "value of " + key) << key;
    }
    // The 11 keys plus "a" make 12 entries.
    EXPECT_EQ(PlayerPrefs::Store().All().size(), keys.size() + 1);

    // Taken as patterns, "a%" and "_" would also delete "a", and "*" could delete everything.
    PlayerPrefs::DeleteKey("a%");
    PlayerPrefs::DeleteKey("_");
    PlayerPrefs::DeleteKey("*");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("a%"));
    EXPECT_EQ(PlayerPrefs::GetString("O'Brien"), "value of O'Brien");
    // 12 entries less the three deleted leave 9, which is 11 - 2.
    EXPECT_EQ(PlayerPrefs::Store().All().size(), keys.size() - 2);
}

// The lambda's text ends the test name, as in
// Backends/PlayerPrefsTest.DeleteKeyAndDeleteAll/Sqlite; gtest wants these names unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PlayerPrefsTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite), [](const auto& info) {
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

} // namespace
