#pragma once
// Object identity and weak handles.
//
// Every scene object (GameObject or Component) owns one slot in a process-wide table. A slot
// carries a generation that is bumped when the object is destroyed, so a Ref<T> taken earlier
// reads as empty afterwards instead of dangling: this is the "destroyed-object test" game code
// relies on (`if (target) ...`). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
    uint32_t index = 0;      // 0 is never a live slot
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

namespace detail {
// The slot table. Slot 0 is reserved so that a default ObjectId is never alive.
class ObjectTable {
public:
    static ObjectId Acquire(Object* object);
    static void Release(ObjectId id);
    static Object* Lookup(ObjectId id) {
        if (id.index == 0 || id.index >= s_count) return nullptr;
        const Slot& slot = s_slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // The table's storage as Lookup reads it (every Ref's get): read in place, without a call
    // into the library for the table; set by Acquire, the only place the table grows.
    static inline const Slot* s_slots = nullptr;
    static inline size_t s_count = 0;
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};
} // namespace detail

// Base of everything that lives in a scene. Non-copyable; identity is the slot.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceID() const { return m_id; }
    // True once Destroy has been requested (the object is still alive until the end of frame).
    bool IsDestroying() const { return m_destroying; }

protected:
    friend class Engine;
    friend class GameObject;
    bool m_destroying = false;

private:
    ObjectId m_id;
};

// A weak, cheap-to-copy handle to a GameObject or Component. Reads as empty (nullptr, false)
// once its object is destroyed. Comparing two Refs compares identity; an empty Ref equals
// nullptr, and so does one whose object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_id(p ? p->GetInstanceID() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return detail::ObjectTable::Lookup(m_id) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // True when this handle was set to an object at some point (destroyed or not).
    bool WasSet() const { return m_id.index != 0; }
    ObjectId id() const { return m_id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    ObjectId m_id;
};

// Cast a handle down (like dynamic_cast); empty when the object is gone or of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.get()));
}

} // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(r.id().index) << 32) | r.id().generation);
    }
};
