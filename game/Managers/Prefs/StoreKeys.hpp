#pragma once
// The store keys that several parts of the game read and write, each named once.

namespace Kestrun::Managers {

// Integer: the number of levels completed. Read and counted up through StoredLevel only.
inline constexpr const char* kLevelKey = "Level";
// Text: the stored level order as JSON, {"levels":[...]}.
inline constexpr const char* kLevelListKey = "LevelList";

} // namespace Kestrun::Managers
