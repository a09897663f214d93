/*
 * Converts body constraint flags to and from JSON and parses their names. One name table serves
 * the parser, the error text and the writer, so a new entry reaches all three. Reading accepts a
 * single value or an array whose elements are combined by OR; writing produces an array of
 * single-axis names.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
using RC = RigidbodyConstraints;
// Order matters: Write takes entries 1 to 6 as the single-axis flags, so None stays first and the
// combinations stay after them.
constexpr std::array<std::pair<const char*, RC>, 10> kConstraintNames{{
    {"None", RC::None},
    {"FreezePositionX", RC::FreezePositionX},
    {"FreezePositionY", RC::FreezePositionY},
    {"FreezePositionZ", RC::FreezePositionZ},
    {"FreezeRotationX", RC::FreezeRotationX},
    {"FreezeRotationY", RC::FreezeRotationY},
    {"FreezeRotationZ", RC::FreezeRotationZ},
    {"FreezePosition", RC::FreezePosition},
    {"FreezeRotation", RC::FreezeRotation},
    {"FreezeAll", RC::FreezeAll},
}};

std::string AllConstraintNames() {
    std::string all;
    for (const auto& [n, v] : kConstraintNames) all += std::string(all.empty() ? "" : ", ") + n;
    return all;
}

bool ReadOneConstraint(const nlohmann::json& j, RC& out, ReadContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        const int64_t n = j.get<int64_t>();
        // FreezeAll is 126, so 80 (16 + 64, rotation X and Z) passes, while 1 and 128 are refused.
        if (n < 0 || (n & ~static_cast<int64_t>(RC::FreezeAll)) != 0)
            return ctx.Fail("constraint flags " + std::to_string(n) +
                            " hold bits other than the freeze flags (2..64, at most 126)");
        out = static_cast<RC>(n);
        return true;
    }
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (ParseRigidbodyConstraint(s, out)) return true;
        return ctx.Fail("unknown constraint \"" + s + "\" (expected one of " + AllConstraintNames() +
                        ")");
    }
    return ctx.Fail("expected a constraint name or number, got " + JsonTypeName(j));
}
} // namespace

bool ParseRigidbodyConstraint(std::string_view name, RigidbodyConstraints& out) {
    for (const auto& [n, v] : kConstraintNames)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

bool FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& v, const nlohmann::json& j,
                                            ReadContext& ctx) {
    if (!j.is_array()) return ReadOneConstraint(j, v, ctx);
    // Collected apart from `v`, so a bad element leaves the caller's value untouched. An empty
    // array yields None.
    RC all = RC::None;
    for (size_t i = 0; i < j.size(); ++i) {
        RC one = RC::None;
        if (!ReadOneConstraint(j[i], one, ctx)) {
            ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
            return false;
        }
        all = all | one;
    }
    v = all;
    return true;
}

nlohmann::json FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v,
                                                       WriteContext&) {
    // FreezePosition comes out as its three axis names, and None as an empty array, which Read
    // turns back into None.
    auto names = nlohmann::json::array();
    // Single-axis flags only, so that the list reads back to exactly the same value.
    for (size_t i = 1; i <= 6; ++i)
        if (HasAny(v, kConstraintNames[i].second)) names.push_back(kConstraintNames[i].first);
    return names;
}

} // namespace engine
