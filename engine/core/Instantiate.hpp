#pragma once
// Copies of objects and prefabs. The copy gets fresh objects; references inside the copied
// subtree point into the copy, references to objects outside it stay as they were. Only
// registered fields are copied (a copy is made through the scene format); runtime state starts
// afresh. The copy's root is named "<original>(Clone)".

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

} // namespace engine
