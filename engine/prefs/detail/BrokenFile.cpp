#include "engine/prefs/detail/BrokenFile.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine::detail {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Taken(const std::string& candidate) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidate, ec))) {
        return true;
    }
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(candidate + suffix, ec))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string SetAsideBrokenFile(const std::string& path, std::string& error) {
    const std::string stem = path + ".broken-" + Timestamp();
    std::string target = stem;
    for (int n = 2; Taken(target); ++n) {
        target = stem + "-" + std::to_string(n);
    }

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "could not rename it to '" + target + "': " + ec.message();
        return {};
    }
    // A companion left behind would be read as belonging to the fresh store (a stale WAL is
    // replayed into it), so failing to move one is as bad as failing to move the file.
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error =
                "moved it to '" + target + "' but could not move '" + from + "': " + ec.message();
            return {};
        }
    }
    return target;
}

} // namespace engine::detail
