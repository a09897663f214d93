#pragma once
// Fires an event wired in scene data (its "Raise" handler serves animation events and buttons).

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

namespace Kestrun::Utility {

class MirvEventTrigger : public engine::MonoBehaviour {
public:
    engine::BoundEvent myEvent;
    void Raise() { myEvent.Invoke(); }

    static void Reflect(engine::ClassBuilder<MirvEventTrigger>& c) {
        c.Field("myEvent", &MirvEventTrigger::myEvent).Handler("Raise", &MirvEventTrigger::Raise);
    }
};

} // namespace Kestrun::Utility
