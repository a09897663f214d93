/*
 * Steps the fixture through three frames and expects the frame counter at exactly three.
 */
#include "TestSupport.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"

using namespace engine;
class SmokeTest : public testing_support::EngineTest {};
TEST_F(SmokeTest, FramesRun) {
    Frames(3);
    EXPECT_EQ(Time::frameCount, 3);
}
