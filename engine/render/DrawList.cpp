#include "engine/render/DrawList.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Gizmos.hpp"
#include "engine/graphics/Renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

// The animators on `r`'s object and its ancestors, nearest first: gathered again only when an
// animator was made or deleted anywhere, or when the object or an ancestor changed parent.
const std::vector<const Component*>& PoseChainOf(const Renderer& r) {
    Renderer::PoseChain& chain = r.poseChain();
    if (chain.generation != Animator::Generation()) {
        chain.posers.clear();
        for (const Transform* t = r.transform(); t; t = t->parent())
            if (const Animator* anim = t->GetComponent<Animator>()) chain.posers.push_back(anim);
        chain.generation = Animator::Generation();
    }
    return chain.posers;
}
// How an instance of a faceted `mesh` is lit, from its box seen from `eye`:
//  - wholly at its corners (VertexLit) when its box is at most kVertexLitSize across, so the
//    view turns by a few degrees at most over one of its faces; larger boxes (Large) are cut
//    into cells of at most that size (GridCells), lit at their corners;
//  - of those, flat, one colour a face (FaceLit), when it is at least 1 / kFaceLitAngle times
//    its box's size away: across a face the view turns by kFaceLitAngle radians (2.3 degrees)
//    at most, which moves its light by 2 steps of 255 at most.
constexpr float kVertexLitSize = 2.5f;
constexpr float kFaceLitAngle = 0.04f;
enum class FacetedLight { FaceLit, VertexLit, Large };
FacetedLight LightOf(const MeshData& mesh, const InstanceData& d, const Vector3& eye) {
    const Bounds b = mesh.bounds.Transformed(d.model);
    const float size = 2.f * std::max({b.extents.x, b.extents.y, b.extents.z});
    if (!(size <= kVertexLitSize)) return FacetedLight::Large;
    const float distance = glm::length(glm::max(glm::abs(eye - b.center) - b.extents, Vector3(0.f)));
    return size <= kFaceLitAngle * distance ? FacetedLight::FaceLit : FacetedLight::VertexLit; // NaN: VertexLit
}

} // namespace

std::array<int, 3> DrawList::GridCells(const Matrix4x4& model, float distance) {
    float cell = kVertexLitSize;
    for (int k = 0; k < 16 && cell * 2.f <= 0.5f * distance; ++k) cell *= 2.f; // NaN: the smallest
    std::array<int, 3> cells{};
    for (int a = 0; a < 3; ++a) {
        // A thousandth of a cell over is rounding (a turned 30-unit box is 30.000002 long).
        const float parts = glm::length(Vector3(model[a])) / cell - 1e-3f; // NaN for a broken matrix: 1
        cells[static_cast<size_t>(a)] =
            parts > 1.f ? (parts < static_cast<float>(kMaxGridCells) ? static_cast<int>(std::ceil(parts)) : kMaxGridCells) : 1;
    }
    return cells;
}

float DrawList::BoxDistance(const InstanceData& box) const {
    const Bounds b = GetBuiltinMesh(BuiltinMesh::Cube).bounds.Transformed(box.model);
    return glm::length(glm::max(glm::abs(cameraPosition - b.center) - b.extents, Vector3(0.f)));
}

namespace {
// How far along `forward` from `eye` the farthest corner of `b` lies.
float FarDepth(const Bounds& b, Vector3 eye, Vector3 forward) {
    return glm::dot(b.center - eye, forward) + glm::dot(b.extents, glm::abs(forward));
}
} // namespace

void DrawList::Clear() {
    hasCamera = false;
    hasBackground = false;
    for (auto& b : opaque) b.clear();
    vertexLit.fill(0);
    faceLit.fill(0);
    gridRuns.clear();
    detailRuns.clear();
    custom.clear();
    transparent.clear();
    shadows.clear();
    particles.clear();
}

