/*
 * Checks that a SceneLoader loads the scene picked by the stored "Level" number.
 */
#include "game/Utility/SceneLoader.hpp"
#include "GameTestSupport.hpp"

namespace {

class SceneLoaderTest : public gametest::GameTest {};

TEST_F(SceneLoaderTest, PicksTheSceneByTheStoredLevel) {
    struct Case {
        bool hasLevel;
        int level;
        const char* expected;
    };
    // Level 7 lies past the three names and wraps: 7 mod 3 = 1, the second name. Level 2 gives the
    // third, and no stored level gives the first.
    for (const Case& c :
         {Case{true, 7, "Level2"}, Case{false, 0, "Level1"}, Case{true, 2, "Level3"}}) {
        SCOPED_TRACE(c.expected);
        engine::PlayerPrefs::DeleteAll();
        if (c.hasLevel)
            engine::PlayerPrefs::SetInt("Level", c.level);
        auto* loader =
            engine::GameObject::Create("loader")->AddComponent<Kestrun::Utility::SceneLoader>();
        loader->sceneNames = {"Level1", "Level2", "Level3"};
        Frames(2);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{c.expected});
    }
}

} // namespace
