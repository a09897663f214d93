#pragma once
// Stand-in for the publisher's SDK of the phone build: initialisation with a ready listener,
// and the three level notices. The default implementation reports ready on the main thread on
// a later frame (never inside Initialize) and appends each notice as one JSON line to
// analytics.jsonl in the data folder (FileAnalyticsSdk.hpp). Tests install a recording one
// (testing/RecordingSdk.hpp).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    // The process-wide interface object (created on first use: a FileAnalyticsSdk writing
    // into the data folder set with SetDataFolder, or "." when none was set).
    static PublisherSdk& Get();
    // Replaces the interface object; null makes the next Get create the default again.
    static void Install(std::unique_ptr<PublisherSdk> sdk);
    // Where the default implementation writes; also moves an existing default one there.
    static void SetDataFolder(const std::string& folder);
    static const std::string& DataFolder();

    virtual void AddReadyListener(std::function<void()> listener) = 0;
    // `params` may be null (the game passes none).
    virtual void Initialize(const std::map<std::string, std::string>* params) = 0;
    virtual bool isReady() const = 0;
    virtual void LevelStarted(int64_t level) = 0;
    virtual void LevelCompleted(int64_t level) = 0;
    virtual void LevelFailed(int64_t level) = 0;

    // Called on the main thread at the start of every frame (the engine's frame-begin phase)
    // once Initialize has run; implementations deliver their ready notice here.
    virtual void Pump() {}
};

// The ready handshake both stand-ins share: Initialize notes the frame, and the first frame
// after it reports ready and calls the listeners, in the order they were added. A listener
// added once the SDK is ready is called at the start of the next frame. A second Initialize is
// ignored. Initialize needs a running Engine, whose frames carry the notice.
class DeferredReadySdk : public PublisherSdk {
public:
    void AddReadyListener(std::function<void()> listener) override;
    void Initialize(const std::map<std::string, std::string>* params) override;
    bool isReady() const override { return m_ready; }
    void Pump() override;
    bool isInitialized() const { return m_initialized; }

protected:
    // Runs inside Initialize (the first call only).
    virtual void OnInitialize(const std::map<std::string, std::string>* params) {}
    // When false, Pump does not report ready (a test holding the SDK back); BecomeReady still does.
    bool m_autoReady = true;
    // Reports ready now and calls the waiting listeners.
    void BecomeReady();

private:
    std::vector<std::function<void()>> m_listeners;
    bool m_initialized = false;
    bool m_ready = false;
    int m_initFrame = 0;
};

} // namespace engine
