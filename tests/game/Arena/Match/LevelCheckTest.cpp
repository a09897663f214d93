// The level check over the shipped level list: every listed level loads through the real level
// flow without an error (every field within its limits) and can be decided (match state,
// player, a way to end, a hole for every team). And the check itself: each fault it knows is
// reported with the scene's name.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/SpawnController.hpp"
#include "game/Authoring/LevelCheck.hpp"
#include "game/Grinder/FloorDestroyer.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/MenuManager.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The scene paths of the shipped list, read from the file as it ships.
std::vector<std::string> ShippedScenes() {
    std::ifstream in(BLOCKYARD_ASSET_DIR "/data/LevelManager.json");
    const auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> out;
    if (json.is_discarded()) return out;
    for (const auto& s : json["fields"]["scenes"]) out.push_back(s.value("scenePath", ""));
    return out;
}

class LevelCheckTest : public gametest::GameTest {
protected:
    // Starts the game as a player who has completed `level` levels and waits for that level.
    engine::Scene Play(int level) {
        engine::PlayerPrefs::SetInt("Level", level);
        StartGame();
        for (int i = 0; i < 20 && !SceneHolder::Find(); ++i) Frames(1);
        SceneHolder* holder = SceneHolder::Find();
        return holder ? engine::SceneManager::GetSceneByName(holder->gameObject()->scene()->name)
                      : engine::Scene();
    }
};

class ShippedLevelTest : public LevelCheckTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelTest, CanBeDecided) {
    const std::string path = ShippedScenes().at(static_cast<size_t>(GetParam()));
    SCOPED_TRACE(path);
    testing_support::LogCapture log;
    const engine::Scene scene = Play(GetParam());
    ASSERT_TRUE(scene.IsValid()) << path << ": no match state after the load";
    // Every field within its limits, every required reference set: the load logs no error.
    for (const auto& line : log.sink().lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(scene.path(), path);
    EXPECT_THAT(LevelCheck::Faults(scene), IsEmpty());
    // Its name stands on the HUD's level pill, next to its number.
    Frames(2);
    const std::string name = SceneHolder::Find()->levelName;
    EXPECT_FALSE(name.empty()) << path << " has no name";
    auto* panel = Hub()->MenuManager()->gamePanel.get();
    ASSERT_TRUE(panel && panel->levelNameText && panel->levelText);
    EXPECT_EQ(panel->levelNameText->text(), name);
    EXPECT_EQ(panel->levelText->text(), std::to_string(GetParam() + 1));
}

INSTANTIATE_TEST_SUITE_P(List, ShippedLevelTest,
                         ::testing::Range(0, static_cast<int>(ShippedScenes().size())));

TEST_F(LevelCheckTest, TheShippedListIsRead) {
    EXPECT_GE(ShippedScenes().size(), 3u); // else the table above checks nothing
}

TEST_F(LevelCheckTest, EachFaultIsReportedWithTheScenesName) {
    const engine::Scene scene = Play(0);
    ASSERT_TRUE(scene.IsValid());
    SceneHolder* holder = SceneHolder::Find();
    const std::string name = scene.name();

    const auto player = holder->playerController;
    holder->playerController = nullptr;
    EXPECT_THAT(LevelCheck::Faults(scene),
                ElementsAre(name + ": no player (the match state's playerController and CharacterMovement)"));
    holder->playerController = player;

    holder->startTime = 0;
    EXPECT_THAT(LevelCheck::Faults(scene),
                ElementsAre(name + ": no way to end (a clock of 0.000000 s and no grinder)"));
    holder->startTime = 120;

    const auto holes = holder->HoleScales;
    std::erase_if(holder->HoleScales, [](const auto& h) { return h->_colorType == ColorType::Blue; });
    EXPECT_THAT(LevelCheck::Faults(scene), ElementsAre(name + ": the Blue team has no hole in HoleScales"));
    holder->HoleScales.clear();
    EXPECT_THAT(LevelCheck::Faults(scene),
                ElementsAre(name + ": no hole in HoleScales", name + ": the Orange team has no hole in HoleScales",
                            name + ": the Purple team has no hole in HoleScales",
                            name + ": the Green team has no hole in HoleScales",
                            name + ": the Blue team has no hole in HoleScales"));
    holder->HoleScales = holes;
    EXPECT_THAT(LevelCheck::Faults(scene), IsEmpty());

    for (FloorDestroyer* water : engine::FindObjectsOfType<FloorDestroyer>()) water->Splash = true;
    EXPECT_THAT(LevelCheck::Faults(scene),
                ElementsAre(name + ": no water floor (a FloorDestroyer without Splash) to bring fallen characters back"));
    for (FloorDestroyer* water : engine::FindObjectsOfType<FloorDestroyer>())
        water->Splash = water->gameObject()->name() != "Water";
    auto* spawn = holder->CharacterMovement->GetComponent<SpawnController>();
    const auto place = spawn->SpawnPos;
    spawn->SpawnPos = nullptr;
    EXPECT_THAT(LevelCheck::Faults(scene),
                ElementsAre(name + ": the character \"Player\" has no spawn place (SpawnController.SpawnPos)"));
    spawn->SpawnPos = place;
    EXPECT_THAT(LevelCheck::Faults(scene), IsEmpty());

    // A scene with no match state at all, such as the empty placeholder levels once were.
    const engine::Scene empty = engine::SceneManager::LoadSceneNow("scenes/Levels/Level1.json",
                                                                   engine::LoadSceneMode::Additive);
    ASSERT_TRUE(empty.IsValid());
    EXPECT_THAT(LevelCheck::Faults(empty), ElementsAre("Level1: no match state (SceneHolder)"));
}

} // namespace
