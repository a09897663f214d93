#pragma once
// ScriptableAudio: the sounds of the game, ordered by AudioID (entry i is value i).

#include "engine/core/Registry.hpp"
#include "game/Managers/Audio/AudioData.hpp"

#include <vector>

namespace Kestrun::Managers::Audio {

class ScriptableAudio : public engine::ScriptableObject {
public:
    std::vector<Audio::AudioData> audioData;
    std::vector<Audio::AudioData>& AudioData() { return audioData; }

    static void Reflect(engine::ClassBuilder<ScriptableAudio>& c) {
        c.Field("audioData", &ScriptableAudio::audioData);
    }
};

} // namespace Kestrun::Managers::Audio
