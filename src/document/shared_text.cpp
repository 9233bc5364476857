/*
 * Builds and frees the counted blocks behind SharedText. A block either carries its bytes right
 * after its header, in one malloc, or points to a string taken over whole; Free and OwnBytes tell
 * the two apart by the adopted pointer. Pieces share a block and differ only in offset and size.
 */
#include "document/shared_text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace tle {

namespace {

// Sizes and offsets are kept in 32 bits, so a longer text throws here instead of being cut short.
uint32_t CheckedSize(size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) throw std::length_error("text too long");
    return static_cast<uint32_t>(size);
}

}  // namespace

SharedText SharedText::Uninitialised(size_t size, char*& bytes) {
    SharedText out;
    const uint32_t checked = CheckedSize(std::max<size_t>(size, 1));
    void* memory = std::malloc(sizeof(Block) + checked);
    if (!memory) throw std::bad_alloc();
    // The count starts at 1 for the reference that out holds.
    out.m_block = new (memory) Block{{1}, checked, nullptr};
    out.m_size = checked;
    bytes = static_cast<char*>(memory) + sizeof(Block);
    return out;
}

SharedText::SharedText(std::string_view text) {
    if (text.empty()) return;
    char* bytes = nullptr;
    *this = Uninitialised(text.size(), bytes);
    std::memcpy(bytes, text.data(), text.size());
}

SharedText SharedText::Adopt(std::string&& text) {
    SharedText out;
    if (text.empty()) return out;
    const uint32_t size = CheckedSize(text.size());
    auto* owned = new std::string(std::move(text));
    out.m_block = new Block{{1}, size, owned};
    out.m_size = size;
    return out;
}

void SharedText::Free(Block* block) noexcept {
    if (block->adopted) {
        delete block->adopted;
        delete block;
    } else {
        // Placement new in malloc memory needs the destructor called by hand and free, not delete.
        block->~Block();
        std::free(block);
    }
}

SharedText SharedText::Piece(size_t offset, size_t length) const {
    SharedText out;
    offset = std::min<size_t>(offset, m_size);
    length = std::min<size_t>(length, m_size - offset);
    // An empty piece holds no block, so it does not keep the larger text alive.
    if (length == 0) return out;
    out = *this;
    // Offsets count from the start of the block, so a piece of a piece adds both. Piece(8, 5) of a
    // 10-byte text is clamped to its last 2 bytes.
    out.m_offset = m_offset + static_cast<uint32_t>(offset);
    out.m_size = static_cast<uint32_t>(length);
    return out;
}

SharedText& SharedText::operator+=(std::string_view s) {
    if (s.empty()) return *this;
    std::string joined;
    joined.reserve(m_size + s.size());
    joined.append(View()).append(s);
    // The joined copy is complete before the old block is let go, so s may view into this very
    // text.
    return *this = SharedText(joined);
}

size_t SharedText::OwnBytes() const {
    // Only a text spanning its whole block counts, even when other copies share that block.
    if (!m_block || m_offset != 0 || m_size != m_block->size) return 0;
    return sizeof(Block) + m_size + (m_block->adopted ? sizeof(std::string) : 0);
}

std::string operator+(std::string a, const SharedText& b) {
    return a.append(b.View());
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << text.View();
}

}  // namespace tle
