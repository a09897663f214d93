#include "game/Managers/Scene/LevelList.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace Kestrun::Managers::Scene {

std::string LevelList::ToJson() const {
    return nlohmann::json{{"levels", levels}}.dump();
}

bool LevelList::FromJson(const std::string& text, LevelList& out, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "expected {\"levels\": [...]}";
        return false;
    }
    std::vector<int> levels;
    const auto& list = doc["levels"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& v = list[i];
        if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
            v.get<long long>() > std::numeric_limits<int>::max()) {
            error = "levels[" + std::to_string(i) + "] is not a whole number";
            return false;
        }
        levels.push_back(v.get<int>());
    }
    out.levels = std::move(levels);
    return true;
}

} // namespace Kestrun::Managers::Scene
