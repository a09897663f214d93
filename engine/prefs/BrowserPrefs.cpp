// The browser's store: every entry is one item of the page's localStorage, its key prefixed
// ("blockyard/Level") and its value encoded as text (PrefsText). localStorage writes are
// synchronous, so a set is in the browser's storage when it returns and a reload or a closed
// tab keeps it. Built only for the web.

#ifdef __EMSCRIPTEN__

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/prefs/PrefsText.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// All calls catch the browser's exceptions (storage switched off, private windows, a full
// quota) and report failure instead.
EM_JS(int, by_storage_ok, (), {
    try {
        const k = "blockyard-probe";
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text (malloc'd, the caller frees) or null when absent.
EM_JS(char*, by_storage_get, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        const n = lengthBytesUTF8(v) + 1;
        const p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, by_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        console.error("blockyard: the browser refused to store " + UTF8ToString(key) + ": " + e);
        return 0;
    }
});

EM_JS(void, by_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

// Every key of the storage starting with `prefix`, one a line (keys holding a line break are
// skipped: the game never makes one).
EM_JS(char*, by_storage_keys, (const char* prefix), {
    try {
        const p = UTF8ToString(prefix);
        const keys = [];
        for (let i = 0; i < window.localStorage.length; ++i) {
            const k = window.localStorage.key(i);
            if (k !== null && k.startsWith(p) && k.indexOf("\n") < 0) keys.push(k.substring(p.length));
        }
        const s = keys.join("\n");
        const n = lengthBytesUTF8(s) + 1;
        const out = _malloc(n);
        stringToUTF8(s, out, n);
        return out;
    } catch (e) {
        return 0;
    }
});

std::unique_ptr<std::string> Take(char* p) {
    if (!p) return nullptr;
    auto s = std::make_unique<std::string>(p);
    std::free(p);
    return s;
}

} // namespace

namespace engine {
namespace {

class BrowserPrefs final : public PrefsStore {
public:
    explicit BrowserPrefs(std::string prefix) : m_prefix(std::move(prefix)) {}

    bool Get(const std::string& key, Entry& out) const override {
        const std::string item = m_prefix + key;
        auto text = Take(by_storage_get(item.c_str()));
        if (!text) return false;
        std::string error;
        Entry e;
        if (!DecodePrefsValue(*text, e, error)) {
            // Set aside, never silently lost: the damaged text moves to a key of its own.
            const std::string aside = m_prefix + "broken/" + key;
            Log::Error("browser storage: " + item + ": " + error + "; moved aside as " + aside);
            by_storage_set(aside.c_str(), text->c_str());
            by_storage_remove(item.c_str());
            return false;
        }
        e.key = key;
        out = std::move(e);
        return true;
    }

    bool Set(const Entry& entry) override {
        const std::string item = m_prefix + entry.key;
        if (!by_storage_set(item.c_str(), EncodePrefsValue(entry).c_str())) {
            Log::Error("browser storage: " + item + " cannot be written");
            return false;
        }
        return true;
    }

    void Delete(const std::string& key) override { by_storage_remove((m_prefix + key).c_str()); }

    void DeleteAll() override {
        for (const std::string& k : Keys()) Delete(k);
    }

    std::vector<Entry> All() const override {
        std::vector<Entry> all;
        for (const std::string& k : Keys()) {
            if (k.rfind("broken/", 0) == 0) continue;
            Entry e;
            if (Get(k, e)) all.push_back(std::move(e));
        }
        return all;
    }

private:
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        auto text = Take(by_storage_keys(m_prefix.c_str()));
        if (!text || text->empty()) return keys;
        size_t start = 0;
        while (start <= text->size()) {
            const size_t end = text->find('\n', start);
            keys.push_back(text->substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return keys;
    }

    std::string m_prefix;
};

} // namespace

std::unique_ptr<PrefsStore> OpenBrowserPrefs(const std::string& prefix) {
    if (!by_storage_ok()) {
        Log::Error("browser storage is not available (switched off or a private window); progress "
                   "lasts only while the page is open");
        return nullptr;
    }
    return std::make_unique<BrowserPrefs>(prefix);
}

} // namespace engine

#endif // __EMSCRIPTEN__
