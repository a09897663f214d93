// Hostile files for every JSON reader (the reader itself, scenes, prefabs, data assets and
// project.json) and for the PNG structure check. Each JSON reader gets the same table (a
// number too large for a double, a folder in place of the file, invalid UTF-8, a truncated
// file, an empty file, nesting too deep) and must give a one-line error naming the file and
// the place, then fall back as for any broken file.

#include "HostileFiles.hpp"
#include "TestSupport.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/PngCheck.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManager.hpp"

#include <filesystem>

using namespace engine;

namespace hostiletest {
// The asset that ADataAssetIsNull asks for. Its one float gives the hostile text a number to stand
// in for.
struct Knob : ScriptableObject {
    float turn = 0;
    static void Reflect(ClassBuilder<Knob>& c) { c.Field("turn", &Knob::turn); }
};
} // namespace hostiletest
BY_ASSET(hostiletest::Knob)

namespace {

using testing_support::Hostile;
using testing_support::HostileTable;
using testing_support::PlaceHostile;

// The count must be exactly one, so a fault reported twice fails the test just as an unreported
// one does.
bool LoggedError(const testing_support::LogCapture& log, const std::string& text) {
    return log.Count(text) == 1;
}

TEST(JsonFileReader, GivesAValueOrAnErrorWithTheLineAndColumn) {
    testing_support::TempDir dir;
    // Values near the limits that must still pass: 18446744073709551615 is 2^64 - 1, the largest
    // unsigned 64-bit integer, and 1e308 lies just under the largest double (about 1.8e308). The
    // escaped bytes are a well-formed two-byte UTF-8 character.
    dir.Write("ok.json", "{\"a\": [1, 2.5, \"\xc3\xa9\", 18446744073709551615, 1e308]}");
    JsonResult ok = ReadJsonFile(dir.File("ok.json"));
    ASSERT_TRUE(ok) << ok.error().Text();
    EXPECT_EQ(ok.value()["a"][3].get<unsigned long long>(), 18446744073709551615ull);

    // The number begins on the third line after two spaces, "b" in quotes, a colon and a space,
    // which is column 8. The error must point at the first character of the number and not behind
    // it.
    dir.Write("lines.json", "{\n  \"a\": 1,\n  \"b\": 1e999\n}");
    JsonResult bad = ReadJsonFile(dir.File("lines.json"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().line, 3u);
    EXPECT_EQ(bad.error().column, 8u);
    EXPECT_EQ(bad.error().Text(), dir.File("lines.json") + ":3:8: not valid JSON (number overflow parsing '1e999')");

    JsonResult missing = ReadJsonFile(dir.File("none.json"));
    ASSERT_FALSE(missing);
    // With no text read there is no place to name, so the path is followed directly by the reason.
    EXPECT_EQ(missing.error().Text(), dir.File("none.json") + ": the file cannot be opened (No such file or directory)");

    // The two strings make valid JSON once a value is put between them, so what fails is the
    // hostile part and not its surroundings.
    for (const Hostile& h : HostileTable("{\"a\": [", "]}")) {
        SCOPED_TRACE(h.name);
        PlaceHostile(dir, "h.json", h);
        JsonResult r = ReadJsonFile(dir.File("h.json"));
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().Text().find(dir.File("h.json") + h.error), std::string::npos) << r.error().Text();
        EXPECT_EQ(r.error().Text().find('\n'), std::string::npos);
    }
}

TEST(JsonTextReader, NamesTheKeyForStoredText) {
    // Stored text has no path, so the second argument takes its place in the message. The number
    // starts at column 13, right after the bracket in column 12.
    JsonResult r = ParseJsonText("{\"levels\": [1e309]}", "\"LevelList\"");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), "\"LevelList\":1:13: not valid JSON (number overflow parsing '1e309')");
    EXPECT_TRUE(ParseJsonText("[]", "k"));
}

