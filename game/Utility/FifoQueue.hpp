#pragma once
// FifoQueue<T>: a first-in first-out queue over one vector. Taking from the front moves a head
// index; adding at the back first closes the gap the taken ones left when the storage is full,
// so a queue whose length stays within what it has held before allocates nothing (a deque
// takes a new block each time its back crosses one). Iterates from the front to the back.

#include <cstddef>
#include <utility>
#include <vector>

namespace Kestrun::Utility {

template <class T>
class FifoQueue {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    bool empty() const { return m_head == m_items.size(); }
    size_t size() const { return m_items.size() - m_head; }
    T& front() { return m_items[m_head]; }
    const T& front() const { return m_items[m_head]; }
    void pop_front() {
        m_items[m_head] = T();
        if (++m_head == m_items.size()) clear();
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (m_head > 0 && m_items.size() == m_items.capacity()) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
        return m_items.emplace_back(std::forward<Args>(args)...);
    }
    void clear() {
        m_items.clear();
        m_head = 0;
    }

    iterator begin() { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
    size_t m_head = 0; // m_items[0 .. m_head) were taken
};

} // namespace Kestrun::Utility
