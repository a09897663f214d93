#pragma once
// Canvas: the root of a UI tree.
//
// A screen-space overlay canvas covers the screen: its object is placed with its pivot at the
// screen centre and scaled so that one canvas unit is scaleFactor() pixels; its RectTransform
// size is the screen size in canvas units. With ScaleWithScreenSize the factor is taken from
// the reference resolution (portrait 1080 x 1920 by default), blending the width ratio and the
// height ratio by matchWidthOrHeight (0 width, 1 height) on a logarithmic scale, so that a
// screen twice as wide and half as tall gives 1 at 0.5. An overlay canvas belongs at the root
// of its scene.
//
// A world-space canvas is laid out in its own RectTransform (sizeDelta, in world units times
// the object's scale) and placed by its Transform, for labels over the arena. It is drawn by the
// renderer's cameras and takes no pointer hits.
//
// Canvases are drawn in sortingOrder (higher on top); within a canvas, later in the hierarchy
// is on top. A Canvas below another Canvas is part of its parent's tree (its sortingOrder is
// not used).

#include "engine/core/Component.hpp"
#include "engine/core/LiveList.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
BY_ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "WorldSpace")
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
BY_ENUM_NAMES(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

class Canvas : public Behaviour {
public:
    ~Canvas() override;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.f; // pixels per canvas unit with ConstantPixelSize

    // Pixels per canvas unit on the current screen (1 for world-space canvases).
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

    // True for a canvas with no Canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // Fits an overlay root canvas to the screen (transform and size). The event system calls
    // it every frame; layout queries call it on their way up.
    void ApplyLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBecameLive() override;
    void OnBecameDead() override;
    static void Reflect(ClassBuilder<Canvas>& c);

    // Canvases (root or not) that are enabled and on an active object, in the order they
    // became so: what the renderer draws the UI from.
    static const std::vector<Canvas*>& Live();

private:
    static LiveList<Canvas>& LiveCanvases();
    int m_liveIndex = -1;
};

} // namespace engine
