#pragma once
// How field values are read from and written to scene, prefab and asset files.
//
//   numbers, flags, text       1.5, true, "text"
//   enums                      "Orange" (by name, when the enum declares its names with
//                              BY_ENUM_NAMES) or 2
//   Vector2/3/4                [x, y, z]
//   Quaternion                 [x, y, z] Euler degrees, or {"quat": [x, y, z, w]}
//   Color                      [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   Ref<GameObject|Component>  {"ref": "objectId"} or {"ref": "objectId", "path": "Child/Sub"}
//                              for an object of the same file; "prefabs/Thing.json" for a
//                              prefab asset; null for none
//   std::shared_ptr<Asset>     "data/Settings.json" (an asset path); null for none
//   std::vector<X>             [ ... ]
//   reflected structs          { "field": value, ... }

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCache;

struct ReadContext {
    std::string error; // set by a codec that fails
    // Resolves {"ref": ...} (or an engine-internal {"ext": ...}) to an object; null with
    // `err` set when it names nothing.
    std::function<GameObject*(const nlohmann::json&, std::string& err)> resolveObject;
    AssetCache* assets = nullptr;
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

struct WriteContext {
    // The reference form of an object (local id inside the written subtree, else external).
    std::function<nlohmann::json(const GameObject*)> refOf;
    AssetCache* assets = nullptr;
};

std::string JsonTypeName(const nlohmann::json& j);

template <class T, class Enable = void>
struct FieldCodec; // no codec: a compile error names the field's type

// ---- scalars ----
template <>
struct FieldCodec<bool> {
    static bool Read(bool& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
        else return ctx.Fail("expected true or false, got " + JsonTypeName(j));
        return true;
    }
    static nlohmann::json Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // A whole number that the field's type holds; anything wider is refused, never narrowed.
    static bool Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (!std::in_range<T>(u)) return OutOfType(std::to_string(u), ctx);
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if (!std::in_range<T>(i)) return OutOfType(std::to_string(i), ctx);
            v = static_cast<T>(i);
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Within +-2^53 every whole double converts exactly; beyond, no field of ours fits.
            if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) <= 9007199254740992.0) {
                const auto i = static_cast<int64_t>(d);
                if (!std::in_range<T>(i)) return OutOfType(j.dump(), ctx);
                v = static_cast<T>(i);
                return true;
            }
        }
        return ctx.Fail("expected a whole number, got " + JsonTypeName(j));
    }
    static bool OutOfType(const std::string& value, ReadContext& ctx) {
        return ctx.Fail(value + " does not fit the field (" + std::to_string(std::numeric_limits<T>::min()) +
                        " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
    }
    static nlohmann::json Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail("expected a number, got " + JsonTypeName(j));
        const double d = j.get<double>();
        if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Fail(j.dump() + " does not fit the field");
        v = static_cast<T>(d);
        return true;
    }
    static nlohmann::json Write(const T& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a text, got " + JsonTypeName(j));
        v = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

// ---- enums ----
// Declares the member names of a 0-based contiguous enum, in the enum's own namespace:
//   enum class ColorType { Orange, Purple, Green, Blue };
//   BY_ENUM_NAMES(ColorType, "Orange", "Purple", "Green", "Blue")
#define BY_ENUM_NAMES(Enum, ...)                                                                   \
    inline const std::vector<const char*>& EnumNamesOf(Enum*) {                                  \
        static const std::vector<const char*> names{__VA_ARGS__};                                  \
        return names;                                                                              \
    }

template <class E>
concept NamedEnum = requires(E* p) { EnumNamesOf(p); };

template <class E>
const char* EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        const auto& names = EnumNamesOf(static_cast<E*>(nullptr));
        auto i = static_cast<size_t>(value);
        if (i < names.size()) return names[i];
    }
    return "?";
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if constexpr (NamedEnum<E>) {
                // A number names a member only when the enum has one there.
                const auto& names = EnumNamesOf(static_cast<E*>(nullptr));
                if (i < 0 || i >= static_cast<int64_t>(names.size()))
                    return ctx.Fail(std::to_string(i) + " is not a member (0 to " +
                                    std::to_string(names.size() - 1) + ")");
            } else if (!std::in_range<std::underlying_type_t<E>>(i)) {
                return ctx.Fail(std::to_string(i) + " does not fit the field");
            }
            v = static_cast<E>(i);
            return true;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                const auto& names = EnumNamesOf(static_cast<E*>(nullptr));
                const auto s = j.get<std::string>();
                for (size_t i = 0; i < names.size(); ++i)
                    if (s == names[i]) {
                        v = static_cast<E>(i);
                        return true;
                    }
                std::string all;
                for (auto* n : names) all += std::string(all.empty() ? "" : ", ") + n;
                return ctx.Fail("unknown value \"" + s + "\" (expected one of " + all + ")");
            }
        }
        return ctx.Fail("expected an enum name or number, got " + JsonTypeName(j));
    }
    static nlohmann::json Write(const E& v, WriteContext&) {
        if constexpr (NamedEnum<E>) {
            const auto& names = EnumNamesOf(static_cast<E*>(nullptr));
            auto i = static_cast<size_t>(v);
            if (i < names.size()) return names[i];
        }
        return static_cast<int64_t>(v);
    }
};

// ---- vectors, rotations, colours ----
bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, int& count,
                ReadContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        float f[4];
        int n = 0;
        if (!ReadFloats(j, f, N, N, n, ctx)) return false;
        for (int i = 0; i < N; ++i) v[i] = f[i];
        return true;
    }
    static nlohmann::json Write(const V& v, WriteContext&) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<Quaternion> {
    static bool Read(Quaternion& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const Quaternion& v, WriteContext&);
};

template <>
struct FieldCodec<Color> {
    static bool Read(Color& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const Color& v, WriteContext&);
};

// ---- references to objects ----
GameObject* LoadPrefabRoot(AssetCache* assets, const std::string& path, std::string& err);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        GameObject* go = nullptr;
        std::string err;
        if (j.is_string()) {
            go = LoadPrefabRoot(ctx.assets, j.get<std::string>(), err);
        } else if (j.is_object() && ctx.resolveObject) {
            go = ctx.resolveObject(j, err);
        } else {
            return ctx.Fail("expected {\"ref\": id}, a prefab path or null, got " + JsonTypeName(j));
        }
        if (!go) return ctx.Fail(err);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = go->transform();
        } else {
            T* c = go->GetComponent<T>();
            if (!c) return ctx.Fail("object \"" + go->name() + "\" has no component of the field's type");
            v = c;
        }
        return true;
    }
    static nlohmann::json Write(const Ref<T>& v, WriteContext& ctx) {
        T* p = v.get();
        if (!p || !ctx.refOf) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return ctx.refOf(p);
        else return ctx.refOf(p->gameObject());
    }
};

// ---- references to assets ----
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool Read(std::shared_ptr<T>& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<T>& v, WriteContext& ctx);
};

// ---- lists ----
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected a list, got " + JsonTypeName(j));
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            if (!FieldCodec<T>::Read(item, j[i], ctx)) {
                ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
                return false;
            }
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& v, WriteContext& ctx) {
        auto a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item, ctx));
        return a;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool Read(std::array<T, N>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N)
            return ctx.Fail("expected a list of " + std::to_string(N) + ", got " + JsonTypeName(j));
        for (size_t i = 0; i < N; ++i)
            if (!FieldCodec<T>::Read(v[i], j[i], ctx)) return false;
        return true;
    }
    static nlohmann::json Write(const std::array<T, N>& v, WriteContext& ctx) {
        auto a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item, ctx));
        return a;
    }
};

} // namespace engine
