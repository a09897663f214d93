#include "game/Arena/Match/SceneHolder.hpp"

#include "engine/core/Find.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Grinder/GrinderController.hpp"
#include "game/Grinder/RockHolder.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Menu/MatchHud.hpp"

#include <algorithm>
#include <cmath>

BY_COMPONENT(SceneHolder)

namespace {
constexpr int kWinRate = 89;            // set at creation, whatever the level says
constexpr float kPlayerSpeed = 30.f;    // likewise
constexpr int kEarlyEndTotal = 500;     // the leading hole ends the match at this many blocks
constexpr float kTick = 1.f;            // the clock's step, seconds
constexpr size_t kHolesReserve = 8;     // room for this many holes in the ranking scratch
constexpr size_t kCollectablesReserve = 1024; // blocks registered in a level, room made at its start
} // namespace

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;

void SceneHolder::Reflect(engine::ClassBuilder<SceneHolder>& c) {
    c.Field("playerController", &SceneHolder::playerController)
        .Field("CharacterMovement", &SceneHolder::CharacterMovement)
        .Field("GrinderController", &SceneHolder::GrinderController)
        .Field("WinRate", &SceneHolder::WinRate).Range(0, 100)
        .Field("Speed", &SceneHolder::Speed).Min(0)
        .Field("HoleScales", &SceneHolder::HoleScales)
        .Field("startTime", &SceneHolder::startTime).Min(0)
        .Field("levelName", &SceneHolder::levelName);
}

::RockHolder* SceneHolder::rocks() const { return rockHolder.get(); }
void SceneHolder::RegisterRocks(::RockHolder* rocks) { rockHolder = rocks; }

// Tuning the level file cannot override.
void SceneHolder::Awake() {
    WinRate = kWinRate;
    Speed = kPlayerSpeed;
}

void SceneHolder::GameStarted() {
    if (m_started)
        return; // one match per level, even if the level start is heard twice
    m_started = true;
    if ((HoleScales.empty() || !HoleScales[0]) && !GrinderController)
        AuthoringError(
            *this, "SceneHolder",
            "field \"HoleScales\" needs at least one hole; the clock runs but decides nothing");
    for (engine::GameObject* rock : engine::FindGameObjectsWithTag("Rock"))
        m_collectables.emplace_back(rock);
    // Another part may decide the level first (the grinder, the test keys): that is the level's
    // one outcome too.
    if (EventManager* bus = MainManager::FindBus()) {
        bus->Register(EventTypes::LevelSuccess, Callback(this, &SceneHolder::OnOutcome), true);
        bus->Register(EventTypes::LevelFail, Callback(this, &SceneHolder::OnOutcome), true);
    }
    currentTime = startTime;
    UpdateTimerText();
    StartCountdown();
}

void SceneHolder::AddCollectable(engine::GameObject* block) {
    if (block)
        m_collectables.emplace_back(block);
}

void SceneHolder::RemoveCollectable(engine::GameObject* block) {
    auto it = std::find(m_collectables.begin(), m_collectables.end(), engine::Ref<engine::GameObject>(block));
    if (it != m_collectables.end())
        m_collectables.erase(it); // the storage stays for the blocks to come
}

void SceneHolder::StartCountdown() {
    InvokeRepeating("UpdateCountdown", kTick, kTick, [this] { UpdateCountdown(); });
}

void SceneHolder::UpdateCountdown() {
    currentTime -= kTick;
    if (currentTime <= 0.f) {
        CancelInvoke("UpdateCountdown");
        // Ranked at this tick: the last ranking is only as fresh as the last growth, and a
        // match may have had none.
        CheckSizes();
        if (!HoleScales.empty() && HoleScales[0])
            Decide(HoleScales[0]->_colorType == Winner(ColorType::Green));
        else if (GrinderController)
            Decide(false); // a grinder level without holes: the time ran out before the grinder won
    }
    UpdateTimerText();
}

void SceneHolder::UpdateTimerText() {
    const int minutes = static_cast<int>(std::floor(currentTime / 60.f));
    const int seconds = static_cast<int>(std::floor(std::fmod(currentTime, 60.f)));
    if (Menu::MatchHud* hud = Hud())
        hud->ShowClock(ClockLabel(minutes, seconds));
    if (!HoleScales.empty() && HoleScales[0] && HoleScales[0]->total() >= kEarlyEndTotal)
        Decide(HoleScales[0]->_colorType == Winner(ColorType::Orange));
}

void SceneHolder::CheckSizes() {
    const size_t n = HoleScales.size();
    std::vector<float>& total = m_totals;
    total.assign(n, 0.f);
    for (size_t i = 0; i < n; ++i)
        total[i] = HoleScales[i] ? static_cast<float>(HoleScales[i]->total()) : 0.f;
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (total[j] > total[i]) {
                std::swap(total[i], total[j]);
                std::swap(HoleScales[i], HoleScales[j]);
            }
    PushStandings();
}

void SceneHolder::Start() {
    m_collectables.reserve(std::max(kCollectablesReserve, m_collectables.size()));
    m_totals.reserve(std::max(kHolesReserve, HoleScales.size()));
    m_ranked.reserve(std::max(kHolesReserve, HoleScales.size()));
    if (Menu::MatchHud* hud = Hud()) hud->ShowLevelName(levelName);
    PushStandings();
}

void SceneHolder::PushStandings() const {
    Menu::MatchHud* hud = Hud();
    if (!hud)
        return;
    std::vector<Menu::HoleStanding>& ranked = m_ranked;
    ranked.clear();
    for (const auto& hole : HoleScales)
        if (hole)
            ranked.push_back({hole->_colorType, hole->total()});
    hud->ShowStandings(ranked);
}

Menu::MatchHud* SceneHolder::Hud() {
    MainManager* hub = MainManager::Find();
    return hub ? hub->Hud() : nullptr;
}

ColorType SceneHolder::Winner(ColorType fixed) const {
    return playerController ? playerController->_colorType : fixed;
}

void SceneHolder::Decide(bool success) {
    if (m_decided)
        return;
    m_decided = true;
    if (success)
        EventRunner::LevelSuccess();
    else
        EventRunner::LevelFail();
}

void SceneHolder::OnOutcome(EventArgs*) {
    m_decided = true;
}

std::string SceneHolder::ClockLabel(int minutes, int seconds) {
    auto two = [](int v) {
        std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
        if (digits.size() < 2)
            digits.insert(0, 2 - digits.size(), '0');
        return v < 0 ? "-" + digits : digits;
    };
    return two(minutes) + ":" + two(seconds);
}
