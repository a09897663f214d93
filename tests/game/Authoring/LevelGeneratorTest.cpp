// The layout generator over small PNGs: authoring copies and pool objects at (x, 0, y), alpha 0
// skipped, one object per matching mapping, `created` cleared first; the reader's errors; the
// authoring tool's output loaded as a level by the real level flow.

#include "AuthoringTestSupport.hpp"
#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/SceneLoader.hpp"
#include "engine/graphics/MeshFile.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/Authoring/LevelGenerator.hpp"
#include "game/Managers/Pool/PoolElement.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"
#include "game/Managers/Pool/ScriptablePooling.hpp"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/wait.h>

namespace authoringtest {
namespace {

// The tests climb from the generator component to the finished level: LevelGenerator outside play
// mode, the same component drawing on the pools, then the layout tool run as a separate process,
// whose output is loaded by the game. They share one small picture, whose rows are listed from the
// top while cells count from the bottom left, so the first row is y = 1. A mesh file reader is
// tested too, through the tool's triangulation and on broken files. Failing inputs must give a
// single line of error and leave no output behind.
const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kNone{255, 0, 0, 0}, kGrey{90, 90, 90, 255};

// A 3 x 2 layout (top row first): red at (0, 1) and (2, 0), blue at (1, 0), a red-coloured
// pixel with alpha 0 at (2, 1), grey that maps to nothing at (0, 0)... and (1, 1) transparent.
const std::vector<std::vector<Rgba>> kLayout = {{kRed, Rgba{0, 0, 0, 0}, kNone},
                                                {kGrey, kBlue, kRed}};

// Parses the colour with the engine's own field codec, so six and eight digit hex both work here.
// `obj` stays null for the pool tests, which need no template.
ColorToPrefab Mapping(const std::string& hex, PoolID pool, engine::GameObject* obj = nullptr) {
    ColorToPrefab m;
    engine::ReadContext ctx;
    EXPECT_TRUE(engine::FieldCodec<engine::Color>::Read(m.color, hex, ctx));
    m.prefab = pool;
    m.obj = obj;
    return m;
}

// Counts objects per (x, z) cell, so two objects on one pixel show up as a 2 instead of hiding
// each other. It also checks on the way that each one lies at height 0.
std::map<std::pair<int, int>, int> CountByCell(const std::vector<engine::Ref<engine::GameObject>>& objs) {
    std::map<std::pair<int, int>, int> out;
    for (auto& r : objs) {
        const engine::Vector3 p = r->transform()->position();
        EXPECT_FLOAT_EQ(p.y, 0.f);
        // Rounded, not cut: a position of 0.9999 belongs to cell 1, and a plain cast would give 0.
        ++out[{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))}];
    }
    return out;
}

class LevelGeneratorTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(LevelGeneratorTest, AuthoringCopiesLandOnTheirPixelsAndARerunReplacesThem) {
    WritePng(dir.File("layout.png"), kLayout);
    // Outside play mode the generator copies the mapping's template; this has to be set before
    // Generate() runs.
    engine::Application::isPlaying = false;
    engine::GameObject* templ = engine::GameObject::Create("Crate");
    engine::GameObject* holder = engine::GameObject::Create("Layout");
    // The holder stands away from the origin so that world and local positions differ. If cells
    // were taken as local, cell (0, 1) would end up at (5, 1, 6) and fail the checks below.
    holder->transform()->SetPosition({5.f, 1.f, 5.f});
    auto* gen = holder->AddComponent<LevelGenerator>();
    gen->map = dir.File("layout.png");
    // Red twice (two objects per red pixel), blue once; a mapping of red with alpha 0 never
    // matches, since transparent pixels make nothing.
    gen->colormappings = {Mapping("#FF0000", PoolID::LightOrangeMid, templ),
                          Mapping("#0000FF", PoolID::LightOrangeMid, templ),
                          Mapping("#FF0000", PoolID::LightOrangeMid, templ),
                          Mapping("#FF000000", PoolID::LightOrangeMid, templ)};
    ASSERT_TRUE(gen->Generate());
    using Cell = std::pair<int, int>;
    // Red pixels at (0, 1) and (2, 0) match two mappings each and blue at (1, 0) matches one: 2 +
    // 1 + 2 = 5 objects. Grey has no mapping and is passed over.
    EXPECT_EQ(CountByCell(gen->created), (std::map<Cell, int>{{{0, 1}, 2}, {{1, 0}, 1}, {{2, 0}, 2}}));
    for (auto& r : gen->created) {
        EXPECT_EQ(r->transform()->parent(), holder->transform());
        EXPECT_EQ(r->name(), "Crate(Clone)");
    }
    // Column by column, bottom to top: (0, 1), then (1, 0), then (2, 0).
    EXPECT_EQ(gen->created[0]->transform()->position(), engine::Vector3(0, 0, 1));
    // Index 2, because the two objects of the red pixel (0, 1) fill indexes 0 and 1.
    EXPECT_EQ(gen->created[2]->transform()->position(), engine::Vector3(1, 0, 0));

