#pragma once
// A running engine over the real assets with the renderer started: GL in a hidden window
// (through SDL's offscreen driver when there is no display), or the null renderer.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/render/FrameRenderer.hpp"
#include "engine/render/RenderSystem.hpp"

#include <cstdlib>

class RenderFixture : public testing_support::EngineTest {
protected:
    RenderFixture() : EngineTest(BLOCKYARD_ASSET_DIR) {}

    // Starts the GL renderer; false when no GL context can be had (the test should skip).
    bool StartGl(int width = 540, int height = 960, int msaa = 4) {
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::RenderOptions o;
        o.window.width = width;
        o.window.height = height;
        o.window.hidden = true;
        o.window.vsync = false;
        o.msaa = msaa;
        render = &engine->System<engine::RenderSystem>();
        return render->Start(o, startError);
    }
    void StartHeadless() {
        engine::RenderOptions o;
        o.headless = true;
        render = &engine->System<engine::RenderSystem>();
        ASSERT_TRUE(render->Start(o, startError)) << startError;
    }

    // Runs one frame and reads back what it drew.
    engine::PixelImage NextFrame() {
        Frames(1);
        engine::PixelImage img;
        EXPECT_TRUE(render->renderer()->ReadPixels(img));
        return img;
    }

    // A camera looking down +z from `at` (the draw-list tests' view of objects near the origin).
    engine::Camera* AddCamera(const engine::Vector3& at = {0, 0, -20}) {
        auto* cam = engine::GameObject::Create("Camera");
        cam->transform()->SetPosition(at);
        return cam->AddComponent<engine::Camera>();
    }

    engine::RenderSystem* render = nullptr;
    std::string startError;
};
