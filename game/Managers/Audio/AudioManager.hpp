#pragma once
// AudioManager: the sound catalogue, on an object of the manager scene. Initialize gives every
// AudioID its own audio source on this object, so sounds never cut each other off, and binds
// the ScriptableAudio entry of that id to it. The hub initialises it after the pool. The climb
// state of each sound lasts across levels.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Audio/AudioID.hpp"
#include "game/Managers/Audio/ScriptableAudio.hpp"

#include <map>
#include <memory>

namespace Kestrun::Managers {

class AudioManager : public engine::MonoBehaviour {
public:
    std::shared_ptr<Audio::ScriptableAudio> scriptableAudio;
    // Entries point into scriptableAudio, which the asset cache keeps for the whole run.
    std::map<AudioID, Audio::AudioData*> soundDict;
    AudioID testAudioID = AudioID::Collect;

    // Runs once; later calls do nothing. An id without an entry in scriptableAudio is
    // reported and left out, so playing it is refused rather than read out of range.
    void Initialize();
    void PlayAudio(AudioID audioEnum);
    // An authoring aid: plays testAudioID.
    void PlayTestAudio() { PlayAudio(testAudioID); }

    bool isInitialized() const { return isInitlialize; }

    static void Reflect(engine::ClassBuilder<AudioManager>& c) {
        c.Field("scriptableAudio", &AudioManager::scriptableAudio)
            .Field("testAudioID", &AudioManager::testAudioID);
        c.Handler("PlayTestAudio", &AudioManager::PlayTestAudio);
    }

private:
    bool isInitlialize = false;
};

} // namespace Kestrun::Managers
