#include "Autoplay.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Rivals/AiMovement.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Grinder/GrindPull.hpp"
#include "game/Grinder/GrinderController.hpp"
#include "game/Grinder/UpgradeController.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Menu/PanelManager.hpp"
#include "game/Managers/Menu/MenuManager.hpp"

#include <cmath>
#include <iostream>

namespace app {

using engine::Vector2;
using engine::Vector3;
using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;

namespace {
constexpr float kStickPixels = 150.f;  // how far the bot drags the stick
constexpr float kBehind = 1.35f;       // where to stand behind a block, from its centre
constexpr double kGiveUp = 6.0;        // seconds without progress before another block is tried
constexpr double kSkipFor = 10.0;      // seconds a block given up on is left alone
constexpr float kBelowTheFloor = -1.5f; // a character this low has fallen off the arena
constexpr float kPullDepth = 3.f;      // the grinder's pull volume lies this far in front of it
constexpr double kStationFor = 8.0;    // seconds the bot gives a walk to a station and a purchase
constexpr const char* kBlockTag = "Rock"; // the tag the blocks carry
constexpr float kBlockHeight = 0.25f;  // a block's centre above the floor
constexpr float kHoleMouth = 1.2f;     // a way to a hole is looked along up to this short of it
constexpr size_t kSkippedReserve = 32;
constexpr size_t kBlocksReserve = 1024; // blocks a level holds (the benchmark tops up to 500)  // blocks given up on at once, room kept for them up front

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
Vector2 Unit(Vector2 v) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : Vector2(0);
}
// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}
// No wall, pillar or post (a static solid collider) stands on the straight way from `from` to
// `to` at a block's height: a person pushes the blocks that have a clear run to the hole.
bool ClearWay(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const float length = glm::length(d) - kHoleMouth;
    if (length <= 0.f) return true;
    const Vector3 origin(from.x, kBlockHeight, from.y);
    return !engine::Physics::RaycastStaticSolid(origin, Vector3(d.x, 0.f, d.y), length);
}
Vector2 PressPoint() {
    return {engine::Screen::width * 0.5f, engine::Screen::height * 0.3f};
}
} // namespace

Autoplay::~Autoplay() {
    if (m_report) std::fclose(m_report);
}

void Autoplay::Configure(const AutoplayOptions& options) {
    m_options = options;
    m_skipped.reserve(kSkippedReserve);
    m_blocks.reserve(kBlocksReserve);
    if (!options.reportFile.empty()) m_report = std::fopen(options.reportFile.c_str(), "a");
    if (!options.reportFile.empty() && !m_report)
        engine::Log::Error("autoplay: the report file " + options.reportFile + " cannot be opened");
}

void Autoplay::Listen() {
    // Look for the hub without creating one: it comes with the manager scene.
    MainManager* hub = engine::FindObjectOfType<MainManager>();
    auto* bus = hub ? hub->EventManager() : nullptr;
    if (!bus) return;
    bus->Register(EventTypes::LevelStart, Callback(&m_token, "start", [this](EventArgs*) { OnLevelStart(); }), false);
    bus->Register(EventTypes::LevelSuccess, Callback(&m_token, "success", [this](EventArgs*) { OnOutcome(true); }), false);
    bus->Register(EventTypes::LevelFail, Callback(&m_token, "fail", [this](EventArgs*) { OnOutcome(false); }), false);
    m_listening = true;
}

void Autoplay::OnLevelStart() {
    m_level = Kestrun::Managers::StoredLevel::Get();
    m_startedAt = engine::Engine::Get().timeExact();
    m_playing = true;
    m_lastOutcome = 0;
    m_target = nullptr;
    m_station = nullptr;
    m_stations.clear();
    m_stationsFound = false;
    m_skipped.clear();
    m_chases.clear();
    m_rivalsFound = false;
    m_longestChase = 0;
}

void Autoplay::WatchRivals() {
    const double now = engine::Engine::Get().timeExact();
    // The rivals are the level scene's own: they are looked up once, in the level's first
    // frame (inactive ones too), not by a walk over the whole scene in every frame. A rival
    // counts while its object is active, as a lookup of the active objects would find it.
    if (!m_rivalsFound) {
        m_rivalsFound = true;
        for (AiMovement* rival : engine::FindObjectsOfType<AiMovement>(true)) m_chases.push_back(Chase{rival, nullptr, now});
    }
    for (Chase& chase : m_chases) {
        auto* rival = static_cast<AiMovement*>(chase.rival.get());
        if (!rival || rival->IsDestroying() || !rival->gameObject()->activeInHierarchy()) continue;
        const engine::GameObject* target = rival->target();
        // Blocks only: the way home and back is not a chase.
        if (target && !target->CompareTag("Rock")) target = nullptr;
        if (target != chase.target) {
            chase.target = target;
            chase.since = now;
        } else if (target && rival->moving()) {
            m_longestChase = std::max(m_longestChase, now - chase.since);
        }
    }
}

