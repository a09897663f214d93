#pragma once
// The play order: level indices in the order they are played. Stored under "LevelList" as the
// compact JSON text {"levels":[2,0,1]}.

#include <string>
#include <vector>

namespace Kestrun::Managers::Scene {

class LevelList {
public:
    std::vector<int> levels;

    std::string ToJson() const;
    // Reads text written by ToJson. False with `error` saying what is wrong when the text is not
    // valid JSON or not an object whose "levels" is a list of whole numbers; `out` is then
    // left unchanged.
    static bool FromJson(const std::string& text, LevelList& out, std::string& error);
};

} // namespace Kestrun::Managers::Scene
