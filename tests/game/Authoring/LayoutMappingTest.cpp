// The layout tool's mapping file reader: a sound file gives its settings with every prefab
// loaded; hostile files (the shared table, and wrong values inside sound JSON) give one line
// naming the file and the place, and leave the settings as they were.

#include "GameTestSupport.hpp"
#include "HostileFiles.hpp"
#include "game/Authoring/LayoutMapping.hpp"

#include <gmock/gmock.h>

namespace authoringtest {
namespace {

using testing_support::Hostile;
using testing_support::HostileTable;
using testing_support::PlaceHostile;

// Both tests send JSON text through Authoring::ReadLayoutMapping. The fixture refills the settings
// before each read with a generator name that no test file contains, so an unchanged marker shows
// that a failed read wrote nothing there. This one valid entry is spliced into the texts, so that
// a broken case can be wrong in a single place while the rest of its list is sound.
const std::string kBlue = R"({"color": "#0000FF", "prefab": "Blue", "obj": "prefabs/Arena/Blocks/Blue.json"})";

class LayoutMappingTest : public gametest::GameTest {
protected:
    // Reads `text` as the mapping file; the settings start from a marker the reader must keep on
    // failure.
    bool Read(const std::string& text, std::string& error) {
        dir.Write("m.mapping.json", text);
        return ReadFile(error);
    }
    bool ReadFile(std::string& error) {
        // Without this reset a second read in the same test would start from the first one's
        // values, and the check of the defaults could pass on leftovers.
        settings = {};
        settings.generator = "Untouched";
        return Authoring::ReadLayoutMapping(dir.File("m.mapping.json"), engine->assets(), settings, error);
    }
    testing_support::TempDir dir;
    Authoring::LayoutSettings settings;
};

TEST_F(LayoutMappingTest, ASoundFileGivesItsSettings) {
    std::string error;
    ASSERT_TRUE(Read(R"({"generator": "Blocks", "origin": [-10, 0.25, -9], "everyColorMaps": false, "colormappings": [)" +
                         kBlue + R"(, {"color": "#FF880080", "prefab": "LightOrangeMid", "obj": "prefabs/Arena/Blocks/LightOrangeMid.json"}]})",
                     error))
        << error;
    EXPECT_EQ(settings.generator, "Blocks");
    EXPECT_EQ(settings.origin, engine::Vector3(-10, 0.25f, -9));
    EXPECT_FALSE(settings.everyColorMaps);
    ASSERT_EQ(settings.mappings.size(), 2u);
    EXPECT_EQ(settings.mappings[0].rule.prefab, PoolID::Blue);
    // The last of the four hex bytes is the alpha: 80 is 128, so 128 / 255, about 0.502. The
    // six-digit form in kBlue leaves it out.
    EXPECT_EQ(settings.mappings[1].rule.color.a, 128.f / 255.f);
    EXPECT_EQ(settings.mappings[1].objPath, "prefabs/Arena/Blocks/LightOrangeMid.json");
    // The defaults when only the list is given.
    ASSERT_TRUE(Read(R"({"colormappings": [)" + kBlue + "]}", error)) << error;
    // The settings held "Untouched" before this read, so "Layout" can only have been written by
    // the reader.
    EXPECT_EQ(settings.generator, "Layout");
    EXPECT_TRUE(settings.everyColorMaps);
}

TEST_F(LayoutMappingTest, HostileFilesAreOneLineNamingThePlace) {
    // The two pieces form a sound mapping file around the first number of the origin.
    for (const Hostile& h : HostileTable(R"({"origin": [)", R"(, 0, 0], "colormappings": [)" + kBlue + "]}")) {
        SCOPED_TRACE(h.name);
        PlaceHostile(dir, "m.mapping.json", h);
        std::string error;
        // ReadFile() rather than Read(), which would write over the file that PlaceHostile() has
        // just put in place.
        EXPECT_FALSE(ReadFile(error));
        EXPECT_THAT(error, testing::HasSubstr(dir.File("m.mapping.json") + h.error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(settings.generator, "Untouched");
    }
    // Sound JSON, wrong values: the place is the key path.
    struct Case {
        // `says` follows directly on the file's path, hence the leading colon. The origin 1e39 is
        // valid JSON but beyond a float's largest value, about 3.4e38. The pool name with a line
        // break and an accented letter must come back with its bytes escaped as \x0A and \xC3\xA9,
        // or the message would break into two lines.
        std::string text, says;
    } cases[] = {
        {"[]", ": expected an object with \"colormappings\""},
        {R"({"colormappings": []})", ": colormappings: expected a list of"},
        {R"({"generator": 7, "colormappings": [)" + kBlue + "]}", ": generator: expected the name of the layout object"},
        {R"({"origin": [1e39, 0, 0], "colormappings": [)" + kBlue + "]}", ": origin: "},
        {R"({"everyColorMaps": "yes", "colormappings": [)" + kBlue + "]}", ": everyColorMaps: "},
        {R"({"colormappings": [)" + kBlue + R"(, 3]})", ": colormappings[1]: expected {\"color\", \"prefab\", \"obj\"}"},
        {R"({"colormappings": [{"prefab": "Blue", "obj": "prefabs/Arena/Blocks/Blue.json"}]})", ": colormappings[0].color: missing"},
        {R"({"colormappings": [{"color": "#0000FF", "prefab": "Bl\nue\u00e9", "obj": "prefabs/Arena/Blocks/Blue.json"}]})",
         ": colormappings[0].prefab: unknown pool name \"Bl\\x0Aue\\xC3\\xA9\""},
        {R"({"colormappings": [{"color": "#0000FF", "prefab": "Blue", "obj": 5}]})", ": colormappings[0].obj: expected a prefab path"},
        {R"({"colormappings": [{"color": "#0000FF", "prefab": "Blue", "obj": "prefabs/Arena"}]})", ": colormappings[0].obj: "},
        {R"({"colormappings": [{"color": "#0000FF", "prefab": "Blue", "obj": "materials/Arena/BlockBlue.json"}]})",
         ": colormappings[0].obj: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Read(c.text, error));
        EXPECT_THAT(error, testing::HasSubstr(dir.File("m.mapping.json") + c.says));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(settings.generator, "Untouched");
    }
}

} // namespace
} // namespace authoringtest
