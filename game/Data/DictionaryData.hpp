#pragma once
// DictionaryData<T>: one key/value pair of an editor-made list, turned into a map at start-up
// (the asset catalogue's lists). Read from data as {"key": "...", "value": ...}.

#include "engine/core/Registry.hpp"

#include <string>

namespace Kestrun::Data {

template <class T> class DictionaryData {
public:
    std::string key;
    T value{};

    // Disposable by interface only: holds nothing to release.
    void Dispose() {}

    static void Reflect(engine::ClassBuilder<DictionaryData>& c) {
        c.Field("key", &DictionaryData::key).Field("value", &DictionaryData::value);
    }
};

} // namespace Kestrun::Data
