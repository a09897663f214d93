#include "engine/core/Object.hpp"

#include <cassert>

namespace engine {
namespace detail {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

namespace {
// Room for this many freed slots up front: destroying objects in play allocates nothing until
// that many are free at once (a level's unload frees more, and the list keeps that room).
constexpr size_t kFreeListReserve = 8192;
} // namespace

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free = [] {
        std::vector<uint32_t> v;
        v.reserve(kFreeListReserve);
        return v;
    }();
    return free;
}

ObjectId ObjectTable::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        s_slots = slots.data();
        s_count = slots.size();
    }
    slots[index].object = object;
    return ObjectId{index, slots[index].generation};
}

void ObjectTable::Release(ObjectId id) {
    auto& slots = Slots();
    assert(id.index < slots.size() && slots[id.index].generation == id.generation);
    slots[id.index].object = nullptr;
    slots[id.index].generation++;
    FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeList().size(); }

} // namespace detail

Object::Object() : m_id(detail::ObjectTable::Acquire(this)) {}

Object::~Object() { detail::ObjectTable::Release(m_id); }

} // namespace engine
