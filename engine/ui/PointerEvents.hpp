#pragma once
// Pointer events the UI event system delivers to components under the primary pointer.
// A component that wants them derives from PointerHandler as well as from its Component base.
// Order for one press: OnPointerDown (on the topmost element hit, or the nearest handler up
// its hierarchy), OnDrag on each later frame the pointer moved, OnPointerUp on release (to the
// same handler), then OnPointerClick if the release hit the same handler.

#include "engine/core/Math.hpp"

namespace engine {

struct PointerEventData {
    Vector2 position{0};      // screen pixels, origin bottom-left
    Vector2 pressPosition{0}; // where the press began
    Vector2 delta{0};         // since the last event of this press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) {}
    virtual void OnPointerUp(const PointerEventData& e) {}
    virtual void OnPointerClick(const PointerEventData& e) {}
};

} // namespace engine
