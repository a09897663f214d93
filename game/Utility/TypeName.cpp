/*
 * Turns runtime type information into readable names, falling back to the raw name when demangling
 * fails.
 */
#include "game/Utility/TypeName.hpp"

#include "engine/core/GameObject.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kestrun::Utility {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, so the deleter is free.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ComponentText(const engine::Component* component) {
    if (!component)
        return {};
    // Dereferencing gives the object's dynamic class, not Component.
    std::string type = FullTypeName(typeid(*component));
    if (auto colon = type.rfind("::"); colon != std::string::npos)
        type = type.substr(colon + 2);
    return component->gameObject()->name() + " (" + type + ")";
}

} // namespace Kestrun::Utility
