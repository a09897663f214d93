#pragma once
// Readable C++ names of game classes, for object names and log lines.

#include "engine/core/Component.hpp"

#include <string>
#include <typeinfo>

namespace Kestrun::Utility {

// The fully qualified name of a type ("Kestrun::Managers::MainManager").
std::string FullTypeName(const std::type_info& type);

template <class T> std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

// A component's text form: its object's name and its class, "Hub (MainManager)".
// Empty for a null component.
std::string ComponentText(const engine::Component* component);

} // namespace Kestrun::Utility
