#include "audio/block_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace tle {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t Rounded(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* MapLargeList(size_t bytes) {
    const size_t size = Rounded(bytes);
    // One huge page more than needed, so that a start on a huge-page boundary lies within it; the
    // spare head and tail are given back at once.
    void* mapped =
        ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto from = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (from + kHugePage - 1) / kHugePage * kHugePage;
    if (start > from) ::munmap(mapped, start - from);
    if (const uintptr_t end = from + size + kHugePage; end > start + size) {
        ::munmap(reinterpret_cast<void*>(start + size), end - (start + size));
    }
    // Only advice: without huge pages the list works on ordinary ones.
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void UnmapLargeList(void* memory, size_t bytes) {
    ::munmap(memory, Rounded(bytes));
}

}  // namespace tle
