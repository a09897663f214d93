#pragma once
// The empty base of every bus payload. Receivers test the class with dynamic_cast or take it
// for granted; kinds without a payload pass null.

namespace Kestrun::Managers::Events {

class EventArgs {
public:
    virtual ~EventArgs() = default;
};

} // namespace Kestrun::Managers::Events
