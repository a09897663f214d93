// The store file: opened read-only (as --dump-prefs does) and for play (checked, set aside when
// broken, or used), every key read back.
#include "FuzzSupport.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    const auto folder = fuzz::Folder() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const std::string path = fuzz::Put("store/prefs.sqlite3", data, size);
    std::string error;
    if (auto reader = engine::OpenSqlitePrefsReadOnly(path, error)) reader->All();
    if (auto store = engine::OpenSqlitePrefs(path)) {
        for (const auto& e : store->All()) {
            engine::PrefsStore::Entry back;
            store->Get(e.key, back);
        }
        store->Set({"Level", engine::PrefsStore::Kind::Int, 1, 0, ""});
    }
    return 0;
}
