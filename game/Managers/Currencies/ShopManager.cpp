/*
 * Applies BY_ASSET to ShopManager, which has no behaviour of its own.
 */
#include "game/Managers/Currencies/ShopManager.hpp"

BY_ASSET(ShopManager)
