#include "game/Arena/Cameras/Billboard.hpp"

#include <cstring>

namespace {
constexpr float kHeight = 3.5f; // above the character, plus its scale
constexpr float kAhead = 1.f;   // along world z, towards the camera of our levels

// The last turn worked out, by the exact bits of its direction: all labels face along the
// camera, and about half of them meet the same rounding of that direction as the label before.
struct LookMemo {
    engine::Vector3 dir{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    bool valid = false;
};
LookMemo s_look;

// Transform::LookAt(point) for an unrotated up, the turn taken from the memo when it holds.
void LookAlong(engine::Transform& t, const engine::Vector3& point) {
    const engine::Vector3 dir = point - t.position();
    if (glm::length(dir) < 1e-6f) return;
    if (!s_look.valid || std::memcmp(&s_look.dir, &dir, sizeof dir) != 0) {
        s_look.dir = dir;
        s_look.rotation = engine::QuatLookRotation(dir, engine::Vec3::up);
        s_look.valid = true;
    }
    t.SetRotation(s_look.rotation);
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
