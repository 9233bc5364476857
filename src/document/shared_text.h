#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace tle {

// UTF-8 text that is a piece of a larger shared text (a line of the file as read, a field of that
// line) or holds its own bytes. A large subtitle file is held once: its lines and their fields view
// into the one decoded text, and only a line that is built anew gets bytes of its own. Copies share
// the bytes; the text is immutable, so a change makes a new one. Sixteen bytes, so that a file line
// costs little more than its place in the file.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string_view text);  // NOLINT: text converts freely, as a string would
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    // The whole of TEXT, taken over without a copy.
    static SharedText Adopt(std::string&& text);
    // SIZE bytes (at least one) for the caller to fill through BYTES before anyone reads them.
    static SharedText Uninitialised(size_t size, char*& bytes);

    SharedText(const SharedText& other) noexcept
        : m_block(other.m_block), m_offset(other.m_offset), m_size(other.m_size) {
        if (m_block) m_block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept
        : m_block(other.m_block), m_offset(other.m_offset), m_size(other.m_size) {
        other.m_block = nullptr;
        other.m_offset = other.m_size = 0;
    }
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText copy(other);
        Swap(copy);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        SharedText taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ~SharedText() {
        if (m_block && m_block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) Free(m_block);
    }

    std::string_view View() const { return m_block ? std::string_view(Base() + m_offset, m_size) : ""; }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }

    // LENGTH bytes from OFFSET of this text (clamped to it), sharing its bytes.
    SharedText Piece(size_t offset, size_t length) const;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const char* data() const { return View().data(); }
    const char* begin() const { return data(); }
    const char* end() const { return data() + m_size; }
    char operator[](size_t i) const { return View()[i]; }
    size_t find(std::string_view s, size_t from = 0) const { return View().find(s, from); }
    size_t rfind(std::string_view s, size_t from = std::string_view::npos) const {
        return View().rfind(s, from);
    }
    std::string_view substr(size_t from, size_t n = std::string_view::npos) const {
        return View().substr(from, n);
    }
    bool starts_with(std::string_view s) const { return View().starts_with(s); }
    bool ends_with(std::string_view s) const { return View().ends_with(s); }

    SharedText& operator+=(std::string_view s);

    // The same text holding its own bytes, where it is a piece of a larger text that it would
    // otherwise keep alive.
    SharedText Detached() const { return OwnBytes() > 0 || empty() ? *this : SharedText(View()); }

    // The bytes this text alone accounts for: its own bytes when it holds them, nothing when it is a
    // piece of a larger text.
    size_t OwnBytes() const;

    // Whether OTHER is this very piece of the same bytes, and so equal without reading them.
    bool SamePiece(const SharedText& other) const {
        return m_block == other.m_block && m_offset == other.m_offset && m_size == other.m_size;
    }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.SamePiece(b) || a.View() == b.View();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.View() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.View() == b; }

private:
    // The shared bytes: right after this header, or a whole string taken over.
    struct Block {
        std::atomic<uint32_t> refs;
        uint32_t size;
        std::string* adopted;
    };
    const char* Base() const {
        return m_block->adopted ? m_block->adopted->data() : reinterpret_cast<const char*>(m_block + 1);
    }
    void Swap(SharedText& other) noexcept {
        std::swap(m_block, other.m_block);
        std::swap(m_offset, other.m_offset);
        std::swap(m_size, other.m_size);
    }
    static void Free(Block* block) noexcept;

    Block* m_block = nullptr;
    uint32_t m_offset = 0;
    uint32_t m_size = 0;
};

std::string operator+(std::string a, const SharedText& b);
std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace tle
