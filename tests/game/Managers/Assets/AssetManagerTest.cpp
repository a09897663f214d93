// The asset catalogue: the keys the game panel asks the running game's catalogue for, and the
// rule for a key repeated within one list.

#include "game/Managers/Assets/AssetManager.hpp"
#include "GameTestSupport.hpp"

using Kestrun::Data::DictionaryData;

namespace {

class AssetManagerTest : public gametest::GameTest {};

TEST_F(AssetManagerTest, TheGamePanelsKeysAreInTheRunningCatalogue) {
    StartGame();
    const AssetManager* assets = Hub()->AssetManager();
    ASSERT_NE(assets, nullptr);
    EXPECT_NE(assets->GetPrefab("CurrencyUI"), nullptr);
    EXPECT_NE(assets->GetSprite("VibOn"), nullptr);
    EXPECT_NE(assets->GetSprite("VibOff"), nullptr);
    EXPECT_NE(assets->GetSprite("VibOn"), assets->GetSprite("VibOff"));
    // Each getter answers from its own table only.
    EXPECT_EQ(assets->GetSprite("CurrencyUI"), nullptr);
    EXPECT_EQ(assets->GetPrefab("VibOn"), nullptr);
    EXPECT_EQ(assets->GetTexture2D("VibOn"), nullptr);
    EXPECT_EQ(assets->GetMaterial("missing"), nullptr);
}

TEST_F(AssetManagerTest, ARepeatedKeyIsReportedAndSkippedAndTheRestIsStillAdded) {
    auto first = std::make_shared<engine::Sprite>();
    auto second = std::make_shared<engine::Sprite>();
    auto third = std::make_shared<engine::Sprite>();
    auto entry = [](const char* key, std::shared_ptr<engine::Sprite> s) {
        DictionaryData<std::shared_ptr<engine::Sprite>> d;
        d.key = key;
        d.value = std::move(s);
        return d;
    };
    AssetManager assets;
    assets.assetPath = "data/Test.json";
    assets.spriteData = {entry("Coin", first), entry("Coin", second), entry("Hand", third)};
    assets.textureData = {entry("Coin", second)}; // the same key in another list is fine
    assets.Initialize();

    EXPECT_EQ(assets.GetSprite("Coin"), first);
    EXPECT_EQ(assets.GetSprite("Hand"), third);
    EXPECT_EQ(assets.GetTexture2D("Coin"), second);
    EXPECT_TRUE(log.Contains("data/Test.json: spriteData[1]: duplicate key \"Coin\""));
    EXPECT_EQ(log.Count("duplicate key"), 1u);
}

} // namespace
