#include "platform/ini/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform::ini {
namespace {

// The size of a huge page where the system's is the usual one; a system of other sizes still
// gets the advice, only less of the room in whole huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void AdviseHugePages(void* data, std::size_t bytes) {
    if (bytes < kHugePagesFrom) {
        return;
    }
    // The range starts at the buffer's own pointer moved to a page boundary: no pointer is
    // made from an integer.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes) / page * page;
    if (last > first) {
        (void)::madvise(static_cast<char*>(data) + (first - begin), last - first, MADV_HUGEPAGE);
    }
}

void* AllocateLarge(std::size_t bytes) {
    if (bytes < kHugePagesFrom) {
        if (void* room = std::malloc(bytes == 0 ? 1 : bytes)) {
            return room;
        }
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (rounded < bytes) {
        throw std::bad_alloc();
    }
    void* room = std::aligned_alloc(kHugePage, rounded);
    if (room == nullptr) {
        throw std::bad_alloc();
    }
    AdviseHugePages(room, rounded);
    return room;
}

}  // namespace platform::ini
