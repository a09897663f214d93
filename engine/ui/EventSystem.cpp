#include "engine/ui/EventSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Joystick.hpp"

#include <algorithm>

namespace engine {

EventSystem::EventSystem() {
    // The pointer state must be computed before this system reads it.
    Engine::Get().System<InputSystem>();
}

void EventSystem::AddCanvas(Canvas* c) {
    if (std::find(m_canvases.begin(), m_canvases.end(), Ref<Canvas>(c)) == m_canvases.end()) m_canvases.emplace_back(c);
}
void EventSystem::RemoveCanvas(Canvas* c) {
    std::erase_if(m_canvases, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}
void EventSystem::AddJoystick(Joystick* j) {
    if (std::find(m_joysticks.begin(), m_joysticks.end(), Ref<Joystick>(j)) == m_joysticks.end()) m_joysticks.emplace_back(j);
}
void EventSystem::RemoveJoystick(Joystick* j) {
    std::erase_if(m_joysticks, [j](const Ref<Joystick>& r) { return !r || r.get() == j; });
}

void EventSystem::LayoutCanvases() {
    for (auto& c : m_canvases)
        if (c) c->ApplyLayout();
}

Graphic* EventSystem::Raycast(Vector2 point) const {
    // Roots, bottom to top: stable by sortingOrder keeps registration order among equals.
    std::vector<Canvas*> roots;
    for (auto& c : m_canvases)
        if (c && c->isActiveAndEnabled() && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas())
            roots.push_back(c.get());
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        // Later in hierarchy order draws on top, so the last hit found wins.
        Graphic* top = nullptr;
        for (Graphic* g : (*it)->gameObject()->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget || !g->Raycast(point)) continue;
            if (!CanvasGroup::StateFor(*g->gameObject()).blocksRaycasts) continue;
            top = g;
        }
        if (top) return top;
    }
    return nullptr;
}

Component* EventSystem::HandlerFor(Graphic* hit) {
    for (GameObject* go = hit ? hit->gameObject() : nullptr; go; go = go->parent())
        for (auto& c : go->components())
            if (detail::ComponentAs<PointerHandler>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

void EventSystem::FrameBegin() {
    LayoutCanvases();

    const Vector2 pos(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        m_pressed = HandlerFor(Raycast(pos));
        m_event = {pos, pos, Vector2(0)};
        if (auto* h = detail::ComponentAs<PointerHandler>(m_pressed.get())) h->OnPointerDown(m_event);
    } else if (Input::GetMouseButton(0) && m_pressed && pos != m_event.position) {
        m_event.delta = pos - m_event.position;
        m_event.position = pos;
        if (auto* h = detail::ComponentAs<PointerHandler>(m_pressed.get())) h->OnDrag(m_event);
    }
    if (Input::GetMouseButtonUp(0) && m_pressed.WasSet()) {
        Ref<Component> target = std::exchange(m_pressed, nullptr);
        m_event.delta = pos - m_event.position;
        m_event.position = pos;
        if (auto* h = detail::ComponentAs<PointerHandler>(target.get())) {
            h->OnPointerUp(m_event);
            // The up handler may have destroyed or disabled things; hit-test afresh.
            if (target && HandlerFor(Raycast(pos)) == target.get()) h->OnPointerClick(m_event);
        }
    }

    // Walk a copy: a feed may disable its joystick. The copy is a member so that its storage
    // is kept from frame to frame.
    m_joystickWalk.assign(m_joysticks.begin(), m_joysticks.end());
    for (auto& j : m_joystickWalk)
        if (j && j->isActiveAndEnabled()) j->UpdateKeyFeed(Time::unscaledDeltaTime);
}

} // namespace engine
