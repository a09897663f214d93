#pragma once
// AnimatorController: the data asset an Animator plays. It declares the parameters (with their
// types and defaults), the states (length, looping, what each state does to the pose over its
// normalised time) and how parameters drive the pose. Several animators may share one
// controller; the controller holds no per-object state.
//
//   {"type": "AnimatorController", "fields": {
//       "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Size", "type": "Float"}],
//       "states": [{"name": "NewPicker", "length": 1, "scale": [[0, 0.5], [1, 2.5]]},
//                  {"name": "Earn", "length": 0.25, "next": "Idle",
//                   "scale": [[0, 1], [0.5, 1.25], [1, 1]], "pulse": [[0, 0], [0.5, 1], [1, 0]]}],
//       "defaultState": "Idle",
//       "parameterCurves": [{"parameter": "Size", "channel": "Scale", "curve": [[0, 0], [100, 4]]}],
//       "flagMotions": [{"parameter": "Run", "channel": "Bob", "amplitude": 0.2, "frequency": 3}]
//   }}
//
// The pose channels combine as: Scale multiplies, Bob adds, Pulse takes the largest (0..1).

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Registry.hpp"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
BY_ENUM_NAMES(AnimatorParameterType, "Float", "Int", "Bool", "Trigger")

// Which part of the pose a curve or motion drives.
enum class PoseChannel { Scale, Bob, Pulse };
BY_ENUM_NAMES(PoseChannel, "Scale", "Bob", "Pulse")

// The shape of a flag motion over one period: a sine (-1..1, for breathing) or a bounce
// (|sin|, 0..1, for a run bob that never dips below the ground).
enum class MotionWave { Sine, Bounce };
BY_ENUM_NAMES(MotionWave, "Sine", "Bounce")

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f; // bools and triggers: non-zero is set
    static void Reflect(ClassBuilder<AnimatorParameterDef>& c);
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.f; // seconds of one pass at speed 1
    bool loop = false;  // looping states wrap their normalised time, others stop at 1
    // A state that does not loop moves on to this state when it reaches its end (empty: stays).
    std::string next;
    // Over the normalised time 0..1; an empty curve leaves its channel alone.
    AnimationCurve scale; // multiplier
    AnimationCurve bob;   // vertical offset
    AnimationCurve pulse; // 0..1
    static void Reflect(ClassBuilder<AnimatorStateDef>& c);
};

// A float or int parameter's value mapped through a curve onto a channel (a hole's "Size").
struct ParameterCurve {
    std::string parameter;
    PoseChannel channel = PoseChannel::Scale;
    AnimationCurve curve;
    static void Reflect(ClassBuilder<ParameterCurve>& c);
};

// A repeating motion while a bool parameter is set ("Run" bob, "Idle" breathing). On Scale
// it multiplies by 1 + amplitude * wave, on Bob it adds amplitude * wave, on Pulse it raises
// the pulse to amplitude * wave. The phase runs on the animator's own clock, so speed 0 holds it.
struct FlagMotion {
    std::string parameter;
    PoseChannel channel = PoseChannel::Bob;
    float amplitude = 0.1f;
    float frequency = 2.f; // periods per second at speed 1
    MotionWave wave = MotionWave::Bounce;
    static void Reflect(ClassBuilder<FlagMotion>& c);
};

// Setting `trigger` moves the animator to `to` on its next update, when it is in `from`
// (empty: from any state). The trigger is consumed by the move.
struct TriggerTransition {
    std::string trigger;
    std::string from;
    std::string to;
    static void Reflect(ClassBuilder<TriggerTransition>& c);
};

class AnimatorController : public ScriptableObject {
public:
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::string defaultState; // empty: the first state, if any
    std::vector<ParameterCurve> parameterCurves;
    std::vector<FlagMotion> flagMotions;
    std::vector<TriggerTransition> transitions;
    Color pulseTint = Color::White(); // the tint a full pulse gives
    static void Reflect(ClassBuilder<AnimatorController>& c);

    const AnimatorStateDef* FindState(std::string_view name) const;
    const AnimatorParameterDef* FindParameter(std::string_view name) const;
    const AnimatorStateDef* DefaultState() const;

    // Checks names that refer to other entries (next states, curve parameters, transitions)
    // and lengths; each fault is logged with the asset's path. Returns the fault count.
    int Validate() const;
    void OnLoaded() override { Validate(); }
};

} // namespace engine