namespace {
// The balance of currency 0; the hub is found once (a lookup walks every scene object).
int Money() {
    static engine::Ref<MainManager> s_hub; // the app may run before the hub loads
    if (!s_hub) s_hub = engine::FindObjectOfType<MainManager>();
    MainManager* hub = s_hub.get();
    auto* currencies = hub ? hub->CurrencyManager() : nullptr;
    return currencies && !currencies->currencies.empty() ? currencies->currencies[0].currencyAmount : 0;
}
} // namespace

void Autoplay::OnOutcome(bool success) {
    if (!m_playing) return; // the level's first outcome only, as the menu does
    m_playing = false;
    m_lastOutcome = success ? 1 : -1;
    m_pending.success = success;
    m_pending.seconds = engine::Engine::Get().timeExact() - m_startedAt;
    m_waitingSince = engine::Engine::Get().timeExact();
    for (int& t : m_pending.totals) t = 0;
    m_pending.scene.clear();
    if (SceneHolder* holder = SceneHolder::Find()) {
        for (auto& hole : holder->HoleScales)
            if (hole) m_pending.totals[static_cast<int>(hole->_colorType)] += hole->total();
        if (holder->gameObject()->scene()) m_pending.scene = holder->gameObject()->scene()->name;
    }
    m_pending.longestChase = m_longestChase;
    m_pending.offArena = 0;
    for (AiMovement* rival : engine::FindObjectsOfType<AiMovement>())
        if (rival->transform()->position().y < kBelowTheFloor) ++m_pending.offArena;
    SceneHolder* holder = SceneHolder::Find();
    GrinderController* grinder = holder ? holder->GrinderController.get() : nullptr;
    m_pending.grinder = grinder != nullptr;
    m_pending.money = Money();
    m_pending.ground = grinder ? grinder->counter() : 0;
    m_pending.due = true;
}

void Autoplay::WriteReport() {
    m_pending.due = false;
    // The clock label as the outcome's frame left it: the final tick writes 00:00 after it
    // has raised the outcome.
    std::string clock;
    if (auto* menu = engine::FindObjectOfType<Kestrun::Managers::MenuManager>())
        if (menu->counterText) clock = menu->counterText->text();
    char money[96] = "";
    if (m_pending.grinder)
        std::snprintf(money, sizeof money, ", \"money\": %d, \"ground\": %d", m_pending.money,
                      m_pending.ground);
    char line[896];
    std::snprintf(line, sizeof line,
                  "{\"level\": %d, \"scene\": \"%s\", \"outcome\": \"%s\", \"clock\": \"%s\", "
                  "\"seconds\": %.2f, "
                  "\"totals\": {\"Orange\": %d, \"Purple\": %d, \"Green\": %d, \"Blue\": %d}%s, "
                  "\"rivals\": {\"longestChase\": %.1f, \"offArena\": %d}}",
                  m_level, m_pending.scene.c_str(), m_pending.success ? "Success" : "Fail", clock.c_str(),
                  m_pending.seconds, m_pending.totals[0], m_pending.totals[1], m_pending.totals[2],
                  m_pending.totals[3], money, m_pending.longestChase, m_pending.offArena);
    std::cout << line << std::endl;
    if (m_report) {
        std::fprintf(m_report, "%s\n", line);
        std::fflush(m_report);
    }
    ++m_decided;
    if (m_options.levels > 0 && m_decided >= m_options.levels) engine::Application::Quit();
}

bool Autoplay::TapButton(const char* handler, const engine::GameObject* under) {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (under && !b->transform()->IsChildOf(under->transform())) continue;
        bool bound = false;
        for (const auto& call : b->onClick.calls) bound = bound || call.handler == handler;
        if (!bound || !b->IsInteractable()) continue;
        const auto state = engine::CanvasGroup::StateFor(*b->gameObject());
        if (state.alpha < 0.9f || !state.blocksRaycasts) continue;
        auto* rect = b->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        m_tapAt = rect->WorldRect().center();
        engine::Input::source().PointerDown(m_tapAt);
        m_tapFrames = 2;
        return true;
    }
    return false;
}

void Autoplay::Hold(Vector2 offset) {
    engine::InputSource& in = engine::Input::source();
    if (!m_pressed) {
        in.PointerDown(PressPoint());
        m_pressed = true;
        return; // the stick appears this frame; it is dragged from the next
    }
    in.PointerMove(PressPoint() + offset);
}

