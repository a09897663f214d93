#pragma once
// Keyboard keys by meaning (the character a key types on the player's layout, not its
// physical place), as the game's code names them.

#include <cstddef>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Escape, Space, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count // number of key codes; not a key
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

// The key's name as written in code ("W", "Alpha1", "F11"); "None" for out-of-range values.
const char* KeyCodeName(KeyCode key);

} // namespace engine
