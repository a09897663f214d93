/*
 * Holds the project's tags, layers, collision pairs and scene list, and fills them from a JSON
 * file over built-in defaults. LoadFile reads the sections in a fixed order, because collision
 * pairs look up layer names and the first scene is looked up in the scene list. It stops at the
 * first error and reports where it is. LayerMask answers its queries from the current engine's
 * project, so those calls need a running Engine.
 */
#include "engine/core/Project.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/JsonFile.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {

namespace {
const char* kBuiltinTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                              "GameController"};
}

// Names the default layers and leaves the others, such as 3, unnamed. Every pair of layers
// collides until SetLayersCollide turns it off.
Project::Project() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    for (auto& row : m_collide) row.set();
}

bool Project::IsKnownTag(const std::string& tag) const {
    for (auto* t : kBuiltinTags)
        if (tag == t) return true;
    for (auto& t : tags)
        if (t == tag) return true;
    return false;
}

int Project::NameToLayer(const std::string& name) const {
    // Unnamed layers are skipped, so an empty name gives -1 and not the first free slot. If two
    // layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!layerNames[i].empty() && layerNames[i] == name) return i;
    return -1;
}

// Writes both halves, so the answer is the same whichever layer is asked first. The indexes are
// not checked here; LoadFile turns away the -1 of an unknown name before calling.
void Project::SetLayersCollide(int a, int b, bool collide) {
    m_collide[a][b] = collide;
    m_collide[b][a] = collide;
}

// Accepts a name or a path and returns the first scene that matches either, or -1.
int Project::BuildIndexOf(const std::string& s) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == s || scenes[i].path == s) return static_cast<int>(i);
    return -1;
}

// Every section is optional. A failure returns false with the file and the place in error, but
// sections read before it stay applied, and tags and scenes are appended to what is already there.
bool Project::LoadFile(const std::string& path, std::string& error) {
    JsonResult read = ReadJsonFile(path);
    if (!read) {
        error = read.error().Text();
        return false;
    }
    const nlohmann::json j = std::move(read).value();
    // Returns false so that each check can report and leave in one statement.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = path + ": " + where + ": " + what;
        return false;
    };
    if (!j.is_object()) return fail("(top)", "expected an object");
    // The contains test must come first: indexing a const JSON object by a missing key is
    // undefined.
    if (j.contains("tags")) {
        if (!j["tags"].is_array()) return fail("tags", "expected a list of texts");
        for (auto& t : j["tags"]) {
            if (!t.is_string()) return fail("tags", "expected a list of texts");
            tags.push_back(t.get<std::string>());
        }
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_object()) return fail("layers", "expected {\"name\": number}");
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
            if (!it.value().is_number_integer()) return fail("layers." + it.key(), "expected a whole number");
            // Compared as a double first: a huge number must not wrap into 0..31.
            const double d = it.value().get<double>();
            if (d < 0 || d > 31) return fail("layers." + it.key(), "layer numbers are 0 to 31");
            const int n = it.value().get<int>();
            // Replaces whatever name the number had: {"Ground": 4} removes "Water", and lookups of
            // that name then give -1.
            layerNames[n] = it.key();
        }
    }
    if (j.contains("ignoreCollisions")) {
        const auto& ic = j["ignoreCollisions"];
        if (!ic.is_array()) return fail("ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (size_t i = 0; i < ic.size(); ++i) {
            const std::string at = "ignoreCollisions[" + std::to_string(i) + "]";
            // The tests run left to right, so the list type and the size are known before elements
            // 0 and 1 are touched.
            if (!ic[i].is_array() || ic[i].size() != 2 || !ic[i][0].is_string() || !ic[i][1].is_string())
                return fail(at, "expected [\"LayerA\", \"LayerB\"]");
            // Built-in names such as "Default" resolve too, unless "layers" has replaced them.
            int a = NameToLayer(ic[i][0].get<std::string>());
            int b = NameToLayer(ic[i][1].get<std::string>());
            if (a < 0 || b < 0) return fail(at, "names a layer that \"layers\" does not define");
            SetLayersCollide(a, b, false);
        }
    }
    if (j.contains("fixedDeltaTime")) {
        // The type is tested first because get<double> throws on a text. Zero is refused and 1 is
        // accepted.
        if (!j["fixedDeltaTime"].is_number() || j["fixedDeltaTime"].get<double>() <= 0 ||
            j["fixedDeltaTime"].get<double>() > 1)
            return fail("fixedDeltaTime", "expected a positive number of seconds, at most 1");
        fixedDeltaTime = j["fixedDeltaTime"].get<float>();
    }
    if (j.contains("scenes")) {
        const auto& sc = j["scenes"];
        if (!sc.is_array()) return fail("scenes", "expected a list of {\"name\", \"path\"}");
        for (size_t i = 0; i < sc.size(); ++i) {
            const auto& e = sc[i];
            if (!e.is_object() || !e.contains("name") || !e.contains("path") || !e["name"].is_string() ||
                !e["path"].is_string())
                return fail("scenes[" + std::to_string(i) + "]", "expected {\"name\": text, \"path\": text}");
            scenes.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
        }
    }
    if (j.contains("firstScene")) {
        if (!j["firstScene"].is_string()) return fail("firstScene", "expected a scene name");
        firstScene = j["firstScene"].get<std::string>();
        // May be given as a path too, since BuildIndexOf matches both.
        if (BuildIndexOf(firstScene) < 0) return fail("firstScene", "\"" + firstScene + "\" is not in \"scenes\"");
    } else if (!scenes.empty()) {
        // Without an explicit choice the first listed scene is used; with no scenes at all
        // firstScene is left as it was.
        firstScene = scenes.front().name;
    }
    return true;
}

int LayerMask::NameToLayer(const std::string& name) { return Engine::Get().project().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) {
    // Keeps the array index in range and answers an empty name for anything else.
    if (layer < 0 || layer > 31) return "";
    return Engine::Get().project().layerNames[layer];
}

// Sets one bit per known layer and ignores unknown names. With the default layers, "Water" (4) and
// "UI" (5) give 16 + 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

} // namespace engine
