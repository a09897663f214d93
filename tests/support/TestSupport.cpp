/*
 * Swaps the global log sinks and level for a LogCapture's lifetime, keeps a temporary folder for a
 * TempDir's, and starts and stops an engine around each EngineTest.
 */
#include "TestSupport.hpp"

#include <fstream>
#include <random>

namespace testing_support {

LogCapture::LogCapture()
    : m_sink(std::make_shared<engine::CaptureSink>()), m_previous(engine::Log::GetLevel()),
      m_previousSinks(engine::Log::Sinks()) {
    // Everything is captured; only warnings and errors reach the console, so that trace lines
    // written every physics step do not flood a test's output.
    auto console = std::make_shared<engine::ConsoleSink>();
    console->minLevel = engine::LogLevel::Warning;
    engine::Log::SetSinks({console, m_sink});
    engine::Log::SetLevel(engine::LogLevel::Trace);
}

LogCapture::~LogCapture() {
    engine::Log::SetSinks(m_previousSinks);
    engine::Log::SetLevel(m_previous);
}

TempDir::TempDir() {
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() /
             ("blockyard-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = m_path / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file when
    // Write returns.
    std::ofstream(p) << text;
}

void EngineTest::SetUp() {
    engine::EngineOptions o;
    o.assetRoot = m_assetRoot;
    engine = std::make_unique<engine::Engine>(o);
}

// Dropped here while the log member still captures; left to the destructor, the engine would go
// after the log.
void EngineTest::TearDown() { engine.reset(); }

} // namespace testing_support
