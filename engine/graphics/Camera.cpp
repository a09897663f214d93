/*
 * Keeps a registry of live cameras and turns a camera's settings and its transform's pose into
 * matrices. World points go through view and projection and are divided by w; screen points go
 * back through the inverse of the same product. Screen x and y are pixels counted from the lower
 * left, and z is the distance along the camera's forward axis.
 */
#include "engine/graphics/Camera.hpp"

#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

BY_COMPONENT(Camera)

namespace {
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> list;
    return list;
}
} // namespace

void Camera::Reflect(ClassBuilder<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depthTextureMode", &Camera::depthTextureMode);
}

// Takes the camera off the registry if it is still there, so no dangling pointer stays behind;
// m_live makes a repeated call harmless.
Camera::~Camera() { OnBecameDead(); }

void Camera::OnBecameLive() {
    if (m_live) return;
    m_live = true;
    LiveCameras().push_back(this);
}

void Camera::OnBecameDead() {
    if (!m_live) return;
    m_live = false;
    std::erase(LiveCameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : LiveCameras())
        if (c->CompareTag("MainCamera")) return c;
    // With no tagged camera, the one that has been live longest stands in; null when none is live.
    return LiveCameras().empty() ? nullptr : LiveCameras().front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = LiveCameras();
    // Stable, so cameras of equal depth keep the order in which they went live.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// At least one pixel, so the aspect ratio and the screen conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return std::max(1, Screen::height); }
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    // Rotation and position only: a scaled camera object does not scale the view.
    const Matrix4x4 world = glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
    // Our camera looks down +Z; OpenGL's view space looks down -Z.
    return glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4x4 Camera::ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

Matrix4x4 Camera::ProjectionMatrix(float a) const {
    // Keeps near above zero and far beyond near: with both set to 0 they become 0.0001 and 0.0011.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the view's height: 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = h * a;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.f) * Mathf::Deg2Rad, a, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.f);
    const Vector4 clip = ProjectionMatrix() * view;
    // In perspective, w is zero for a point in the plane of the eye.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // View space looks down -Z, so the sign is flipped: a point 5 units ahead gives 5, one behind
    // gives a negative value.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Ray r = ScreenPointToRay(screen);
    const Vector3 fwd = transform()->forward();
    // Orthographic rays are parallel to forward and start on the near plane; perspective rays
    // leave the eye, so the distance along forward is reached at z / cos(angle off forward).
    if (orthographic) return r.origin + fwd * (screen.z - nearClipPlane);
    // On a ray 60 degrees off forward, a depth of 10 lies 20 units along it.
    return transform()->position() + r.direction * (screen.z / std::max(glm::dot(r.direction, fwd), 1e-6f));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    // Pixels to the -1..1 clip range: x = 600 of 800 gives 0.5.
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.f - 1.f;
    const Matrix4x4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    Vector4 nearP = inv * Vector4(nx, ny, -1.f, 1.f);
    Vector4 farP = inv * Vector4(nx, ny, 1.f, 1.f);
    // Both points need their own divide by w before they can be subtracted. The ray starts on the
    // near plane, not at the eye.
    nearP /= nearP.w;
    farP /= farP.w;
    return Ray(Vector3(nearP), Vector3(farP - nearP));
}

} // namespace engine
