/*
 * Holds only the BY_ASSET line for the sound list asset.
 */
#include "game/Managers/Audio/ScriptableAudio.hpp"

using Kestrun::Managers::Audio::ScriptableAudio;
BY_ASSET(ScriptableAudio)
