#include "engine/graphics/Mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {


namespace {

// Stores the box as centre and half size: corners at -0.5 and 0.5 give centre 0 and half size 0.5.
// Needs at least one vertex, as with none the starting values would leave an inverted box.
void FinishBounds(MeshData& d) {
    Vector3 lo(1e30f), hi(-1e30f);
    for (const auto& v : d.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    d.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Adds a grid quad (a, b, c, d clockwise seen from the front).
// Both triangles end on `a`: drawn flat, a quad takes one colour (GL's flat values come from
// a triangle's last corner).
void AddQuad(MeshData& d, uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
    d.indices.insert(d.indices.end(), {b, c, a, c, e, a});
}

} // namespace

// Compares normals exactly, which works for generated shapes because the corners of a flat face
// are given the same value. A mesh without indices counts as not flat.
bool HasFlatFaces(const MeshData& d) {
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const Vector3& n = d.vertices[d.indices[i]].normal;
        if (d.vertices[d.indices[i + 1]].normal != n || d.vertices[d.indices[i + 2]].normal != n) return false;
    }
    return !d.indices.empty();
}

namespace {

MeshData MakeCube() { return MakeBoxGrid({1, 1, 1}); }

// A surface of revolution around Y from a profile of (radius, height, normal-in-profile)
// rows, bottom to top.
struct ProfilePoint {
    float r, y;
    Vector2 n; // (outward, up)
};

// Sweeps the profile around Y, one ring of vertices per row. Each ring has segments + 1 vertices:
// the last sits on the first but has u = 1 instead of 0, so the texture does not run backwards
// across the seam. The profile needs at least two rows, since v divides by the row count less one.
// Two rows and 32 segments give 66 vertices and 64 triangles.
void AddRevolution(MeshData& d, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(d.vertices.size());
    const uint32_t ring = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i < profile.size(); ++i) {
        const auto& p = profile[i];
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            Vector3 n(cx * p.n.x, p.n.y, sz * p.n.x);
            if (glm::length(n) > 0) n = glm::normalize(n);
            d.vertices.push_back({{cx * p.r, p.y, sz * p.r},
                                  n,
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(i) / static_cast<float>(profile.size() - 1)}});
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + i * ring + s, b = a + ring;
            // Angle grows counter-clockwise seen from above, so (a, b, b+1, a+1) is clockwise
            // seen from outside.
            AddQuad(d, a, b, b + 1, a + 1);
        }
}

// Closes a revolution with a fan around a centre vertex. The rim is made anew instead of reusing
// the side's ring, because its normals point along Y.
void AddCap(MeshData& d, float y, float r, bool up, int segments) {
    const uint32_t centre = static_cast<uint32_t>(d.vertices.size());
    const Vector3 n(0, up ? 1.f : -1.f, 0);
    d.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        d.vertices.push_back({{std::cos(a) * r, y, std::sin(a) * r}, n,
                              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        // The angle grows counter-clockwise seen from above, so the upper cap takes b before a to
        // come out clockwise; the lower cap is seen from below and keeps the order.
        if (up) d.indices.insert(d.indices.end(), {centre, b, a});
        else d.indices.insert(d.indices.end(), {centre, a, b});
    }
}

// Walks the latitude from -90 to 90 degrees in `rings` steps. `rings` must be even for a row to
// fall on the equator, where a capsule is split.
MeshData MakeSphereLike(float radius, float halfLine, int segments, int rings) {
    // A sphere split at its equator, the halves pushed apart by `halfLine` (0 for a sphere).
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        const float r = std::cos(t) * radius, y = std::sin(t) * radius;
        const Vector2 n(std::cos(t), std::sin(t));
        const bool lower = i <= rings / 2;
        // The equator row is added twice for a capsule, and the strip between the two is its
        // straight wall. With radius 0.5 and halfLine 0.5 the wall runs from y = -0.5 to 0.5 and
        // the poles lie at -1 and 1.
        if (halfLine > 0 && i == rings / 2) {
            profile.push_back({r, y - halfLine, n});
            profile.push_back({r, y + halfLine, n});
            continue;
        }
        profile.push_back({r, y + (lower ? -halfLine : halfLine), n});
    }
    MeshData d;
    AddRevolution(d, profile, segments);
    return d;
}

MeshData MakeCylinder(int segments) {
    MeshData d;
    AddRevolution(d, {{0.5f, -1.f, {1, 0}}, {0.5f, 1.f, {1, 0}}}, segments);
    AddCap(d, 1.f, 0.5f, true, segments);
    AddCap(d, -1.f, 0.5f, false, segments);
    return d;
}

