/*
 * Works out a canvas's scale, fits the outermost overlay canvas to the screen and keeps canvases
 * registered. ApplyLayout takes its factor from scaleFactor() and writes the size and local pose
 * to match. Two registrations run side by side: the live list follows OnBecameLive and
 * OnBecameDead, the EventSystem's follows OnEnable and OnDisable.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace engine {

void Canvas::Reflect(ClassBuilder<Canvas>& c) {
    c.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}

// Blends the two ratios as logarithms, so that twice as wide and half as tall cancel out. A 200x50
// screen against 100x100 gives w = 1 and h = -1: match 0 yields 2, match 1 yields 0.5, and match
// 0.5 yields 1.
float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    const float m = Mathf::Clamp01(match);
    return std::exp2(w + (h - w) * m);
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    // ApplyLayout divides by this factor, so a zero or negative constant falls back to 1.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    return ScaleFactorFor({float(Screen::width), float(Screen::height)}, referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk does not stop at the first canvas found; the last one, nearest the top, wins.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::ApplyLayout() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float s = scaleFactor();
    const Vector2 screen{float(Screen::width), float(Screen::height)};
    // Written straight into the fields: going through the setters would Sync, which calls
    // back here.
    rt->m_anchorMin = rt->m_anchorMax = Vector2(0);
    rt->m_pivot = Vector2(0.5f);
    // The size is in canvas units: 1920x1080 at scale 2 becomes 960x540, and the local scale set
    // below brings it back to screen size.
    rt->m_sizeDelta = screen / s;
    Transform* t = transform();
    // The pivot is the centre, hence half the screen: (960, 540) for 1920x1080.
    const Vector3 pos(screen * 0.5f, 0.f);
    if (t->localPosition() != pos) t->SetLocalPosition(pos);
    if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    if (t->localScale() != Vector3(s)) t->SetLocalScale(Vector3(s));
}

void Canvas::Awake() {
    // ApplyLayout gives up without a RectTransform, so it has to be added first.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    ApplyLayout();
}

LiveList<Canvas>& Canvas::LiveCanvases() {
    // Built on first use, so it exists whenever the first canvas registers.
    static LiveList<Canvas> list;
    return list;
}
const std::vector<Canvas*>& Canvas::Live() { return LiveCanvases().items(); }
// A canvas deleted without going through OnBecameDead (an engine torn down mid-frame) must not
// stay on the list.
Canvas::~Canvas() { OnBecameDead(); }
void Canvas::OnBecameLive() { LiveCanvases().Add(this, m_liveIndex); }
void Canvas::OnBecameDead() { LiveCanvases().Remove(m_liveIndex); }

void Canvas::OnEnable() { Engine::Get().System<EventSystem>().AddCanvas(this); }
void Canvas::OnDisable() {
    if (auto* es = Engine::Get().FindSystem<EventSystem>()) es->RemoveCanvas(this);
}

BY_COMPONENT(Canvas)

} // namespace engine
