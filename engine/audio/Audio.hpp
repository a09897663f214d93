#pragma once
// The sound device. The app calls Audio::Init once at start-up; a source that plays before
// that opens the device itself as Init(false) would.
//
// With `nullOutput` (headless runs, or sound switched off) OpenAL's null output is chosen by
// setting ALSOFT_DRIVERS=null before OpenAL is first touched; it must be asked for then,
// because the choice cannot be changed once OpenAL has looked for devices. When no device can
// be opened the game plays on in silence: sources keep their state (playing, time, one-shots)
// and the device calls become no-ops, after one warning. Main thread only.

#include <string>

namespace engine {

class Audio {
public:
    // Opens the device; true when one (a real one or the null output) is open. Later calls
    // return the first call's outcome.
    static bool Init(bool nullOutput);
    // No device at all for this run (a headless run: nobody listens). Sources keep their state
    // as without a device, and OpenAL is never started (its null output still mixes silence
    // on a thread of its own, and setting it up is a good part of the start-up). Counts as the
    // first call: a later Init returns false.
    static void Disable();
    // Closes the device (also run at exit). Sources made afterwards are silent.
    static void Shutdown();
    static bool available();
    // The device's name ("" when none is open).
    static std::string deviceName();
};

} // namespace engine
