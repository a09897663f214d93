#pragma once
// Stand-in for the phone's haptics plugin. Each pulse rumbles every connected gamepad (only
// when SDL's game-controller subsystem is already running: this never starts SDL itself), in
// the browser also buzzes the phone through `navigator.vibrate` where the browser has it, and
// is counted, so tests can check that a moment of the game buzzed. The player's vibration
// setting switches the devices off (SetEnabled); pulses are counted either way. Main thread only.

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
    // Pulses that reached a device: at least one gamepad, or the browser's vibration.
    static int rumbledCount();
    static void ResetCount();

    // Whether pulses drive the devices (the player's vibration setting; on at start).
    static void SetEnabled(bool on);
    static bool enabled();

    // Closes the gamepads opened for rumbling (call before SDL_Quit).
    static void Shutdown();
};

} // namespace engine
