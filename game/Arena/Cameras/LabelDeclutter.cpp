#include "game/Arena/Cameras/LabelDeclutter.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

BY_COMPONENT(LabelDeclutter)

namespace {
constexpr float kCharWidth = 0.62f;     // a glyph's average advance, in font sizes (bold DejaVu Sans)
constexpr float kOcclusionSlack = 0.3f; // units short of the label a hit must be to hide it
constexpr double kRescanSeconds = 1.0;  // between two takes of the scene's labels
constexpr size_t kHitsReserve = 64;     // hits of one look past a moving object, room made up front

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The corners of one text's lines' estimated extent inside its rect, in the world.
bool TextCorners(const engine::Text& text, engine::Vector3 (&corners)[4]) {
    const engine::Rect r = text.textRect();
    float widest = 0;
    for (const engine::TextLine& line : text.lines()) {
        float w = 0;
        for (const engine::TextRun& run : line.runs)
            w += static_cast<float>(run.text.size()) * run.size * kCharWidth;
        widest = std::max(widest, w);
    }
    if (widest <= 0 || r.height <= 0) return false;
    const float w = std::min(widest, r.width);
    const float x0 = r.x + (r.width - w) * 0.5f; // centred rows; wider than the rect spills
    const engine::Transform* t = text.transform();
    const engine::Vector2 flat[4] = {engine::Vector2(x0, r.y), engine::Vector2(x0 + w, r.y),
                                     engine::Vector2(x0, r.y + r.height), engine::Vector2(x0 + w, r.y + r.height)};
    for (int i = 0; i < 4; ++i) corners[i] = t->TransformPoint(engine::Vector3(flat[i], 0));
    return true;
}

// The screen box of one text: its corners projected.
bool TextBox(const engine::Text& text, const engine::Camera& cam, engine::Vector2& lo, engine::Vector2& hi) {
    engine::Vector3 corners[4];
    if (!TextCorners(text, corners)) return false;
    bool any = false;
    for (const engine::Vector3& c : corners) {
        const engine::Vector3 s = cam.WorldToScreenPoint(c);
        if (s.z <= 0) return false;
        lo = any ? glm::min(lo, engine::Vector2(s)) : engine::Vector2(s);
        hi = any ? glm::max(hi, engine::Vector2(s)) : engine::Vector2(s);
        any = true;
    }
    return true;
}

// Whether TextBox would measure the text, from the camera's view matrix: the depth it tests is
// the view-space one WorldToScreenPoint returns, and the projection is left out.
bool Measurable(const engine::Text& text, const engine::Matrix4x4& view) {
    engine::Vector3 corners[4];
    if (!TextCorners(text, corners)) return false;
    for (const engine::Vector3& c : corners)
        if (-(view * engine::Vector4(c, 1.f)).z <= 0) return false;
    return true;
}

bool Scenery(const engine::RaycastHit& hit) { return hit.collider && !hit.collider->attachedRigidbody(); }

// Whether the occlusion test from `from` to `to` casts a ray at all (a label at the eye, or
// nearer than the slack, is never hidden by scenery).
bool CastsRay(const engine::Vector3& from, const engine::Vector3& to) {
    const float len = glm::length(to - from);
    return len >= 1e-3f && len - kOcclusionSlack > 0;
}

bool Blocked(const engine::Vector3& from, const engine::Vector3& to, std::vector<engine::RaycastHit>& hits) {
    const engine::Vector3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-3f) return false;
    const engine::Vector3 dir = d / len;
    const float reach = len - kOcclusionSlack;
    engine::RaycastHit nearest;
    if (!engine::Physics::Raycast(from, dir, nearest, reach, -1, engine::QueryTriggerInteraction::Ignore)) return false;
    if (Scenery(nearest)) return true;
    // Something that moves is nearest (a character, a block): look past it, rarely.
    engine::Physics::RaycastAll(from, dir, hits, reach, -1, engine::QueryTriggerInteraction::Ignore);
    for (const auto& hit : hits)
        if (Scenery(hit)) return true;
    return false;
}
} // namespace

LabelDeclutter::LabelDeclutter() { m_hits.reserve(kHitsReserve); }

void LabelDeclutter::Rescan() {
    // The entries and buffers of the last take are reused: a take of the same labels allocates
    // nothing.
    size_t used = 0;
    const auto* scene = gameObject()->scene();
    // Only the labels of the declutter's own scene are kept: only that scene is walked.
    engine::FindObjectsOfTypeInScene<engine::Canvas>(scene, m_canvases);
    for (engine::Canvas* canvas : m_canvases) {
        if (canvas->renderMode != engine::RenderMode::WorldSpace || !canvas->isRootCanvas() ||
            canvas->gameObject()->scene() != scene)
            continue;
        if (used == m_entries.size()) m_entries.emplace_back();
        Entry& e = m_entries[used++];
        e.canvas = canvas;
        e.texts.clear();
        canvas->gameObject()->GetComponentsInChildren<engine::Text>(m_texts, true);
        for (engine::Text* text : m_texts) e.texts.emplace_back(text);
    }
    m_entries.resize(used);
}

