// Bullet's memory, kept in size-class free lists of our own.
//
// In play Bullet frees and remakes the same small objects over and over: a body taken out of
// the world and put back gets a new broadphase proxy and tree node, and a collider whose scale
// changes gets a new shape (a block scaling in rebuilds its box every step of the scale). Each
// of those was a heap allocation in the middle of a frame. Here a block Bullet frees goes onto
// the free list of its size class, and the next request of that class takes it back, so once a
// level has been through its busiest moment Bullet takes nothing new from the heap. Requests
// above the largest class (Bullet's own pools, long arrays) or with a stricter alignment go to
// the heap directly. The lists keep what they hold for the rest of the process: the next level
// reuses it.
//
// Fresh memory comes from the global operator new, so a program that counts its heap
// allocations (engine/core/AllocationCounter.hpp) counts Bullet's with its own.
//
// Bullet must not have allocated anything before the hooks are set, or a block made by its
// default allocator would come back here: they are set while this library is loaded, before
// main, and Bullet makes nothing during its own static initialisation.

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::detail {

namespace {

// Every block starts with one header of kAlign bytes, in front of the memory handed out.
constexpr std::size_t kAlign = 16;            // Bullet's own alignment (BT_DECLARE_ALIGNED_ALLOCATOR)
constexpr std::size_t kClassStep = 16;        // class k holds requests of up to (k + 1) * kClassStep bytes
constexpr std::size_t kClasses = 64;          // so the largest pooled request is 1 KiB
constexpr uint32_t kUnpooled = UINT32_MAX;    // the header's class of a block from the heap

struct alignas(kAlign) Header {
    uint32_t sizeClass;
    uint32_t alignment; // of an unpooled block: what it was allocated with
};
static_assert(sizeof(Header) == kAlign);

struct FreeBlock {
    FreeBlock* next;
};

class SizeClassPool {
public:
    void* Allocate(std::size_t size, std::size_t alignment) {
        if (size == 0) size = 1;
        if (alignment <= kAlign && size <= kClasses * kClassStep) {
            const uint32_t k = uint32_t((size - 1) / kClassStep);
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (FreeBlock* b = m_free[k]) {
                    m_free[k] = b->next;
                    return b;
                }
            }
            return NewBlock(k);
        }
        // Unpooled: the header sits in the alignment-sized space in front of the block.
        const std::size_t a = alignment < kAlign ? kAlign : alignment;
        auto* raw = static_cast<unsigned char*>(::operator new(a + size, std::align_val_t(a)));
        auto* h = reinterpret_cast<Header*>(raw + a) - 1;
        h->sizeClass = kUnpooled;
        h->alignment = uint32_t(a);
        return raw + a;
    }

    // Fills the free list of `size`'s class up to `count` blocks.
    void Reserve(std::size_t size, std::size_t count) {
        if (size == 0 || size > kClasses * kClassStep) return;
        const uint32_t k = uint32_t((size - 1) / kClassStep);
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t have = 0;
        for (FreeBlock* b = m_free[k]; b && have < count; b = b->next) ++have;
        for (; have < count; ++have) {
            auto* b = static_cast<FreeBlock*>(NewBlock(k));
            b->next = m_free[k];
            m_free[k] = b;
        }
    }

    void Free(void* p) {
        if (!p) return;
        Header* h = static_cast<Header*>(p) - 1;
        if (h->sizeClass == kUnpooled) {
            const std::size_t a = h->alignment;
            ::operator delete(static_cast<unsigned char*>(p) - a, std::align_val_t(a));
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        const std::lock_guard<std::mutex> lock(m_mutex);
        b->next = m_free[h->sizeClass];
        m_free[h->sizeClass] = b;
    }

private:
    // A block of class k from the heap, with its header filled in.
    static void* NewBlock(uint32_t k) {
        auto* h = static_cast<Header*>(::operator new(sizeof(Header) + (k + 1) * kClassStep,
                                                      std::align_val_t(kAlign)));
        h->sizeClass = k;
        h->alignment = uint32_t(kAlign);
        return h + 1;
    }

    std::mutex m_mutex; // Bullet runs on the main thread; the lock keeps a stray thread safe
    std::array<FreeBlock*, kClasses> m_free{};
};

// Never destroyed: Bullet objects of static storage elsewhere may free into it at exit.
SizeClassPool& Pool() {
    static SizeClassPool* pool = new SizeClassPool();
    return *pool;
}

void* BulletAllocate(std::size_t size, int alignment) {
    return Pool().Allocate(size, alignment > 0 ? std::size_t(alignment) : kAlign);
}

void BulletFree(void* p) { Pool().Free(p); }

const bool g_installed = [] {
    btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
    return true;
}();

} // namespace

// Keeps the installer in a program that links this library statically.
bool BulletMemoryInstalled() { return g_installed; }

void ReserveBulletMemory(std::size_t bytes, std::size_t count) { Pool().Reserve(bytes, count); }

} // namespace engine::detail
