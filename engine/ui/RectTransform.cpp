/*
 * Computes UI rectangles from anchors, pivot and sizeDelta, and keeps anchoredPosition and the
 * Transform's local position in agreement. Nothing is pushed down the tree: queries and setters
 * call Sync, which brings the ancestors up to date first, fits a canvas on the object and then
 * reconciles the element itself. rect() caches its result under a stamp, by which children notice
 * that their parent's rectangle changed. The caches and synced values change even in const
 * methods.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <vector>

namespace engine {

void RectTransform::Reflect(ClassBuilder<RectTransform>& c) {
    c.Field("anchorMin", &RectTransform::m_anchorMin)
        .Field("anchorMax", &RectTransform::m_anchorMax)
        .Field("pivot", &RectTransform::m_pivot)
        .Field("sizeDelta", &RectTransform::m_sizeDelta)
        .Field("anchoredPosition", &RectTransform::m_anchoredPosition);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect();
    return p ? p->rect().size() : Vector2(0);
}

namespace {
// Shared by all RectTransforms, so two different results never carry the same stamp; 0 is kept for
// a rect not yet computed or a missing parent.
uint64_t g_rectStamps = 0;
}

Rect RectTransform::rect() const {
    const RectTransform* p = ParentRect();
    const uint64_t parentStamp = p ? p->RectStamp() : 0; // brings the parent's cache up to date
    // The fields are compared rather than versioned: scene data and the canvas write them
    // directly.
    if (m_rectStamp != 0 && p == m_rectParent && parentStamp == m_rectParentStamp && m_anchorMin == m_rectAnchorMin &&
        m_anchorMax == m_rectAnchorMax && m_pivot == m_rectPivot && m_sizeDelta == m_rectSizeDelta)
        return m_rect;
    // m_rect can be read directly because RectStamp() above has just refreshed it.
    const Vector2 parentSize = p ? p->m_rect.size() : Vector2(0);
    // In a parent 1080 wide, anchors 0 to 1 with sizeDelta -40 give 1040; equal anchors give
    // sizeDelta itself.
    const Vector2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    // The pivot is the local origin: width 200 with pivot 0.5 starts at x = -100.
    const Rect r{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    // A new stamp is taken only when the result differs, so otherwise the children's caches stay
    // valid.
    if (m_rectStamp == 0 || r.x != m_rect.x || r.y != m_rect.y || r.width != m_rect.width || r.height != m_rect.height)
        m_rectStamp = ++g_rectStamps;
    m_rect = r;
    m_rectParent = p;
    m_rectParentStamp = parentStamp;
    m_rectAnchorMin = m_anchorMin;
    m_rectAnchorMax = m_anchorMax;
    m_rectPivot = m_pivot;
    m_rectSizeDelta = m_sizeDelta;
    return m_rect;
}

uint64_t RectTransform::RectStamp() const {
    rect();
    return m_rectStamp;
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect();
    const Rect pr = p ? p->rect() : Rect{};
    // For a parent 1000 wide starting at -500, anchors 0.2 to 0.6 and pivot 0.5 pick the fraction
    // 0.4, giving x = -100.
    return pr.min() + pr.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::ApplyToTransform() const {
    const Vector2 ref = AnchorReference();
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    const Vector2 want = ref + m_anchoredPosition;
    if (lp.x != want.x || lp.y != want.y) {
        lp.x = want.x;
        lp.y = want.y;
        t->SetLocalPosition(lp);
    }
    // Remembering what was applied lets SyncSelf tell a later outside move from its own.
    m_syncedLocal = want;
    m_syncedReference = ref;
    m_applied = true;
}

void RectTransform::SyncSelf() const {
    // On first use anchoredPosition wins over the Transform's x and y; after that, a moved
    // Transform wins.
    if (!m_applied) {
        ApplyToTransform();
        return;
    }
    Transform* t = transform();
    const Vector2 ref = AnchorReference();
    const Vector2 local(t->localPosition());
    // Say the reference is 100 and anchoredPosition 20, so local is 120. Moving the Transform to
    // 150 makes anchoredPosition 50; if the reference shifts to 130 instead, local becomes 150.
    // When both change, the moved Transform is kept.
    if (local != m_syncedLocal) {
        // Someone moved the Transform: it wins, anchoredPosition follows.
        m_anchoredPosition = local - ref;
        m_syncedLocal = local;
        m_syncedReference = ref;
    } else if (ref != m_syncedReference) {
        // The parent rect changed: keep anchoredPosition, move the element.
        ApplyToTransform();
    }
}

void RectTransform::Sync() const {
    // Ancestors first, so that world positions read after this are current along the chain.
    // Recursing up the chain (a UI hierarchy is shallow) keeps this free of allocations.
    if (const RectTransform* parent = ParentRect()) parent->Sync();
    // Comes before SyncSelf, so that the size and position the canvas sets are the ones
    // reconciled.
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->ApplyLayout();
    SyncSelf();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Each setter syncs first: otherwise ApplyToTransform would overwrite an outside move of the
    // Transform with the old anchoredPosition.
    Sync();
    m_anchorMin = v;
    ApplyToTransform();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    m_anchorMax = v;
    ApplyToTransform();
}
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    // anchoredPosition is kept, so with equal anchors the Transform stays put and the rectangle
    // shifts round it.
    m_pivot = v;
    ApplyToTransform();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    m_sizeDelta = v;
    ApplyToTransform();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    m_anchoredPosition = v;
    ApplyToTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 d = m_sizeDelta;
    // Solves the size formula in rect() for sizeDelta: size 600 in a parent of 1000 with anchors
    // 0.25 to 0.75 needs 600 - 500 = 100.
    d[i] = size - ParentSize()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    const Rect r = rect();
    const Transform* t = transform();
    // Order is bottom-left, top-left, top-right, bottom-right in local space.
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}), t->TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    // All four corners are needed because rotation can make any of them the extreme; a 100 x 100
    // square turned 45 degrees gives a box about 141 wide.
    Vector2 lo(c[0]), hi(c[0]);
    for (const auto& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Sync();
    // Takes the screen point as a world position at z 0; the result is relative to the pivot.
    return Vector2(transform()->InverseTransformPoint({screen.x, screen.y, 0}));
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

BY_COMPONENT(RectTransform)

} // namespace engine
