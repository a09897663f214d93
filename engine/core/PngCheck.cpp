/*
 * Walks a PNG's chunks from the signature to IEND without decoding any pixels, and stops at the
 * first rule broken with the reason in why. Each chunk's length is checked against the bytes left
 * before anything inside it is read or skipped.
 */
#include "engine/core/PngCheck.hpp"

#include <cstring>

namespace engine {
namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    // Each byte is widened before shifting, so a high first byte does not overflow int. Bytes 0,
    // 0, 1, 0 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
} // namespace

bool CheckPngStructure(const uint8_t* bytes, size_t size, int maxSide, std::string& why) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        why = "not a PNG file";
        return false;
    }
    size_t at = sizeof kSignature;
    bool first = true;
    while (at < size) {
        // A chunk takes at least 12 bytes: length, type and checksum, 4 each. This also keeps the
        // subtraction below from wrapping.
        if (size - at < 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const uint32_t length = BigEndian32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        // Compared by subtraction because adding 12 to a huge length could wrap. With 20 bytes
        // left, the length may be at most 8.
        if (length > size - at - 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        if (first) {
            // The length of 13 guarantees that both sides read below lie inside the chunk.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                why = "the file does not start with its header (IHDR)";
                return false;
            }
            const uint32_t w = BigEndian32(type + 4), h = BigEndian32(type + 8);
            if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
                why = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                      std::to_string(maxSide) + " a side";
                return false;
            }
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    // Still first only when nothing follows the signature.
    why = first ? "the file has no header (IHDR)" : "the file ends before its end chunk (IEND)";
    return false;
}

} // namespace engine
