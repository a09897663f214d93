#pragma once
// Stand-in for the publisher's SDK of the phone build: initialisation with a ready listener,
// and the three level notices. The default implementation reports ready on the main thread on
// a later frame (never inside Initialize) and appends each notice as one JSON line to
// analytics.jsonl in the data folder. Tests install a recording one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    // The process-wide interface object (created on first use: a FileAnalyticsSdk writing
    // into the data folder set with SetDataFolder, or "." when none was set).
    static PublisherSdk& Get();
    static void Install(std::unique_ptr<PublisherSdk> sdk);
    static void SetDataFolder(const std::string& folder);

    virtual void AddReadyListener(std::function<void()> listener) = 0;
    // `params` may be null (the game passes none).
    virtual void Initialize(const std::map<std::string, std::string>* params) = 0;
    virtual bool isReady() const = 0;
    virtual void LevelStarted(int64_t level) = 0;
    virtual void LevelCompleted(int64_t level) = 0;
    virtual void LevelFailed(int64_t level) = 0;
};

} // namespace engine
