/*
 * Flies the object in two legs: Move starts the growth and the first leg together, and that leg's
 * completion calls SecondStage, which sets the end timer and starts the second.
 */
#include "game/Grinder/MoveMoney.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

BY_COMPONENT(MoveMoney)

namespace {
constexpr float kFirstLeg = 0.5f; // seconds to MovePos1
constexpr float kExtra = 0.2f;    // added to the wait for the growth and the second leg
} // namespace

void MoveMoney::Move(float wait) {
    m_waitamount = wait;
    engine::Tweens::DOScale(transform(), transform()->localScale() * 2.f, wait + kExtra);
    engine::Tweens::DOMove(transform(), MovePos1, kFirstLeg).OnComplete([this] { SecondStage(); });
}

void MoveMoney::SecondStage() {
    const float end = m_waitamount * 0.5f + kExtra;
    if (keepAfterFlight)
        Invoke("Land", end, [this] {
            // The second leg is still running at this moment and would go on moving the kept copy.
            engine::Tweens::Kill(gameObject());
            gameObject()->SetActive(false);
        });
    else
        engine::Destroy(gameObject(), end);
    engine::Tweens::DOMove(transform(), MovePos2, m_waitamount + kExtra);
}
