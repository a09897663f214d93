#pragma once
// The UI event system. At frame begin (after the input system) it fits the overlay canvases to
// the screen, hit-tests the primary pointer and delivers pointer events (PointerEvents.hpp),
// then lets the on-screen joysticks read the keyboard and gamepad. Handlers therefore run
// before this frame's FixedUpdate and Update.
//
// Hit-testing: overlay root canvases from the highest sortingOrder down (equal orders: the one
// enabled later on top), and within a canvas the element last in hierarchy order on top. The
// first Graphic under the point that is live, has raycastTarget set and is not under a
// CanvasGroup with blocksRaycasts off takes the hit; the event goes to the nearest live
// PointerHandler component on its object or above it (none: the hit is swallowed).
// Only the primary pointer drives the UI; world-space canvases take no hits.

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/PointerEvents.hpp"

#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;
class Joystick;

class EventSystem final : public EngineSystem {
public:
    EventSystem();
    void FrameBegin() override;
    int Order() const override { return -50; }

    // The topmost Graphic at a screen point that takes pointer hits, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The component that receives the press now in progress, or null.
    Component* pressed() const { return m_pressed.get(); }

    // ---- registration (Canvas and Joystick do this when enabled / disabled) ----
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddJoystick(Joystick* j);
    void RemoveJoystick(Joystick* j);
    void LayoutCanvases();

private:
    static Component* HandlerFor(Graphic* hit);
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Ref<Joystick>> m_joysticks;
    std::vector<Ref<Joystick>> m_joystickWalk; // FrameBegin's copy of m_joysticks
    mutable std::vector<Canvas*> m_rootsScratch;     // Raycast's working lists
    mutable std::vector<Graphic*> m_graphicsScratch;
    Ref<Component> m_pressed;
    PointerEventData m_event;
};

} // namespace engine
