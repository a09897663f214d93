/*
 * Describes the animator's data types to the reflection system, looks up states and parameters by
 * name, and checks a controller for broken references. Entries refer to each other by name only,
 * so Validate resolves each reference through the same FindState and FindParameter that other
 * callers use. It runs from OnLoaded, which drops the returned count, so a faulty controller is
 * reported in the log but still loads. Nothing here changes the controller's data.
 */
#include "engine/anim/AnimatorController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

void AnimatorParameterDef::Reflect(ClassBuilder<AnimatorParameterDef>& c) {
    // The strings are the keys written in asset files, as in the header's example, so a member can
    // be renamed freely while changing a string means editing the assets too.
    c.Field("name", &AnimatorParameterDef::name)
        .Field("type", &AnimatorParameterDef::type)
        .Field("defaultValue", &AnimatorParameterDef::defaultValue);
}

void AnimatorStateDef::Reflect(ClassBuilder<AnimatorStateDef>& c) {
    c.Field("name", &AnimatorStateDef::name)
        .Field("length", &AnimatorStateDef::length)
        .Field("loop", &AnimatorStateDef::loop)
        .Field("next", &AnimatorStateDef::next)
        .Field("scale", &AnimatorStateDef::scale)
        .Field("bob", &AnimatorStateDef::bob)
        .Field("pulse", &AnimatorStateDef::pulse);
}

void ParameterCurve::Reflect(ClassBuilder<ParameterCurve>& c) {
    c.Field("parameter", &ParameterCurve::parameter)
        .Field("channel", &ParameterCurve::channel)
        .Field("curve", &ParameterCurve::curve);
}

void FlagMotion::Reflect(ClassBuilder<FlagMotion>& c) {
    c.Field("parameter", &FlagMotion::parameter)
        .Field("channel", &FlagMotion::channel)
        .Field("amplitude", &FlagMotion::amplitude)
        .Field("frequency", &FlagMotion::frequency)
        .Field("wave", &FlagMotion::wave);
}

void TriggerTransition::Reflect(ClassBuilder<TriggerTransition>& c) {
    c.Field("trigger", &TriggerTransition::trigger)
        .Field("from", &TriggerTransition::from)
        .Field("to", &TriggerTransition::to);
}

void AnimatorController::Reflect(ClassBuilder<AnimatorController>& c) {
    c.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("parameterCurves", &AnimatorController::parameterCurves)
        .Field("flagMotions", &AnimatorController::flagMotions)
        .Field("transitions", &AnimatorController::transitions)
        .Field("pulseTint", &AnimatorController::pulseTint);
}

// Linear scan in which the first match wins, so a later state with the same name can't be reached
// by name. The pointer refers into `states` and dangles once that vector reallocates.
const AnimatorStateDef* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameterDef* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// A defaultState that names no existing state gives null; the first state is used only when the
// field is empty.
const AnimatorStateDef* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

int AnimatorController::Validate() const {
    int faults = 0;
    std::string file = assetPath.empty() ? std::string("AnimatorController") : assetPath;
    if (Engine* e = Engine::TryGet(); e && !assetPath.empty()) file = e->AssetPath(assetPath);
    const std::string where = file + ": ";
    // Logs and counts without stopping, so one pass reports every fault found.
    auto fault = [&](const std::string& message) {
        Log::Error(where + message);
        ++faults;
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) fault("parameters[" + std::to_string(i) + "]: no name");
        // Compares with earlier entries only, so a pair is reported once, at its later member.
        // Three entries sharing a name give 0 + 1 + 2 = 3 faults.
        for (size_t k = 0; k < i; ++k)
            if (parameters[k].name == parameters[i].name)
                fault("parameters[" + std::to_string(i) + "]: \"" + parameters[i].name + "\" is declared twice");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        const std::string at = "states[" + std::to_string(i) + "] \"" + s.name + "\": ";
        if (s.name.empty()) fault("states[" + std::to_string(i) + "]: no name");
        // Written as a negated comparison so that a NaN length is caught as well; `length <= 0`
        // would let it through.
        if (!(s.length > 0.f)) fault(at + "length must be above 0 (is " + std::to_string(s.length) + ")");
        if (!s.next.empty() && !FindState(s.next)) fault(at + "next state \"" + s.next + "\" does not exist");
        for (size_t k = 0; k < i; ++k)
            if (states[k].name == s.name) fault(at + "the name is used twice");
    }
    if (!defaultState.empty() && !FindState(defaultState))
        fault("defaultState \"" + defaultState + "\" does not exist");
    for (size_t i = 0; i < parameterCurves.size(); ++i) {
        // The null test comes first in the chain below, so the type is read only from a parameter
        // that was found.
        const auto* p = FindParameter(parameterCurves[i].parameter);
        const std::string at = "parameterCurves[" + std::to_string(i) + "]: ";
        if (!p) fault(at + "parameter \"" + parameterCurves[i].parameter + "\" does not exist");
        else if (p->type != AnimatorParameterType::Float && p->type != AnimatorParameterType::Int)
            fault(at + "parameter \"" + p->name + "\" is not a Float or Int");
    }
    for (size_t i = 0; i < flagMotions.size(); ++i) {
        const auto* p = FindParameter(flagMotions[i].parameter);
        const std::string at = "flagMotions[" + std::to_string(i) + "]: ";
        if (!p) fault(at + "parameter \"" + flagMotions[i].parameter + "\" does not exist");
        else if (p->type != AnimatorParameterType::Bool) fault(at + "parameter \"" + p->name + "\" is not a Bool");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const auto& t = transitions[i];
        const std::string at = "transitions[" + std::to_string(i) + "]: ";
        const auto* p = FindParameter(t.trigger);
        // A missing parameter and one of another type share this message.
        if (!p || p->type != AnimatorParameterType::Trigger)
            fault(at + "\"" + t.trigger + "\" is not a Trigger parameter");
        if (!t.from.empty() && !FindState(t.from)) fault(at + "state \"" + t.from + "\" does not exist");
        // Unlike `from`, where empty means any state, `to` has no empty case: an empty name is
        // looked up like any other and fails unless some state is itself unnamed, which was
        // reported above.
        if (!FindState(t.to)) fault(at + "state \"" + t.to + "\" does not exist");
    }
    return faults;
}

BY_ASSET(AnimatorController)

} // namespace engine
