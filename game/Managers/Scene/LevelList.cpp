/*
 * Turns the play order into JSON text and back. Reading is strict: the text is parsed, its shape
 * checked, then each entry tested, and the first failure ends it with a message. Whether an index
 * names an existing level is not tested here; LevelManager::Initialize does that, and it also
 * rejects the empty list that passes here.
 */
#include "game/Managers/Scene/LevelList.hpp"

#include "engine/core/JsonFile.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace Kestrun::Managers::Scene {

std::string LevelList::ToJson() const {
    return nlohmann::json{{"levels", levels}}.dump();
}

bool LevelList::FromJson(const std::string& text, LevelList& out, std::string& error) {
    engine::JsonResult read = engine::ParseJsonText(text, "\"LevelList\"");
    if (!read) {
        error = read.error().Text();
        return false;
    }
    const nlohmann::json& doc = read.value();
    // The key is tested before doc["levels"] is read, since indexing a const JSON object with an
    // absent key is undefined.
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "\"LevelList\": expected {\"levels\": [...]}";
        return false;
    }
    // Entries gather in a local list, so a bad third entry leaves `out` untouched.
    std::vector<int> levels;
    const auto& list = doc["levels"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& v = list[i];
        // Unsigned values above the int64 range would wrap when read as signed: compare them
        // as unsigned first.
        const bool fits = v.is_number_unsigned()
                              ? v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                              : v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                                    v.get<long long>() <= std::numeric_limits<int>::max();
        // 3000000000 and 2.0 both fail: one exceeds an int, the other is a float to the parser.
        if (!fits) {
            error = "\"LevelList\": levels[" + std::to_string(i) + "] is not a whole number from " +
                    std::to_string(std::numeric_limits<int>::min()) + " to " +
                    std::to_string(std::numeric_limits<int>::max());
            return false;
        }
        levels.push_back(v.get<int>());
    }
    out.levels = std::move(levels);
    return true;
}

} // namespace Kestrun::Managers::Scene
