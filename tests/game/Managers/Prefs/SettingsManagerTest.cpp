// The vibration setting and the typed preference catalogue, through the running game.

#include "game/Managers/Prefs/SettingsManager.hpp"
#include "GameTestSupport.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Prefs/PlayerPrefsManager.hpp"
#include "game/Managers/Assets/AssetManager.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "engine/core/Find.hpp"
#include "engine/platform/Haptics.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

class SettingsTest : public gametest::GameTest {
protected:
    // Starts the game with the game panel's vibration icon cleared, so that what the settings
    // announced at start-up is read from the icon they set; later announcements are recorded
    // from the bus.
    void StartListening() {
        engine::SceneManager::AddSceneLoaded([](engine::Scene scene, engine::LoadSceneMode) {
            if (scene.name() != "ManagerScene")
                return;
            if (auto* panel = engine::FindObjectOfType<Menu::GamePanel>(); panel && panel->vibImage)
                panel->vibImage->sprite = nullptr;
        });
        StartGame();
        auto* panel = Hub()->MenuManager()->GamePanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->vibImage);
        const auto& shown = panel->vibImage->sprite;
        if (shown && shown == Hub()->AssetManager()->GetSprite("VibOn"))
            announced.push_back(true);
        else if (shown && shown == Hub()->AssetManager()->GetSprite("VibOff"))
            announced.push_back(false);
        Bus()->Register(EventTypes::VibrationChange,
                        Callback(Hub(), "vib",
                                 [this](EventArgs* a) {
                                     announced.push_back(static_cast<BoolArgs*>(a)->value);
                                 }),
                        false);
    }
    SettingsManager& Settings() { return *Hub()->SettingsManager(); }
    std::vector<bool> announced;
};

TEST_F(SettingsTest, TheStoredSettingIsReadAndAnnouncedAtStartUp) {
    struct Case {
        const char* name;
        int stored; // -1: no key
        bool on;
    };
    for (const Case& c : {Case{"first start", -1, true}, Case{"on", 1, true}, Case{"off", 0, false},
                          Case{"any other value", 2, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        announced.clear();
        engine::Haptics::SetEnabled(!c.on); // what an earlier session might have left
        if (c.stored >= 0)
            engine::PlayerPrefs::SetInt("VibrationState", c.stored);
        StartListening();
        EXPECT_EQ(Settings().VibOn(), c.on);
        EXPECT_EQ(engine::Haptics::enabled(), c.on) << "the setting switches the haptic devices";
        EXPECT_THAT(announced, ElementsAre(c.on));
        // Reading writes nothing: a first start leaves the key absent.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("VibrationState"), c.stored >= 0);
    }
}

TEST_F(SettingsTest, PressingTheToggleTwiceStoresAndAnnouncesEachChange) {
    StartListening();
    std::vector<int> stored;
    std::vector<bool> devices;
    for (int press = 0; press < 2; ++press) {
        Settings().ChangeVib(!Settings().VibOn()); // what the game panel's button does
        stored.push_back(engine::PlayerPrefs::GetInt("VibrationState", -1));
        devices.push_back(engine::Haptics::enabled());
        engine::Haptics::ResetCount();
        engine::Haptics::MediumImpact();
        EXPECT_EQ(engine::Haptics::count(), 1) << "a pulse is counted whether or not it buzzes";
    }
    EXPECT_THAT(stored, ElementsAre(0, 1));
    EXPECT_THAT(devices, ElementsAre(false, true));
    EXPECT_THAT(announced, ElementsAre(true, false, true)); // start-up, then the two presses
}

class PreferencesTest : public gametest::GameTest {};

template <class Record, class V> Record Pref(const char* name, V defaultValue) {
    Record r;
    r.PrefName = name;
    r.DefaultValue = defaultValue;
    return r;
}

TEST_F(PreferencesTest, DefaultsAreWrittenOnceAndStoredValuesWin) {
    StartGame();
    PlayerPrefsManager prefs;
    prefs.StringPrefs = {Pref<PrefStringData>("string1", "hello")};
    prefs.FloatPrefs = {Pref<PrefFloatData>("float1", 0.5f)};
    prefs.IntPrefs = {Pref<PrefIntData>("int1", 3)};
    engine::PlayerPrefs::SetInt("int1", 11); // kept from an earlier run
    prefs.Initialize();
    EXPECT_EQ(PlayerPrefsManager::Instance(), &prefs);
    EXPECT_EQ(prefs.GetString(PrefStringID::string1), "hello");
    EXPECT_EQ(engine::PlayerPrefs::GetString("string1"), "hello"); // the default, written at once
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("float1"), 0.5f);
    EXPECT_EQ(prefs.GetInt(PrefIntID::int1), 11);

    prefs.SetFloat(PrefFloatID::float1, 2.25f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("float1"), 2.25f);

    // A later catalogue with other defaults: the stored values reach it, Instance stays.
    PlayerPrefsManager later;
    later.StringPrefs = {Pref<PrefStringData>("string1", "changed default")};
    later.Initialize();
    EXPECT_EQ(PlayerPrefsManager::Instance(), &prefs);
    EXPECT_EQ(later.GetString(PrefStringID::string1), "hello");
}

TEST_F(PreferencesTest, NamesakesAndMissingRecords) {
    StartGame();
    engine::PlayerPrefs::SetString("string1", "stored");
    PlayerPrefsManager prefs;
    prefs.StringPrefs = {Pref<PrefStringData>("string1", "a"),
                         Pref<PrefStringData>("string1", "b")};
    prefs.Initialize();
    EXPECT_EQ(prefs.StringPrefs[1].GetStringValue(), "stored"); // both load from the one key
    prefs.SetString(PrefStringID::string1, "new");
    EXPECT_EQ(prefs.StringPrefs[0].GetStringValue(), "new");
    EXPECT_EQ(prefs.StringPrefs[1].GetStringValue(), "stored"); // only the first is found

    // No int record: the read gives 0 and the write changes nothing, both with an error.
    prefs.SetInt(PrefIntID::int1, 5);
    EXPECT_EQ(prefs.GetInt(PrefIntID::int1), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("int1"));
    EXPECT_EQ(log.Count("no record for the preference \"int1\""), 2u);
}

} // namespace
