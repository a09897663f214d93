/*
 * Checks that haptic pulses are counted by kind whether or not a controller can rumble; the counts
 * are static, so each test resets them before pulsing.
 */
#include "TestSupport.hpp"
#include "engine/platform/Haptics.hpp"

#include <SDL.h>

using namespace engine;

namespace {

TEST(HapticsTest, CountsEachPulseByKindUntilReset) {
    Haptics::ResetCount();
    Haptics::MediumImpact();
    Haptics::MediumImpact();
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::count(), 3);
    EXPECT_EQ(Haptics::count(HapticKind::Medium), 2);
    EXPECT_EQ(Haptics::count(HapticKind::Light), 1);
    EXPECT_EQ(Haptics::count(HapticKind::Heavy), 0);
    EXPECT_EQ(Haptics::rumbledCount(), 0) << "SDL is not running: nothing rumbles";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "haptics never start SDL";
    Haptics::ResetCount();
    EXPECT_EQ(Haptics::count(), 0);
}

TEST(HapticsTest, WithControllersRunningButNoneConnectedStillCounts) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    Haptics::ResetCount();
    Haptics::HeavyImpact();
    EXPECT_EQ(Haptics::count(HapticKind::Heavy), 1);
    // A connected controller may really rumble, so zero is expected only when SDL sees no
    // joystick.
    if (SDL_NumJoysticks() == 0) {
        EXPECT_EQ(Haptics::rumbledCount(), 0);
    }
    // Haptics is shut down while SDL's controller subsystem is still up.
    Haptics::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
