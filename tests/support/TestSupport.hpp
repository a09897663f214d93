#pragma once
// Shared test fixtures: a running engine you can step by frames and seconds, and a log
// capture.

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// Captures the log for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    engine::CaptureSink& sink() { return *m_sink; }
    bool Contains(std::string_view s) const { return m_sink->Contains(s); }
    size_t Count(std::string_view s) const { return m_sink->Count(s); }

private:
    std::shared_ptr<engine::CaptureSink> m_sink;
    engine::LogLevel m_previous;
    std::vector<std::shared_ptr<engine::LogSink>> m_previousSinks;
};

// A fresh temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

// A running engine over an asset root (the test-data tree by default).
class EngineTest : public ::testing::Test {
public:
    explicit EngineTest(std::string assetRoot = BLOCKYARD_TEST_DATA_DIR) : m_assetRoot(std::move(assetRoot)) {}
    void SetUp() override;
    void TearDown() override;
    void Frames(int n) { engine->Frames(n); }
    void Seconds(double s) { engine->Seconds(s); }

    std::string m_assetRoot;
    std::unique_ptr<engine::Engine> engine;
    LogCapture log;
};

} // namespace testing_support
