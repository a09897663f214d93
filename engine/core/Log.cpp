/*
 * Passes each log line through two filters, the global level and then the sink's own minLevel, and
 * hands it to the sinks in list order. The list and the level live in one process-wide state,
 * which starts with a console sink at Info. Nothing here locks that state.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleSink>()};
    LogLevel level = LogLevel::Info;
};
// Built on first use, so logging during another file's static initialization already finds its
// sinks.
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
    }
    return "?";
}

// The match is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    for (int i = 0; i <= static_cast<int>(LogLevel::Off); ++i) {
        if (text == LogLevelName(static_cast<LogLevel>(i))) {
            out = static_cast<LogLevel>(i);
            return true;
        }
    }
    return false;
}

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    std::FILE* f = level >= LogLevel::Warning ? stderr : stdout;
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(f, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    if (level >= LogLevel::Warning) std::fflush(f);
}

// Appends to an existing file; if opening fails, m_file is null and Write drops its lines.
FileSink::FileSink(const std::string& path) : m_file(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
    if (m_file) std::fclose(m_file);
}
void FileSink::Write(LogLevel level, std::string_view line) {
    if (!m_file) return;
    std::fprintf(m_file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                 line.data());
    std::fflush(m_file);
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }
size_t CaptureSink::Count(std::string_view text) const {
    // Counts entries, not occurrences: "a" in "aa" counts once.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Entry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (level < s.level || level == LogLevel::Off) return;
    // A sink's Write must not add or remove sinks, as that can invalidate this loop's iterators.
    for (auto& sink : s.sinks)
        if (level >= sink->minLevel) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = State().sinks;
    // A sink added twice loses both entries; an unlisted one changes nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() { State().sinks.clear(); }
std::vector<std::shared_ptr<LogSink>> Log::Sinks() { return State().sinks; }
void Log::SetSinks(std::vector<std::shared_ptr<LogSink>> sinks) { State().sinks = std::move(sinks); }
void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::GetLevel() { return State().level; }

} // namespace engine
