/*
 * Runs a one-layer state machine and turns it into a pose of scale, bob, pulse and tint. Setters
 * change parameters, Advance consumes triggers and moves the state's time on, and Pose computes
 * the result from the current state, parameters and clock without storing it. Nearly every entry
 * point goes through Bind first, so swapping the public controller takes effect at the next call.
 * State time is normalised: 0 is the start of a state and 1 its end.
 */
#include "engine/anim/Animator.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kHistoryLength = 64;
// Rises whenever an animator is created or destroyed, so a caller holding an earlier value can
// tell that the set has changed.
uint64_t g_generation = 1;
const char* TypeName(AnimatorParameterType t) { return EnumName(t); }
} // namespace

void Animator::Reflect(ClassBuilder<Animator>& c) {
    c.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    c.Field("scaleTransform", &Animator::scaleTransform);
}

Animator::Animator() {
    ++g_generation;
    m_history.reserve(kHistoryLength); // a full history is then kept without reallocating
}
Animator::~Animator() { ++g_generation; }
uint64_t Animator::Generation() { return g_generation; }

void Animator::Awake() {
    // Taken before the first ApplyTransformScale, which overwrites the local scale. Read later, it
    // would already contain a pose's scale.
    m_baseScale = transform()->localScale();
    Bind();
    ApplyTransformScale();
}

void Animator::ApplyTransformScale() {
    if (!scaleTransform || !gameObject()) return;
    // Always starts from the base scale, so repeated calls do not compound. The transform is
    // written only when the result differs.
    const Vector3 target = m_baseScale * Pose().scale;
    if (transform()->localScale() != target) transform()->SetLocalScale(target);
}

void Animator::OnBecameLive() {
    // The flag prevents a second entry in the system's list, which would advance this animator
    // twice a frame. The system clears it when it drops an animator that is no longer live.
    if (!m_inSystem) {
        m_inSystem = true;
        Engine::Get().System<detail::AnimationSystem>().Add(this);
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // Callers prefix the key by kind of problem (p:, t:, l:, s:), so a missing parameter and a
    // missing state of the same name each get their warning.
    if (!m_warned.insert(key).second) return;
    const std::string who = gameObject() ? gameObject()->name() : std::string("?");
    Log::Warning("Animator on \"" + who + "\": " + message);
}

// Does work only when the controller pointer has changed. Parameters then restart from the new
// controller's defaults, losing values set before. The current state and its time survive if the
// new controller has a state of that name; otherwise its default state starts at 0.
void Animator::Bind() const {
    const AnimatorController* c = controller.get();
    if (c == m_bound) return;
    m_bound = c;
    if (!c) return; // a bare animator keeps what it has
    m_params.clear();
    for (const auto& p : c->parameters) m_params.push_back({p.name, p.type, p.defaultValue});
    if (!c->FindState(m_state)) {
        const AnimatorStateDef* d = c->DefaultState();
        m_state = d ? d->name : std::string();
        m_time = 0.f;
    }
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    Bind();
    for (const auto& p : m_params)
        if (p.name == name) return &p;
    return nullptr;
}

// With a controller, unknown names are refused. Without one, the first write creates the parameter
// and fixes its type, so a later write of another type is refused. The returned pointer lasts only
// until m_params next changes.
Animator::Param* Animator::ParamForWrite(const std::string& name, AnimatorParameterType want) {
    Param* p = const_cast<Param*>(FindParam(name));
    if (!p) {
        if (controller) {
            WarnOnce("p:" + name, "parameter \"" + name + "\" does not exist");
            return nullptr;
        }
        m_params.push_back({name, want, 0.f});
        return &m_params.back();
    }
    if (p->type != want) {
        WarnOnce("t:" + name, "parameter \"" + name + "\" is a " + TypeName(p->type) + ", not a " +
                                  TypeName(want));
        return nullptr;
    }
    return p;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Bool)) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->value != 0.f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? p->value : 0.f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Stored as a float, so integers are exact only up to 16,777,216 in magnitude.
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Trigger)) p->value = 1.f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Trigger)) p->value = 0.f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.f;
}
bool Animator::HasParameter(const std::string& name) const { return FindParam(name) != nullptr; }

bool Animator::HasState(const std::string& stateName) const {
    Bind();
    return controller ? controller->FindState(stateName) != nullptr : !stateName.empty();
}

const AnimatorStateDef* Animator::StateDef() const {
    Bind();
    return controller ? controller->FindState(m_state) : nullptr;
}

// Records every entry, including re-entry into the current state, and keeps the last 64 names.
void Animator::Enter(const std::string& state, float time) {
    m_state = state;
    m_time = time;
    if (m_history.size() < kHistoryLength) {
        m_history.push_back(state);
        return;
    }
    // Full: the oldest entry's string takes the new name in its own storage.
    std::rotate(m_history.begin(), m_history.begin() + 1, m_history.end());
    m_history.back().assign(state);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) WarnOnce("l:" + std::to_string(layer), "only layer 0 exists; layer " +
                                                                          std::to_string(layer) + " is played as 0");
    if (!HasState(stateName)) {
        WarnOnce("s:" + stateName, "state \"" + stateName + "\" does not exist");
        return;
    }
    float t = normalizedTime;
    // Keeping the time makes sense only within the same state; a switch to another one starts at
    // 0.
    if (std::isnan(t) || t == kKeepTime) t = (stateName == m_state) ? m_time : 0.f;
    Enter(stateName, t);
    ApplyTransformScale();
}