    // A copy of the references, since the second run refills `created`. A reference to a destroyed
    // object tests as false, which the loop below relies on.
    std::vector<engine::Ref<engine::GameObject>> first = gen->created;
    ASSERT_TRUE(gen->Generate());
    EXPECT_EQ(gen->created.size(), 5u);
    for (auto& r : first)
        EXPECT_FALSE(r); // destroyed at once by the second run
    // Five and not ten: the old copies have also left the hierarchy by the time Generate()
    // returns.
    EXPECT_EQ(holder->transform()->childCount(), 5);
}

TEST_F(LevelGeneratorTest, TheReaderRefusesWhatIsNoUsableLayoutInOneLine) {
    std::ofstream(dir.File("text.png")) << "not an image";
    // Starts with the PNG signature and ends there, so it is recognised as a PNG and fails only in
    // decoding. Binary mode keeps the line-end bytes inside the signature as they are.
    std::ofstream(dir.File("cut.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n\x00\x00";
    // One pixel wider than the limit and one row high, so only the width can be the reason for
    // refusal.
    WritePng(dir.File("wide.png"), {std::vector<Rgba>(Authoring::kMaxLayoutSide + 1, kRed)});
    struct Case {
        std::string file, says;
    } cases[] = {{"missing.png", "cannot be opened"},
                 {"text.png", "not a PNG file"},
                 {"cut.png", "broken PNG"},
                 {"wide.png", "at most 512 a side"}};
    for (const auto& c : cases) {
        Authoring::LayoutImage image;
        std::string error;
        EXPECT_FALSE(Authoring::ReadLayoutPng(dir.File(c.file), image, error)) << c.file;
        EXPECT_THAT(error, testing::StartsWith(dir.File(c.file) + ": ")) << c.file;
        EXPECT_THAT(error, testing::HasSubstr(c.says)) << c.file;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // A generator over a broken map makes and destroys nothing.
    engine::GameObject* holder = engine::GameObject::Create("Layout");
    auto* gen = holder->AddComponent<LevelGenerator>();
    gen->map = dir.File("text.png");
    std::string error;
    EXPECT_FALSE(gen->Generate(&error));
    EXPECT_TRUE(gen->created.empty());
    // The failure is logged even though the caller also took the message through `error`.
    EXPECT_TRUE(log.Contains("not a PNG file"));
}

// While the game plays, the objects come from the pools.
class PlayingGeneratorTest : public gametest::GameTest {};

TEST_F(PlayingGeneratorTest, WhilePlayingTheObjectsComeFromTheirPools) {
    auto pooling = engine->assets().Load<Kestrun::Managers::Pool::ScriptablePooling>("data/PoolingData.json");
    ASSERT_NE(pooling, nullptr);
    // Both pools get a block prefab before StartGame(), so the running game finds the entries
    // already filled.
    for (auto& entry : pooling->poolObjects)
        if (entry.poolName == "LightGreenMid" || entry.poolName == "Blue")
            entry.objectPrefab = engine->assets().LoadPrefab("prefabs/Arena/Blocks/" + entry.poolName + ".json");
    StartGame();
    testing_support::TempDir dir;
    WritePng(dir.File("layout.png"), kLayout);
    engine::GameObject* holder = engine::GameObject::Create("Layout");
    auto* gen = holder->AddComponent<LevelGenerator>();
    gen->map = dir.File("layout.png");
    // No templates are given, so the objects cannot be plain copies as in the test outside play
    // mode.
    gen->colormappings = {Mapping("#FF0000", PoolID::LightGreenMid), Mapping("#0000FF", PoolID::Blue)};
    ASSERT_TRUE(gen->Generate());
    ASSERT_EQ(gen->created.size(), 3u);
    for (auto& r : gen->created) {
        auto* element = r->GetComponent<Kestrun::Managers::Pool::PoolElement>();
        ASSERT_NE(element, nullptr);
        const engine::Vector3 p = r->transform()->position();
        // The blue pixel is the only one placed in column 1; the red ones are in columns 0 and 2,
        // so x alone tells which pool is expected.
        EXPECT_EQ(element->poolId, p.x == 1.f ? PoolID::Blue : PoolID::LightGreenMid);
    }
}

// The tool, through its binary: a scene, a PNG and a mapping in; a level scene out that the
// real level flow loads.
class LayoutToolTest : public gametest::GameTest {
protected:
    // Returns the raw status of std::system: 0 means success, but the exit code itself has to be
    // taken out with WEXITSTATUS. The redirection empties err.txt on every run, so Err() gives the
    // messages of the latest run only.
    int Run(const std::string& args) {
        const std::string cmd = std::string(LAYOUT_TOOL) + " " + args + " 2>" + dir.File("err.txt");
        return std::system(cmd.c_str());
    }
    std::string Err() {
        std::ifstream in(dir.File("err.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Writes a sound scene, picture and mapping, which a test may then overwrite one at a time.
    // `mappingExtra` is spliced in front of another key, so a non-empty text must end with a
    // comma. The object with the id "layout:7" plays the leftover of an earlier run.
    void WriteInputs(const std::string& mappingExtra = "") {
        dir.Write("Level.json", R"({"objects": [
          {"id": "root", "name": "Yard"},
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
           "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
          {"id": "layout:7", "name": "Stale", "parent": "root"}]})");
        WritePng(dir.File("Level.png"), kLayout);
        // #5A5A5A is the picture's grey, as hex 5A is 5 * 16 + 10 = 90, so here each visible pixel
        // has a mapping.
        dir.Write("Level.mapping.json", R"({"origin": [-1, 0.25, -1], )" + mappingExtra + R"("colormappings": [
          {"color": "#FF0000", "prefab": "LightOrangeMid", "obj": "prefabs/Arena/Blocks/LightOrangeMid.json"},
          {"color": "#0000FF", "prefab": "Blue", "obj": "prefabs/Arena/Blocks/Blue.json"},
          {"color": "#5A5A5A", "prefab": "White", "obj": "prefabs/Arena/Blocks/White.json"}]})");
    }
    std::string Args() {
        return "--scene " + dir.File("Level.json") + " --png " + dir.File("Level.png") + " --mapping " +
               dir.File("Level.mapping.json") + " --out " + dir.File("Out.json");
    }
    testing_support::TempDir dir;
};

TEST_F(LayoutToolTest, TheLaidOutSceneLoadsAsALevel) {
    WriteInputs();
    ASSERT_EQ(Run(Args()), 0) << Err();
    auto levels = engine->assets().Load<Kestrun::Managers::LevelManager>("data/LevelManager.json");
    ASSERT_TRUE(levels);
    // The tool's output becomes the game's only level. This is set before StartGame(), which
    // begins the level flow.
    levels->scenes = {{dir.File("Out.json")}};
    StartGame();
    // Loading may take several frames; the limit of ten turns a level that never arrives into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 10 && !IsLoaded("Out"); ++i)
        Frames(1);
    ASSERT_TRUE(IsLoaded("Out"));
    // The mapping gives no generator name, so the parent object has the default one.
    engine::GameObject* layout = engine::Find("Layout");
    ASSERT_NE(layout, nullptr);
    // Keyed by name, so the size check below also proves that the names differ: two objects of the
    // same name would merge into one entry.
    std::map<std::string, engine::Vector3> placed;
    for (int i = 0; i < layout->transform()->childCount(); ++i) {
        engine::Transform* t = layout->transform()->GetChild(i);
        placed[t->name()] = t->position();
    }
    EXPECT_EQ(placed.size(), 4u); // red twice, blue, grey; the transparent pixels made nothing
    EXPECT_EQ(placed.count("LightOrangeMid (0, 1)"), 1u);
    EXPECT_EQ(placed.count("Blue (1, 0)"), 1u);
    EXPECT_EQ(placed.count("White (0, 0)"), 1u);
    // Origin plus cell: (-1 + 2, 0.25, -1 + 0) = (1, 0.25, -1). The tolerance is far below the
    // cell size of 1, so a neighbouring cell cannot pass.
    EXPECT_NEAR(glm::length(placed["LightOrangeMid (2, 0)"] - engine::Vector3(1, 0.25f, -1)), 0.f, 0.05f);
    EXPECT_EQ(engine::Find("Yard/Stale"), nullptr); // an earlier run's object is replaced
}

TEST_F(LayoutToolTest, ErrorsNameTheFileAndThePixelAndWriteNothing) {
    WriteInputs();
    // A colour that maps to nothing (grey, once its mapping is gone).
    dir.Write("Level.mapping.json", R"({"colormappings": [
      {"color": "#FF0000", "prefab": "LightOrangeMid", "obj": "prefabs/Arena/Blocks/LightOrangeMid.json"},
      {"color": "#0000FF", "prefab": "Blue", "obj": "prefabs/Arena/Blocks/Blue.json"}]})");
    EXPECT_NE(Run(Args()), 0);
    // The whole text is compared. The pixel is counted from the bottom left, and the colour is
    // printed with its alpha even though the mappings leave it out.
    EXPECT_EQ(Err(), "blockyard-layout: error: " + dir.File("Level.png") + ": pixel (0, 0) #5A5A5AFF maps to "
                                                                          "nothing in " + dir.File("Level.mapping.json") + "\n");
    // Allowed when the mapping does not ask for every colour.
    dir.Write("Level.mapping.json", R"({"everyColorMaps": false, "colormappings": [
      {"color": "#FF0000", "prefab": "LightOrangeMid", "obj": "prefabs/Arena/Blocks/LightOrangeMid.json"}]})");
    EXPECT_EQ(Run(Args()), 0) << Err();
    // Removes the output of the successful run; otherwise the last check of this test could not
    // tell whether a failing run had written the file.
    std::filesystem::remove(dir.File("Out.json"));

    struct Case {
        std::string mapping, says;
    } cases[] = {
        {R"({"colormappings": [{"color": "#FF0000", "prefab": "Pebble", "obj": "prefabs/Arena/Blocks/Blue.json"}]})",
         "colormappings[0].prefab: unknown pool name \"Pebble\""},
        {R"({"colormappings": [{"color": "#FF0000", "prefab": "Blue", "obj": "prefabs/Nope.json"}]})",
         "colormappings[0].obj: "},
        {R"({"colormappings": [{"color": "red", "prefab": "Blue", "obj": "prefabs/Arena/Blocks/Blue.json"}]})",
         "colormappings[0].color: "},
        {R"({"colormappings": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        dir.Write("Level.mapping.json", c.mapping);
        EXPECT_NE(Run(Args()), 0) << c.mapping;
        const std::string err = Err();
        EXPECT_THAT(err, testing::HasSubstr(dir.File("Level.mapping.json") + ":")) << err;
        EXPECT_THAT(err, testing::HasSubstr(c.says)) << err;
        // The tool ends its message with a line break, so one line means exactly one here, where
        // the readers' own error strings must hold none.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Puts the sound mapping back, so that the picture replaced next is the only broken input.
    WriteInputs();
    std::ofstream(dir.File("Level.png")) << "GIF89a";
    EXPECT_NE(Run(Args()), 0);
    EXPECT_THAT(Err(), testing::HasSubstr(dir.File("Level.png") + ": not a PNG file"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Out.json")));
}

// A scene whose objects hold the wrong kinds where the tool looks (a number for a name or an
// id, a component's type) is an error of the scene, not an abort of the tool.
TEST_F(LayoutToolTest, WrongKindsInTheSceneAreOneLineErrors) {
    WriteInputs();
    dir.Write("Level.json", R"({"objects": [{"id": 3, "name": 7, "components": [{"type": 1}]},
                                            {"id": "root", "name": "Yard", "transform": 5}]})");
    const int rc = Run(Args());
    // Tells a normal end from a signal. A shell may instead report an abort as an exit code such
    // as 128 + 6 = 134, which the check for exactly 1 catches.
    ASSERT_TRUE(WIFEXITED(rc)) << "the tool ended on a signal";
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    const std::string err = Err();
    // The error names the output path because it is the laid-out result that fails to load, yet
    // that file must not be there afterwards.
    EXPECT_THAT(err, testing::HasSubstr("blockyard-layout: error: " + dir.File("Out.json") + ": the laid-out scene does not load"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("Out.json")));
}

} // namespace
} // namespace authoringtest

