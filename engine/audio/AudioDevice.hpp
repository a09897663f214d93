#pragma once
// Engine-internal: the OpenAL device, context and a pool of source names.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

class AudioDevice {
public:
    static AudioDevice& Get();
    // Opens on first use (as Audio::Init(false)); true when a device is open.
    bool Ensure();
    bool Open(bool nullOutput);
    void Disable(); // no device for this run (see Audio::Disable)
    void Close();
    bool isOpen() const { return m_context != nullptr; }
    const std::string& name() const { return m_name; }
    // Bumped when the device closes: buffers and sources made before belong to the old one.
    uint32_t generation() const { return m_generation; }

    // A stopped source with default settings, or 0 when none can be made (logged once).
    unsigned AcquireSource();
    void ReleaseSource(unsigned source);

private:
    void* m_device = nullptr;  // ALCdevice*
    void* m_context = nullptr; // ALCcontext*
    bool m_tried = false;
    bool m_result = false;
    bool m_warnedSources = false;
    uint32_t m_generation = 1;
    std::string m_name;
    std::vector<unsigned> m_free;
    std::vector<unsigned> m_all;
};

} // namespace engine::detail
