// Every scene, prefab and data asset the game ships loads without one error: the files meet the
// fields' declared limits (required references, ranges) as well as the format.

#include "GameTestSupport.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneLoader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ShippedDataTest : public gametest::GameTest {
protected:
    // The JSON files under assets/<folder>, as paths relative to assets/.
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> out;
        const fs::path root(BLOCKYARD_ASSET_DIR);
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() && e.path().extension() == ".json")
                out.push_back(fs::relative(e.path(), root).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
    size_t Errors() const { return log.Count("[error]"); }
};

TEST_F(ShippedDataTest, EverySceneBuildsWithoutAnError) {
    std::vector<std::string> scenes;
    for (const auto& path : Files("scenes")) // the layouts' colour mappings live beside them
        if (!path.ends_with(".mapping.json"))
            scenes.push_back(path);
    ASSERT_FALSE(scenes.empty());
    for (const auto& path : scenes) {
        SCOPED_TRACE(path);
        std::ifstream in(fs::path(BLOCKYARD_ASSET_DIR) / path);
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        int errors = 0;
        // Built dormant: nothing of the level runs.
        EXPECT_TRUE(engine::SceneLoader::Build(doc, path, &engine->assets(), roots, &errors));
        EXPECT_EQ(errors, 0);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShippedDataTest, EveryPrefabAndDataAssetLoadsWithoutAnError) {
    for (const auto& path : Files("prefabs")) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_NE(engine->assets().LoadPrefab(path, &error), nullptr) << error;
    }
    for (const std::string folder : {"data", "resources"})
        for (const auto& path : Files(folder)) {
            SCOPED_TRACE(path);
            // Only data assets: the folder holds other formats too (animation controllers).
            std::ifstream in(fs::path(BLOCKYARD_ASSET_DIR) / path);
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded());
            const auto* type = doc.is_object() && doc.contains("type") && doc["type"].is_string()
                                   ? engine::Registry::Get().Find(doc["type"].get<std::string>())
                                   : nullptr;
            if (!type || type->kind != engine::TypeInfo::Kind::Asset)
                continue;
            std::string error;
            EXPECT_NE(engine->assets().LoadDataAsset(path, error), nullptr) << error;
        }
    EXPECT_EQ(Errors(), 0u);
}

} // namespace
