/*
 * Holds only the asset registration of ShopManager, with no logic.
 */
#include "game/Managers/ShopManager.hpp"

BY_ASSET(ShopManager)
