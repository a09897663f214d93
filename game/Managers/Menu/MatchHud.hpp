#pragma once
// MatchHud: what a match shows on the menu's screen. The menu side owns this interface and the
// match pushes into it, so the menu never reads the arena's types: the clock's label and the
// holes' standings for the leaderboard. The hub hands it out (MainManager::Hud()); null in a
// run without a menu. Main thread only.

#include "game/Data/ColorType.hpp"

#include <string>
#include <vector>

namespace Kestrun::Managers::Menu {

// One hole on the leaderboard: its team and its total of blocks.
struct HoleStanding {
    ColorType color;
    int total = 0;
};

class MatchHud {
public:
    virtual ~MatchHud() = default;
    // The match clock's label, already formatted ("mm:ss").
    virtual void ShowClock(const std::string& text) = 0;
    // The level's holes in ranking order, leader first. Kept until the level changes; the
    // leaderboard redraws from the last standings pushed.
    virtual void ShowStandings(const std::vector<HoleStanding>& ranked) = 0;
    // The level's name, shown next to its number (empty: none).
    virtual void ShowLevelName(const std::string& name) { (void)name; }
};

} // namespace Kestrun::Managers::Menu
