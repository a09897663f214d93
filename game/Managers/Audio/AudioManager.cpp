/*
 * Binds each sound id to a catalogue entry with its own audio source, then plays by id through
 * that table. Initialize must come first, since PlayAudio finds nothing in an empty table.
 */
#include "game/Managers/Audio/AudioManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace Kestrun::Managers {

void AudioManager::Initialize() {
    if (isInitlialize)
        return;
    // Set before the catalogue is checked, so a missing one is reported once and not tried again.
    isInitlialize = true;
    if (!scriptableAudio) {
        engine::Debug::LogError("AudioManager on \"" + gameObject()->name() +
                                "\": no scriptableAudio is set; no sound can be played");
        return;
    }
    auto& entries = scriptableAudio->AudioData();
    for (int i = 0; i < kAudioIDCount; ++i) {
        const auto id = static_cast<AudioID>(i);
        if (static_cast<size_t>(i) >= entries.size()) {
            engine::Debug::LogError(scriptableAudio->assetPath + ": audioData has no entry " +
                                    std::to_string(i) + " for the sound " + engine::EnumName(id) +
                                    "; it cannot be played");
            // The other ids are still bound: with two entries, Collect and Put play and only Throw
            // is left out.
            continue;
        }
        Audio::AudioData& data = entries[static_cast<size_t>(i)];
        // Stores the address of a vector element, so the catalogue's list must not grow or shrink
        // afterwards.
        soundDict[id] = &data;
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        data.Initialize(source);
    }
}

void AudioManager::PlayAudio(AudioID audioEnum) {
    auto it = soundDict.find(audioEnum);
    if (it == soundDict.end()) {
        engine::Debug::LogError(std::string("AudioManager: no sound for ") +
                                engine::EnumName(audioEnum) +
                                (isInitlialize ? "" : " (the catalogue is not initialised yet)"));
        return;
    }
    it->second->PlaySound();
}

} // namespace Kestrun::Managers

using Kestrun::Managers::AudioManager;
BY_COMPONENT(AudioManager)