void Autoplay::Release() {
    if (!m_pressed) return;
    engine::Input::source().PointerUp(PressPoint());
    m_pressed = false;
}

void Autoplay::Fail(const std::string& why) {
    engine::Log::Error("autoplay: " + why);
    m_failed = true;
    engine::Application::Quit();
}

void Autoplay::Watch() {
    if (m_failed || m_pending.due) return;
    const double now = engine::Engine::Get().timeExact();
    if (!m_playing) {
        if (now - m_waitingSince > kStartLimit)
            Fail("no level started within " + std::to_string(static_cast<int>(kStartLimit)) + " s" +
                 (m_decided > 0 ? " of the last outcome" : " of the start") +
                 " (the level cannot start; see the errors above)");
        return;
    }
    // The level's clock as it was set, or the usual two minutes when the level has no match.
    double clock = 120.0;
    if (SceneHolder* holder = SceneHolder::Find()) clock = holder->startTime;
    if (now - m_startedAt > clock + kDecideMargin)
        Fail("level " + std::to_string(m_level) + " was not decided within its clock (" +
             std::to_string(static_cast<int>(clock)) + " s) plus " + std::to_string(static_cast<int>(kDecideMargin)) +
             " s");
}

void Autoplay::FrameBegin() {
    if (m_pending.due) WriteReport();
    if (!m_listening) Listen();
    if (m_playing) WatchRivals();
    if (!m_options.autoplay) return;
    if (m_options.levels > 0) Watch();
    if (m_failed) return;
    if (m_tapFrames > 0) {
        if (--m_tapFrames == 0) {
            engine::Input::source().PointerUp(m_tapAt);
            m_cooldown = 30;
        }
        return;
    }
    if (m_cooldown > 0) {
        --m_cooldown;
        return;
    }
    if (m_playing) {
        Steer();
        return;
    }
    Release();
    // Between levels: start when the game panel asks for it; after an outcome, the result
    // panel's button (the fail panel's retry, not the one the game panel keeps in its corner).
    if (TapButton("HandleStartPlaying", nullptr)) return;
    auto* menu = engine::FindObjectOfType<Kestrun::Managers::MenuManager>();
    if (m_lastOutcome > 0) TapButton("HandleNextLevel", menu && menu->successPanel ? menu->successPanel->gameObject() : nullptr);
    if (m_lastOutcome < 0) TapButton("HandleRestartButton", menu && menu->failPanel ? menu->failPanel->gameObject() : nullptr);
}

void Autoplay::Steer() {
    SceneHolder* holder = SceneHolder::Find();
    CharacterMovement* me = holder ? holder->CharacterMovement.get() : nullptr;
    if (!me) return Release();
    const Vector2 player = Flat(me->transform()->position());
    if (GrinderController* grinder = holder->GrinderController.get()) {
        if (Shop(player)) return;
        // Into the pull volume in front of the mouth: the pull does the rest.
        const Vector3 mouth = grinder->transform()->position() + grinder->transform()->forward() * kPullDepth;
        if (!Push(player, Flat(mouth), true)) Release();
        return;
    }
    BallDetector* home = nullptr;
    for (auto& hole : holder->HoleScales)
        if (hole && hole->_colorType == me->_colorType) home = hole.get();
    if (!home || !Push(player, Flat(home->transform()->position()), false)) Release();
}

bool Autoplay::Shop(const Vector2& player) {
    const double now = engine::Engine::Get().timeExact();
    UpgradeController* station = m_station ? m_station->GetComponent<UpgradeController>() : nullptr;
    if (station && (now - m_stationSince > kStationFor || station->max() || station->Price() > Money()))
        station = nullptr; // bought (or given up): back to the rocks
    if (!station) {
        m_station = nullptr;
        // Size first (a bigger character pushes more at once), then income, then speed.
        int best = 99;
        if (!m_stationsFound) {
            for (UpgradeController* s : engine::FindObjectsOfType<UpgradeController>())
                m_stations.emplace_back(s->gameObject());
            m_stationsFound = true;
        }
        for (const auto& ref : m_stations) {
            UpgradeController* s = ref ? ref->GetComponent<UpgradeController>() : nullptr;
            if (!s) continue;
            if (s->max() || s->upgradeCount() >= 10 || s->Price() > Money() || !s->upgradeScriptable) continue;
            const int rank = static_cast<int>(s->upgradeScriptable->Type) == 0   ? 0
                             : static_cast<int>(s->upgradeScriptable->Type) == 2 ? 1
                                                                                 : 2;
            if (rank < best) best = rank, station = s;
        }
        if (!station) return false;
        m_station = station->gameObject();
        m_stationSince = now;
        m_target = nullptr;
    }
    const Vector2 to = Flat(station->transform()->position()) - player;
    if (glm::length(to) < 0.8f) {
        Release(); // on the pad: stand still while it sells
        return true;
    }
    const Vector2 dir = Unit(to);
    float h = -dir.x, v = -dir.y;
    if (std::fabs(h) < 0.02f) h = h < 0 ? -0.02f : 0.02f;
    if (std::fabs(v) < 0.02f) v = v < 0 ? -0.02f : 0.02f;
    Hold(Vector2(h, v) * kStickPixels * std::min(1.f, 0.3f + glm::length(to)));
    return true;
}

