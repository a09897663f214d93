/*
 * Opens, shares and closes one OpenAL device with its context, and lends out sources from a pool.
 * Opening is tried at most once in a run: the first call of Ensure, Open, Disable or Close settles
 * it, and later calls to Ensure or Open get the stored answer. Names from AcquireSource come back
 * through ReleaseSource for reuse until Close deletes them and raises the generation. The Audio
 * functions at the end forward to this one object.
 */
#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

namespace engine {

namespace detail {

AudioDevice& AudioDevice::Get() {
    static AudioDevice device;
    return device;
}

void AudioDevice::Disable() {
    // Has an effect only before the first attempt to open; a device that is already open stays
    // open.
    if (m_tried) return;
    m_tried = true;
    m_result = false;
}

bool AudioDevice::Ensure() { return m_tried ? m_result : Open(false); }

bool AudioDevice::Open(bool nullOutput) {
    if (m_tried) {
        if (nullOutput && m_result && m_name != "null")
            Log::Debug("Audio: the null output was asked for after the device was opened; keeping it");
        return m_result;
    }
    m_tried = true;
    // The variable must be set before alcOpenDevice, as OpenAL Soft reads it when it starts up.
    // Reading it back below means that a value set outside the program also counts as the null
    // output.
    if (nullOutput) setenv("ALSOFT_DRIVERS", "null", 1);
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const bool isNull = drivers && std::string(drivers) == "null";

    auto* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("Audio: no sound device could be opened; the game plays without sound");
        return m_result = false;
    }
    auto* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undoes just what was made so far. The members are still unset, so isOpen() stays false.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("Audio: the sound device has no usable context; the game plays without sound");
        return m_result = false;
    }
    m_device = device;
    m_context = context;
    m_name = isNull ? "null" : alcGetString(device, ALC_DEVICE_SPECIFIER);
    // Sounds are not placed in the world: sources play relative to the listener at its origin.
    alDistanceModel(AL_NONE);
    Log::Info("Audio: playing through \"" + m_name + "\"");
    static bool atExit = false;
    if (!atExit) {
        atExit = true;
        // The handler is registered after the static device was constructed, so at exit it runs
        // before that object is destroyed.
        std::atexit([] { Audio::Shutdown(); });
    }
    return m_result = true;
}

void AudioDevice::Close() {
    // A second Close, such as the exit handler after an explicit Shutdown, finds no context and
    // skips the teardown.
    if (m_context) {
        // m_all lists lent and free sources alike. They are deleted while the context is still
        // current; then the context is released, destroyed and its device closed, in that order.
        for (unsigned s : m_all) {
            ALuint id = s;
            alSourceStop(id);
            alSourcei(id, AL_BUFFER, 0);
            alDeleteSources(1, &id);
        }
        m_all.clear();
        m_free.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
        alcCloseDevice(static_cast<ALCdevice*>(m_device));
        m_context = nullptr;
        m_device = nullptr;
        // Clips compare this number with the one stored beside their buffer, so the old buffers
        // stop matching from here on.
        ++m_generation;
    }
    // A closed device stays closed: everything after plays silently.
    m_result = false;
    m_tried = true;
    m_name.clear();
}

unsigned AudioDevice::AcquireSource() {
    if (!Ensure()) return 0;
    if (!m_free.empty()) {
        unsigned s = m_free.back();
        m_free.pop_back();
        return s;
    }
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        if (!m_warnedSources) {
            m_warnedSources = true;
            Log::Warning("Audio: the device has no more voices (" + std::to_string(m_all.size()) +
                         " in use); further sounds are silent");
        }
        return 0;
    }
    // Set once for each new source; ReleaseSource leaves these two settings alone, so they still
    // hold on reuse.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
    m_all.push_back(id);
    return id;
}

void AudioDevice::ReleaseSource(unsigned source) {
    // Voices can outlive the device; after Close their names are stale and are ignored here.
    if (!source || !m_context) return;
    // OpenAL refuses to change the buffer of a playing source, so the stop comes first. Looping is
    // reset because AudioSource::Push does not set it for one-shots, which would otherwise repeat
    // on a source that last played a loop.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    m_free.push_back(source);
}

} // namespace detail

bool Audio::Init(bool nullOutput) { return detail::AudioDevice::Get().Open(nullOutput); }
void Audio::Disable() { detail::AudioDevice::Get().Disable(); }
void Audio::Shutdown() { detail::AudioDevice::Get().Close(); }
// Asks without opening, unlike Ensure.
bool Audio::available() { return detail::AudioDevice::Get().isOpen(); }
std::string Audio::deviceName() { return detail::AudioDevice::Get().name(); }

} // namespace engine
