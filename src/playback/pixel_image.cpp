/*
 * Paints into one row-major block of 32-bit pixels. Resize sets the dimensions and refills the
 * block; the drawing calls test or clamp their coordinates against those dimensions before forming
 * an index, because an x past the right edge would otherwise land in the next row.
 */
#include "playback/pixel_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tle {

void PixelImage::Resize(int width, int height, uint32_t fill) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Both factors are widened before multiplying so the product cannot overflow an int.
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
}

void PixelImage::SetPixel(int x, int y, uint32_t colour) {
    if (Inside(x, y)) m_pixels[Index(x, y)] = colour;
}

void PixelImage::FillColumn(int x, int y0, int y1, uint32_t colour) {
    if (x < 0 || x >= m_width) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height);
    uint32_t* p = m_pixels.data() + Index(x, 0);
    for (int y = y0; y < y1; ++y)
        p[static_cast<size_t>(y) * Stride()] = colour;
}

void PixelImage::FillRect(int x0, int y0, int x1, int y1, uint32_t colour) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        std::fill_n(m_pixels.data() + Index(x0, y), x1 - x0, colour);
}

// Bresenham's line, which is exact for the straight and diagonal strokes the views draw.
void PixelImage::Line(int x0, int y0, int x1, int y1, uint32_t colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // The error term weighs both axes: from (0,0) to (2,2) it starts at 0, both tests pass each
    // round, and (0,0) and (1,1) are painted.
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        SetPixel(x0, y0, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelImage::ShiftColumns(int dx) {
    const int n = m_width - std::abs(dx);
    if (dx == 0 || n <= 0) return;
    const int from = dx > 0 ? 0 : -dx;
    const int to = dx > 0 ? dx : 0;
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = m_pixels.data() + Index(0, y);
        // Source and target overlap within the row, hence memmove. With width 10 and dx 3, columns
        // 0 to 6 move to 3 to 9.
        std::memmove(row + to, row + from, static_cast<size_t>(n) * sizeof(uint32_t));
    }
}

}  // namespace tle
