#include "game/Arena/Cameras/Billboard.hpp"

#include <array>
#include <cstring>

namespace {
constexpr float kHeight = 3.5f; // above the character, plus its scale
constexpr float kAhead = 1.f;   // along world z, towards the camera of our levels

// The last turns worked out, by the exact bits of their directions: all labels face along the
// camera, and each meets one of a few roundings of that direction (the rounding depends on
// where the label stands).
struct LookMemo {
    engine::Vector3 dir{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    bool valid = false;
};
std::array<LookMemo, 4> s_looks;
size_t s_nextLook = 0;

// Transform::LookAt(point) for an unrotated up, the turn taken from the memo when it holds.
void LookAlong(engine::Transform& t, const engine::Vector3& point) {
    const engine::Vector3 dir = point - t.position();
    if (glm::length(dir) < 1e-6f) return;
    for (const LookMemo& m : s_looks) {
        if (m.valid && std::memcmp(&m.dir, &dir, sizeof dir) == 0) {
            t.SetRotation(m.rotation);
            return;
        }
    }
    LookMemo& m = s_looks[s_nextLook];
    s_nextLook = (s_nextLook + 1) % s_looks.size();
    m.dir = dir;
    m.rotation = engine::QuatLookRotation(dir, engine::Vec3::up);
    m.valid = true;
    t.SetRotation(m.rotation);
}
} // namespace

engine::Camera* Billboard::_Cam() {
    if (!Cam) Cam = engine::Camera::main();
    return Cam.get();
}

void Billboard::OnSceneLoadComplete() {
    if (gameObject()->activeInHierarchy()) transform()->SetParent(nullptr, true);
    if (!Cam) Cam = engine::Camera::main();
}

void Billboard::LateUpdate() {
    if (engine::Transform* p = Parentscaler.get())
        transform()->SetPosition(p->position() +
                                 engine::Vector3(0, p->localScale().x + kHeight, kAhead));
    if (engine::Camera* cam = _Cam())
        LookAlong(*transform(), transform()->position() + cam->transform()->forward());
}

BY_COMPONENT(Billboard)
