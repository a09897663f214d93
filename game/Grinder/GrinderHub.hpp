#pragma once
// The hub and menu as the grinder's components reach them: found, never created, so a level
// played without the manager scene (a tool, a bare test level) finds nothing and does nothing.

#include "engine/core/Find.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace grinder {

inline Kestrun::Managers::MainManager* FindHub() {
    return engine::FindObjectOfType<Kestrun::Managers::MainManager>();
}

} // namespace grinder
