#include "game/Fixtures/PaneShards.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace Fixtures {

namespace {

// How far the breaking point may sit from the face's centre, and how far each cut may turn
// from an even split, as shares of the face and of one wedge's angle.
constexpr float kCentreJitter = 0.15f;
constexpr float kAngleJitter = 0.3f;
constexpr float kTau = 6.28318530718f;

int Pieces(int pieces) { return std::clamp(pieces, kMinPieces, kMaxPieces); }

struct Cut {
    engine::Vector2 centre;
    std::vector<float> angles; // pieces + 1, increasing, the last one full turn past the first
};

Cut MakeCut(int pieces, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    Cut cut;
    cut.centre = {unit(rng) * kCentreJitter, unit(rng) * kCentreJitter};
    const float step = kTau / static_cast<float>(pieces);
    const float start = unit(rng) * step;
    for (int i = 0; i < pieces; ++i)
        cut.angles.push_back(start + step * (static_cast<float>(i) + unit(rng) * kAngleJitter));
    cut.angles.push_back(cut.angles.front() + kTau);
    return cut;
}

// Where the ray from `c` at `angle` leaves the square [-0.5, 0.5]^2.
engine::Vector2 Exit(engine::Vector2 c, float angle) {
    const engine::Vector2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f)
            continue;
        const float edge = d[axis] > 0 ? 0.5f : -0.5f;
        t = std::min(t, (edge - c[axis]) / d[axis]);
    }
    return c + d * t;
}

// The angle of the square's corner `k` (counter-clockwise from (0.5, 0.5)) seen from `c`,
// lifted into [from, from + tau).
float CornerAngle(engine::Vector2 c, engine::Vector2 corner, float from) {
    float a = std::atan2(corner.y - c.y, corner.x - c.x);
    while (a < from)
        a += kTau;
    while (a >= from + kTau)
        a -= kTau;
    return a;
}

} // namespace

std::vector<engine::Vector2> ShardOutline(int index, int pieces, uint32_t seed) {
    pieces = Pieces(pieces);
    index = std::clamp(index, 0, pieces - 1);
    const Cut cut = MakeCut(pieces, seed);
    const float a0 = cut.angles[static_cast<size_t>(index)];
    const float a1 = cut.angles[static_cast<size_t>(index) + 1];
    std::vector<engine::Vector2> out{cut.centre, Exit(cut.centre, a0)};
    // The square's corners the wedge sweeps over, in angle order.
    std::vector<std::pair<float, engine::Vector2>> corners;
    for (engine::Vector2 k : {engine::Vector2(0.5f, 0.5f), engine::Vector2(-0.5f, 0.5f),
                              engine::Vector2(-0.5f, -0.5f), engine::Vector2(0.5f, -0.5f)}) {
        const float a = CornerAngle(cut.centre, k, a0);
        if (a > a0 && a < a1)
            corners.emplace_back(a, k);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [a, k] : corners)
        out.push_back(k);
    out.push_back(Exit(cut.centre, a1));
    return out;
}

engine::MeshData ShardMesh(int index, int pieces, uint32_t seed) {
    const std::vector<engine::Vector2> outline = ShardOutline(index, pieces, seed);
    engine::Vector2 mid(0.f);
    for (const auto& p : outline)
        mid += p;
    mid /= static_cast<float>(outline.size());
    const engine::Vector3 centre(mid, 0.f);

    engine::MeshData d;
    // One flat face: a fan over `ring`, wound so that its normal points away from the centre.
    auto face = [&](const std::vector<engine::Vector3>& ring) {
        const uint32_t base = static_cast<uint32_t>(d.vertices.size());
        engine::Vector3 n = glm::cross(ring[1] - ring[0], ring[2] - ring[0]);
        engine::Vector3 faceMid(0.f);
        for (const auto& p : ring)
            faceMid += p;
        faceMid /= static_cast<float>(ring.size());
        const bool flip = glm::dot(n, faceMid - centre) < 0.f;
        n = glm::normalize(flip ? -n : n);
        for (const auto& p : ring)
            d.vertices.push_back({p, n, engine::Vector2(p.x + 0.5f, p.y + 0.5f)});
        for (uint32_t i = 1; i + 1 < ring.size(); ++i) {
            if (flip)
                d.indices.insert(d.indices.end(), {base, base + i + 1, base + i});
            else
                d.indices.insert(d.indices.end(), {base, base + i, base + i + 1});
        }
    };
    std::vector<engine::Vector3> front, back;
    for (const auto& p : outline) {
        front.emplace_back(p.x, p.y, -0.5f);
        back.emplace_back(p.x, p.y, 0.5f);
    }
    face(front);
    face(back);
    for (size_t i = 0; i < outline.size(); ++i) {
        const size_t j = (i + 1) % outline.size();
        face({front[i], front[j], back[j], back[i]});
    }
    engine::Vector3 lo(1e30f), hi(-1e30f);
    for (const auto& v : d.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    d.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return d;
}

std::shared_ptr<engine::Mesh> SharedShardMesh(int index, int pieces, uint32_t seed) {
    static std::map<std::tuple<int, int, uint32_t>, std::shared_ptr<engine::Mesh>> cache;
    pieces = Pieces(pieces);
    index = std::clamp(index, 0, pieces - 1);
    auto& slot = cache[{index, pieces, seed}];
    if (!slot) {
        slot = std::make_shared<engine::Mesh>();
        slot->SetData(ShardMesh(index, pieces, seed));
    }
    return slot;
}

} // namespace Fixtures