// Lays out (cells + 1) squared vertices row by row, centred on the origin: 10 cells give 121
// vertices and 200 triangles. Rows advance along Z for the XZ plane and along Y otherwise.
MeshData MakeGrid(int cells, float size, bool xz) {
    MeshData d;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells);
            const float v = static_cast<float>(j) / static_cast<float>(cells);
            const float x = (u - 0.5f) * size, w = (v - 0.5f) * size;
            if (xz) d.vertices.push_back({{x, 0, w}, {0, 1, 0}, {u, v}});
            else d.vertices.push_back({{x, w, 0}, {0, 0, -1}, {u, v}});
        }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
            const uint32_t a = j * row + i;
            // bottom-left, top-left, top-right, bottom-right as seen from the front
            AddQuad(d, a, a + row, a + row + 1, a + 1);
        }
    return d;
}

// A sphere's or capsule's rings at each level (even, so that a ring lies on the equator where
// the capsule's halves part): level 0's 20, then 10 and 6.
constexpr std::array<int, kRoundDetailLevels> kRoundRings = {20, 10, 6};

MeshData Generate(BuiltinMesh mesh, int detail = 0) {
    const int segments = RoundSegments(detail), rings = kRoundRings[static_cast<size_t>(detail)];
    MeshData d;
    switch (mesh) {
    case BuiltinMesh::Cube: d = MakeCube(); break;
    case BuiltinMesh::Sphere: d = MakeSphereLike(0.5f, 0.f, segments, rings); break;
    case BuiltinMesh::Cylinder: d = MakeCylinder(segments); break;
    case BuiltinMesh::Capsule: d = MakeSphereLike(0.5f, 0.5f, segments, rings); break;
    case BuiltinMesh::Plane: d = MakeGrid(10, 10.f, true); break;
    case BuiltinMesh::Quad: d = MakeGrid(1, 1.f, false); break;
    }
    FinishBounds(d);
    d.faceted = HasFlatFaces(d);
    return d;
}

} // namespace

// The first call builds all the shapes, not just the one asked for. The references stay valid
// because the array never changes, and a value outside the enum gets the cube.
const MeshData& GetBuiltinMesh(BuiltinMesh mesh) {
    static const std::array<MeshData, kBuiltinMeshCount> meshes = [] {
        std::array<MeshData, kBuiltinMeshCount> all;
        for (int i = 0; i < kBuiltinMeshCount; ++i) all[i] = Generate(static_cast<BuiltinMesh>(i));
        return all;
    }();
    const auto i = static_cast<size_t>(mesh);
    return meshes[i < meshes.size() ? i : 0];
}

bool IsRound(BuiltinMesh mesh) {
    return mesh == BuiltinMesh::Sphere || mesh == BuiltinMesh::Cylinder || mesh == BuiltinMesh::Capsule;
}

int RoundSegments(int detail) { return 32 >> std::clamp(detail, 0, kRoundDetailLevels - 1); }

const MeshData& GetBuiltinMesh(BuiltinMesh mesh, int detail) {
    if (detail <= 0 || !IsRound(mesh)) return GetBuiltinMesh(mesh);
    // The coarser levels of the round meshes, [mesh][level - 1].
    static const auto levels = [] {
        std::array<std::array<MeshData, kRoundDetailLevels - 1>, kBuiltinMeshCount> all;
        for (int m = 0; m < kBuiltinMeshCount; ++m)
            if (IsRound(static_cast<BuiltinMesh>(m)))
                for (int l = 1; l < kRoundDetailLevels; ++l)
                    all[static_cast<size_t>(m)][static_cast<size_t>(l - 1)] = Generate(static_cast<BuiltinMesh>(m), l);
        return all;
    }();
    return levels[static_cast<size_t>(mesh)][static_cast<size_t>(std::min(detail, kRoundDetailLevels - 1) - 1)];
}

int RoundDetail(float radiusPixels) {
    for (int l = kRoundDetailLevels - 1; l > 0; --l) {
        const float stray = 1.f - std::cos(Mathf::PI / static_cast<float>(RoundSegments(l)));
        if (radiusPixels * stray <= kRoundOutlineTolerance) return l; // false for NaN
    }
    return 0;
}

