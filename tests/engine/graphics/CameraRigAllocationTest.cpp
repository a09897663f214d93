// The camera rig's frame work allocates nothing once the rig is running: it walks copies of
// the live camera lists every frame. Counts every global allocation made during steady frames.
// Under AddressSanitizer, which brings its own allocator, the count is not taken.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/CameraBrain.hpp"
#include "engine/graphics/VirtualCamera.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.hpp"

using namespace engine;

class CameraRigAllocationTest : public testing_support::EngineTest {};

TEST_F(CameraRigAllocationTest, SteadyFramesDoNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    Camera* camera = go->AddComponent<Camera>();
    go->AddComponent<CameraBrain>();
    for (int i = 0; i < 3; ++i) {
        auto* v = GameObject::Create("Shot")->AddComponent<VirtualCamera>();
        v->transform()->SetPosition({float(i), 0, 0});
        v->priority = i;
    }
    Frames(5);
    const long before = static_cast<long long>(engine::AllocationCount());
    Frames(60);
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
    EXPECT_EQ(camera->transform()->position(), Vector3(2, 0, 0));
}