bool Autoplay::Push(const Vector2& player, const Vector2& hole, bool grinder) {
    SceneHolder* holder = SceneHolder::Find();
    const GrindPull* pull = grinder ? GrindPull::Find() : nullptr;
    const double now = engine::Engine::Get().timeExact();
    std::erase_if(m_skipped, [&](const auto& s) { return !s.first || s.second <= now; });
    auto skipped = [&](const engine::GameObject* g) {
        for (const auto& s : m_skipped)
            if (s.first.get() == g) return true;
        return false;
    };
    // A rock the grinder's pull already holds needs no push.
    auto caught = [&](const engine::GameObject* g) {
        if (!pull) return false;
        for (const auto& body : pull->caughtRigidbodies())
            if (body && body->gameObject() == g) return true;
        return false;
    };

    // The block to push: near the player and not too far from home; on the floor, not
    // already dropping into a hole or drawn into the grinder.
    engine::GameObject* block = m_target.get();
    if (block && (!block->activeInHierarchy() || block->transform()->position().y < -0.1f || caught(block)))
        block = nullptr;
    if (!block) {
        float best = 1e30f;
        engine::FindGameObjectsWithTag(kBlockTag, m_blocks);
        for (engine::GameObject* g : m_blocks) {
            const Vector3 p = g->transform()->position();
            if (p.y < -0.1f || skipped(g) || caught(g)) continue;
            bool atAHole = false;
            for (auto& h : holder->HoleScales)
                atAHole = atAHole || (h && glm::length(Flat(p) - Flat(h->transform()->position())) < 1.4f);
            if (atAHole) continue;
            // Into the arena's hole only along a clear run (the grinder's pull draws round its
            // own frame).
            if (!grinder && !ClearWay(Flat(p), hole)) continue;
            const float score = glm::length(Flat(p) - player) + 0.6f * glm::length(Flat(p) - hole);
            if (score < best) best = score, block = g;
        }
        m_target = block;
        m_targetSince = now;
        m_bestDistance = block ? glm::length(Flat(block->transform()->position()) - hole) : 0.f;
    }
    if (!block) return false;

    const Vector2 b = Flat(block->transform()->position());
    const float left = glm::length(b - hole);
    if (left < m_bestDistance - 0.3f) {
        m_bestDistance = left;
        m_targetSince = now;
    } else if (now - m_targetSince > kGiveUp) {
        m_skipped.push_back({block, now + kSkipFor});
        m_target = nullptr;
        return true;
    }

    const Vector2 toHole = Unit(hole - b);
    // Larger rocks: stand farther back (the arena's blocks are 0.5 across).
    const float behindBy = kBehind + 0.5f * std::max(0.f, block->transform()->localScale().x - 0.5f);
    const Vector2 behind = b - toHole * behindBy;
    const Vector2 toBlock = b - player;
    Vector2 goal;
    if (glm::length(behind - player) < 0.5f ||
        (glm::dot(Unit(toBlock), toHole) > 0.9f && glm::length(toBlock) < behindBy + 0.6f)) {
        goal = b + toHole * 0.6f; // lined up: push through towards the hole
    } else if (SegmentDistance(b, player, behind) < 1.1f) {
        // The way behind the block passes it: go round on the side the player is on.
        Vector2 side(-toHole.y, toHole.x);
        if (glm::dot(side, player - b) < 0) side = -side;
        goal = b + side * 1.7f - toHole * 0.4f;
    } else {
        goal = behind;
    }
    const Vector2 dir = Unit(goal - player);
    // The stick is inverted: world (x, z) comes from stick (-h, -v). Keep both axes off zero,
    // since the movement only moves when both are.
    float h = -dir.x, v = -dir.y;
    if (std::fabs(h) < 0.02f) h = h < 0 ? -0.02f : 0.02f;
    if (std::fabs(v) < 0.02f) v = v < 0 ? -0.02f : 0.02f;
    Hold(Vector2(h, v) * kStickPixels);
    return true;
}

} // namespace app
