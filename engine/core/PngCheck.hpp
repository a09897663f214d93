#pragma once
// A check of a PNG file's structure before it reaches the decoder: the decoder sizes its
// buffers from the lengths and sizes the file claims, so a few hostile bytes could make it
// allocate gigabytes. Passing files have the PNG signature, an IHDR chunk first whose sides
// are 1..maxSide, chunks that all lie inside the file, and an IEND chunk.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// True when `bytes` passes; otherwise false with `why` ("a chunk runs past the end of the
// file", "the image is 9000 x 20 pixels; at most 4096 a side", ...).
bool CheckPngStructure(const uint8_t* bytes, size_t size, int maxSide, std::string& why);

} // namespace engine
