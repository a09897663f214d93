/*
 * Reads and writes meshes as JSON holding only vertex positions and triangle indices. ReadMeshFile
 * checks the whole document before it builds a Mesh, then derives normals and bounds, so neither
 * is stored. WriteMeshFile puts out the same two arrays. The loader registered at startup lets the
 * asset cache load a Mesh through ReadMeshFile.
 */
#include "engine/graphics/MeshFile.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/JsonFile.hpp"

#include <cmath>
#include <fstream>

namespace engine {

std::shared_ptr<Mesh> ReadMeshFile(const std::string& fullPath, std::string& error) {
    JsonResult r = ReadJsonFile(fullPath);
    if (!r) {
        error = r.error().Text();
        return nullptr;
    }
    const nlohmann::json& doc = r.value();
    const auto fail = [&](const std::string& what) {
        error = fullPath + ": " + what;
        return nullptr;
    };
    if (!doc.is_object() || !doc.contains("vertices") || !doc["vertices"].is_array() || !doc.contains("triangles") ||
        !doc["triangles"].is_array())
        return fail("expected {\"vertices\": [[x, y, z], ...], \"triangles\": [...]}");
    const auto& vs = doc["vertices"];
    if (vs.size() > kMaxMeshFileVertices)
        return fail("more than " + std::to_string(kMaxMeshFileVertices) + " vertices");
    std::vector<Vector3> positions;
    positions.reserve(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
        const auto& v = vs[i];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail("vertices[" + std::to_string(i) + "]: expected [x, y, z]");
        const Vector3 p(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        // A JSON number beyond the range of float, such as 1e39, becomes infinite when converted;
        // one such point would spoil the bounds and normals.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fail("vertices[" + std::to_string(i) + "]: not a finite point");
        positions.push_back(p);
    }
    const auto& ts = doc["triangles"];
    if (ts.size() % 3 != 0) return fail("triangles: the count is not a multiple of 3");
    std::vector<int> triangles;
    triangles.reserve(ts.size());
    for (size_t i = 0; i < ts.size(); ++i) {
        // The type is tested before the value is read, so 1.0 is refused as an index.
        // Mesh::SetTriangles would silently drop a bad triangle; here the file is rejected with
        // the place named.
        if (!ts[i].is_number_integer() || ts[i].get<int64_t>() < 0 ||
            ts[i].get<int64_t>() >= static_cast<int64_t>(positions.size()))
            return fail("triangles[" + std::to_string(i) + "]: expected a vertex index below " +
                        std::to_string(positions.size()));
        triangles.push_back(static_cast<int>(ts[i].get<int64_t>()));
    }
    auto mesh = std::make_shared<Mesh>();
    // Vertices go in first because SetTriangles drops indices past the current vertex count;
    // normals need both.
    mesh->SetVertices(positions);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Normals and uvs are not written, so a mesh with its own normals comes back with computed ones.
bool WriteMeshFile(const Mesh& mesh, const std::string& fullPath, std::string& error) {
    nlohmann::json vertices = nlohmann::json::array(), triangles = nlohmann::json::array();
    for (const auto& v : mesh.data().vertices) vertices.push_back({v.position.x, v.position.y, v.position.z});
    for (uint32_t i : mesh.data().indices) triangles.push_back(i);
    // Opening empties an existing file, so its old content is gone even if the write then fails.
    std::ofstream out(fullPath, std::ios::trunc);
    // The flush is part of the test because buffered output may fail only when it reaches the
    // disk.
    if (!(out << nlohmann::json{{"vertices", vertices}, {"triangles", triangles}}.dump() << "\n") || !out.flush()) {
        error = fullPath + ": the mesh file cannot be written";
        return false;
    }
    return true;
}

namespace {
const bool kMeshLoaderRegistered = [] {
    AssetCache::RegisterLoader<Mesh>(
        [](const std::string& full, const std::string&, std::string& error) -> std::shared_ptr<void> {
            return ReadMeshFile(full, error);
        });
    return true;
}();
} // namespace

} // namespace engine
