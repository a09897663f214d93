// Every shipped level whose background is a gradient has a ColorController drifting that very
// material through a palette of at least two entries.

#include "TestSupport.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Parses one asset file without throwing: bad JSON comes back as a discarded value, which the
// caller has to test for. A file that does not open marks the test failed but does not stop it.
nlohmann::json Read(const std::string& relative) {
    std::ifstream in(std::string(BLOCKYARD_ASSET_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ShippedPalettesTest, EveryLevelBackgroundDriftsThroughAPalette) {
    const nlohmann::json levels = Read("data/LevelManager.json");
    int withBackground = 0;
    for (const auto& ref : levels["fields"]["scenes"]) {
        const std::string scene = ref["scenePath"];
        const nlohmann::json doc = Read(scene);
        ASSERT_FALSE(doc.is_discarded()) << scene;
        // Both lists are filled in the scene's object order, so the comparison below needs the
        // same materials, equally many and in the same order.
        std::vector<std::string> backgrounds, driven;
        for (const auto& o : doc["objects"])
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                const auto& f = c.value("fields", nlohmann::json::object());
                // The contains() test comes first because reading a missing key of a const object
                // is not allowed.
                if (c["type"] == "MeshRenderer" && f.contains("material") &&
                    Read(f["material"].get<std::string>()).value("shader", "") == "Background")
                    backgrounds.push_back(f["material"]);
                if (c["type"] == "ColorController") {
                    driven.push_back(f.value("backgroundMat", ""));
                    const nlohmann::json palette = Read(f.value("colorPalette", ""));
                    EXPECT_GE(palette["fields"]["colors"].size(), 2u) << scene;
                }
            }
        // Scenes without a gradient background need no controller.
        if (backgrounds.empty())
            continue;
        ++withBackground;
        EXPECT_EQ(driven, backgrounds) << scene;
    }
    // Keeps the test from passing emptily: if no gradient were recognised, the loop would compare
    // nothing.
    EXPECT_GE(withBackground, 3);
}

} // namespace
