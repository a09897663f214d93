#pragma once
// Materials: a shader name and named float, colour and texture properties.
//
// A material file (assets/materials/*.json):
//   {
//     "shader": "Block",
//     "colors":   {"_Color": "#F4A259", "_SecondColor": [0.4, 0.5, 0.9]},
//     "floats":   {"_ColorChange": 0.5},
//     "textures": {"_MainTex": "sprites/Stripes.png"}
//   }
// Materials loaded from files are shared by every renderer that names them; a renderer's
// material() makes its own copy on first access, so per-object edits (a block's colour blend)
// never leak into the shared asset.

#include "engine/core/Math.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The shaders the renderer knows. "Standard" is lit with the main colour "_Color"; "Block"
// blends its colour toward "_SecondColor" by "_ColorChange"; "Rock" dissolves by "_Dissolve"
// (0 whole, 1 gone); "SeeThrough" is drawn transparent with "_BaseColor" (alpha included);
// "Background" fills the screen behind everything with a vertical gradient from
// "_BottomColor" to "_TopColor"; "Unlit" shows "_Color" flat.
enum class ShaderKind { Standard, Unlit, Block, Rock, SeeThrough, Background };
const char* ShaderName(ShaderKind kind);
// False when `name` is no known shader.
bool ParseShaderName(const std::string& name, ShaderKind& out);

class Material {
public:
    Material() = default;
    explicit Material(ShaderKind shader) : m_shader(shader) {}
    // Copies every property (this is how a renderer makes its own instance).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    ShaderKind shader() const { return m_shader; }
    void SetShader(ShaderKind shader) {
        m_shader = shader;
        ++m_version;
    }

    // The main colour: "_BaseColor" for the see-through shader, "_Color" for the others;
    // white when the material has none.
    Color color() const;
    void SetColor(const Color& c);

    // Absent properties read as 0 / transparent black / "" (HasProperty tells them apart).
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    // Textures are asset-relative image paths.
    std::string GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::string path);
    bool HasProperty(const std::string& property) const;

    // Bumped by every change; the renderer compares it to reuse what it derived last time.
    uint64_t version() const { return m_version; }

    // Reads a material document; null with `error` naming `file` and the place on failure.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& doc, const std::string& file,
                                              std::string& error);
    static std::shared_ptr<Material> LoadFile(const std::string& fullPath, std::string& error);

private:
    template <class T>
    using Props = std::vector<std::pair<std::string, T>>;
    ShaderKind m_shader = ShaderKind::Standard;
    Props<float> m_floats;
    Props<Color> m_colors;
    Props<std::string> m_textures;
    uint64_t m_version = 0;
};

} // namespace engine
