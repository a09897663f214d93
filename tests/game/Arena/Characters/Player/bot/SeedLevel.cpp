// seed_level DIR N: stores "Level" = N in the data folder DIR, so that a run of the game
// starts at the N-th level of the list (as a player who has completed N levels).

#include "engine/prefs/PlayerPrefs.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed_level DIR N\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    engine::PlayerPrefs::SetStore(engine::OpenSqlitePrefs(engine::PrefsPathIn(argv[1])));
    engine::PlayerPrefs::SetInt("Level", std::stoi(argv[2]));
    engine::PlayerPrefs::Close();
    return 0;
}
