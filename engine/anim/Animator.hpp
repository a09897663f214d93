#pragma once
// Animator: named parameters and one playing state, posed as simple visuals.
//
// The animator keeps bool, float, int and trigger parameters by name and a current state with
// a normalised time. Once per frame, after Update, coroutines, invokes and tweens (the
// animation system's Tweens phase, order 100), the state's time advances by
// speed * deltaTime / length: looping states wrap, others stop at 1 and then move on to their
// `next` state if they name one. The renderer reads Pose() when it draws.
//
// With a controller, only the parameters and states it declares exist; setting or playing
// another name logs one warning per name and is ignored. Without a controller the animator is
// bare: any parameter is kept as it is first set and any state can be played (length 1, no
// loop), with an identity pose. Main thread only.

#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Component.hpp"

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class AnimationSystem;
}

// What the animator does to its object's drawing this frame.
struct AnimatorPose {
    float scale = 1.f;           // uniform multiplier on the drawn scale
    float bob = 0.f;             // vertical offset added to the drawn position, local units
    float pulse = 0.f;           // 0..1 strength of a flash
    Color tint = Color::White(); // multiply into the drawn colour (white at no pulse)
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;
    // Moves on whenever an animator is made or deleted anywhere: what the renderer checks its
    // cached chains of animators (one per drawn object) against.
    static uint64_t Generation();

    // Passed as the normalised time to Play: keep the time when the state is already playing,
    // else start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.f; // playback speed of every state; 0 holds the pose
    // When set, the pose's scale is the object's real scale (its local scale at Awake times the
    // pose scale), so colliders, children and labels grow with it, as a character's growth
    // needs. Otherwise it only changes how the object is drawn.
    bool scaleTransform = false;
    static void Reflect(ClassBuilder<Animator>& c);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Switches to `stateName` at once. `layer` -1 or 0 (the animator has one layer; others are
    // logged and treated as 0). `normalizedTime` as given (a non-looping state posed past 1 shows
    // its end); kKeepTime as described above.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    bool HasState(const std::string& stateName) const;
    const std::string& currentStateName() const { return m_state; }
    bool IsInState(const std::string& stateName) const { return m_state == stateName; }
    float normalizedTime() const { return m_time; }

    // Moves time on by `deltaTime` seconds of game time (the animation system calls this once a
    // frame with Time::deltaTime; tests may call it directly).
    void Advance(float deltaTime);
    // Writes the pose scale into the transform when scaleTransform is set (once a frame, after
    // Advance; also after Play so a posed size shows at once).
    void ApplyTransformScale();
    // The pose for the current state, parameters and clock. Cheap; call it when drawing.
    AnimatorPose Pose() const;

    // The states passed to Play and entered by transitions, oldest first (the last 64).
    const std::vector<std::string>& stateHistory() const { return m_history; }
    void ClearStateHistory() { m_history.clear(); }

    void Awake() override;
    void OnBecameLive() override;

private:
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value = 0.f;
    };
    // The parameter to write, or null (warned) when a controller does not declare it as `want`.
    Param* ParamForWrite(const std::string& name, AnimatorParameterType want);
    const Param* FindParam(const std::string& name) const;
    // Makes the parameters and the state match `controller` when it changed since last time
    // (scene data sets the field before Awake, code may set it at any time).
    void Bind() const;
    void Enter(const std::string& state, float time);
    void WarnOnce(const std::string& key, const std::string& message) const;
    const AnimatorStateDef* StateDef() const;

    mutable std::vector<Param> m_params;
    mutable const AnimatorController* m_bound = nullptr;
    mutable std::string m_state;
    mutable float m_time = 0.f;
    double m_clock = 0.0; // seconds of speed-scaled time, for flag motions
    Vector3 m_baseScale{1.f}; // local scale at Awake, for scaleTransform
    std::vector<std::string> m_history;
    mutable std::set<std::string> m_warned;
    friend class detail::AnimationSystem;
    bool m_inSystem = false; // listed by the animation system
};

} // namespace engine
