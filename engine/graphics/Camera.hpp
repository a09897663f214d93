#pragma once
// Camera: the view the frame is drawn from.
//
// Screen coordinates are pixels with (0, 0) at the bottom left, as the input reports pointers;
// a screen point's z is the distance in front of the camera along its forward
// axis. The camera looks down its transform's +Z with +Y up.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/graphics/Ray.hpp"
#include "engine/core/Registry.hpp"

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Whether effects may sample the camera's depth as a texture. The renderer always draws with a
// depth buffer; no effect of ours samples it yet, so the mode is recorded for those that will.
enum class DepthTextureMode { None, Depth };
BY_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
BY_ENUM_NAMES(DepthTextureMode, "None", "Depth")

class Camera : public Behaviour {
public:
    ~Camera() override;

    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f; // half the view's height in world units
    float depth = 0.f;            // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The enabled camera tagged "MainCamera" (the first one to become live), else the first
    // live camera; null when there is none.
    static Camera* main();
    // Live cameras in increasing depth (ties in the order they became live).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the camera's view space in OpenGL's convention (looking down -Z).
    Matrix4x4 ViewMatrix() const;
    // View space to clip space for the current screen aspect.
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const; // 0..1 across the view
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the camera through a screen point (starting on the near plane).
    Ray ScreenPointToRay(const Vector3& screen) const;

    static void Reflect(ClassBuilder<Camera>& c);

protected:
    void OnBecameLive() override;
    void OnBecameDead() override;

private:
    bool m_live = false;
};

} // namespace engine
