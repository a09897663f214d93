#pragma once
// An immutable, ordered list of callbacks. Adding or removing makes a new chain; a chain that
// is being invoked keeps running as it stood when the invocation began, whatever its callbacks
// register or remove meanwhile. Copying a chain shares its entries (no allocation), so an
// invocation allocates nothing.

#include "game/Managers/Events/Callback.hpp"

#include <memory>
#include <vector>

namespace Kestrun::Managers::Events {

class CallbackChain {
public:
    CallbackChain() = default;

    bool empty() const { return !m_entries || m_entries->empty(); }
    size_t size() const { return m_entries ? m_entries->size() : 0; }

    // The chain with `callback` appended.
    CallbackChain Add(const Callback& callback) const {
        auto next = std::make_shared<std::vector<Callback>>();
        if (m_entries) {
            next->reserve(m_entries->size() + 1);
            *next = *m_entries;
        }
        next->push_back(callback);
        return CallbackChain(std::move(next));
    }

    // The chain without the last entry equal to `callback`; this chain when it holds none.
    CallbackChain Remove(const Callback& callback) const {
        if (!m_entries)
            return *this;
        for (size_t i = m_entries->size(); i-- > 0;) {
            if (!((*m_entries)[i] == callback))
                continue;
            if (m_entries->size() == 1)
                return CallbackChain();
            auto next = std::make_shared<std::vector<Callback>>(*m_entries);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            return CallbackChain(std::move(next));
        }
        return *this;
    }

    // Calls every entry in order with the same payload. A failing callback ends the invocation
    // and its failure goes back to the caller.
    void Invoke(EventArgs* args) const {
        const std::shared_ptr<const std::vector<Callback>> entries = m_entries;
        if (!entries)
            return;
        for (const Callback& c : *entries)
            c(args);
    }

    const std::vector<Callback>* entries() const { return m_entries.get(); }

private:
    explicit CallbackChain(std::shared_ptr<const std::vector<Callback>> e)
        : m_entries(std::move(e)) {}
    std::shared_ptr<const std::vector<Callback>> m_entries;
};

} // namespace Kestrun::Managers::Events