int DrawList::DetailOf(BuiltinMesh mesh, const InstanceData& d) const {
    if (!(pixelHeight > 0.f)) return 0;
    // The round part's radius: half the longest of the model's axes (the unit meshes are 1
    // across), which is at least the radius of any of its round sections.
    const float radius = 0.5f * std::max({glm::length(Vector3(d.model[0])), glm::length(Vector3(d.model[1])),
                                          glm::length(Vector3(d.model[2]))});
    const Bounds b = GetBuiltinMesh(mesh).bounds.Transformed(d.model);
    const float nearDepth = glm::dot(b.center - cameraPosition, cameraForward) - glm::dot(b.extents, glm::abs(cameraForward));
    // Clip w at that depth (the view looks down -z): the depth for a perspective camera, 1 for
    // an orthographic one.
    const float w = -projection[2][3] * nearDepth + projection[3][3];
    if (!(w > 1e-4f)) return 0; // reaching the camera's plane, or NaN
    return RoundDetail(radius * projection[1][1] * 0.5f * pixelHeight / w);
}

void DrawList::Build(const Camera* camera, float aspect, float height) {
    Clear();
    pixelHeight = height;
    if (!camera) return;
    hasCamera = true;
    view = camera->ViewMatrix();
    projection = camera->ProjectionMatrix(aspect);
    cameraPosition = camera->transform()->position();
    cameraForward = camera->transform()->forward();
    clearColor = camera->backgroundColor;

    uint32_t order = 0;
    for (Renderer* r : Renderer::Live()) {
        ++order;
        const std::shared_ptr<Material>& shared = r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0];
        const Material& mat = shared ? *shared : DefaultMaterial();
        const ShaderKind shader = mat.shader();
        if (shader == ShaderKind::Background) {
            hasBackground = true;
            backgroundTop = mat.GetColor("_TopColor");
            backgroundBottom = mat.GetColor("_BottomColor");
            continue;
        }
        InstanceData d;
        d.model = r->transform()->localToWorldMatrix();
        Color c = mat.color();
        d.color2 = ToVec(c);
        if (shader == ShaderKind::Block) {
            d.color2 = ToVec(mat.GetColor("_SecondColor"));
            d.params.x = Mathf::Clamp01(mat.GetFloat("_ColorChange"));
        }
        if (shader == ShaderKind::Rock) {
            d.params.y = Mathf::Clamp01(mat.GetFloat("_Dissolve"));
            if (d.params.y >= 1.f) continue; // fully dissolved
        }
        d.params.z = shader == ShaderKind::Unlit ? 0.f : 1.f;
        // The animator's stand-in pose: a size scale about the object's origin, a bob, a tint.
        // Every animator up the chain adds its pose (a size on the body, a bob on the feet);
        // a size that drives the transform's scale is already in the model matrix.
        bool posed = false;
        AnimatorPose pose;
        for (const Component* c : PoseChainOf(*r)) {
            const auto* anim = static_cast<const Animator*>(c);
            if (!anim->isActiveAndEnabled() || anim->IsDestroying()) continue;
            const AnimatorPose p = anim->Pose();
            posed = true;
            if (!anim->scaleTransform) pose.scale *= p.scale;
            pose.bob += p.bob;
            pose.pulse = std::max(pose.pulse, p.pulse);
            pose.tint = {pose.tint.r * p.tint.r, pose.tint.g * p.tint.g, pose.tint.b * p.tint.b,
                         pose.tint.a * p.tint.a};
        }
        if (posed) {
            d.model = d.model * glm::translate(Matrix4x4(1.f), Vector3(0, pose.bob, 0)) *
                      glm::scale(Matrix4x4(1.f), Vector3(pose.scale));
            auto tint = [&](Vector4& v) {
                v = v * ToVec(pose.tint);
                v = glm::mix(v, Vector4(1, 1, 1, v.a), pose.pulse * 0.6f);
            };
            tint(d.color2);
            c = {c.r * pose.tint.r, c.g * pose.tint.g, c.b * pose.tint.b, c.a};
            c = Color::Lerp(c, {1, 1, 1, c.a}, pose.pulse * 0.6f);
        }
        d.color = ToVec(c);
        const Mesh* made = r->customMesh();
        const Bounds b = (made ? made->bounds() : GetBuiltinMesh(r->mesh()).bounds).Transformed(d.model);
        if (r->shadow) {
            InstanceData s;
            const float radius = std::max(b.extents.x, b.extents.z) * 1.35f;
            s.model = glm::translate(Matrix4x4(1.f), Vector3(b.center.x, b.min().y + 0.02f, b.center.z)) *
                      glm::rotate(Matrix4x4(1.f), Mathf::PI / 2, Vector3(1, 0, 0)) *
                      glm::scale(Matrix4x4(1.f), Vector3(radius * 2.f));
            s.color = {0.08f, 0.06f, 0.16f, 0.32f};
            s.params.x = 0.15f; // inner radius of the soft edge
            shadows.push_back(s);
        }
        if (shader == ShaderKind::SeeThrough) {
            if (c.a <= 0.003f) continue;
            transparent.push_back({r->mesh(), d, glm::length(b.center - cameraPosition), made, order});
        } else if (made) {
            custom.push_back({made, d});
        } else {
            // Sorted on the depth of the box's far side: a ground under everything goes after
            // what stands on it, so the depth test spares it the covered pixels.
            d.params.w = FarDepth(b, cameraPosition, cameraForward);
            opaque[static_cast<size_t>(r->mesh())].push_back(d);
        }
    }
    // The debug overlay's spheres, unlit in their own colours (Gizmos is off unless asked for).
    for (const GizmoSphere& g : Gizmos::Spheres()) {
        InstanceData d;
        d.model = glm::translate(Matrix4x4(1.f), g.center) * glm::scale(Matrix4x4(1.f), Vector3(g.radius * 2.f));
        d.color = d.color2 = ToVec(g.color);
        d.params.z = 0.f;
        d.params.w = glm::dot(g.center - cameraPosition, cameraForward) + g.radius;
        opaque[static_cast<size_t>(BuiltinMesh::Sphere)].push_back(d);
    }
    // Opaque batches near to far, so the depth test rejects hidden pixels before shading;
    // dissolving instances after the whole ones.
    for (auto& batch : opaque)
        std::sort(batch.begin(), batch.end(), [&](const InstanceData& a, const InstanceData& b) {
            const bool da = a.params.y > 0.f, db = b.params.y > 0.f;
            if (da != db) return db;
            return a.params.w < b.params.w;
        });
    // The small whole instances of faceted meshes to the front of their batch, each part still
    // near to far (a stable partition through a kept buffer, which std::stable_partition would
    // take from the heap).
    for (int m = 0; m < kBuiltinMeshCount; ++m) {
        const MeshData& mesh = GetBuiltinMesh(static_cast<BuiltinMesh>(m));
        auto& batch = opaque[static_cast<size_t>(m)];
        if (IsRound(static_cast<BuiltinMesh>(m))) {
            // The whole copies by level, finest first, each level near to far (a counting sort
            // through the kept buffers).
            const size_t whole = WholeCount(static_cast<BuiltinMesh>(m));
            std::array<size_t, kRoundDetailLevels + 1> start{};
            detailScratch.resize(whole);
            for (size_t i = 0; i < whole; ++i) {
                detailScratch[i] = static_cast<uint8_t>(DetailOf(static_cast<BuiltinMesh>(m), batch[i]));
                ++start[detailScratch[i] + 1u];
            }
            for (int l = 0; l < kRoundDetailLevels; ++l) start[static_cast<size_t>(l) + 1] += start[static_cast<size_t>(l)];
            for (int l = 0; l < kRoundDetailLevels; ++l)
                if (start[static_cast<size_t>(l) + 1] > start[static_cast<size_t>(l)])
                    detailRuns.push_back({static_cast<BuiltinMesh>(m), l, start[static_cast<size_t>(l)], start[static_cast<size_t>(l) + 1]});
            largeScratch.resize(whole);
            for (size_t i = 0; i < whole; ++i) largeScratch[start[detailScratch[i]]++] = batch[i];
            std::copy(largeScratch.begin(), largeScratch.end(), batch.begin());
            continue;
        }
        if (!mesh.faceted) continue;
        const size_t whole = WholeCount(static_cast<BuiltinMesh>(m));
        // Flat ones, the other small ones, the large ones: each part near to far.
        size_t flat = 0;
        smallScratch.clear();
        largeScratch.clear();
        for (size_t i = 0; i < whole; ++i) {
            switch (LightOf(mesh, batch[i], cameraPosition)) {
            case FacetedLight::FaceLit: batch[flat++] = batch[i]; break;
            case FacetedLight::VertexLit: smallScratch.push_back(batch[i]); break;
            case FacetedLight::Large: largeScratch.push_back(batch[i]); break;
            }
        }
        const auto rest = std::copy(smallScratch.begin(), smallScratch.end(), batch.begin() + static_cast<std::ptrdiff_t>(flat));
        std::copy(largeScratch.begin(), largeScratch.end(), rest);
        const size_t small = flat + smallScratch.size();
        faceLit[static_cast<size_t>(m)] = flat;
        vertexLit[static_cast<size_t>(m)] = small;
        if (m != static_cast<int>(BuiltinMesh::Cube)) continue;
        // The large cubes by their grids, each grid's near to far.
        const auto large = batch.begin() + static_cast<std::ptrdiff_t>(small);
        auto cellsOf = [&](const InstanceData& d) { return GridCells(d.model, BoxDistance(d)); };
        std::sort(large, batch.begin() + static_cast<std::ptrdiff_t>(whole), [&](const InstanceData& a, const InstanceData& b) {
            const auto ca = cellsOf(a), cb = cellsOf(b);
            return ca != cb ? ca < cb : a.params.w < b.params.w;
        });
        for (size_t i = small; i < whole; ++i) {
            const auto cells = cellsOf(batch[i]);
            if (gridRuns.empty() || gridRuns.back().cells != cells) gridRuns.push_back({cells, i, i});
            gridRuns.back().end = i + 1;
        }
    }
    // Far to near, equal distances in list order (a stable sort, without the buffer that
    // std::stable_sort would allocate).
    std::sort(transparent.begin(), transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    // Particles face the camera: the camera's rotation with each particle's position and size.
    const Matrix4x4 facing = glm::mat4_cast(camera->transform()->rotation());
    for (const ParticleSystem* ps : ParticleSystem::Live()) {
        if (ps->IsDestroying()) continue;
        for (const Particle& p : ps->particles()) {
            InstanceData d;
            d.model = glm::translate(Matrix4x4(1.f), p.position) * facing *
                      glm::scale(Matrix4x4(1.f), Vector3(p.size));
            d.color = ToVec(p.color);
            d.params.x = 0.55f;
            particles.push_back(d);
        }
    }
}

