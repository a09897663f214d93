// An engine file that includes the game: the layering check must report it.
#include "game/Managers/Hub/MainManager.hpp"