namespace authoringtest {
namespace {

// Runs the tool's other mode, which needs no picture or mapping: it cuts the outline of the named
// object into triangles, writes them as a mesh file and writes a scene that uses it.
TEST_F(LayoutToolTest, AnOutlineBecomesAFloorMeshTheSceneNames) {
    dir.Write("Floor.json", R"({"objects": [
      {"id": "floor", "name": "Floor", "components": [
        {"type": "PointGizmoHandler", "fields": {"vertices": [[0, 0], [4, 0], [4, 3], [2, 5], [0, 3]],
                                                 "textureMaterial": "materials/Levels/Floor1.json"}},
        {"type": "PolygonTester", "fields": {"handler": {"ref": "floor"}}}]}]})");
    const std::string mesh = dir.File("floor.mesh.json");
    ASSERT_EQ(Run("--scene " + dir.File("Floor.json") + " --triangulate Floor --mesh " + mesh + " --out " +
                  dir.File("Out.json")),
              0)
        << Err();
    std::string error;
    auto read = engine::ReadMeshFile(mesh, error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->vertexCount(), 5u);
    // An outline of n corners is cut into n - 2 triangles, so five corners give three.
    EXPECT_EQ(read->triangleCount(), 3u);

    std::vector<std::unique_ptr<engine::GameObject>> roots;
    int errors = 0;
    engine::JsonResult out = engine::ReadJsonFile(dir.File("Out.json"));
    ASSERT_TRUE(out);
    // Errors are counted apart from the result, so both are checked: the scene must build and no
    // field may be refused. `roots` owns the built objects and has to outlive the pointers taken
    // from it below.
    ASSERT_TRUE(engine::SceneLoader::Build(out.value(), "Out.json", &engine->assets(), roots, &errors));
    EXPECT_EQ(errors, 0);
    // The input scene had neither a mesh filter nor a renderer; the tool added both, and the
    // renderer takes its material from the outline's textureMaterial.
    const auto* filter = roots[0]->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_EQ(filter->mesh->triangleCount(), 3u);
    const auto* renderer = roots[0]->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(engine->assets().PathOf(renderer->sharedMaterial().get()), "materials/Levels/Floor1.json");

