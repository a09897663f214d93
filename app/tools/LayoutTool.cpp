// blockyard-layout: lays out a level from a painted PNG. Reads a level scene, a layout PNG and
// a mapping file, and writes the scene with one object per matching pixel and mapping (the
// layout generator's rule: pixel (x, y) counted from the bottom-left, alpha 0 skipped, exact
// colour match, one object per matching mapping), grouped under the scene's layout object.
// Objects an earlier run placed there are replaced, so painting again and rerunning is safe.
//
//   blockyard-layout --scene assets/scenes/GlassYard.json --png assets/scenes/GlassYard.png
//                    --mapping assets/scenes/GlassYard.mapping.json [--out FILE] [--assets DIR]
//
// With --triangulate NAME it also (or only) cuts the outline of the scene's object NAME (its
// PointGizmoHandler, through its PolygonTester) into a flat mesh, writes it as a mesh file
// (default meshes/<scene>-<NAME>.json under the asset root) and gives the object a MeshFilter
// naming it and a MeshRenderer with the outline's material: a floor drawn from an outline.
//
// Every error is one line naming the file (and the pixel); the output is written only when
// everything checked out, through a temporary file, so a failed run loses nothing.

#include "engine/core/Engine.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneLoader.hpp"
#include "game/Authoring/LayoutImage.hpp"
#include "game/Authoring/LayoutMapping.hpp"
#include "game/Authoring/LevelGenerator.hpp"
#include "game/Authoring/PolygonTester.hpp"
#include "engine/graphics/MeshFile.hpp"
#include "engine/graphics/MeshFilter.hpp"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Ids of the objects this tool writes begin with this.
constexpr const char* kIdPrefix = "layout:";

// The text of `key` in a scene object or component; empty when missing or not text (a hand-edited
// scene may hold anything there, and the loader reports it later).
std::string TextOf(const nlohmann::ordered_json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

[[noreturn]] void Fail(const std::string& line) {
    std::fprintf(stderr, "blockyard-layout: error: %s\n", line.c_str());
    std::exit(1);
}

nlohmann::json ReadJson(const std::string& path) {
    engine::JsonResult r = engine::ReadJsonFile(path);
    if (!r)
        Fail(r.error().Text());
    return std::move(r).value();
}

// A scene keeps its keys in the order the designer wrote them: read it again in order once the
// one JSON reader has found it sound.
nlohmann::ordered_json ReadScene(const std::string& path) {
    ReadJson(path);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded())
        Fail(path + ": the file changed while it was read");
    return doc;
}

// The loader's form of an ordered document.
nlohmann::json Plain(const nlohmann::ordered_json& doc) { return nlohmann::json::parse(doc.dump()); }

void WriteAtomically(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!(out << text) || !out.flush())
            Fail(path + ": cannot be written");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec)
        Fail(path + ": cannot be written (" + ec.message() + ")");
}

std::string Stem(const std::string& prefabPath) { return std::filesystem::path(prefabPath).stem().string(); }

