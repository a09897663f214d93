#pragma once
// A publisher SDK for tests: it keeps every call instead of writing anywhere. Ready arrives on
// the first frame after Initialize, as with the default one, unless the test holds it back
// (holdReady) and releases it with BecomeReadyNow.
//
//   auto& sdk = engine::RecordingSdk::InstallNew();
//   ... run frames ...
//   EXPECT_EQ(sdk.notices, (std::vector<RecordingSdk::Notice>{{RecordingSdk::Kind::Started, 0}}));

#include "engine/platform/PublisherSdk.hpp"

#include <vector>

namespace engine {

class RecordingSdk : public DeferredReadySdk {
public:
    enum class Kind { Started, Completed, Failed };
    struct Notice {
        Kind kind;
        int64_t level;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    // Makes a RecordingSdk the process-wide SDK and returns it (owned by PublisherSdk).
    static RecordingSdk& InstallNew();

    std::vector<Notice> notices;
    int initializeCalls = 0;
    bool lastParamsWereNull = false;

    void LevelStarted(int64_t level) override { notices.push_back({Kind::Started, level}); }
    void LevelCompleted(int64_t level) override { notices.push_back({Kind::Completed, level}); }
    void LevelFailed(int64_t level) override { notices.push_back({Kind::Failed, level}); }
    void Initialize(const std::map<std::string, std::string>* params) override;

    void holdReady(bool hold) { m_autoReady = !hold; }
    void BecomeReadyNow() { BecomeReady(); }
};

} // namespace engine
