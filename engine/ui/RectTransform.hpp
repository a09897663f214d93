#pragma once
// RectTransform: the 2D layout of a UI element inside its parent's rectangle.
//
// The element's anchors (anchorMin/anchorMax, fractions of the parent rect) mark a reference
// box in the parent; sizeDelta is how much larger than that box the element is, and pivot (a
// fraction of the element's own rect) is the point placed at anchoredPosition, measured from
// the anchor reference point (the anchors interpolated by the pivot).
//
// The object's Transform stays the truth for position: localPosition.xy is the pivot's place
// in the parent's rect space (origin at the parent's pivot). anchoredPosition is kept in step
// with it both ways: editing localPosition (a tween, SetParent keeping the world position)
// changes anchoredPosition; a change of the parent's rect (a screen resize) keeps
// anchoredPosition and moves localPosition. Under a screen-space overlay canvas, world
// positions are screen pixels (origin bottom-left), so a screen point is a valid world
// position for an element.
//
// A RectTransform without a RectTransform parent (a canvas root) takes its size from sizeDelta
// alone. In scene files an element is placed with "anchoredPosition"; the x and y of its
// "transform.position" are replaced by it when the element wakes (z is kept).

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Rect.hpp"

#include <array>

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    // Each setter keeps anchoredPosition, so the element moves with a changed anchor or pivot.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Sets the width or height of rect() to `size` without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The element's rect in its own space: the pivot is at (0, 0). Cached: worked out again
    // only when this element's anchors, pivot or size, its parent or the parent's rect changed.
    Rect rect() const;
    // The four corners in world space (bottom-left, top-left, top-right, bottom-right).
    std::array<Vector3, 4> GetWorldCorners() const;
    // The world-space bounding box of the corners, x and y only. Under an overlay canvas these
    // are screen pixels; under a world-space canvas, world units for the renderer to project.
    Rect WorldRect() const;
    // A screen (overlay world) point in this element's own space (pivot at the origin).
    Vector2 ScreenToLocal(Vector2 screen) const;

    // The canvas this element belongs to (the nearest Canvas up the chain), or null.
    Canvas* canvas() const;

    // Brings localPosition and anchoredPosition into step (see the header comment), for this
    // element's ancestors first. Layout code calls it; the getters above call it themselves.
    void Sync() const;
    void Awake() override { Sync(); }

    // ---- data ----
    static void Reflect(ClassBuilder<RectTransform>& c);

private:
    friend class Canvas;
    RectTransform* ParentRect() const;
    Vector2 ParentSize() const;
    // Where anchoredPosition (0, 0) puts the pivot, in the parent's rect space.
    Vector2 AnchorReference() const;
    void SyncSelf() const;
    void ApplyToTransform() const;

    Vector2 m_anchorMin{0.5f}, m_anchorMax{0.5f}, m_pivot{0.5f}, m_sizeDelta{100.f};
    // Written by scene data; applied to the Transform on the first Sync.
    mutable Vector2 m_anchoredPosition{0};
    mutable bool m_applied = false;
    mutable Vector2 m_syncedLocal{0}; // localPosition.xy at the last sync
    mutable Vector2 m_syncedReference{0};

    // The cached rect and what it was worked out from. m_rectStamp is a process-wide count
    // taken anew each time the rect's value changes (0: never worked out), so that a child can
    // tell whether its parent's rect moved without comparing it.
    uint64_t RectStamp() const;
    mutable Rect m_rect{};
    mutable uint64_t m_rectStamp = 0;
    mutable const RectTransform* m_rectParent = nullptr;
    mutable uint64_t m_rectParentStamp = 0;
    mutable Vector2 m_rectAnchorMin{0}, m_rectAnchorMax{0}, m_rectPivot{0}, m_rectSizeDelta{0};
};

} // namespace engine
