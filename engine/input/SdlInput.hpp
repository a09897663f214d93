#pragma once
// Translation of SDL events into InputSource calls, for the windowed app.

#include "engine/input/InputSource.hpp"

#include <SDL.h>

namespace engine {

// Feeds one SDL event to `source`; returns true when the event was an input event it used.
// Key repeats are dropped (a held key has one Down edge). Mouse events that SDL synthesises
// from touches are dropped too, since the finger events already carry them. Mouse and finger
// positions are flipped to the bottom-left origin using Screen's size. A game controller that
// is plugged in is opened here; its left stick feeds SetLeftStick.
bool FeedSdlEvent(InputSource& source, const SDL_Event& event);

// The engine's key for an SDL key symbol; KeyCode::None for keys the engine does not name.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

} // namespace engine
