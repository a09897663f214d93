#pragma once
// MobileInputManager: kept so that scenes authored with it still load; it has no behaviour.
// Pointer input is InputManager's.

#include "engine/core/MonoBehaviour.hpp"

class MobileInputManager : public engine::MonoBehaviour {};