int DrawList::DrawCalls() const {
    if (!hasCamera) return 0;
    int n = hasBackground ? 1 : 0;
    for (int m = 0; m < kBuiltinMeshCount; ++m) {
        const size_t whole = WholeCount(static_cast<BuiltinMesh>(m));
        const size_t small = vertexLit[static_cast<size_t>(m)], flat = faceLit[static_cast<size_t>(m)];
        size_t large = whole > small ? 1 : 0;
        if (m == static_cast<int>(BuiltinMesh::Cube)) large = gridRuns.size();
        if (IsRound(static_cast<BuiltinMesh>(m)))
            large = static_cast<size_t>(std::count_if(detailRuns.begin(), detailRuns.end(),
                                                      [&](const DetailRun& r) { return r.mesh == static_cast<BuiltinMesh>(m); }));
        n += (flat > 0 ? 1 : 0) + (small > flat ? 1 : 0) + static_cast<int>(large) + (whole < opaque[static_cast<size_t>(m)].size() ? 1 : 0);
    }
    n += shadows.empty() ? 0 : 1;
    n += particles.empty() ? 0 : 1;
    n += static_cast<int>(custom.size());
    for (size_t i = 0; i < transparent.size(); ++i)
        if (i == 0 || transparent[i].custom || transparent[i - 1].custom ||
            transparent[i].mesh != transparent[i - 1].mesh)
            ++n;
    return n;
}

size_t DrawList::WholeCount(BuiltinMesh mesh) const {
    const auto& batch = opaque[static_cast<size_t>(mesh)];
    const auto end = std::partition_point(batch.begin(), batch.end(),
                                          [](const InstanceData& d) { return d.params.y <= 0.f; });
    return static_cast<size_t>(end - batch.begin());
}

int DrawList::InstanceCount() const {
    size_t n = custom.size() + transparent.size() + shadows.size() + particles.size();
    for (const auto& b : opaque) n += b.size();
    return static_cast<int>(n);
}

} // namespace engine
