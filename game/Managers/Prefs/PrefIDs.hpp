#pragma once
// The identifiers of the typed preferences. A record of PlayerPrefsManager is found by the
// member's name, which is also its key in the store.

#include "engine/core/Codecs.hpp"

enum class PrefStringID { string1 = 0 };
BY_ENUM_NAMES(PrefStringID, "string1")

enum class PrefFloatID { float1 = 0 };
BY_ENUM_NAMES(PrefFloatID, "float1")

enum class PrefIntID { int1 = 0 };
BY_ENUM_NAMES(PrefIntID, "int1")
