#pragma once
// CameraFraming: keeps a virtual camera's shot on the arena for a portrait screen. It sits next
// to a VirtualCamera that follows and looks at the player, and before the rig moves the camera
// each frame it rewrites the camera's follow and look-at offsets from the ones it was authored
// with, so that
//   - the character (its feet and the label over it) stays on screen, away from the edges;
//   - no row below the near edge of the floor shows (the camera moves in instead of looking
//     over the near wall, which therefore never stands between it and the character);
//   - at most `skyShare` of the rows look past the far edge of the floor;
//   - the middle row stays on the floor sideways while the character is far enough from a
//     side wall.
// It keeps the authored shot wherever that already holds, and otherwise tilts the camera down
// as little as it can (in steps of kTiltStep) and slides it along z as little as it can. When
// no tilt satisfies everything, the character's visibility wins over the floor's edges.
//
// The floor is `floorMin`..`floorMax` on x and z (world units, y = `floorHeight`); left empty
// (max not above min), it is measured once from the colliders of the scene objects whose
// names begin with "Floor".

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <array>

namespace engine {
class VirtualCamera;
}

class CameraFraming : public engine::MonoBehaviour {
public:
    engine::Vector2 floorMin{0}; // x, z
    engine::Vector2 floorMax{0}; // x, z; not above floorMin: measured from the "Floor" objects
    float floorHeight = 0.f;
    float skyShare = 0.06f;      // of the screen's rows, past the far edge at most (0..0.5)
    float edgeMargin = 0.08f;    // of the screen's half-height (half-width) kept clear round the character (0..0.5)
    float labelHeight = 5.5f;    // above the character's feet: the top that must stay on screen

    // The camera's pose for a character standing at `feet`, with the authored offsets, the
    // vertical field of view (degrees) and the screen's width / height. Pure: the component
    // calls it every frame, tests call it directly.
    struct Shot {
        engine::Vector3 position{0};
        engine::Vector3 lookAt{0};
        bool framed = false; // every rule held (else the character's visibility won)
    };
    Shot Frame(const engine::Vector3& feet, const engine::Vector3& followOffset,
               const engine::Vector3& lookAtOffset, float fieldOfView, float aspect) const;

    // The virtual camera's offsets as authored (read at Awake, before any framing).
    const engine::Vector3& authoredFollowOffset() const;
    const engine::Vector3& authoredLookAtOffset() const;
    // The floor's extent in use (x, z), measured if it was left empty.
    engine::Vector2 boundsMin() const { return floorMin; }
    engine::Vector2 boundsMax() const { return floorMax; }
    // Measures floorMin / floorMax from the scene's "Floor" colliders if they are empty.
    void MeasureFloor();

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<CameraFraming>& c);

private:
    // Reads the authored offsets once, before the first framing rewrites them.
    void Capture() const;

    // The angles Frame's search tries, kept from the last call (see AnglesFor).
    static constexpr int kTiltSteps = 20; // at most 40 degrees more, and never past the steepest pitch
    static constexpr int kTiers = 6;      // the sets of rules tried, strictest first
    struct Angles {
        bool valid = false;
        float pitch0 = 0, tanA = 0, sky = 0; // what they were worked out for
        float cos0 = 0, sin0 = 0;
        struct Tilt {
            float sn = 0, cs = 0, cosBottom = 0, sinBottom = 0;
        };
        struct Row {
            float angle = 0, cos = 0, sin = 0;
        };
        std::array<Tilt, kTiltSteps + 1> tilts;
        std::array<std::array<Row, kTiltSteps + 1>, kTiers> rows;
    };
    const Angles& AnglesFor(float pitch0, float tanA, float sky) const;

    static constexpr size_t kAngleSets = 4;
    mutable std::array<Angles, kAngleSets> m_angles;
    mutable size_t m_nextAngles = 0;

    // LateUpdate's last framing and everything it was worked out from, compared by bits: a
    // character standing still keeps its shot without a new search.
    struct FrameInputs {
        engine::Vector3 feet{0}, follow{0}, look{0};
        float fieldOfView = 0, aspect = 0;
        engine::Vector2 floorMin{0}, floorMax{0};
        float floorHeight = 0, skyShare = 0, edgeMargin = 0, labelHeight = 0;
    };
    static_assert(sizeof(FrameInputs) == 19 * sizeof(float), "compared by bits: no padding");
    FrameInputs m_lastInputs;
    Shot m_lastShot;
    bool m_hasLast = false;

    mutable engine::VirtualCamera* m_cam = nullptr;
    mutable engine::Vector3 m_follow{0}; // the authored offsets
    mutable engine::Vector3 m_look{0};
    mutable bool m_captured = false;
};
