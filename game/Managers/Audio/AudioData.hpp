#pragma once
// AudioData: one sound of the catalogue, with the audio source it plays over and its pitch
// climb. In pitch-increase mode, replays closer together than MIN_TIME climb the pitch by
// pitchIncrementValue of the range each time (held at maxPitch); a longer pause brings the
// next play back to minPitch.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"

#include <memory>
#include <string>

namespace Kestrun::Managers::Audio {

class AudioData {
public:
    // Seconds: replays closer together than this continue the climb.
    static constexpr float MIN_TIME = 0.5f;

    engine::Ref<engine::AudioSource> source; // set by Initialize
    std::string audioName;                   // a label for authoring; not used for lookup
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.f; // 0..1, both the source's level and the one-shot's scale
    float minPitch = 1.f, maxPitch = 1.f;
    float pitchIncrementValue = 0.f; // a fraction of the pitch range per quick replay
    bool picthIncreaseMode = false;
    float currentPitch = 0.f; // position along the range; unbounded, clamped when applied
    float lastTime = 0.f;     // game time of the last climbing play, or of Initialize

    const std::string& AudioName() const { return audioName; }

    void Initialize(engine::AudioSource* audioSource);
    // Plays the clip once over the source (at volume x volume of full level).
    void PlaySound();
    // Back to the start of the climb: minPitch.
    void Reset();

    static void Reflect(engine::ClassBuilder<AudioData>& c) {
        c.Field("audioName", &AudioData::audioName)
            .Field("clip", &AudioData::clip)
            .Field("volume", &AudioData::volume).Range(0, 1)
            .Field("minPitch", &AudioData::minPitch).Min(0)
            .Field("maxPitch", &AudioData::maxPitch).Min(0)
            .Field("pitchIncrementValue", &AudioData::pitchIncrementValue)
            .Field("picthIncreaseMode", &AudioData::picthIncreaseMode);
    }
};

} // namespace Kestrun::Managers::Audio
