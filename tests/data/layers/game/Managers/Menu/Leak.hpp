#pragma once
// A framework header that reaches into the content: the layering check must report it.
#include "game/Managers/Menu/MatchHud.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
