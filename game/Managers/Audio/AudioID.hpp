#pragma once
// The sounds of the game, by identifier. Entry i of a ScriptableAudio is the sound of value i.

#include "engine/core/Codecs.hpp"

enum class AudioID { Collect = 0, Put = 1, Throw = 2 };
BY_ENUM_NAMES(AudioID, "Collect", "Put", "Throw")

inline constexpr int kAudioIDCount = 3;
