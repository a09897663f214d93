#include "game/Arena/Cameras/CameraFraming.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/VirtualCamera.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr float kTiltStep = 2.f;       // degrees per step of extra downward tilt
constexpr float kMaxPitch = 88.f;      // degrees below the horizon
constexpr float kDollySteps[] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}; // share of the way to the look point
constexpr float kDollyCost = 50.f;     // degrees of tilt one whole dolly is worth
constexpr float kShiftCost = 2.f;      // degrees of tilt one unit of slide along z is worth
constexpr float kPlaceCost = 25.f;     // degrees of tilt the character's whole half-screen move is worth
constexpr float kWiderSky[] = {0.1f, 0.2f}; // the sky shares tried when skyShare cannot hold
constexpr float kMinDepth = 0.5f;      // the character stays this far in front of the camera
constexpr float kHeadShare = 0.45f;    // of labelHeight: the head, when the label cannot fit
constexpr float kLabelHalfWidth = 2.f; // units either side of the character kept on screen (its name)
constexpr float kInf = std::numeric_limits<float>::infinity();

// An interval of z shifts of the camera.
struct Span {
    float lo = -kInf, hi = kInf;
    bool empty() const { return lo > hi; }
    // a * s <= b
    void Keep(float a, float b) {
        if (std::fabs(a) < 1e-6f) {
            if (b < 0) lo = kInf; // never holds
            return;
        }
        if (a > 0) hi = std::min(hi, b / a);
        else lo = std::max(lo, b / a);
    }
    Span And(const Span& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
    float Nearest(float s) const { return std::clamp(s, lo, hi); }
};
} // namespace

void CameraFraming::Reflect(engine::ClassBuilder<CameraFraming>& c) {
    c.Field("floorMin", &CameraFraming::floorMin)
        .Field("floorMax", &CameraFraming::floorMax)
        .Field("floorHeight", &CameraFraming::floorHeight)
        .Field("skyShare", &CameraFraming::skyShare).Range(0, 0.5)
        .Field("edgeMargin", &CameraFraming::edgeMargin).Range(0, 0.5)
        .Field("labelHeight", &CameraFraming::labelHeight).Min(0);
}

BY_COMPONENT(CameraFraming)

void CameraFraming::Capture() const {
    if (m_captured) return;
    m_cam = GetComponent<engine::VirtualCamera>();
    if (!m_cam) return;
    m_follow = m_cam->followOffset;
    m_look = m_cam->lookAtOffset;
    m_captured = true;
}

const engine::Vector3& CameraFraming::authoredFollowOffset() const {
    Capture();
    return m_follow;
}

const engine::Vector3& CameraFraming::authoredLookAtOffset() const {
    Capture();
    return m_look;
}

void CameraFraming::Awake() {
    Capture();
    MeasureFloor();
}

void CameraFraming::MeasureFloor() {
    if (floorMax.x > floorMin.x && floorMax.y > floorMin.y) return;
    bool any = false;
    engine::Vector3 lo(kInf), hi(-kInf);
    const auto* scene = gameObject()->scene();
    engine::ForEachSceneObject([&](engine::GameObject& go) {
        if (go.scene() != scene || go.name().rfind("Floor", 0) != 0) return;
        auto* col = go.GetComponent<engine::Collider>();
        if (!col || col->isTrigger()) return;
        const engine::Bounds b = col->bounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
        any = true;
    });
    if (!any) return;
    floorMin = {lo.x, lo.z};
    floorMax = {hi.x, hi.z};
    floorHeight = hi.y;
}

