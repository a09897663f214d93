#pragma once
// List operations over std::vector.

#include "engine/core/Random.hpp"

#include <algorithm>
#include <vector>

namespace Kestrun::Extensions {

class ListExtension {
public:
    // Shuffles in place from the end, with the engine's shared random generator: every order
    // is equally likely. Lists of 0 or 1 entries draw nothing.
    template <class T> static std::vector<T>& Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            Swap(list, n, k);
        }
        return list;
    }

    template <class T> static void Swap(std::vector<T>& list, int indexA, int indexB) {
        T tmp = list[indexA];
        list[indexA] = list[indexB];
        list[indexB] = tmp;
    }

    // Removes the first entry equal to `objToRemove`, if any; returns `objToRemove` either way.
    template <class T> static T Mirv_Remove(std::vector<T>& list, const T& objToRemove) {
        if (auto it = std::find(list.begin(), list.end(), objToRemove); it != list.end())
            list.erase(it);
        return objToRemove;
    }
};

} // namespace Kestrun::Extensions
