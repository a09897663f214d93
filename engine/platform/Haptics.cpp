#include "engine/platform/Haptics.hpp"

#include <SDL.h>

#include <array>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The phone's vibration motor through the page: Vibration API where the browser has it (not in
// every browser; some refuse it before the first touch, or throw when it is locked down).
// 1 when the browser accepted the pattern.
EM_JS(int, blockyard_vibrate, (int ms), {
    try {
        if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
#endif

namespace engine {

namespace {

constexpr size_t kKinds = static_cast<size_t>(HapticKind::Failure) + 1;

struct State {
    std::array<int, kKinds> counts{};
    int rumbled = 0;
    bool enabled = true;
    // Gamepads this module opened (those the input module opened are only borrowed).
    std::vector<SDL_GameController*> opened;
};

State& S() {
    static State s;
    return s;
}

struct Rumble {
    float low, high; // motor strengths 0..1
    Uint32 ms;
};

// Short pulses shaped like the phone's impacts: lighter kinds use the small motor more.
Rumble RumbleOf(HapticKind k) {
    switch (k) {
    case HapticKind::Selection: return {0.f, 0.25f, 20};
    case HapticKind::Light: return {0.15f, 0.35f, 35};
    case HapticKind::Medium: return {0.4f, 0.5f, 50};
    case HapticKind::Heavy: return {0.8f, 0.6f, 70};
    case HapticKind::Success: return {0.3f, 0.6f, 120};
    case HapticKind::Warning: return {0.5f, 0.5f, 160};
    case HapticKind::Failure: return {0.9f, 0.7f, 220};
    }
    return {0.4f, 0.5f, 50};
}

SDL_GameController* ControllerAt(int index) {
    if (auto* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index))) return gc;
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (gc) S().opened.push_back(gc);
    return gc;
}

bool RumbleGamepads(HapticKind kind) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    const Rumble r = RumbleOf(kind);
    bool any = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = ControllerAt(i);
        if (gc && SDL_GameControllerRumble(gc, static_cast<Uint16>(r.low * 0xFFFF),
                                           static_cast<Uint16>(r.high * 0xFFFF), r.ms) == 0)
            any = true;
    }
    return any;
}

} // namespace

void Haptics::Play(HapticKind kind) {
    const auto i = static_cast<size_t>(kind);
    if (i >= kKinds) return;
    ++S().counts[i];
    if (!S().enabled) return;
    bool reached = RumbleGamepads(kind);
#ifdef __EMSCRIPTEN__
    if (blockyard_vibrate(static_cast<int>(RumbleOf(kind).ms)) != 0) reached = true;
#endif
    if (reached) ++S().rumbled;
}

void Haptics::SetEnabled(bool on) { S().enabled = on; }
bool Haptics::enabled() { return S().enabled; }

int Haptics::count() {
    int n = 0;
    for (int c : S().counts) n += c;
    return n;
}

int Haptics::count(HapticKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kKinds ? S().counts[i] : 0;
}

int Haptics::rumbledCount() { return S().rumbled; }

void Haptics::ResetCount() {
    S().counts.fill(0);
    S().rumbled = 0;
}

void Haptics::Shutdown() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        for (auto* gc : S().opened) SDL_GameControllerClose(gc);
    S().opened.clear();
}

} // namespace engine
