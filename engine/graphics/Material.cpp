/*
 * Stores material properties in three small name-to-value lists and fills them from JSON. A load
 * through the asset cache goes from the registered loader to LoadFile, which reads the document,
 * and on to FromJson, which checks it and builds the material. The setters replace or append an
 * entry and then raise the version, which is how a user of the material notices a change. Failures
 * come back as a null pointer with the reason in `error`.
 */
#include "engine/graphics/Material.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/Codecs.hpp"
#include "engine/core/JsonFile.hpp"

#include <array>
#include <filesystem>

namespace engine {

namespace {
// Indexed by ShaderKind, so the order must match the enum: "Rock" at index 3 is ShaderKind::Rock.
// ShaderName and ParseShaderName both cast between index and kind.
constexpr std::array<const char*, 6> kShaderNames = {"Standard", "Unlit", "Block",
                                                     "Rock", "SeeThrough", "Background"};

// A linear search that returns a pointer into the list; it is good only until the list next
// changes, so callers copy the value at once.
template <class T>
const T* FindProp(const std::vector<std::pair<std::string, T>>& v, const std::string& key) {
    for (const auto& [k, value] : v)
        if (k == key) return &value;
    return nullptr;
}

// Overwrites an existing key in place, so a name occurs at most once in a list. It does not touch
// the version; the public setters do that.
template <class T>
void SetProp(std::vector<std::pair<std::string, T>>& v, const std::string& key, T value) {
    for (auto& [k, old] : v)
        if (k == key) {
            old = std::move(value);
            return;
        }
    v.emplace_back(key, std::move(value));
}

// Materials are an asset kind of their own: "materials/Block.json" in a renderer's field loads
// through the asset cache once and is shared.
const bool kLoaderRegistered = [] {
    AssetCache::RegisterLoader<Material>(
        [](const std::string& full, const std::string& rel, std::string& error) -> std::shared_ptr<void> {
            auto m = Material::LoadFile(full, error);
            // LoadFile has already named the material after the full path; this names it after the
            // asset path, so "materials/Block.json" becomes "Block".
            if (m) m->name = std::filesystem::path(rel).stem().string();
            return m;
        });
    return true;
}();
} // namespace

const char* ShaderName(ShaderKind kind) { return kShaderNames[static_cast<size_t>(kind)]; }

bool ParseShaderName(const std::string& name, ShaderKind& out) {
    for (size_t i = 0; i < kShaderNames.size(); ++i)
        if (name == kShaderNames[i]) {
            out = static_cast<ShaderKind>(i);
            return true;
        }
    return false;
}

Color Material::color() const {
    const char* key = m_shader == ShaderKind::SeeThrough ? "_BaseColor" : "_Color";
    const Color* c = FindProp(m_colors, key);
    return c ? *c : Color::White();
}

// Goes through the named overload, which also raises the version.
void Material::SetColor(const Color& c) {
    SetColor(m_shader == ShaderKind::SeeThrough ? "_BaseColor" : "_Color", c);
}

float Material::GetFloat(const std::string& property) const {
    const float* f = FindProp(m_floats, property);
    return f ? *f : 0.f;
}

void Material::SetFloat(const std::string& property, float value) {
    SetProp(m_floats, property, value);
    ++m_version;
}

Color Material::GetColor(const std::string& property) const {
    const Color* c = FindProp(m_colors, property);
    return c ? *c : Color::Clear();
}

void Material::SetColor(const std::string& property, const Color& value) {
    SetProp(m_colors, property, value);
    ++m_version;
}

std::string Material::GetTexture(const std::string& property) const {
    const std::string* t = FindProp(m_textures, property);
    return t ? *t : std::string();
}

void Material::SetTexture(const std::string& property, std::string path) {
    SetProp(m_textures, property, std::move(path));
    ++m_version;
}

bool Material::HasProperty(const std::string& property) const {
    return FindProp(m_floats, property) || FindProp(m_colors, property) ||
           FindProp(m_textures, property);
}

// Builds the material section by section and stops at the first error, dropping what was read so
// far. The top-level keys may come in any order, and each may be left out: without "shader" the
// material stays Standard. Property names are not checked against the shader, so a misspelt one is
// stored and simply never found under the right name.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& doc, const std::string& file,
                                             std::string& error) {
    // Returns nullptr so that a caller can report and leave in one statement. The place is built
    // from section and property, as in "floats._Dissolve".
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return nullptr;
    };
    if (!doc.is_object())
        return fail("document", "expected an object with \"shader\" and property sections");
    auto m = std::make_shared<Material>();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "shader") {
            if (!v.is_string()) return fail("shader", "expected a shader name");
            ShaderKind kind;
            if (!ParseShaderName(v.get<std::string>(), kind)) {
                std::string all;
                // Lists the known names from the table, so the message follows when a shader is
                // added.
                for (const char* n : kShaderNames) all += std::string(all.empty() ? "" : ", ") + n;
                return fail("shader", "unknown shader \"" + v.get<std::string>() + "\" (known: " + all + ")");
            }
            m->m_shader = kind;
        } else if (key == "floats" || key == "colors" || key == "textures") {
            if (!v.is_object()) return fail(key, "expected an object of named properties");
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string where = key + "." + p.key();
                ReadContext ctx;
                if (key == "floats") {
                    float f = 0;
                    if (!FieldCodec<float>::Read(f, p.value(), ctx)) return fail(where, ctx.error);
                    // Written straight to the lists, so a freshly loaded material still has
                    // version 0.
                    SetProp(m->m_floats, p.key(), f);
                } else if (key == "colors") {
                    Color c;
                    if (!FieldCodec<Color>::Read(c, p.value(), ctx)) return fail(where, ctx.error);
                    SetProp(m->m_colors, p.key(), c);
                } else {
                    std::string t;
                    if (!FieldCodec<std::string>::Read(t, p.value(), ctx)) return fail(where, ctx.error);
                    SetProp(m->m_textures, p.key(), t);
                }
            }
        } else {
            return fail(key, "unknown key (expected \"shader\", \"colors\", \"floats\" or \"textures\")");
        }
    }
    return m;
}

std::shared_ptr<Material> Material::LoadFile(const std::string& fullPath, std::string& error) {
    JsonResult read = engine::ReadJsonFile(fullPath);
    if (!read) {
        error = read.error().Text();
        return nullptr;
    }
    const nlohmann::json doc = std::move(read).value();
    auto m = FromJson(doc, fullPath, error);
    if (m) m->name = std::filesystem::path(fullPath).stem().string();
    return m;
}

} // namespace engine