// Triangulates the outline of the object named `name` and points it at the written mesh file.
void Triangulate(nlohmann::ordered_json& scene, const std::string& scenePath, const std::string& name,
                 std::string meshPath, engine::Engine& eng) {
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    int errors = 0;
    if (!engine::SceneLoader::Build(Plain(scene), scenePath, &eng.assets(), roots, &errors) || errors > 0)
        Fail(scenePath + ": the scene does not load (" + std::to_string(errors) + " faults)");
    using Mirv::Utility::Triangulator::PolygonTester;
    PolygonTester* tester = nullptr;
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (!tester && t->name() == name)
            tester = t->GetComponent<PolygonTester>();
        for (int i = 0; i < t->childCount(); ++i)
            walk(t->GetChild(i));
    };
    for (auto& r : roots)
        walk(r->transform());
    if (!tester)
        Fail(scenePath + ": no object \"" + name + "\" with a PolygonTester");
    if (!tester->DoTriangulate())
        Fail(scenePath + ": \"" + name + "\": the outline cannot be cut into triangles (fewer than three points, "
                                          "no area, or crossing edges)");
    const auto* filter = tester->GetComponent<engine::MeshFilter>();
    if (meshPath.empty())
        meshPath = "meshes/" + std::filesystem::path(scenePath).stem().string() + "-" + name + ".json";
    const std::string full = eng.AssetPath(meshPath);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    std::string err;
    if (!engine::WriteMeshFile(*filter->mesh, full, err))
        Fail(err);
    // The object in the document: a MeshFilter naming the file, a MeshRenderer with the material.
    const std::string material = tester->meshMaterial ? eng.assets().PathOf(tester->meshMaterial.get()) : "";
    for (auto& o : scene["objects"]) {
        if (!o.is_object() || TextOf(o, "name") != name)
            continue;
        auto& comps = o["components"];
        if (!comps.is_array())
            comps = nlohmann::ordered_json::array();
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (auto& c : comps)
            if (!c.is_object() || (TextOf(c, "type") != "MeshFilter" && TextOf(c, "type") != "MeshRenderer"))
                kept.push_back(c);
        kept.push_back({{"type", "MeshFilter"}, {"fields", {{"mesh", meshPath}}}});
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        if (!material.empty())
            fields["material"] = material;
        kept.push_back({{"type", "MeshRenderer"}, {"fields", fields}});
        comps = std::move(kept);
        break;
    }
    std::printf("%s: %zu triangles from the outline of \"%s\"\n", meshPath.c_str(), filter->mesh->triangleCount(),
                name.c_str());
}

} // namespace

// Lays the placements of `pngPath` under the scene's layout object (see the file's banner).
static void LayOut(nlohmann::ordered_json& scene, const std::string& pngPath, const std::string& mappingPath,
                   engine::AssetCache& assets, int& placed, Authoring::LayoutImage& image) {
    Authoring::LayoutSettings settings;
    std::string err;
    if (!Authoring::ReadLayoutMapping(mappingPath, assets, settings, err))
        Fail(err);
    if (!Authoring::ReadLayoutPng(pngPath, image, err))
        Fail(err);

    std::vector<ColorToPrefab> rules;
    for (const Authoring::LayoutMappingEntry& m : settings.mappings)
        rules.push_back(m.rule);
    if (settings.everyColorMaps)
        for (int y = image.height - 1; y >= 0; --y)
            for (int x = 0; x < image.width; ++x) {
                const engine::Color c = image.Pixel(x, y);
                if (c.a == 0.f)
                    continue;
                bool mapped = false;
                for (const auto& r : rules)
                    mapped = mapped || r.color == c;
                if (!mapped)
                    Fail(pngPath + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                         Authoring::HexOf(c) + " maps to nothing in " + mappingPath);
            }

    // Drop what an earlier run placed, find (or add) the layout object.
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    std::string generatorId;
    std::set<std::string> ids;
    for (const auto& o : scene["objects"]) {
        const std::string id = o.is_object() && o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "";
        if (id.rfind(kIdPrefix, 0) == 0)
            continue;
        ids.insert(id);
        if (o.is_object() && TextOf(o, "name") == settings.generator && !o.contains("parent") && generatorId.empty())
            generatorId = id;
        objects.push_back(o);
    }
    engine::Vector3 generatorAt(0.f);
    if (generatorId.empty()) {
        generatorId = "layout";
        while (ids.count(generatorId))
            generatorId += "_";
        objects.push_back({{"id", generatorId}, {"name", settings.generator}});
    } else {
        for (const auto& o : objects)
            if (o.is_object() && TextOf(o, "id") == generatorId && o.contains("transform") && o["transform"].is_object() &&
                o["transform"].contains("position")) {
                engine::ReadContext ctx;
                engine::FieldCodec<engine::Vector3>::Read(generatorAt, o["transform"]["position"], ctx);
            }
    }

    for (const auto& p : LevelGenerator::Layout(image, rules)) {
        const Authoring::LayoutMappingEntry& m = settings.mappings[p.mapping];
        // The generator's cell (x, y) at world (x, 0, y), moved by the mapping's origin, written
        // relative to the layout object (which keeps the world place).
        const engine::Vector3 world = engine::Vector3(static_cast<float>(p.x), 0.f, static_cast<float>(p.y)) + settings.origin;
        const engine::Vector3 local = world - generatorAt;
        std::ostringstream name;
        name << Stem(m.objPath) << " (" << p.x << ", " << p.y << ")";
        objects.push_back({{"id", std::string(kIdPrefix) + std::to_string(placed++)},
                           {"prefab", m.objPath},
                           {"name", name.str()},
                           {"parent", generatorId},
                           {"transform", {{"position", {local.x, local.y, local.z}}}}});
    }
    scene["objects"] = std::move(objects);
}