    // An outline that cannot be cut is one line naming the scene and the object.
    dir.Write("Floor.json", R"({"objects": [{"id": "floor", "name": "Floor", "components": [
        {"type": "PointGizmoHandler", "fields": {"vertices": [[0, 0], [1, 1]]}},
        {"type": "PolygonTester", "fields": {"handler": {"ref": "floor"}}}]}]})");
    // Two points enclose no area, so there is nothing to cut into triangles.
    EXPECT_NE(Run("--scene " + dir.File("Floor.json") + " --triangulate Floor --mesh " + mesh), 0);
    EXPECT_THAT(Err(), testing::HasSubstr(dir.File("Floor.json") + ": \"Floor\": the outline cannot be cut"));
}

TEST(MeshFileTest, BrokenMeshFilesAreOneLineErrorsNamingThePlace) {
    testing_support::TempDir dir;
    // Each text gets past the checks before the one it aims at. In the third, three indices make a
    // whole triangle, but with one vertex only index 0 is valid, so the 3 at position 2 is
    // refused.
    struct Case {
        std::string text, says;
    } cases[] = {{R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "not a multiple of 3"},
                 {R"({"vertices": [[0, 0, 0], [1, 0]], "triangles": []})", "vertices[1]: expected [x, y, z]"},
                 {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 3]})", "triangles[2]: expected a vertex index below 1"},
                 {R"({"vertices": 3})", "expected {\"vertices\""},
                 {R"({"vertices": [)", "not valid JSON"}};
    for (const auto& c : cases) {
        dir.Write("m.json", c.text);
        std::string error;
        EXPECT_EQ(engine::ReadMeshFile(dir.File("m.json"), error), nullptr) << c.text;
        EXPECT_THAT(error, testing::HasSubstr(dir.File("m.json"))) << c.text;
        EXPECT_THAT(error, testing::HasSubstr(c.says)) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace authoringtest
