#include "engine/render/UiOverlay.hpp"

#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using Corners = std::array<Vector2, 4>; // bottom-left, top-left, top-right, bottom-right

Vector2 Lerp2(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

// Screen corners of an element: its world corners as they are (overlay canvases work in
// pixels), or projected through the camera (world-space canvases).
bool ScreenCorners(const RectTransform& rt, const Camera* worldCamera, Corners& out) {
    const auto w = rt.GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        if (!worldCamera) {
            out[i] = {w[i].x, w[i].y};
            continue;
        }
        const Vector3 s = worldCamera->WorldToScreenPoint(w[i]);
        if (s.z <= 0.f) return false; // behind the camera
        out[i] = {s.x, s.y};
    }
    return true;
}

Vector4 Premix(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void AddImage(FrameRenderer& r, const Image& img, const Corners& c, std::vector<OverlayQuad>& out) {
    const float alpha = img.effectiveAlpha();
    if (alpha <= 0.001f || img.color.a <= 0.001f) return;
    OverlayQuad q;
    q.color = Premix(img.color, alpha);
    if (const Sprite* s = img.sprite.get(); s && !s->pixels.empty())
        q.texture = r.PixelTexture(s, s->pixels.data(), s->width, s->height);
    Corners k = c;
    if (img.preserveAspect && img.sprite && img.sprite->height > 0) {
        // Shrink the rect about its centre to the sprite's proportions.
        const float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
        const float want = static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
        const Vector2 mid = (c[0] + c[2]) * 0.5f;
        const float sx = w > 0 && h > 0 && w / h > want ? (h * want) / w : 1.f;
        const float sy = w > 0 && h > 0 && w / h < want ? (w / want) / h : 1.f;
        for (auto& p : k) p = mid + Vector2((p - mid).x * sx, (p - mid).y * sy);
    }
    if (img.type != ImageType::Filled) {
        q.corners = k;
        out.push_back(q);
        return;
    }
    const float f = img.fillAmount();
    if (f <= 0.f) return;
    const auto uv = q.uvs; // bottom-left, top-left, top-right, bottom-right
    if (img.fillMethod == FillMethod::Radial360) {
        // A fan from the centre, clockwise from the top (or the other way), in 10-degree steps.
        const Vector2 mid = (k[0] + k[2]) * 0.5f, uvMid = (uv[0] + uv[2]) * 0.5f;
        const Vector2 ax = (k[3] - k[0]) * 0.5f, ay = (k[1] - k[0]) * 0.5f;
        const Vector2 uax = (uv[3] - uv[0]) * 0.5f, uay = (uv[1] - uv[0]) * 0.5f;
        auto at = [&](float t, Vector2& p, Vector2& u) {
            const float a = t * 2.f * Mathf::PI * (img.fillClockwise ? 1.f : -1.f);
            // A point on the rect's edge in direction a (0 = up), square-mapped.
            Vector2 d(std::sin(a), std::cos(a));
            d /= std::max(std::fabs(d.x), std::fabs(d.y));
            p = mid + ax * d.x + ay * d.y;
            u = uvMid + uax * d.x + uay * d.y;
        };
        const int steps = std::max(1, static_cast<int>(std::ceil(f * 36.f)));
        for (int i = 0; i < steps; ++i) {
            OverlayQuad seg = q;
            Vector2 p0, p1, u0, u1;
            at(f * static_cast<float>(i) / static_cast<float>(steps), p0, u0);
            at(f * static_cast<float>(i + 1) / static_cast<float>(steps), p1, u1);
            seg.corners = {mid, mid, p0, p1};
            seg.uvs = {uvMid, uvMid, u0, u1};
            out.push_back(seg);
        }
        return;
    }
    const bool horizontal = img.fillMethod == FillMethod::Horizontal;
    const bool fromEnd = img.fillOrigin == 1;
    // The kept part of each edge, as fractions along the fill axis.
    const float t0 = fromEnd ? 1.f - f : 0.f, t1 = fromEnd ? 1.f : f;
    if (horizontal) {
        q.corners = {Lerp2(k[0], k[3], t0), Lerp2(k[1], k[2], t0), Lerp2(k[1], k[2], t1), Lerp2(k[0], k[3], t1)};
        q.uvs = {Lerp2(uv[0], uv[3], t0), Lerp2(uv[1], uv[2], t0), Lerp2(uv[1], uv[2], t1), Lerp2(uv[0], uv[3], t1)};
    } else {
        q.corners = {Lerp2(k[0], k[1], t0), Lerp2(k[0], k[1], t1), Lerp2(k[3], k[2], t1), Lerp2(k[3], k[2], t0)};
        q.uvs = {Lerp2(uv[0], uv[1], t0), Lerp2(uv[0], uv[1], t1), Lerp2(uv[3], uv[2], t1), Lerp2(uv[3], uv[2], t0)};
    }
    out.push_back(q);
}

// The text's rim: every glyph quad from `first` on drawn again, tinted, at eight offsets,
// all before the glyphs themselves. Made in place in `out` (no storage of its own a frame).
void AddOutline(const Text& text, float alpha, float scale, size_t first, std::vector<OverlayQuad>& out) {
    if (text.outlineColor.a <= 0.001f || text.outlineWidth <= 0.f || out.size() == first) return;
    const float d = std::max(1.f, std::round(text.outlineWidth * scale));
    static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    const size_t glyphs = out.size() - first, rim = glyphs * 8;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(first), rim, OverlayQuad{});
    const Vector4 color = Premix(text.outlineColor, alpha);
    for (size_t i = 0; i < glyphs; ++i)
        for (size_t k = 0; k < 8; ++k) {
            OverlayQuad& q = out[first + i * 8 + k];
            q = out[first + rim + i];
            for (auto& p : q.corners) p += Vector2(std::round(kDirs[k][0] * d), std::round(kDirs[k][1] * d));
            q.color = color;
        }
}

} // namespace

