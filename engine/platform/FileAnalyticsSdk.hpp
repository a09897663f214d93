#pragma once
// The publisher SDK stand-in of every build: level notices into an analytics log.

#include "engine/platform/PublisherSdk.hpp"

#include <cstdio>

namespace engine {

// The default: writes every notice as {"notice":"level_started","level":0,"time":<unix s>}
// on its own line of <folder>/analytics.jsonl (created with its folder when absent), flushed
// per line, and logs it. A file that cannot be written is reported once; the game goes on.
class FileAnalyticsSdk : public DeferredReadySdk {
public:
    explicit FileAnalyticsSdk(std::string folder);
    ~FileAnalyticsSdk() override;
    void LevelStarted(int64_t level) override { Notice("level_started", level); }
    void LevelCompleted(int64_t level) override { Notice("level_completed", level); }
    void LevelFailed(int64_t level) override { Notice("level_failed", level); }

    void SetFolder(std::string folder);
    std::string path() const;

protected:
    void OnInitialize(const std::map<std::string, std::string>* params) override;

private:
    void Notice(const char* kind, int64_t level);
    std::string m_folder;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

} // namespace engine
