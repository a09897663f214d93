#pragma once
// What every fuzz target shares: a private asset folder made once per process, the engine over
// it (quiet: nothing is logged), and writing an input where a reader will find it.

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fuzz {

// The process's own folder under TMPDIR (left behind: the runner removes its parent).
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "blockyard-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return std::filesystem::path(tmpl);
    }();
    return folder;
}

// Writes `size` bytes at `rel` under the folder and returns the full path.
inline std::string Put(const std::string& rel, const uint8_t* data, size_t size) {
    const auto path = Folder() / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

inline std::string Put(const std::string& rel, const std::string& text) {
    return Put(rel, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The engine over the folder, made on first use with a small project. Never destroyed: it
// stays reachable to the end, and static destructors run in no order it could rely on.
inline engine::Engine& Engine() {
    static engine::Engine* eng = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        Put("project.json", R"({"tags": ["Rock"], "layers": {"Default": 0, "Blocks": 7}})");
        engine::EngineOptions o;
        o.assetRoot = Folder().string();
        return new engine::Engine(o);
    }();
    return *eng;
}

} // namespace fuzz
