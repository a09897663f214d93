/*
 * Supplies the fixture and the callback recorder that the physics tests share. The builder
 * functions place an object first, then add its collider and, for bodies, a Rigidbody; the test
 * then advances time through Steps, during which contacts reach the recorder's overrides. Those
 * overrides append text events stamped with the world's step count, which tests count by prefix.
 * Contact points are copied out during the callback, so a test can read them after the step is
 * over.
 */
#pragma once
// A running game with a physics world: build bodies and colliders in a line, step whole
// physics steps, and record the contact callbacks an object receives.

#include "TestSupport.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Records every contact callback as "<Kind>:<other object's name>@<physics step>".
class Recorder : public MonoBehaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions; // copies of what OnCollisionEnter saw
    std::vector<ContactPoint> firstContacts;
    // The contacts of the latest enter or stay, by the other object's name.
    std::map<std::string, std::vector<ContactPoint>> lastContacts;
    // Optional hook, run after the event is recorded, so a test can act from inside the callback;
    // left empty, it is skipped.
    std::function<void(Collider&)> onTriggerEnter;

    int Count(const std::string& kind) const {
        int n = 0;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the colon keeps a kind from matching a longer one that begins with it.
        for (auto& e : events) n += e.rfind(kind + ":", 0) == 0;
        return n;
    }
    int Count(const std::string& kind, const std::string& other) const {
        int n = 0;
        // The closing @ makes the name match whole: counting C1 leaves out an event for C10.
        for (auto& e : events) n += e.rfind(kind + ":" + other + "@", 0) == 0;
        return n;
    }

    void OnTriggerEnter(Collider& c) override {
        Add("TriggerEnter", c.name());
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c.name()); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c.name()); }
    void OnCollisionEnter(Collision& c) override {
        Add("CollisionEnter", c.gameObject()->name());
        collisions.push_back(c);
        // Filled only while empty, so it keeps the contacts of the first enter that had any.
        if (firstContacts.empty()) firstContacts.assign(c.contacts().begin(), c.contacts().end());
        lastContacts[c.gameObject()->name()].assign(c.contacts().begin(), c.contacts().end());
    }
    void OnCollisionStay(Collision& c) override {
        Add("CollisionStay", c.gameObject()->name());
        lastContacts[c.gameObject()->name()].assign(c.contacts().begin(), c.contacts().end());
    }
    void OnCollisionExit(Collision& c) override { Add("CollisionExit", c.gameObject()->name()); }

private:
    void Add(const char* kind, const std::string& other) {
        events.push_back(std::string(kind) + ":" + other + "@" +
                         std::to_string(PhysicsWorld::Get().stepCount()));
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    // Exactly n physics steps: one frame of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(Time::fixedDeltaTime);
    }
    // Adding 0.5 before the cast rounds to the nearest step: a quotient of 149.9999 gives 150
    // rather than 149.
    void Step(double seconds) { Steps(static_cast<int>(seconds / Time::fixedDeltaTime + 0.5)); }

    static GameObject* Make(const std::string& name, const Vector3& pos, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        return go;
    }
    static GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size,
                                 bool trigger = false, int layer = 0) {
        GameObject* go = Make(name, pos, layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    static GameObject* Floor(int layer = 0) {
        // A centre at -0.5 and a height of 1 put the top face at y = 0.
        return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, false, layer);
    }
    static Rigidbody* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f,
                           int layer = 0) {
        GameObject* go = Make(name, pos, layer);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    static Rigidbody* Crate(const std::string& name, const Vector3& pos, int layer = 0) {
        GameObject* go = Make(name, pos, layer);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Rigidbody>();
    }
};

} // namespace physics_test
