#pragma once

#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

class CurrencyArgs : public EventArgs {
public:
    CurrencyArgs(int currencyId, int changeAmount, bool addIncrementally)
        : currencyId(currencyId), changeAmount(changeAmount), addIncrementally(addIncrementally) {}
    int currencyId;        // index into the currency manager's list
    int changeAmount;      // amount earned or spent
    bool addIncrementally; // the counter on screen counts up instead of jumping
};

} // namespace Kestrun::Managers::Events
