#include "game/Managers/Pool/ScriptablePooling.hpp"

using Kestrun::Managers::Pool::ScriptablePooling;
BY_ASSET(ScriptablePooling)
