#pragma once
// Moving a store file that cannot be used out of the way, so that a fresh one can be made
// without overwriting a single byte of the old one.

#include <string>

namespace engine::detail {

// Renames `path` to "<path>.broken-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended when
// that name is taken) and its SQLite companions (-wal, -shm, -journal) to the same name plus
// their suffix, so the set-aside copy still opens as it was. Returns the new path, or "" with
// `error` filled when something could not be moved (an existing name is never replaced).
std::string SetAsideBrokenFile(const std::string& path, std::string& error);

} // namespace engine::detail
