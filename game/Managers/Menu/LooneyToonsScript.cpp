/*
 * Moves the iris by tweening the width of one rectangle. Awake has to record the open width before
 * the first close, because OpenTheCircle returns to that number. Closing and opening share one
 * tween handle, so at most one of them drives the width at a time.
 */
#include "game/Managers/Menu/LooneyToonsScript.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Managers/Events/EventRunner.hpp"

void LooneyToonsScript::Reflect(engine::ClassBuilder<LooneyToonsScript>& c) {
    c.Field("looneyToonsTransition", &LooneyToonsScript::looneyToonsTransition);
}

void LooneyToonsScript::Awake() {
    if (!looneyToonsTransition) {
        engine::Debug::LogError("LooneyToonsScript on \"" + name() +
                                "\": looneyToonsTransition is not set; the transition cannot move");
        return;
    }
    _ltTransitionWidth = Width();
}

float LooneyToonsScript::Width() const {
    return looneyToonsTransition ? looneyToonsTransition->rect().width : 0.f;
}

void LooneyToonsScript::SetWidth(float width) {
    if (looneyToonsTransition)
        looneyToonsTransition->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

engine::Tween LooneyToonsScript::TweenWidth(float to, float duration) {
    // The tween reads its start through Width, so a move that interrupts another continues from
    // the width reached so far.
    return engine::Tweens::To([this] { return Width(); }, [this](float w) { SetWidth(w); }, to, duration)
        .SetTarget(this);
}

void LooneyToonsScript::CloseTheCircle(float appearTime, bool finishGame) {
    _currentTransitionTween.Kill();
    // The level event waits until the width has reached 0. finishGame is captured by value because
    // the callback runs after this call has returned.
    _currentTransitionTween = TweenWidth(0.f, appearTime).OnComplete([finishGame] {
        if (finishGame) Kestrun::Managers::Events::EventRunner::LevelFinish();
        else Kestrun::Managers::Events::EventRunner::LevelRestart();
    });
}

void LooneyToonsScript::OpenTheCircle(float disappearTime) {
    _currentTransitionTween.Kill();
    // No completion callback is attached, so opening raises no level event.
    _currentTransitionTween = TweenWidth(_ltTransitionWidth, disappearTime);
}

BY_COMPONENT(LooneyToonsScript)
