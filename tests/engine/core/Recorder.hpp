/*
 * Appends "label.Hook" to one shared list whenever an overridden hook runs, so a test can compare
 * the order of calls across several objects. The list lives in an inline function, so all sources
 * that include this header share it, and it outlasts any engine. Nothing here empties it; the test
 * has to.
 */
#pragma once
// A component that records its lifecycle calls, for order tests.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <string>
#include <vector>

namespace coretest {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public engine::MonoBehaviour {
public:
    // Read at each call, so lines recorded before a relabel keep "r".
    std::string label = "r";
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void FixedUpdate() override { Calls().push_back(label + ".FixedUpdate"); }
    void Update() override { Calls().push_back(label + ".Update"); }
    void LateUpdate() override { Calls().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
    void OnApplicationQuit() override { Calls().push_back(label + ".OnApplicationQuit"); }
    void OnTransformParentChanged() override { Calls().push_back(label + ".OnTransformParentChanged"); }
    static void Reflect(engine::ClassBuilder<Recorder>& c) { c.Field("label", &Recorder::label); }
};

} // namespace coretest
