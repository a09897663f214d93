#pragma once
// Stand-in for the phone's haptics plugin. Each pulse rumbles every connected gamepad (only
// when SDL's game-controller subsystem is already running: this never starts SDL itself) and
// is counted, so tests can check that a moment of the game buzzed. Main thread only.

namespace engine {

enum class HapticKind { Selection, Light, Medium, Heavy, Success, Warning, Failure };

class Haptics {
public:
    static void Selection() { Play(HapticKind::Selection); }
    static void LightImpact() { Play(HapticKind::Light); }
    static void MediumImpact() { Play(HapticKind::Medium); }
    static void HeavyImpact() { Play(HapticKind::Heavy); }
    static void Success() { Play(HapticKind::Success); }
    static void Warning() { Play(HapticKind::Warning); }
    static void Failure() { Play(HapticKind::Failure); }
    static void Play(HapticKind kind);

    // Pulses since the last ResetCount, in all or of one kind.
    static int count();
    static int count(HapticKind kind);
    // Pulses that reached at least one gamepad.
    static int rumbledCount();
    static void ResetCount();

    // Closes the gamepads opened for rumbling (call before SDL_Quit).
    static void Shutdown();
};

} // namespace engine
