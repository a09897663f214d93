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

namespace {
std::atomic<long> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
#define BLOCKYARD_COUNT_ALLOCATIONS 0
#else
#define BLOCKYARD_COUNT_ALLOCATIONS 1
// The replacements pair malloc with free; GCC cannot see that and warns on every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace engine;

class CameraRigAllocationTest : public testing_support::EngineTest {};

TEST_F(CameraRigAllocationTest, SteadyFramesDoNotAllocate) {
    if (!BLOCKYARD_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted here";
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
    const long before = g_allocations.load();
    Frames(60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(camera->transform()->position(), Vector3(2, 0, 0));
}
