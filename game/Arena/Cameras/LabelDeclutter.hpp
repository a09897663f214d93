#pragma once
// LabelDeclutter: keeps the level's world-space labels (the names over the characters, the
// holes' counts) readable. Every frame, after the labels have moved, it takes each live
// world-space canvas of its scene and
//   - hides it while scenery (a solid collider without a rigid body: a wall, a pillar) stands
//     between the main camera and the label;
//   - hides it while its text would be drawn across a label nearer to the camera (the nearer
//     one is kept, the farther one gives way);
//   - shows it otherwise.
// Labels fade to their new state at `fadeSpeed` (alpha per second) through a CanvasGroup on the
// canvas, added when the canvas has none. Screen rectangles are measured from the canvases'
// texts (their lines' estimated extent), grown by `padding` pixels on each side. The list of
// canvases is taken again every kRescanSeconds (labels come and go with their characters
// rarely), so a frame's work allocates nothing.
//
// A frame that nobody draws (a headless match) leaves the labels as they are: it only adds
// the CanvasGroups a drawn frame would add, at the same moments and in the same order, and
// brings the physics world up to date where its first occlusion ray would have. Both change
// what the rest of the match sees (the groups take object ids, the update orders Bullet's
// broadphase), so a match plays out the same with and without the drawing.

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Rect.hpp"

#include <vector>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class Camera;
} // namespace engine

class LabelDeclutter : public engine::MonoBehaviour {
public:
    float fadeSpeed = 6.f; // alpha per second (0.5..100)
    float padding = 6.f;   // pixels round each label's text (0..100)

    LabelDeclutter();

    // A label as the last frame measured it.
    struct Label {
        engine::Canvas* canvas = nullptr;
        engine::Rect screen;    // pixels, bottom-left origin
        float distance = 0;     // from the camera
        bool occluded = false;
        bool shown = false;     // the state it fades toward
    };
    const std::vector<Label>& labels() const { return m_labels; }

    // Takes the scene's live world-space canvases and their texts.
    void Rescan();
    // Measures and sorts the labels against `camera` and decides which are shown.
    void Arrange(const engine::Camera& camera);

    void LateUpdate() override;
    // The frame nobody looks at (see the head of this file).
    void KeepUpUnseen(const engine::Camera& camera);

    static void Reflect(engine::ClassBuilder<LabelDeclutter>& c) {
        c.Field("fadeSpeed", &LabelDeclutter::fadeSpeed).Range(0.5, 100)
            .Field("padding", &LabelDeclutter::padding).Range(0, 100);
    }

private:
    struct Entry {
        engine::Ref<engine::Canvas> canvas;
        std::vector<engine::Ref<engine::Text>> texts;
    };
    std::vector<Entry> m_entries;
    std::vector<engine::Canvas*> m_canvases; // Rescan's buffers, kept for their storage
    std::vector<engine::Text*> m_texts;
    std::vector<engine::RaycastHit> m_hits; // Arrange's buffer
    std::vector<Label> m_labels;
    std::vector<Label> m_ungrouped; // KeepUpUnseen's labels that have no CanvasGroup yet
    double m_rescanAt = -1;
};