// The engine is made by Start() and not by SetUp(), so a test can still change the files that are
// read while the engine is constructed, as the project.json test does.
class HostileAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Main is listed here but its file is not written. The tests that load it put their own
        // version in place.
        dir.Write("project.json", R"({"scenes": [{"name": "Main", "path": "scenes/Main.json"}]})");
        dir.Write("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
    }
    void Start() {
        EngineOptions o;
        o.assetRoot = dir.path().string();
        eng = std::make_unique<Engine>(o);
    }
    // Needs a running engine, so call it after Start().
    std::string Full(const std::string& rel) const { return eng->AssetPath(rel); }
    // Members are destroyed in reverse order: the engine ends first, while the log capture and the
    // folder it works in still exist.
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::unique_ptr<Engine> eng;
};

TEST_F(HostileAssets, ASceneIsNotLoadedAndTheOneBeforeStays) {
    Start();
    for (const Hostile& h : HostileTable("{\"objects\": [{\"name\": \"X\", \"transform\": {\"position\": [", ", 0, 0]}}]}")) {
        SCOPED_TRACE(h.name);
        // Loaded afresh in each round, so that Keeper is present whatever the round before did.
        // This load goes by path; the one under test goes by the name in project.json.
        ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/Good.json").IsValid());
        PlaceHostile(dir, "scenes/Main.json", h);
        // Cleared after the good load, so the count of one below covers the failing load alone.
        log.sink().lines.clear();
        EXPECT_FALSE(SceneManager::LoadSceneNow("Main").IsValid());
        EXPECT_TRUE(LoggedError(log, Full("scenes/Main.json") + h.error)) << h.error;
        EXPECT_TRUE(engine::Find("Keeper"));
    }
}

TEST_F(HostileAssets, APrefabInstanceIsSkippedAndTheSceneLoads) {
    Start();
    dir.Write("scenes/Main.json", R"({"objects": [{"name": "Keeper"}, {"prefab": "prefabs/P.json"}]})");
    for (const Hostile& h : HostileTable("{\"objects\": [{\"name\": \"P\", \"transform\": {\"position\": [", ", 0, 0]}}]}")) {
        SCOPED_TRACE(h.name);
        PlaceHostile(dir, "prefabs/P.json", h);
        log.sink().lines.clear();
        EXPECT_TRUE(SceneManager::LoadSceneNow("Main").IsValid());
        EXPECT_TRUE(engine::Find("Keeper"));
        // The prefab's object would be called P, so finding it would mean that a half-read prefab
        // had reached the scene.
        EXPECT_FALSE(engine::Find("P"));
        EXPECT_TRUE(log.Contains(Full("prefabs/P.json") + h.error)) << h.error;
    }
}

TEST_F(HostileAssets, ADataAssetIsNull) {
    Start();
    for (const Hostile& h : HostileTable("{\"type\": \"Knob\", \"fields\": {\"turn\": ", "}}")) {
        SCOPED_TRACE(h.name);
        PlaceHostile(dir, "data/K.json", h);
        std::string err;
        // Each round loads the same path, so an answer kept from the round before would show up
        // here as the wrong message.
        EXPECT_EQ(eng->assets().Load<hostiletest::Knob>("data/K.json", &err), nullptr);
        EXPECT_NE(err.find(Full("data/K.json") + h.error), std::string::npos) << err;
    }
}

TEST_F(HostileAssets, AProjectFileLeavesTheDefaultProject) {
    for (const Hostile& h : HostileTable("{\"fixedDeltaTime\": ", ", \"scenes\": [{\"name\": \"Main\", \"path\": \"scenes/Main.json\"}]}")) {
        SCOPED_TRACE(h.name);
        PlaceHostile(dir, "project.json", h);
        // Start() comes after the hostile file is in place and the log is empty, because
        // project.json is read while the engine is being made.
        log.sink().lines.clear();
        Start();
        EXPECT_TRUE(LoggedError(log, Full("project.json") + h.error)) << h.error;
        // The scene list stands behind the bad value in the text. An empty list shows that nothing
        // was salvaged from the broken file.
        EXPECT_TRUE(eng->project().scenes.empty());
        EXPECT_FLOAT_EQ(eng->project().fixedDeltaTime, Project().fixedDeltaTime);
        // Without this, the assignment in Start() would construct the next engine while the old
        // one was still alive.
        eng.reset();
    }
}

