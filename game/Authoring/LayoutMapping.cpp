/*
 * Parses the JSON that pairs painted colours with pools and prefabs, stopping at the first thing
 * wrong. Checks run from the top-level keys down to each mapping in list order, and one
 * ReadContext serves the field codecs so that their error text can be joined to the name of the
 * field. Results gather in a local object that is moved to the caller only after the last check,
 * so a failed read leaves `out` as it was.
 */
#include "game/Authoring/LayoutMapping.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/Codecs.hpp"
#include "engine/core/JsonFile.hpp"

#include <nlohmann/json.hpp>

namespace Authoring {

bool ReadLayoutMapping(const std::string& path, engine::AssetCache& assets, LayoutSettings& out, std::string& error) {
    // One line whatever the file holds: bytes outside printable ASCII are written as \xHH.
    auto fail = [&](const std::string& what) {
        error = engine::Printable(path + ": " + what);
        return false;
    };
    engine::JsonResult read = engine::ReadJsonFile(path);
    if (!read) {
        error = read.error().Text();
        return false;
    }
    const nlohmann::json& doc = read.value();
    if (!doc.is_object())
        return fail("expected an object with \"colormappings\"");
    // Starts from the struct's defaults: an absent "generator", "origin" or "everyColorMaps" keeps
    // its default, while one that is present but malformed is an error.
    LayoutSettings s;
    engine::ReadContext ctx;
    ctx.assets = &assets;
    if (const auto g = doc.find("generator"); g != doc.end()) {
        if (!g->is_string() || g->get_ref<const std::string&>().empty())
            return fail("generator: expected the name of the layout object");
        s.generator = g->get<std::string>();
    }
    if (const auto o = doc.find("origin"); o != doc.end() && !engine::FieldCodec<engine::Vector3>::Read(s.origin, *o, ctx))
        return fail("origin: " + ctx.error);
    if (const auto e = doc.find("everyColorMaps");
        e != doc.end() && !engine::FieldCodec<bool>::Read(s.everyColorMaps, *e, ctx))
        return fail("everyColorMaps: " + ctx.error);
    const auto list = doc.find("colormappings");
    if (list == doc.end() || !list->is_array() || list->empty())
        return fail("colormappings: expected a list of {\"color\", \"prefab\", \"obj\"}");
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& m = (*list)[i];
        const std::string where = "colormappings[" + std::to_string(i) + "]";
        if (!m.is_object())
            return fail(where + ": expected {\"color\", \"prefab\", \"obj\"}");
        LayoutMappingEntry entry;
        const auto color = m.find("color");
        if (color == m.end())
            return fail(where + ".color: missing");
        if (!engine::FieldCodec<engine::Color>::Read(entry.rule.color, *color, ctx))
            return fail(where + ".color: " + ctx.error);
        // The string test has to come first, because the unknown-name message calls
        // get<std::string>(), which throws on any other JSON type.
        const auto prefab = m.find("prefab");
        if (prefab == m.end() || !prefab->is_string())
            return fail(where + ".prefab: expected a pool name");
        if (!engine::FieldCodec<PoolID>::Read(entry.rule.prefab, *prefab, ctx))
            return fail(where + ".prefab: unknown pool name \"" + prefab->get<std::string>() + "\"");
        const auto obj = m.find("obj");
        if (obj == m.end() || !obj->is_string())
            return fail(where + ".obj: expected a prefab path");
        entry.objPath = obj->get<std::string>();
        // Loaded only to prove that the prefab can be; the entry keeps just the path.
        std::string err;
        if (!assets.LoadPrefab(entry.objPath, &err))
            return fail(where + ".obj: " + err);
        // Entries stay in file order, and two with the same colour are both kept.
        s.mappings.push_back(std::move(entry));
    }
    out = std::move(s);
    return true;
}

} // namespace Authoring
