/*
 * Plain data types whose Reflect functions pair each field with a name for the engine's
 * ClassBuilder. Tuning and Holder both carry a Team and a list of Slot, so the same enum and
 * nested struct are reached from an asset and from a component. Holder points to a Tuning, and a
 * Tuning to another Tuning. A new field takes part only once Reflect names it too.
 */
#pragma once
// A component and a data asset with a field of every kind the file format knows, so that the
// scene, prefab and data-asset targets reach every codec.

#include "engine/core/Codecs.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fuzz {

enum class Team { Orange, Purple, Green, Blue };
// The names stand in the order of the enumerators above; keep the two lists in step.
BY_ENUM_NAMES(Team, "Orange", "Purple", "Green", "Blue")

struct Slot {
    std::string label;
    engine::Vector3 offset{0};
    static void Reflect(engine::ClassBuilder<Slot>& c) { c.Field("label", &Slot::label).Field("offset", &Slot::offset); }
};

struct Tuning : engine::ScriptableObject {
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string text;
    Team team = Team::Orange;
    engine::Vector2 v2{0};
    engine::Vector3 v3{0};
    engine::Vector4 v4{0};
    engine::Quaternion q{1, 0, 0, 0};
    engine::Color tint;
    std::vector<int> steps;
    std::vector<Slot> slots;
    // Points to its own type, so assets can form a chain.
    std::shared_ptr<Tuning> other;
    static void Reflect(engine::ClassBuilder<Tuning>& c) {
        c.Field("count", &Tuning::count).Field("speed", &Tuning::speed).Field("flag", &Tuning::flag);
        c.Field("text", &Tuning::text).Field("team", &Tuning::team).Field("v2", &Tuning::v2);
        c.Field("v3", &Tuning::v3).Field("v4", &Tuning::v4).Field("q", &Tuning::q).Field("tint", &Tuning::tint);
        c.Field("steps", &Tuning::steps).Field("slots", &Tuning::slots).Field("other", &Tuning::other);
    }
};

struct Holder : engine::MonoBehaviour {
    int count = 0;
    float weight = 0;
    Team team = Team::Orange;
    engine::Color tint;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> pivot;
    // Refers to its own type, so two Holders can name each other.
    engine::Ref<Holder> peer;
    std::vector<engine::Ref<engine::GameObject>> list;
    std::vector<Slot> slots;
    std::shared_ptr<Tuning> tuning;
    // Has the same type as other; only the field's name sets it apart here.
    engine::Ref<engine::GameObject> prefab;
    engine::BoundEvent onPress;
    // The two handlers cover two signatures, no argument and one int; their bodies are empty, so a
    // call changes nothing.
    void HandlePress() {}
    void HandleAdd(int) {}
    static void Reflect(engine::ClassBuilder<Holder>& c) {
        c.Field("count", &Holder::count).Field("weight", &Holder::weight).Field("team", &Holder::team);
        c.Field("tint", &Holder::tint).Field("other", &Holder::other).Field("pivot", &Holder::pivot);
        c.Field("peer", &Holder::peer).Field("list", &Holder::list).Field("slots", &Holder::slots);
        c.Field("tuning", &Holder::tuning).Field("prefab", &Holder::prefab).Field("onPress", &Holder::onPress);
        c.Handler("HandlePress", &Holder::HandlePress).Handler("HandleAdd", &Holder::HandleAdd);
    }
};

} // namespace fuzz
