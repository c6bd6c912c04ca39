#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// Large buffers that ask for huge pages before they are first touched: filling one then takes
// a page fault per 2 MiB instead of one per 4 KiB, and on a large file those faults cost more
// than the work done in the buffer. Internal to the engine and the lists built on it.
namespace platform::ini {

// Below this a buffer is left to the usual pages: a huge page would be mostly unused.
inline constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;

// Asks for huge pages for the whole pages within [data, data + bytes), when there are at least
// kHugePagesFrom of them. Only advice: nothing changes where the system has none to give.
void AdviseHugePages(void* data, std::size_t bytes);

// Room of at least `bytes`, not set: from kHugePagesFrom on it starts at a huge page's
// boundary and asks for huge pages, so that all of it gets them. Freed with std::free; throws
// std::bad_alloc when there is no room.
void* AllocateLarge(std::size_t bytes);

struct FreeLarge {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
using LargeArray = std::unique_ptr<T[], FreeLarge>;

// `count` values of a trivial type, not set: each must be written before it is read.
template <typename T>
LargeArray<T> MakeLargeArray(std::size_t count) {
    static_assert(std::is_trivial_v<T>);
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
        throw std::bad_alloc();
    }
    return LargeArray<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace platform::ini
