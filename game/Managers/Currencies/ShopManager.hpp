#pragma once
// ShopManager: the hub's place for a shop catalogue. The game sells nothing outside its upgrade
// stations, so the asset holds nothing.

#include "engine/core/Registry.hpp"

class ShopManager : public engine::ScriptableObject {};
