/*
 * Turns level notices into JSON lines, each sent to the program log first and then to a file that
 * the first notice opens and that stays open until the folder changes or the object is destroyed.
 */
#include "engine/platform/FileAnalyticsSdk.hpp"

#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

FileAnalyticsSdk::FileAnalyticsSdk(std::string folder) : m_folder(std::move(folder)) {}

FileAnalyticsSdk::~FileAnalyticsSdk() {
    if (m_file) std::fclose(m_file);
}

std::string FileAnalyticsSdk::path() const { return (std::filesystem::path(m_folder) / "analytics.jsonl").string(); }

void FileAnalyticsSdk::SetFolder(std::string folder) {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // Lets the next notice try again in the new folder after an earlier open failed.
    m_failed = false;
    m_folder = std::move(folder);
}

void FileAnalyticsSdk::OnInitialize(const std::map<std::string, std::string>*) {
    Log::Info("Publisher SDK: initialising; level notices go to " + path());
}

void FileAnalyticsSdk::Notice(const char* kind, int64_t level) {
    // ordered_json keeps the keys in this order; plain json would sort them.
    const nlohmann::ordered_json line = {{"notice", kind}, {"level", level}, {"time", static_cast<int64_t>(std::time(nullptr))}};
    const std::string text = line.dump();
    Log::Info("Publisher SDK: " + text);
    if (!m_file && !m_failed) {
        std::error_code ec;
        // The error is not checked here, since the open below decides whether the file is usable.
        std::filesystem::create_directories(m_folder, ec);
        // Append mode keeps the lines of earlier runs.
        m_file = std::fopen(path().c_str(), "ab");
        if (!m_file) {
            m_failed = true;
            Log::Error(path() + ": cannot be opened for writing (" + std::strerror(errno) +
                       "); level notices are only logged");
        }
    }
    if (!m_file) return;
    std::fputs(text.c_str(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

} // namespace engine
