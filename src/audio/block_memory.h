#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace tle {

// Memory of a large list, mapped on its own and offered huge pages where the system allows; the
// size is rounded up to whole huge pages. Throws std::bad_alloc when it cannot be had.
void* MapLargeList(size_t bytes);
void UnmapLargeList(void* memory, size_t bytes);
// Lists of at least this many bytes are mapped on their own.
inline constexpr size_t kLargeList = size_t{1} << 20;

// Memory for the lists of one or two entries per 10 ms block that the sound analysis makes: a
// 90-minute film needs a dozen MiB of them, fresh each time. Fresh memory costs a page fault for every
// 4 KiB first written (on a virtual machine more than the work done in it), so a list of 1 MiB or
// more takes huge pages: one fault per 2 MiB.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n < kLargeList / sizeof(T)) return std::allocator<T>().allocate(n);
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(MapLargeList(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n < kLargeList / sizeof(T)) return std::allocator<T>().deallocate(p, n);
        UnmapLargeList(p, n * sizeof(T));
    }
    friend bool operator==(const BlockAllocator&, const BlockAllocator&) noexcept { return true; }
};

// A list with an entry (or two) per block.
template <typename T>
using BlockList = std::vector<T, BlockAllocator<T>>;

}  // namespace tle