// The search's angles depend only on the authored pitch, the field of view and the sky share,
// which stay the same from frame to frame but for the rounding of the pitch as the character
// moves (it takes a few neighbouring values): the last kAngleSets sets are kept, and a set is
// worked out anew only for a value none of them has (the same expressions as before, so the
// shots are the same to the bit).
const CameraFraming::Angles& CameraFraming::AnglesFor(float pitch0, float tanA, float sky) const {
    for (const Angles& a : m_angles)
        if (a.valid && a.pitch0 == pitch0 && a.tanA == tanA && a.sky == sky) return a;
    Angles& a = m_angles[m_nextAngles];
    m_nextAngles = (m_nextAngles + 1) % m_angles.size();
    a.valid = true;
    a.pitch0 = pitch0;
    a.tanA = tanA;
    a.sky = sky;
    const float pitch0Rad = a.pitch0 * engine::Mathf::Deg2Rad;
    a.cos0 = std::cos(pitch0Rad);
    a.sin0 = std::sin(pitch0Rad);
    // The sky share each tier of Frame allows: the authored one, then wider ones.
    const float tierSky[kTiers] = {sky, sky, std::max(sky, kWiderSky[0]), std::max(sky, kWiderSky[1]), sky, sky};
    for (int k = 0; k <= kTiltSteps; ++k) {
        const float pitchDeg = a.pitch0 + kTiltStep * static_cast<float>(k);
        const float th = pitchDeg * engine::Mathf::Deg2Rad;
        Angles::Tilt& tilt = a.tilts[static_cast<size_t>(k)];
        tilt.sn = std::sin(th);
        tilt.cs = std::cos(th);
        const float bottom = th + std::atan(a.tanA);
        tilt.cosBottom = std::cos(bottom);
        tilt.sinBottom = std::sin(bottom);
        for (int t = 0; t < kTiers; ++t) {
            Angles::Row& row = a.rows[static_cast<size_t>(t)][static_cast<size_t>(k)];
            row.angle = th - std::atan((1.f - 2.f * tierSky[t]) * a.tanA);
            row.cos = std::cos(row.angle);
            row.sin = std::sin(row.angle);
        }
    }
    return a;
}

