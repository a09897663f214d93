#pragma once
// The engine system that owns every tween and advances them once per frame, in the loop's tween
// phase (after Update, coroutines and invokes; before LateUpdate). Game code does not use this
// class: it starts tweens with Tweens:: and holds Tween handles.
//
// Storage: tweens live in slots that are reused, each behind a stable pointer, so a callback may
// start or kill tweens (itself included) while the system walks them. An ended tween's slot is
// released, and its callbacks destroyed, only at the end of the next tween phase; its handle goes
// inert at once. Once slots and the active list have grown to the game's peak, frames allocate
// nothing.

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tween.hpp"

#include "engine/core/InlineFunction.hpp"
#include <memory>
#include <vector>

namespace engine {

namespace detail {

enum class TweenKind : uint8_t { Float, Vector3, Color, Position, LocalPosition, Scale };
enum class TweenState : uint8_t { Free, Active, Ended };

struct TweenData {
    uint32_t serial = 0;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Float;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;    // the start value has been read
    bool fixedStart = false; // the start value was given, not read
    bool paused = false;
    bool unscaled = false;
    int loops = 1;      // -1: forever
    int bornFrame = -1; // frame the tween was created in; it first advances after it
    float duration = 0;
    double delay = 0;         // seconds still to wait
    double elapsed = 0;       // seconds since the start, over all loops
    Vector4 start{0}, end{0}; // floats use x, vectors xyz, colours rgba
    Ref<Object> target;
    Ref<Transform> transform; // the transform kinds
    InlineFunction<float()> getFloat;
    InlineFunction<void(float)> setFloat;
    InlineFunction<Vector3()> getVector;
    InlineFunction<void(const Vector3&)> setVector;
    InlineFunction<Color()> getColor;
    InlineFunction<void(const Color&)> setColor;
    InlineFunction<void()> onUpdate, onComplete, onKill;
};

} // namespace detail

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system of the running engine, or null when there is none (or no tween was ever made).
    static TweenSystem* Current() { return s_current; }

    // Takes a fresh slot, lets `setup` fill it in and starts the tween.
    template <class Setup> Tween Start(Setup&& setup) {
        const uint32_t index = Acquire();
        setup(*m_slots[index]);
        return Activate(index);
    }

    // The live tween behind a handle, or null.
    detail::TweenData* Find(uint32_t index, uint32_t serial) const;
    void Kill(detail::TweenData& d, bool complete);
    // Ends every tween tied to `target` (or every tween with `all`); returns how many ended.
    int KillWhere(const Object* target, bool all, bool complete);
    bool AnyOn(const Object* target) const;
    int activeCount() const;

    void Tweens(float dt) override;

private:
    uint32_t Acquire();
    Tween Activate(uint32_t index);
    static bool Targets(const detail::TweenData& d, const Object* target);
    void Advance(detail::TweenData& d, float dt);
    bool Begin(detail::TweenData& d); // reads the start value; false if the tween ended meanwhile
    void Finish(detail::TweenData& d);
    void End(detail::TweenData& d, bool runOnKill);
    Vector4 Read(detail::TweenData& d);
    void Apply(detail::TweenData& d, const Vector4& v);
    Vector4 ValueAt(const detail::TweenData& d, double elapsed) const;
    Vector4 FinalValue(const detail::TweenData& d) const;
    void ReleaseEnded();

    static TweenSystem* s_current;
    std::vector<std::unique_ptr<detail::TweenData>> m_slots; // index 0 unused
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_active; // slot indices in start order; ended ones until released
};

} // namespace engine
