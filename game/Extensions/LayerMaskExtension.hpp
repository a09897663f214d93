#pragma once

#include <cstdint>

namespace Kestrun::Extensions {

class LayerMaskExtension {
public:
    // Whether bit (layer mod 32) of the mask is set.
    static bool Contains(int32_t mask, int layer) {
        const int bit = ((layer % 32) + 32) % 32;
        return (static_cast<uint32_t>(mask) >> bit) & 1u;
    }
};

} // namespace Kestrun::Extensions
