#include "game/Managers/Audio/AudioData.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace Kestrun::Managers::Audio {

namespace {
// Game time is summed frame by frame in floating point, so two plays that are a whole number
// of frames exactly MIN_TIME apart can read a hair under it. Differences within this margin
// (far below one frame) count as MIN_TIME itself.
constexpr float kTimeMargin = 1e-4f;
} // namespace

void AudioData::Initialize(engine::AudioSource* audioSource) {
    source = audioSource;
    lastTime = engine::Time::time;
    currentPitch = 0.f;
    if (audioSource) {
        audioSource->pitch = minPitch;
        audioSource->volume = volume;
    }
}

void AudioData::Reset() {
    if (source)
        source->pitch = minPitch;
    currentPitch = 0.f;
}

void AudioData::PlaySound() {
    if (!source) {
        engine::Debug::LogError("AudioData \"" + audioName +
                                "\": played before it was bound to an audio source");
        return;
    }
    if (picthIncreaseMode) {
        const float now = engine::Time::time;
        if (now - lastTime < MIN_TIME - kTimeMargin) {
            currentPitch += pitchIncrementValue;
            source->pitch = minPitch + std::clamp(currentPitch, 0.f, 1.f) * (maxPitch - minPitch);
        } else {
            Reset();
        }
        lastTime = now;
    }
    source->PlayOneShot(clip, volume);
}

} // namespace Kestrun::Managers::Audio