void Animator::Advance(float deltaTime) {
    Bind();
    const float step = speed * deltaTime;
    // The clock follows speed but is not reset by state changes, so flag motions run on smoothly
    // across transitions. It also runs without a controller.
    m_clock += step;
    if (!controller) return;

    // Transitions are evaluated before the states move on, so a trigger set this frame takes
    // effect this frame.
    for (const auto& tr : controller->transitions) {
        // An empty from matches any state. The first usable transition in list order wins, and at
        // most one is taken per call.
        if (!tr.from.empty() && tr.from != m_state) continue;
        Param* p = nullptr;
        for (auto& q : m_params)
            if (q.name == tr.trigger && q.type == AnimatorParameterType::Trigger) p = &q;
        // A transition to an unknown state is passed over before its trigger is consumed, so the
        // trigger stays set.
        if (!p || p->value == 0.f || !controller->FindState(tr.to)) continue;
        p->value = 0.f;
        Enter(tr.to, 0.f);
        break;
    }

    const AnimatorStateDef* s = StateDef();
    // A state without a positive length holds its time and never moves on to its next state.
    if (!s || !(s->length > 0.f) || step == 0.f) return;
    // Length converts seconds to normalised time: a step of 0.02 in a state of length 0.5 adds
    // 0.04.
    const float t = m_time + step / s->length;
    if (s->loop) {
        // floor also wraps backward play: 1.03 becomes 0.03 and -0.1 becomes 0.9.
        m_time = t - std::floor(t);
        return;
    }
    if (step > 0.f) {
        // A state posed past its end (a character's size above 1) keeps that time.
        m_time = m_time >= 1.f ? m_time : std::min(t, 1.f);
        // Time past the end is not carried over; the next state starts at 0. Backward play stops
        // at 0 and changes no state.
        if (m_time >= 1.f && !s->next.empty() && controller->FindState(s->next)) Enter(s->next, 0.f);
    } else {
        m_time = m_time <= 0.f ? m_time : std::max(t, 0.f);
    }
}

AnimatorPose Animator::Pose() const {
    AnimatorPose pose;
    const AnimatorStateDef* s = StateDef();
    const AnimatorController* c = controller.get();
    if (!c) return pose;
    if (s) {
        // Only the sampling time is limited here, so m_time itself may stay above 1.
        const float t = s->loop ? m_time - std::floor(m_time) : std::clamp(m_time, 0.f, 1.f);
        pose.scale *= s->scale.Evaluate(t, 1.f);
        pose.bob += s->bob.Evaluate(t, 0.f);
        pose.pulse = std::max(pose.pulse, s->pulse.Evaluate(t, 0.f));
    }
    // Contributions combine by channel: scales multiply, bobs add, and the strongest pulse wins.
    auto apply = [&](PoseChannel ch, float scaleFactor, float offset) {
        switch (ch) {
        case PoseChannel::Scale: pose.scale *= scaleFactor; break;
        case PoseChannel::Bob: pose.bob += offset; break;
        case PoseChannel::Pulse: pose.pulse = std::max(pose.pulse, offset); break;
        }
    };
    for (const auto& pc : c->parameterCurves) {
        const Param* p = FindParam(pc.parameter);
        if (!p) continue;
        // The parameter's value serves as the curve's time. An empty curve yields the neutral
        // value, 1 for scale and 0 for the rest.
        const float v = pc.curve.Evaluate(p->value, pc.channel == PoseChannel::Scale ? 1.f : 0.f);
        apply(pc.channel, v, v);
    }
    for (const auto& m : c->flagMotions) {
        const Param* p = FindParam(m.parameter);
        if (!p || p->value == 0.f) continue;
        // Frequency is in cycles per clock unit. At frequency 1, clock 0.25 and amplitude 0.1 the
        // sine is 1, giving a scale factor of 1.1 or a bob of 0.1. The other wave takes the
        // absolute value, so it never dips below zero and peaks twice a cycle.
        const double phase = 2.0 * Mathf::PI * m.frequency * m_clock;
        const float wave = m.wave == MotionWave::Sine ? static_cast<float>(std::sin(phase))
                                                      : static_cast<float>(std::fabs(std::sin(phase)));
        apply(m.channel, 1.f + m.amplitude * wave, m.amplitude * wave);
    }
    // Clamped before the blend, so the tint stays between white at 0 and the controller's pulse
    // tint at 1.
    pose.pulse = std::clamp(pose.pulse, 0.f, 1.f);
    pose.tint = Color::Lerp(Color::White(), c->pulseTint, pose.pulse);
    return pose;
}

BY_COMPONENT(Animator)

} // namespace engine
