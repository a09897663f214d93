#include "game/Grinder/RockScriptable.hpp"

#include "engine/core/Log.hpp"

#include <string>

BY_ASSET(RockScriptable)

void RockScriptable::OnLoaded() {
    if (Value < 0)
        engine::Log::Error(assetPath + ": field \"Value\": expected 0 or more, got " +
                           std::to_string(Value) + "; the rock pays nothing");
    if (Value < 0) Value = 0;
}