void LabelDeclutter::Arrange(const engine::Camera& camera) {
    m_labels.clear();
    const engine::Vector3 eye = camera.transform()->position();
    for (const Entry& e : m_entries) {
        engine::Canvas* canvas = e.canvas.get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        Label label;
        label.canvas = canvas;
        bool any = false;
        engine::Vector2 lo(0), hi(0);
        for (const auto& ref : e.texts) {
            engine::Text* text = ref.get();
            engine::Vector2 a, b;
            if (!text || !text->isActiveAndEnabled() || !TextBox(*text, camera, a, b)) continue;
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
        if (!any) continue; // nothing written (yet), or behind the camera
        label.screen = {lo.x - padding, lo.y - padding, hi.x - lo.x + 2 * padding, hi.y - lo.y + 2 * padding};
        const engine::Vector3 at = canvas->transform()->position();
        label.distance = glm::distance(eye, at);
        label.occluded = Blocked(eye, at, m_hits);
        m_labels.push_back(label);
    }
    // Nearest first, ties in scene order: an insertion sort (a handful of labels), which unlike
    // std::stable_sort takes no scratch buffer from the heap.
    for (size_t i = 1; i < m_labels.size(); ++i)
        for (size_t j = i; j > 0 && m_labels[j].distance < m_labels[j - 1].distance; --j)
            std::swap(m_labels[j], m_labels[j - 1]);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        Label& l = m_labels[i];
        l.shown = !l.occluded;
        for (size_t j = 0; j < i && l.shown; ++j)
            if (m_labels[j].shown && Overlap(m_labels[j].screen, l.screen)) l.shown = false;
    }
}

// Labels are only looked at, and their rays and projections are the costliest part of the
// frame after the physics step. Unseen, only the two effects that outlast the frame are kept
// (see the header); a label that already has its group is passed over once the world is synced.
void LabelDeclutter::KeepUpUnseen(const engine::Camera& camera) {
    m_ungrouped.clear();
    const engine::Vector3 eye = camera.transform()->position();
    bool synced = false;
    // The camera's view, made once for the labels measured before the sync and again (lazily)
    // after it, in case the sync moved anything.
    engine::Matrix4x4 view = camera.ViewMatrix();
    bool viewFresh = true;
    for (const Entry& e : m_entries) {
        engine::Canvas* canvas = e.canvas.get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        const bool grouped = canvas->GetComponent<engine::CanvasGroup>() != nullptr;
        if (grouped && synced) continue;
        if (!viewFresh) {
            view = camera.ViewMatrix();
            viewFresh = true;
        }
        bool any = false; // Arrange's test for a label: some text of it measured on screen
        for (const auto& ref : e.texts) {
            engine::Text* text = ref.get();
            if (text && text->isActiveAndEnabled() && Measurable(*text, view)) {
                any = true;
                break;
            }
        }
        if (!any) continue;
        const engine::Vector3 at = canvas->transform()->position();
        if (!synced && CastsRay(eye, at)) {
            engine::Physics::SyncTransforms();
            synced = true;
            viewFresh = false;
        }
        if (!grouped) {
            Label label;
            label.canvas = canvas;
            label.distance = glm::distance(eye, at);
            m_ungrouped.push_back(label);
        }
    }
    // Arrange's order (nearest first, ties in scene order), in which LateUpdate adds the groups.
    for (size_t i = 1; i < m_ungrouped.size(); ++i)
        for (size_t j = i; j > 0 && m_ungrouped[j].distance < m_ungrouped[j - 1].distance; --j)
            std::swap(m_ungrouped[j], m_ungrouped[j - 1]);
    for (const Label& l : m_ungrouped) l.canvas->gameObject()->AddComponent<engine::CanvasGroup>();
}

void LabelDeclutter::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (engine::Time::time >= m_rescanAt) {
        Rescan();
        m_rescanAt = engine::Time::time + kRescanSeconds;
    }
    const engine::Engine* e = engine::Engine::TryGet();
    const auto* render = e ? e->FindSystem<engine::RenderSystem>() : nullptr;
    if (render && render->started() && !render->drawsFrames()) {
        KeepUpUnseen(*camera);
        return;
    }
    Arrange(*camera);
    const float step = std::clamp(fadeSpeed, 0.5f, 100.f) * engine::Time::deltaTime;
    for (const Label& l : m_labels) {
        auto* group = l.canvas->GetComponent<engine::CanvasGroup>();
        if (!group) group = l.canvas->gameObject()->AddComponent<engine::CanvasGroup>();
        const float target = l.shown ? 1.f : 0.f;
        group->alpha = group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
    }
}
