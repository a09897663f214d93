/*
 * Reads the count from the raw store entry rather than through a typed getter, because the entry's
 * kind decides whether it must be repaired. Increment starts from Get, so a damaged value is put
 * right before it is counted up: a stored text becomes 0, then 1.
 */
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "game/Managers/Prefs/StoreKeys.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <cmath>
#include <string>

namespace Kestrun::Managers {

namespace {
constexpr const char* kKey = kLevelKey;

void Repair(const std::string& found, int repaired) {
    engine::Debug::LogWarning("The stored \"Level\" (" + found + ") is not a whole number from 0 to " +
                              std::to_string(StoredLevel::kMax) + "; it is repaired to " +
                              std::to_string(repaired));
    engine::PlayerPrefs::SetInt(kKey, repaired);
}
} // namespace

int StoredLevel::Get() {
    engine::PrefsStore::Entry e;
    if (!engine::PlayerPrefs::Store().Get(kKey, e))
        return 0;
    switch (e.kind) {
    case engine::PrefsStore::Kind::Int:
        if (e.i >= 0 && e.i <= kMax)
            return static_cast<int>(e.i);
        Repair(std::to_string(e.i), e.i < 0 ? 0 : kMax);
        return e.i < 0 ? 0 : kMax;
    case engine::PrefsStore::Kind::Float: {
        // The finite and range tests come before the cast, which is undefined for NaN or a value
        // no int can hold: 3.7 gives 3, -0.5 gives 0, 1e12 gives kMax.
        const int repaired = !std::isfinite(e.f) || e.f < 0 ? 0 : e.f > kMax ? kMax : static_cast<int>(e.f);
        Repair("the fraction " + std::to_string(e.f), repaired);
        return repaired;
    }
    case engine::PrefsStore::Kind::String:
        break;
    }
    Repair("a text", 0);
    return 0;
}

int StoredLevel::Increment() {
    const int level = Get();
    // Comparing before adding keeps level + 1 from overflowing.
    const int next = level < kMax ? level + 1 : kMax;
    engine::PlayerPrefs::SetInt(kKey, next);
    return next;
}

} // namespace Kestrun::Managers
