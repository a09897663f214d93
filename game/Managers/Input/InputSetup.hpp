#pragma once
// InputSetup: kept so that scenes authored with it still load; it has no behaviour.

#include "engine/core/MonoBehaviour.hpp"

class InputSetup : public engine::MonoBehaviour {};
