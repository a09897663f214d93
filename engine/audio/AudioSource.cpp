/*
 * Plays clips as voices whose playheads follow the frame clock, while OpenAL sources make them
 * heard where a device allows it. Play and PlayOneShot append a voice, and Start tries to give it
 * a buffer and a source. AudioSystem calls Tick on its sources at the start of a frame, which
 * moves the playheads and removes voices that have reached their end. Positions are not read from
 * the device, so a voice without a source runs and ends like an audible one.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinPitch = 0.01f;
int g_listeners = 0;
} // namespace

float AudioListener::volume = 1.f;

void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

AudioSource::~AudioSource() {
    // A voice does not give its source back by itself, so each must be ended or the pool would
    // lose it.
    for (auto& v : m_voices) End(v);
}

void AudioSource::OnBecameLive() {
    // A second entry would tick the source twice a frame and double its speed. FrameBegin clears
    // the flag when it drops the source.
    if (!m_inSystem) {
        m_inSystem = true;
        Engine::Get().System<detail::AudioSystem>().Add(this);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

float AudioSource::EffectivePitch() const { return std::max(pitch, kMinPitch); }

float AudioSource::GainOf(const Voice& v) const {
    if (mute) return 0.f;
    // Volume 0.5, scale 1.5 and master 0.8 give 0.6. The scale has no upper limit, so a one-shot
    // can go above 1.
    return std::clamp(volume, 0.f, 1.f) * std::max(v.volumeScale, 0.f) * std::clamp(AudioListener::volume, 0.f, 1.f);
}

void AudioSource::Push(const Voice& v) const {
    // The name may be left over from a device that has since closed, so a nonzero value alone is
    // not enough.
    if (!v.deviceSource || !Audio::available()) return;
    alSourcef(v.deviceSource, AL_GAIN, GainOf(v));
    alSourcef(v.deviceSource, AL_PITCH, EffectivePitch());
    if (!v.oneShot) alSourcei(v.deviceSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Start(Voice& v) {
    auto& dev = detail::AudioDevice::Get();
    const unsigned buffer = v.clip->DeviceBuffer();
    // The buffer is made first, so a clip that cannot be uploaded takes no source from the pool.
    if (buffer) v.deviceSource = dev.AcquireSource();
    if (!v.deviceSource) return;
    alSourcei(v.deviceSource, AL_BUFFER, static_cast<ALint>(buffer));
    // Level, pitch and looping are set before playback so that the first moment is not heard with
    // values left by an earlier voice.
    Push(v);
    alSourcePlay(v.deviceSource);
}

void AudioSource::End(Voice& v) {
    detail::AudioDevice::Get().ReleaseSource(v.deviceSource);
    // Cleared so that a second End passes 0, which ReleaseSource ignores; the same source cannot
    // enter the pool twice this way.
    v.deviceSource = 0;
}

void AudioSource::Play() {
    if (!clip) return;
    for (auto& v : m_voices)
        if (!v.oneShot) End(v);
    // The old voice is ended above before it is erased here; one-shots stay and sound on.
    std::erase_if(m_voices, [](const Voice& v) { return !v.oneShot; });
    Voice v;
    v.clip = clip;
    m_voices.push_back(v);
    // Works on the stored element, not on the local v, because Start writes deviceSource into it.
    Start(m_voices.back());
}

void AudioSource::Stop() {
    for (auto& v : m_voices) End(v);
    m_voices.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "\": PlayOneShot was given no clip");
        return;
    }
    Voice v;
    v.clip = oneShot;
    v.volumeScale = volumeScale;
    v.oneShot = true;
    m_voices.push_back(v);
    Start(m_voices.back());
}

bool AudioSource::isPlaying() const { return !m_voices.empty(); }

float AudioSource::time() const {
    for (const auto& v : m_voices)
        if (!v.oneShot) return v.position;
    return 0.f;
}

void AudioSource::Tick(float dt) {
    // A frame of 0.02 s at pitch 2 moves the playheads by 0.04 s of clip.
    const float step = dt * EffectivePitch();
    for (auto& v : m_voices) {
        const float length = v.clip->length();
        v.position += step;
        // An empty clip must not reach fmod: dividing by 0 gives NaN, which compares false with
        // the length, so the voice would never end. It falls through and ends on its first tick.
        if (!v.oneShot && loop && length > 0.f) {
            v.position = std::fmod(v.position, length);
            continue;
        }
        if (v.position >= length) End(v);
        else Push(v);
    }
    // Erased after the loop so that the vector does not change while it is walked. The test
    // matches the one that ended the voices above.
    std::erase_if(m_voices, [](const Voice& v) { return v.position >= v.clip->length(); });
}

void AudioListener::OnEnable() {
    if (++g_listeners > 1)
        Log::Warning("There are " + std::to_string(g_listeners) +
                     " audio listeners active; only one hears, the others are redundant");
}

void AudioListener::OnDisable() { --g_listeners; }
int AudioListener::activeCount() { return g_listeners; }

namespace detail {

void AudioSystem::Add(AudioSource* s) { m_sources.emplace_back(s); }

void AudioSystem::FrameBegin() {
    const float dt = Time::unscaledDeltaTime;
    // Compacts the list in place: w counts the kept entries and cannot pass r. From A, inactive, B
    // it leaves A, B in the same order, and resize cuts off the rest.
    size_t w = 0;
    for (size_t r = 0; r < m_sources.size(); ++r) {
        AudioSource* s = m_sources[r].get();
        if (!s) continue;
        if (!s->isActiveAndEnabled()) {
            // Lets a later OnBecameLive add the source again.
            s->m_inSystem = false;
            continue;
        }
        s->Tick(dt);
        m_sources[w++] = m_sources[r];
    }
    m_sources.resize(w);
}

} // namespace detail

BY_COMPONENT(AudioSource)
BY_COMPONENT(AudioListener)

} // namespace engine
