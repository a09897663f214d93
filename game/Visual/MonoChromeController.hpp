#pragma once
// MonoChromeController: a marker component with no behaviour of its own; levels may carry it.

#include "engine/core/MonoBehaviour.hpp"

class MonoChromeController : public engine::MonoBehaviour {};