void UiOverlay::AddText(FrameRenderer& r, const Text& text, const Corners& c, std::vector<OverlayQuad>& out) {
    const float alpha = text.effectiveAlpha();
    if (alpha <= 0.001f) return;
    const RectTransform* rt = text.rectTransform();
    const float localW = rt->rect().width;
    const float shownW = glm::length(c[3] - c[0]);
    const float scale = localW > 0 ? shownW / localW : 1.f; // pixels per canvas unit
    // The runs' textures and sizes, looked up again only when the text, its size or spacing,
    // the pixel scale or the renderer's text textures changed since the last frame.
    Text::DrawnLayout& layout = text.drawnLayout();
    const std::vector<TextLine>& lines = text.lines();
    const Text::DrawnLayout::Key key{&r, text.linesGeneration(), r.textGeneration(), scale, text.fontSize, text.lineSpacing};
    if (!(layout.key == key)) {
        layout.pieces.clear();
        layout.lines.clear();
        layout.total = 0;
        for (const TextLine& tl : lines) {
            Text::DrawnLayout::Line line;
            line.first = layout.pieces.size();
            line.count = tl.runs.size();
            for (const TextRun& run : tl.runs) {
                Text::DrawnLayout::Piece p{};
                const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
                p.tex = r.TextTexture(run.text, px, run.bold, p.w, p.h);
                line.width += static_cast<float>(p.w);
                line.height = std::max(line.height, static_cast<float>(p.h));
                layout.pieces.push_back(p);
            }
            if (line.height == 0) line.height = text.fontSize * scale * Text::kLineHeight; // an empty line
            line.height *= text.lineSpacing;
            layout.total += line.height;
            layout.lines.push_back(line);
        }
        layout.key = key;
    }
    const float total = layout.total;
    // Axis-aligned layout in the element's screen box.
    const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
    float y = row == 0 ? top : row == 1 ? (top + bottom + total) * 0.5f : bottom + total;
    const size_t first = out.size();
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Text::DrawnLayout::Line& line = layout.lines[l];
        float x = col == 0 ? left : col == 1 ? (left + right - line.width) * 0.5f : right - line.width;
        for (size_t i = 0; i < line.count; ++i) {
            const Text::DrawnLayout::Piece& p = layout.pieces[line.first + i];
            if (p.tex) {
                OverlayQuad q;
                // Whole pixels keep glyphs crisp.
                const float x0 = std::round(x), y1 = std::round(y - (line.height - static_cast<float>(p.h)) * 0.5f);
                const float y0 = y1 - static_cast<float>(p.h), x1 = x0 + static_cast<float>(p.w);
                q.corners = {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)};
                q.color = Premix(lines[l].runs[i].color, alpha);
                q.texture = p.tex;
                out.push_back(q);
            }
            x += static_cast<float>(p.w);
        }
        y -= line.height;
    }
    AddOutline(text, alpha, scale, first, out);
}

void UiOverlay::Walk(FrameRenderer& r, const GameObject& go, const Camera* worldCamera, std::vector<OverlayQuad>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        Corners c;
        const bool onScreen = ScreenCorners(*rt, worldCamera, c);
        for (const auto& comp : go.components()) {
            if (!onScreen || !comp->isActiveAndEnabled()) continue;
            if (auto* img = detail::ComponentAs<const Image>(comp.get())) AddImage(r, *img, c, out);
            else if (auto* txt = detail::ComponentAs<const Text>(comp.get())) AddText(r, *txt, c, out);
        }
    }
    for (const auto& ch : go.children()) Walk(r, *ch, worldCamera, out);
}

void UiOverlay::Collect(FrameRenderer& renderer, const Camera* camera, std::vector<OverlayQuad>& out) {
    std::vector<Canvas*>& roots = m_roots;
    roots.clear();
    for (Canvas* c : Canvas::Live())
        if (!c->IsDestroying() && c->isRootCanvas()) roots.push_back(c);
    // World-space canvases under the screen ones; among each kind, sortingOrder, then the order
    // they became live. Sorted by insertion: stable, and unlike std::stable_sort it needs no
    // buffer (there are a handful of roots).
    auto below = [](const Canvas* a, const Canvas* b) {
        const bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    };
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && below(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
    for (Canvas* c : roots) {
        const bool world = c->renderMode == RenderMode::WorldSpace;
        if (world && !camera) continue;
        if (!world) c->ApplyLayout();
        Walk(renderer, *c->gameObject(), world ? camera : nullptr, out);
    }
}

} // namespace engine
