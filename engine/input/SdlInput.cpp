/*
 * Turns SDL keyboard, mouse, touch and controller events into calls on an InputSource.
 * FeedSdlEvent picks a case by event type, brings the key, button, position or axis value into the
 * engine's terms with the helpers above it, and passes the result on. Only the stick position is
 * kept between events, in g_stick, because SDL reports its two axes separately. Positions are
 * computed from Screen's size at the moment the event is fed.
 */
#include "engine/input/SdlInput.hpp"

#include "engine/input/Input.hpp"

#include <cmath>

namespace engine {

// The three range tests rely on SDL and KeyCode listing letters, digits and F1 to F12 in the same
// unbroken order: SDLK_c lies 2 after SDLK_a and gives A + 2, which is C. Reordering those KeyCode
// entries would mislabel keys.
KeyCode KeyCodeFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

namespace {
// Scales before flipping, since the height subtracted from is in pixels: with a scale of 2 and a
// height of 1200, window y 100 gives 1200 - 200 = 1000.
Vector2 FromWindow(const InputSource& source, int x, int y) {
    const float px = static_cast<float>(x) * source.windowToPixels.x;
    const float py = static_cast<float>(y) * source.windowToPixels.y;
    return {px, static_cast<float>(Screen::height) - py};
}
// SDL's touch coordinates run from 0 to 1, so windowToPixels plays no part; y 0.25 on a height of
// 800 gives 600.
Vector2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::width), (1.f - y) * static_cast<float>(Screen::height)};
}
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
// Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp keeps the result
// within -1..1.
float AxisValue(Sint16 v) { return std::fmax(-1.f, static_cast<float>(v) / 32767.f); }
// Finger ids are 64-bit in SDL; ours are small non-negative ints.
int FingerIndex(SDL_FingerID id) { return static_cast<int>(static_cast<uint64_t>(id) & 0x7fffffff); }

Vector2 g_stick{0};
} // namespace

bool FeedSdlEvent(InputSource& source, const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        const KeyCode k = KeyCodeFromSdl(e.key.keysym.sym);
        if (k == KeyCode::None) return false;
        if (e.type == SDL_KEYDOWN) source.PressKey(k);
        else source.ReleaseKey(k);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        const int b = MouseButtonIndex(e.button.button);
        if (b < 0) return false;
        const Vector2 p = FromWindow(source, e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) source.MouseDown(b, p);
        else source.MouseUp(b, p);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        source.MouseMove(FromWindow(source, e.motion.x, e.motion.y));
        return true;
    case SDL_FINGERDOWN:
        source.TouchDown(FingerIndex(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        source.TouchMove(FingerIndex(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERUP:
        source.TouchUp(FingerIndex(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) g_stick.x = AxisValue(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) g_stick.y = -AxisValue(e.caxis.value); // SDL's y grows downwards
        else return false;
        source.SetLeftStick(g_stick);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index in this event but an instance id in the removal event, hence
        // the different lookups.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(e.cdevice.which))
            SDL_GameControllerOpen(e.cdevice.which); // stays open for the run; SDL closes it on quit
        source.SetGamepadConnected(true);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        // Without this reset, the next event for one axis would send the unplugged controller's
        // last value for the other axis along with it.
        g_stick = Vector2(0);
        source.SetGamepadConnected(SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_NumJoysticks() > 0);
        return true;
    default: return false;
    }
}

} // namespace engine
