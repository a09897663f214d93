#pragma once
// One stored value as text: how the browser's storage (which holds only strings) keeps the
// store's entries. "i:<integer>", "f:<number>" or "s:<text>". Decoding checks the whole text,
// so a value edited or damaged outside the game is caught rather than read as something else.

#include "engine/prefs/PlayerPrefs.hpp"

#include <string>

namespace engine {

std::string EncodePrefsValue(const PrefsStore::Entry& entry);
// Fills out.kind and the value (not out.key). False with `error` saying what is wrong.
bool DecodePrefsValue(const std::string& text, PrefsStore::Entry& out, std::string& error);

} // namespace engine
