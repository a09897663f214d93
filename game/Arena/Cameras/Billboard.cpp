#include "game/Arena/Cameras/Billboard.hpp"

namespace {
constexpr float kHeight = 3.5f; // above the character, plus its scale
constexpr float kAhead = 1.f;   // along world z, towards the camera of our levels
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
        transform()->LookAt(transform()->position() + cam->transform()->forward());
}

BY_COMPONENT(Billboard)