TEST(ProjectFile, NumbersOutsideTheirRangeAreErrors) {
    testing_support::TempDir dir;
    struct Case {
        const char* text;
        const char* error;
    };
    // These are valid JSON, so the range checks must catch them. 4294967301 is 2^32 + 5 and would
    // become the valid layer 5 if cut to 32 bits; 18446744073709551615 would become -1 as a signed
    // number; 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"({"layers": {"Big": 4294967301}})", "layers.Big: layer numbers are 0 to 31"},
        {R"({"layers": {"Big": 18446744073709551615}})", "layers.Big: layer numbers are 0 to 31"},
        {R"({"fixedDeltaTime": 1e300})", "fixedDeltaTime: expected a positive number of seconds, at most 1"},
    };
    for (const Case& c : cases) {
        dir.Write("project.json", c.text);
        Project p;
        std::string err;
        EXPECT_FALSE(p.LoadFile(dir.File("project.json"), err)) << c.text;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

} // namespace

namespace {

// A PNG's chunk: length, type, data and a CRC (not checked by the structure check).
std::string Chunk(const char* type, const std::string& data, uint32_t claimed) {
    std::string c;
    // PNG lengths are big-endian, so 13 is written as 0, 0, 0, 13. The length comes from the
    // claimed value and not from the data, which lets a case lie about its size.
    for (int s : {24, 16, 8, 0}) c += static_cast<char>((claimed >> s) & 0xFF);
    return c + type + data + std::string(4, '\0');
}
std::string Chunk(const char* type, const std::string& data) {
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}
std::string Header(uint32_t w, uint32_t h) {
    std::string d;
    for (uint32_t v : {w, h})
        for (int s : {24, 16, 8, 0}) d += static_cast<char>((v >> s) & 0xFF);
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end. With the
    // two 4-byte sides this makes the 13 bytes an IHDR chunk must have.
    return Chunk("IHDR", d + std::string("\x08\x06\x00\x00\x00", 5));
}

TEST(PngStructure, ClaimsThatWouldMakeTheDecoderAllocateAreRefused) {
    const std::string sig("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why; // null: passes
    };
    // The first row passes although "xx" is no real image data, so the check looks at structure
    // and does not decode. The gigabyte row claims 1073741824 bytes and brings two. The truncated
    // row keeps five bytes of its last chunk: the length and one letter of the type.
    const Case cases[] = {
        {"a small image", sig + Header(4, 4) + Chunk("IDAT", "xx") + Chunk("IEND", ""), nullptr},
        {"a chunk claiming a gigabyte", sig + Header(4, 4) + Chunk("IDAT", "xx", 1u << 30) + Chunk("IEND", ""),
         "a chunk runs past the end of the file"},
        {"sides beyond the limit", sig + Header(100000, 2) + Chunk("IEND", ""),
         "the image is 100000 x 2 pixels; at most 4096 a side"},
        {"no header first", sig + Chunk("IDAT", "xx") + Header(4, 4) + Chunk("IEND", ""),
         "the file does not start with its header (IHDR)"},
        {"truncated", sig + Header(4, 4) + Chunk("IDAT", "xx").substr(0, 5), "a chunk runs past the end of the file"},
        {"no end chunk", sig + Header(4, 4), "the file ends before its end chunk (IEND)"},
        {"not a PNG", "GIF89a", "not a PNG file"},
        {"empty", "", "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const bool ok = CheckPngStructure(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 4096, why);
        EXPECT_EQ(ok, c.why == nullptr);
        if (c.why) {
            EXPECT_EQ(why, c.why);
        }
    }
}

} // namespace
