// The in-memory store: what tests and headless runs without a data folder use.

#include "engine/prefs/PlayerPrefs.hpp"

#include <map>

namespace engine {
namespace {

// Entries are keyed by their own key in an ordered map, so All returns them sorted by key.
class MemoryPrefs final : public PrefsStore {
public:
    bool Get(const std::string& key, Entry& out) const override {
        auto it = m_entries.find(key);
        // An absent key leaves `out` untouched.
        if (it == m_entries.end()) {
            return false;
        }
        out = it->second;
        return true;
    }

    bool Set(const Entry& entry) override {
        // Replaces the whole entry, kind included: a key that held an Int and is set to a String
        // keeps nothing of the old value.
        m_entries.insert_or_assign(entry.key, entry);
        return true;
    }

    // Erasing an absent key does nothing.
    void Delete(const std::string& key) override { m_entries.erase(key); }
    void DeleteAll() override { m_entries.clear(); }

    std::vector<Entry> All() const override {
        std::vector<Entry> all;
        all.reserve(m_entries.size());
        for (const auto& [key, entry] : m_entries) {
            all.push_back(entry);
        }
        return all;
    }

private:
    std::map<std::string, Entry> m_entries;
};

} // namespace

std::unique_ptr<PrefsStore> MakeMemoryPrefs() {
    return std::make_unique<MemoryPrefs>();
}

} // namespace engine