CameraFraming::Shot CameraFraming::Frame(const engine::Vector3& feet, const engine::Vector3& followOffset,
                                         const engine::Vector3& lookAtOffset, float fieldOfView,
                                         float aspect) const {
    using engine::Vector3;
    const Vector3 c0 = feet + followOffset, l0 = feet + lookAtOffset;
    Shot authored{c0, l0, false};
    const Vector3 aim = l0 - c0;
    const float reach = glm::length(aim);
    if (reach < 1e-4f || aspect <= 0.f) return authored;
    const float margin = std::clamp(edgeMargin, 0.f, 0.5f);
    const float sky = std::clamp(skyShare, 0.f, 0.5f);
    const float pitch0 = std::atan2(-aim.y, std::hypot(aim.x, aim.z)) * engine::Mathf::Rad2Deg;
    const float tanA = std::tan(std::clamp(fieldOfView, 1.f, 170.f) * 0.5f * engine::Mathf::Deg2Rad);
    const Angles& angles = AnglesFor(pitch0, tanA, sky);
    const bool hasFloor = floorMax.x > floorMin.x && floorMax.y > floorMin.y;

    // The sky share each tier allows is in AnglesFor.
    struct Tier {
        bool floor, nearOnly;
        float top; // height over the feet that must stay on screen
    };
    const float head = labelHeight * kHeadShare;
    const Tier tiers[] = {{true, false, labelHeight}, {true, false, head}, {true, false, head},
                          {true, false, head},        {false, true, head}, {false, false, head}};
    static_assert(sizeof(tiers) / sizeof(tiers[0]) == kTiers);

    // Where the authored shot shows the feet (screen height, -1 bottom .. 1 top).
    const float authoredDepth = -angles.cos0 * (feet.z - c0.z) - angles.sin0 * (feet.y - c0.y);
    const float authoredV = authoredDepth > 1e-3f ? (-angles.sin0 * (feet.z - c0.z) + angles.cos0 * (feet.y - c0.y)) / (authoredDepth * tanA) : 0.f;

    for (size_t t = 0; t < static_cast<size_t>(kTiers); ++t) {
        const Tier& tier = tiers[t];
        if ((tier.floor || tier.nearOnly) && !hasFloor) continue;
        float bestCost = kInf;
        Shot best;
        for (float dolly : kDollySteps) {
            if (dolly * kDollyCost >= bestCost) break; // nor can any further dolly be cheaper
            const Vector3 c = c0 + aim * dolly;
            const float h = c.y - floorHeight;
            if (h <= 0.1f) continue;
            for (int k = 0; k <= kTiltSteps; ++k) {
                const float pitchDeg = pitch0 + kTiltStep * static_cast<float>(k);
                if (k > 0 && pitchDeg > kMaxPitch) break;
                const float turnCost = kTiltStep * static_cast<float>(k) + dolly * kDollyCost;
                if (turnCost >= bestCost) break; // the further steps only cost more
                const Angles::Tilt& tilt = angles.tilts[k];
                const float sn = tilt.sn, cs = tilt.cs;
                // Camera axes in the side plane (looking toward -z): forward (-cs) on z, (-sn) on y;
                // up (-sn) on z, (cs) on y. A point's depth and height on screen, for a shift s of
                // the camera along z: depth = d0 + s*cs, vert = v0 + s*sn.
                auto rel = [&](float y, float z, float& d0, float& v0) {
                    const float dy = y - c.y, dz = z - c.z;
                    d0 = -cs * dz - sn * dy;
                    v0 = -sn * dz + cs * dy;
                };
                Span ch;
                auto onScreen = [&](float y, float z, float vmin, float vmax) {
                    float d0, v0;
                    rel(y, z, d0, v0);
                    ch.Keep(-cs, d0 - kMinDepth);                      // depth >= kMinDepth
                    ch.Keep(sn - vmax * tanA * cs, vmax * tanA * d0 - v0); // v <= vmax
                    ch.Keep(vmin * tanA * cs - sn, v0 - vmin * tanA * d0); // v >= vmin
                };
                onScreen(feet.y, feet.z, -1.f + margin, 1.f - margin);
                onScreen(feet.y + tier.top, feet.z, -1.f + margin, 1.f - margin);
                if (ch.empty()) continue;

                Span fl;
                if (tier.floor || tier.nearOnly) {
                    // The bottom row meets the floor no further back than the near edge.
                    fl.Keep(1.f, floorMax.y + h * tilt.cosBottom / tilt.sinBottom - c.z);
                }
                if (tier.floor) {
                    // The row below the allowed sky meets the floor no further than the far edge.
                    const Angles::Row& row = angles.rows[t][k];
                    if (row.angle <= 0.01f) continue;
                    fl.Keep(-1.f, c.z - floorMin.y - h * row.cos / row.sin);
                }
                const Span both = ch.And(fl);
                if (both.empty()) continue;
                const float s = both.Nearest(0.f);
                float d0, v0;
                rel(feet.y, feet.z, d0, v0);
                const float feetV = (v0 + s * sn) / ((d0 + s * cs) * tanA);
                const float cost = turnCost + std::fabs(s) * kShiftCost + std::fabs(feetV - authoredV) * kPlaceCost;
                if (cost >= bestCost) continue;
                Vector3 pos = c + Vector3(0, 0, s);

                // Sideways: the middle row's width stays on the floor (the rows above it widen
                // with the distance), the character on screen.
                const float halfMiddle = h / sn * tanA * aspect;
                if (hasFloor) {
                    const float lo = floorMin.x + halfMiddle, hi = floorMax.x - halfMiddle;
                    pos.x = lo <= hi ? std::clamp(pos.x, lo, hi) : (floorMin.x + floorMax.x) * 0.5f;
                }
                const float halfAtFeet = std::max(0.f, (d0 + s * cs) * tanA * aspect * (1.f - margin) - kLabelHalfWidth);
                pos.x = std::clamp(pos.x, feet.x - halfAtFeet, feet.x + halfAtFeet);

                bestCost = cost;
                best.position = pos;
                best.lookAt = pos + Vector3(0, -sn, -cs) * reach;
                best.framed = &tier == &tiers[0];
            }
        }
        if (bestCost < kInf) return best;
    }
    return authored;
}

void CameraFraming::LateUpdate() {
    if (!m_cam || !m_cam->follow) return;
    const engine::Vector3 feet = m_cam->follow->position();
    const float aspect = engine::Screen::height > 0
                             ? static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height)
                             : 0.5625f;
    FrameInputs in;
    in.feet = feet;
    in.follow = m_follow;
    in.look = m_look;
    in.fieldOfView = m_cam->fieldOfView;
    in.aspect = aspect;
    in.floorMin = floorMin;
    in.floorMax = floorMax;
    in.floorHeight = floorHeight;
    in.skyShare = skyShare;
    in.edgeMargin = edgeMargin;
    in.labelHeight = labelHeight;
    if (!m_hasLast || std::memcmp(&in, &m_lastInputs, sizeof in) != 0) {
        m_lastShot = Frame(feet, m_follow, m_look, m_cam->fieldOfView, aspect);
        m_lastInputs = in;
        m_hasLast = true;
    }
    const Shot& shot = m_lastShot;
    m_cam->followOffset = shot.position - feet;
    const engine::Vector3 lookFrom = m_cam->lookAt ? m_cam->lookAt->position() : feet;
    m_cam->lookAtOffset = shot.lookAt - lookFrom;
}
