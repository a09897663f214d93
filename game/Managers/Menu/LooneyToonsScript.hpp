#pragma once
// LooneyToonsScript: the circular screen transition. Its rectangle is the hole of an iris over
// the screen; the width is tweened down to 0 to close the screen and back to the width it had
// at creation to open it. A closing that completes raises LevelFinish (next level) or
// LevelRestart (same level); every new call kills the running tween without completing it,
// so a close interrupted by an open raises nothing.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RectTransform.hpp"

class LooneyToonsScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> looneyToonsTransition; // width 0 means closed

    void Awake() override;
    void CloseTheCircle(float appearTime, bool finishGame);
    void OpenTheCircle(float disappearTime);

    float openWidth() const { return _ltTransitionWidth; }
    bool isTweening() const { return _currentTransitionTween.IsActive(); }

    static void Reflect(engine::ClassBuilder<LooneyToonsScript>& c);

private:
    engine::Tween TweenWidth(float to, float duration);
    float Width() const;
    void SetWidth(float width);

    float _ltTransitionWidth = 0.f;
    engine::Tween _currentTransitionTween;
};