int main(int argc, char** argv) {
    CLI::App cli{"Lays out a level scene from a painted PNG"};
    std::string scenePath, pngPath, mappingPath, outPath, assetRoot = BLOCKYARD_ASSET_DIR;
    std::string triangulate, meshPath;
    cli.add_option("--scene", scenePath, "The level scene to lay out")->required();
    auto* png = cli.add_option("--png", pngPath, "The layout image, one pixel per cell");
    cli.add_option("--mapping", mappingPath, "The mapping file: colours to pools and prefabs")->needs(png);
    png->needs("--mapping");
    cli.add_option("--triangulate", triangulate, "Cut this object's PolygonTester outline into a floor mesh");
    cli.add_option("--mesh", meshPath, "Where --triangulate writes the mesh, asset-relative");
    cli.add_option("--out", outPath, "Where to write the scene (default: over --scene)");
    cli.add_option("--assets", assetRoot, "Asset root the prefab paths are relative to");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return cli.exit(e);
        std::fprintf(stderr, "blockyard-layout: error: %s (see --help)\n", e.what());
        return 2;
    }
    if (pngPath.empty() && triangulate.empty()) {
        std::fprintf(stderr, "blockyard-layout: error: nothing to do: give --png and --mapping, or --triangulate\n");
        return 2;
    }
    if (outPath.empty())
        outPath = scenePath;
    engine::Log::SetLevel(engine::LogLevel::Off);

    engine::EngineOptions eo;
    eo.assetRoot = assetRoot;
    engine::Engine eng(eo);

    nlohmann::ordered_json scene = ReadScene(scenePath);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        Fail(scenePath + ": expected a scene document with \"objects\"");
    int n = 0;
    Authoring::LayoutImage image;
    if (!pngPath.empty())
        LayOut(scene, pngPath, mappingPath, eng.assets(), n, image);
    if (!triangulate.empty())
        Triangulate(scene, scenePath, triangulate, meshPath, eng);

    // The result must load as a scene before it replaces anything.
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    int errors = 0;
    if (!engine::SceneLoader::Build(Plain(scene), outPath, &eng.assets(), roots, &errors) || errors > 0)
        Fail(outPath + ": the laid-out scene does not load (" + std::to_string(errors) + " faults)");
    roots.clear();

    // One object a line, as the level files are kept.
    std::string text = "{\n  \"objects\": [\n";
    const auto& list = scene["objects"];
    for (size_t i = 0; i < list.size(); ++i)
        text += "    " + list[i].dump() + (i + 1 < list.size() ? ",\n" : "\n");
    text += "  ]";
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects")
            text += ",\n  \"" + it.key() + "\": " + it.value().dump();
    text += "\n}\n";
    WriteAtomically(outPath, text);
    if (!pngPath.empty())
        std::printf("%s: %d objects laid out from %s (%d x %d)\n", outPath.c_str(), n, pngPath.c_str(), image.width,
                    image.height);
    return 0;
}
