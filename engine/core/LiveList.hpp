#pragma once
// LiveList: the components of one kind that are live (enabled and on an active object), kept
// by the components themselves from their OnBecameLive/OnBecameDead hooks, so that a system
// which draws or steps them every frame reads a list instead of walking the scene.
//
// Order is the order in which they became live (for a loaded scene that is hierarchy order,
// as activation runs in it), kept stable on removal; each component keeps its own index, so
// adding and removing cost no search. Main thread only.

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class LiveList {
public:
    const std::vector<T*>& items() const { return m_items; }
    // Room for `n` live components, so that listing up to that many allocates nothing.
    void Reserve(size_t n) {
        m_items.reserve(n);
        m_indices.reserve(n);
    }

    // `index` is the component's own slot (-1 when not listed).
    void Add(T* item, int& index) {
        if (index >= 0) return;
        index = static_cast<int>(m_items.size());
        m_items.push_back(item);
        m_indices.push_back(&index);
    }
    void Remove(int& index) {
        if (index < 0) return;
        const auto at = static_cast<std::ptrdiff_t>(index);
        m_items.erase(m_items.begin() + at);
        m_indices.erase(m_indices.begin() + at);
        for (size_t i = static_cast<size_t>(index); i < m_indices.size(); ++i) *m_indices[i] = static_cast<int>(i);
        index = -1;
    }

private:
    std::vector<T*> m_items;
    std::vector<int*> m_indices; // each item's own index field, to renumber after a removal
};

} // namespace engine
