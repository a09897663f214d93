/*
 * Turns JSON values into rotations and colours and back, and supplies the shared list reader and
 * type wording the codec templates rely on. Both Read methods accept two spellings and funnel
 * number lists through ReadFloats into a local buffer, so the target field is assigned only once
 * the whole value has passed. Failures go through ReadContext::Fail, which stores the message and
 * returns false for the caller to pass on.
 */
#include "engine/core/Codecs.hpp"

#include "engine/core/Assets.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a flag";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unexpected value";
    }
}

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, int& count,
                ReadContext& ctx) {
    const std::string want = minCount == maxCount ? std::to_string(minCount)
                                                  : std::to_string(minCount) + " to " + std::to_string(maxCount);
    // With limits 3 and 4, [1, 2] fails as "expected a list of 3 to 4 numbers, got a list of 2".
    // The upper limit also keeps the loop inside the caller's buffer, so out needs room for
    // maxCount floats.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
        return ctx.Fail("expected a list of " + want + " numbers, got " + JsonTypeName(j) +
                        (j.is_array() ? " of " + std::to_string(j.size()) : ""));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Fail("expected numbers, item " + std::to_string(i) + " is " + JsonTypeName(j[i]));
        // A number beyond a float would silently become an infinity (a block sent off to nowhere).
        const double d = j[i].get<double>();
        if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return ctx.Fail("item " + std::to_string(i) + ": " + j[i].dump() + " does not fit the field");
        // Items before a bad one are already written when a later one fails, so callers must
        // ignore out on false.
        out[i] = static_cast<float>(d);
    }
    count = static_cast<int>(j.size());
    return true;
}

bool FieldCodec<Quaternion>::Read(Quaternion& v, const nlohmann::json& j, ReadContext& ctx) {
    float f[4];
    int n = 0;
    if (j.is_object() && j.contains("quat")) {
        if (!ReadFloats(j["quat"], f, 4, 4, n, ctx)) return false;
        // The file order is x, y, z, w, but this constructor takes w first, hence f[3] in front.
        v = glm::normalize(Quaternion(f[3], f[0], f[1], f[2]));
        return true;
    }
    if (!ReadFloats(j, f, 3, 3, n, ctx)) return false;
    v = QuatFromEuler(Vector3(f[0], f[1], f[2]));
    return true;
}

nlohmann::json FieldCodec<Quaternion>::Write(const Quaternion& v, WriteContext&) {
    // Writes the quaternion form, so a reload skips the Euler conversion.
    return {{"quat", {v.x, v.y, v.z, v.w}}};
}

bool FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // sscanf ignores text after its last conversion, so the length picks the form: "#FF8000"
        // has 7 characters and gives 255, 128, 0 with alpha left at 255.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        v = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    int n = 0;
    if (!ReadFloats(j, f, 3, 4, n, ctx)) return false;
    // List channels are taken as they are, with no clamping to 0..1.
    v = Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.f);
    return true;
}

nlohmann::json FieldCodec<Color>::Write(const Color& v, WriteContext&) { return {v.r, v.g, v.b, v.a}; }

// Defined out of line because the header only forward-declares AssetCache, which the Ref codec
// template could not call into.
GameObject* LoadPrefabRoot(AssetCache* assets, const std::string& path, std::string& err) {
    if (!assets) {
        err = "prefabs cannot be loaded here";
        return nullptr;
    }
    return assets->LoadPrefab(path, &err);
}

} // namespace engine
