/*
 * Keeps the process-wide SDK object and its data folder in function-local statics, and runs the
 * ready handshake. Initialize asks the engine for a frame hook; at frame begin the hook pumps
 * whichever SDK is installed at that moment. Pump turns the first later frame into the ready
 * notice, and BecomeReady empties the listener queue, so a listener is called once.
 */
#include "engine/platform/PublisherSdk.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/FileAnalyticsSdk.hpp"

namespace engine {

namespace {

std::unique_ptr<PublisherSdk>& Current() {
    static std::unique_ptr<PublisherSdk> sdk;
    return sdk;
}

std::string& Folder() {
    static std::string folder = ".";
    return folder;
}

// Carries the SDK's ready notice on the engine's frames.
class SdkFrameHook : public EngineSystem {
public:
    void FrameBegin() override {
        // Reads Current() rather than Get(), so a frame never creates the default SDK by itself.
        if (auto& sdk = Current()) sdk->Pump();
    }
};

} // namespace

PublisherSdk& PublisherSdk::Get() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_unique<FileAnalyticsSdk>(Folder());
    return *sdk;
}

void PublisherSdk::Install(std::unique_ptr<PublisherSdk> sdk) { Current() = std::move(sdk); }

void PublisherSdk::SetDataFolder(const std::string& folder) {
    Folder() = folder.empty() ? std::string(".") : folder;
    // Only an existing default object is moved; with none yet, Get passes the folder to the one it
    // makes.
    if (auto* file = dynamic_cast<FileAnalyticsSdk*>(Current().get())) file->SetFolder(Folder());
}

const std::string& PublisherSdk::DataFolder() { return Folder(); }

// ---- DeferredReadySdk ----

void DeferredReadySdk::AddReadyListener(std::function<void()> listener) {
    if (listener) m_listeners.push_back(std::move(listener));
}

void DeferredReadySdk::Initialize(const std::map<std::string, std::string>* params) {
    if (m_initialized) {
        Log::Debug("Publisher SDK: Initialize called again; ignored");
        return;
    }
    // Set before OnInitialize, so an Initialize call made from there is ignored.
    m_initialized = true;
    m_initFrame = Time::frameCount;
    if (Engine* e = Engine::TryGet()) e->System<SdkFrameHook>();
    else Log::Error("Publisher SDK: Initialize ran with no engine running; its ready notice needs the engine's frames");
    OnInitialize(params);
}

void DeferredReadySdk::Pump() {
    if (!m_initialized) return;
    // With Initialize in frame 7, a Pump still in frame 7 returns and the one in frame 8 reports
    // ready.
    if (!m_ready) {
        // A frame other than the one Initialize ran in (a new engine restarts the count).
        if (!m_autoReady || Time::frameCount == m_initFrame) return;
        BecomeReady();
        return;
    }
    if (!m_listeners.empty()) BecomeReady();
}

void DeferredReadySdk::BecomeReady() {
    if (!m_ready) Log::Info("Publisher SDK: ready");
    // Set before the listeners run, so isReady() is already true inside them.
    m_ready = true;
    // Listeners added while these run wait for the next frame.
    auto listeners = std::move(m_listeners);
    // A moved-from vector has unspecified contents; clearing makes it surely empty for listeners
    // added below.
    m_listeners.clear();
    for (auto& fn : listeners) fn();
}

} // namespace engine
