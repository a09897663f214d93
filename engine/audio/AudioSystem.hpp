#pragma once
// Engine-internal: moves every live AudioSource on at the start of each frame.

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {

class AudioSource;

namespace detail {

class AudioSystem : public EngineSystem {
public:
    void Add(AudioSource* s);
    void FrameBegin() override;

private:
    std::vector<Ref<AudioSource>> m_sources;
};

} // namespace detail
} // namespace engine
