#pragma once
// AudioSource: plays a clip, and one-shot clips over it, on the sound device.
//
// Sounds are not placed in the world (the game's sounds are interface sounds): every source is
// heard at full level whatever its position. `volume`, `pitch` and `mute` apply to the clip
// and to the one-shots still sounding, from the next frame on; a one-shot's level is
// volume * volumeScale. Pitch speeds playback up (2 = twice as fast, an octave up); values
// below 0.01 are held at 0.01.
//
// The source keeps its own playhead on the engine's unscaled clock, so isPlaying and time()
// read the same with a sound device, with the null output and with no device at all.
// `playOnAwake` plays `clip` each time the source becomes active and enabled; deactivating
// it stops everything. Main thread only.

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

#include <memory>
#include <vector>

namespace engine {

namespace detail {
class AudioSystem;
}

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.f; // 0..1
    float pitch = 1.f;
    bool loop = false;  // loops `clip` (one-shots never loop)
    bool playOnAwake = true;
    bool mute = false;  // silent, but the playheads keep moving
    static void Reflect(ClassBuilder<AudioSource>& c);

    // Plays `clip` from its start (restarting it when already playing). No clip: nothing.
    void Play();
    // Stops `clip` and every one-shot.
    void Stop();
    // Plays `oneShot` once over this source, alongside whatever already sounds.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    // `clip` or a one-shot is sounding.
    bool isPlaying() const;
    // Seconds into `clip` (0 when it is not playing).
    float time() const;

    // A sound being played, for tests and tools.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.f;
        float position = 0.f; // seconds into the clip
        bool oneShot = false;
        unsigned deviceSource = 0; // 0: silent (no device, or no voice left)
    };
    const std::vector<Voice>& voices() const { return m_voices; }
    // The level and pitch the device is given for `voice` now.
    float GainOf(const Voice& voice) const;
    float EffectivePitch() const;

    // Moves the playheads on by `unscaledDelta` seconds and passes level and pitch to the
    // device (the audio system calls it at the start of each frame; tests may call it).
    void Tick(float unscaledDelta);

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBecameLive() override;

private:
    void Start(Voice& v);
    void End(Voice& v);
    void Push(const Voice& v) const;

    std::vector<Voice> m_voices;
    friend class detail::AudioSystem;
    bool m_inSystem = false;
};

// The listener of the scene. Sounds are heard at its place whatever it is, so the component
// only marks the camera that hears (a second active one is reported); the master level is
// static, as game code sets it without a listener at hand.
class AudioListener : public Behaviour {
public:
    static float volume; // master level 0..1, applied to every source from the next frame

    void OnEnable() override;
    void OnDisable() override;
    static int activeCount();
};

} // namespace engine
