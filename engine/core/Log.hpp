#pragma once
// The engine's log: levelled lines fanned out to sinks (console, file, a capture sink for
// tests). Lines are written exactly as given; sinks add their own prefix if they want one.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug, Info, Warning, Error, Off };

const char* LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& out);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    LogLevel minLevel = LogLevel::Trace;
};

// Writes "[level] line" to stderr (warnings, errors) or stdout.
class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends lines to a file, flushed per line so that a crash loses nothing.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return m_file != nullptr; }
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* m_file = nullptr;
};

// Keeps every line in memory; tests read `lines`.
class CaptureSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override {
        lines.push_back({level, std::string(line)});
    }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    std::vector<Entry> lines;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Trace(std::string_view line) { Write(LogLevel::Trace, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Sinks are shared: the log keeps them alive until removed.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // Lines below this level are dropped before any sink sees them.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // True when a line of this level would be written: check it before building a line that is
    // costly to format (a trace line on every physics step).
    static bool Enabled(LogLevel level) { return level >= GetLevel() && level != LogLevel::Off; }
    // The current sinks (to set a console's level, or to swap them for a test and back).
    static std::vector<std::shared_ptr<LogSink>> Sinks();
    static void SetSinks(std::vector<std::shared_ptr<LogSink>> sinks);
};

// The game-facing names of the log, as game code calls them.
struct Debug {
    static void Log(std::string_view line) { engine::Log::Info(line); }
    static void LogWarning(std::string_view line) { engine::Log::Warning(line); }
    static void LogError(std::string_view line) { engine::Log::Error(line); }
};

} // namespace engine
