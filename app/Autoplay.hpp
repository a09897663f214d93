#pragma once
// The autoplay bot and the level report.
//
// The bot plays as a person would, through the input source only: it taps the game panel's
// start button, drags the on-screen joystick to push the nearest block into the player's own
// hole (in a grinder level: the nearest rock into the grinder's pull, stepping onto an upgrade
// station whenever the money covers its price), and taps the win panel's next button or the fail panel's retry button when one is
// shown. It reads the scene to decide (where the blocks, the player and the holes are, which
// buttons are showing) but calls nothing in the game.
//
// The report (with or without the bot): for every decided level, one JSON line
//   {"level": L, "scene": "Arena1", "outcome": "Success"|"Fail", "clock": "mm:ss", "seconds": s,
//    "totals": {"Orange": n, "Purple": n, "Green": n, "Blue": n},
//    "rivals": {"longestChase": s, "offArena": n}}
// where scene is the level's scene name, longestChase the longest time any rival kept one block
// as its target and offArena the number of rivals below the floor when the level was decided;
// for a grinder level, after the totals: "money": m (the balance of currency 0 at the
// outcome), "ground": g (the rocks the grinder took).
// printed on stdout and, with a report file, appended to it. After `levels` decided levels
// the app quits (exit code 0). A run with the same seed gives the same lines.
//
// A bot run that counts levels cannot hang: when no level starts within kStartLimit seconds
// (of game time) of the run's start or of the last outcome, or a started level is not decided
// within its clock plus kDecideMargin, the run stops with an error and failed() is true.

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

#include <cstdio>
#include <string>
#include <vector>

class UpgradeController;

namespace app {

struct AutoplayOptions {
    bool autoplay = false;  // steer and tap
    int levels = 0;         // quit after this many decided levels (0: never)
    std::string reportFile; // append the report lines here (empty: stdout only)
};

class Autoplay final : public engine::EngineSystem {
public:
    ~Autoplay() override;
    void Configure(const AutoplayOptions& options);
    // Before the input system: what the bot does this frame reaches the game in this frame.
    int Order() const override { return -200; }
    void FrameBegin() override;

    int decidedLevels() const { return m_decided; }
    // True when the run was stopped because a level could not start or was not decided.
    bool failed() const { return m_failed; }

    static constexpr double kStartLimit = 60.0;   // seconds from the run's start or an outcome
    static constexpr double kDecideMargin = 30.0; // seconds past the level's clock
    // Between the level's start and its outcome.
    bool playing() const { return m_playing; }

private:
    void Listen();
    void OnLevelStart();
    void OnOutcome(bool success);
    void WriteReport();
    // Stops a counted bot run whose level does not start or is not decided in time.
    void Watch();
    void Fail(const std::string& why);
    // Taps the showing button bound to `handler` (under `under` when given); false if none.
    bool TapButton(const char* handler, const engine::GameObject* under);
    void Steer();
    // Pushes a block (or rock) towards `goal`; false when there is none to push.
    bool Push(const engine::Vector2& player, const engine::Vector2& goal, bool grinder);
    // In a grinder level: heads for an affordable upgrade station; false when there is none.
    bool Shop(const engine::Vector2& player);
    void Hold(engine::Vector2 offset);
    void Release();
    // Follows the rivals' targets for the report.
    void WatchRivals();

    AutoplayOptions m_options;
    std::FILE* m_report = nullptr;
    bool m_listening = false;
    bool m_playing = false;
    int m_lastOutcome = 0; // 1 success, -1 fail, 0 none since the level started
    int m_level = 0;
    double m_startedAt = 0;
    int m_decided = 0;
    double m_waitingSince = 0; // when the bot began to wait for a level to start
    bool m_failed = false;
    struct Pending {
        bool due = false;
        bool success = false;
        double seconds = 0;
        int totals[4] = {0, 0, 0, 0}; // by ColorType
        std::string scene;
        double longestChase = 0;
        int offArena = 0;
        bool grinder = false;
        int money = 0;
        int ground = 0;
    } m_pending; // the outcome whose report line is written at the next frame
    int m_tapFrames = 0;        // a tap in progress: frames until the release
    engine::Vector2 m_tapAt{0};
    int m_cooldown = 0;         // frames before the next tap
    bool m_pressed = false;
    // The block being pushed and how the push goes.
    engine::Ref<engine::GameObject> m_target;
    double m_targetSince = 0;
    float m_bestDistance = 0;
    std::vector<std::pair<engine::Ref<engine::GameObject>, double>> m_skipped; // block, until
    struct Chase {
        engine::Ref<engine::Component> rival;
        const engine::GameObject* target = nullptr;
        double since = 0;
    };
    std::vector<Chase> m_chases; // one for each of the level's rivals
    bool m_rivalsFound = false;
    double m_longestChase = 0;
    engine::Ref<engine::GameObject> m_station; // the upgrade station being walked to
    // The level's upgrade stations, looked up once per level (not in every frame).
    std::vector<engine::Ref<engine::GameObject>> m_stations;
    bool m_stationsFound = false;
    double m_stationSince = 0;
    std::vector<engine::GameObject*> m_blocks; // the blocks looked over (kept for its storage)
    // A static int the bus callbacks are keyed to.
    int m_token = 0;
};

} // namespace app
