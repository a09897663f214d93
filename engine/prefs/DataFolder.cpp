// Where the store lives on disk: the user's data folder, following the XDG base directories.

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Home from the environment, else from the password database (a service run without HOME).
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

void EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("PlayerPrefs: could not create the data folder '" + folder.string() +
                   "': " + ec.message());
    }
}

} // namespace

std::string DataFolderPath() {
    fs::path base;
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (fs::path home = HomeFolder(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        Log::Warning("PlayerPrefs: no home folder is known; keeping data under '" + base.string() +
                     "'");
    }
    return (base / "blockyard").string();
}

std::string DefaultDataFolder() {
    const std::string folder = DataFolderPath();
    EnsureFolder(folder);
    return folder;
}

std::string PrefsPathIn(const std::string& folder) {
    EnsureFolder(folder);
    return (fs::path(folder) / "prefs.sqlite3").string();
}

} // namespace engine