MeshData MakeBoxGrid(const std::array<int, 3>& cells) {
    MeshData d;
    // The cut points along each axis, -0.5 to 0.5: every face reads its corners from here.
    std::array<std::vector<float>, 3> cuts;
    for (int a = 0; a < 3; ++a) {
        const int n = std::max(1, cells[static_cast<size_t>(a)]);
        for (int k = 0; k <= n; ++k) cuts[a].push_back(k == n ? 0.5f : -0.5f + static_cast<float>(k) / static_cast<float>(n));
    }
    struct Face {
        int normal, side; // the axis the face looks along, and which way (+1 or -1)
        int u, uSign, v, vSign; // its right and up axes as seen from outside, and their ways
    };
    static constexpr std::array<Face, 6> kFaces = {{
        {2, -1, 0, 1, 1, 1},  // front (faces a camera looking +Z)
        {2, 1, 0, -1, 1, 1},  // back
        {0, 1, 2, 1, 1, 1},   // right
        {0, -1, 2, -1, 1, 1}, // left
        {1, 1, 0, 1, 2, 1},   // top
        {1, -1, 0, 1, 2, -1}, // bottom
    }};
    for (const Face& f : kFaces) {
        const auto& us = cuts[f.u];
        const auto& vs = cuts[f.v];
        const int nu = static_cast<int>(us.size()) - 1, nv = static_cast<int>(vs.size()) - 1;
        const uint32_t base = static_cast<uint32_t>(d.vertices.size());
        Vector3 normal(0.f);
        normal[f.normal] = static_cast<float>(f.side);
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                Vector3 p;
                p[f.normal] = 0.5f * static_cast<float>(f.side);
                p[f.u] = us[static_cast<size_t>(f.uSign > 0 ? i : nu - i)];
                p[f.v] = vs[static_cast<size_t>(f.vSign > 0 ? j : nv - j)];
                d.vertices.push_back({p, normal, {static_cast<float>(i) / static_cast<float>(nu), static_cast<float>(j) / static_cast<float>(nv)}});
            }
        const uint32_t row = static_cast<uint32_t>(nu + 1);
        for (uint32_t j = 0; j < static_cast<uint32_t>(nv); ++j)
            for (uint32_t i = 0; i < static_cast<uint32_t>(nu); ++i) {
                const uint32_t a = base + j * row + i;
                // bottom-left, top-left, top-right, bottom-right: clockwise seen from outside
                AddQuad(d, a, a + row, a + row + 1, a + 1);
            }
    }
    FinishBounds(d);
    d.faceted = true;
    return d;
}

// Ids start at 1, so 0 is never a mesh's id.
Mesh::Mesh() {
    static uint64_t next = 0;
    m_id = ++next;
}

// The old indices are passed back through SetTriangles, which checks them against the new vertex
// count and raises the version. Bounds keep their old value until RecalculateBounds.
void Mesh::SetVertices(const std::vector<Vector3>& positions) {
    m_data.vertices.clear();
    m_data.vertices.reserve(positions.size());
    for (const Vector3& p : positions) m_data.vertices.push_back({p, Vector3(0), Vector2(0)});
    // Triangles that now point past the end go with them.
    SetTriangles(std::vector<int>(m_data.indices.begin(), m_data.indices.end()));
}

// Indices are checked against the vertices present now, so set the vertices first. With three
// vertices, {0, 1, 2, 1, 2, 3} keeps only the first triangle; one or two leftover indices at the
// end are ignored.
void Mesh::SetTriangles(const std::vector<int>& triangles) {
    m_data.indices.clear();
    const int n = static_cast<int>(m_data.vertices.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        m_data.indices.insert(m_data.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                                     static_cast<uint32_t>(c)});
    }
    ++m_version;
}

// Takes the data as given, bounds included. Indices are not checked here, so the caller must keep
// them below the vertex count: RecalculateNormals uses them directly.
void Mesh::SetData(MeshData data) {
    m_data = std::move(data);
    ++m_version;
}

// The cross products are summed before normalising, and their length is twice the triangle's area,
// so larger triangles pull a shared normal more.
void Mesh::RecalculateNormals() {
    for (auto& v : m_data.vertices) v.normal = Vector3(0);
    for (size_t t = 0; t + 2 < m_data.indices.size(); t += 3) {
        MeshVertex& a = m_data.vertices[m_data.indices[t]];
        MeshVertex& b = m_data.vertices[m_data.indices[t + 1]];
        MeshVertex& c = m_data.vertices[m_data.indices[t + 2]];
        // Clockwise seen from the front in the left-handed world: this cross points out.
        const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : m_data.vertices) {
        const float len = glm::length(v.normal);
        // Vertices in no triangle, or whose normals cancel out, would divide by zero; they get -Z
        // instead.
        v.normal = len > 1e-12f ? v.normal / len : Vector3(0, 0, -1);
    }
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (m_data.vertices.empty()) m_data.bounds = {};
    else FinishBounds(m_data);
    ++m_version;
}

} // namespace engine
