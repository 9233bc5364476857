#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tle {

// A 32-bit pixel 0xAARRGGBB, always opaque: the layout of a QImage::Format_RGB32 pixel, so the window
// shows the rows as they are.
constexpr uint32_t Argb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000U | uint32_t{r} << 16 | uint32_t{g} << 8 | uint32_t{b};
}

// A picture in memory, row after row, that the views paint and the window only shows. Every drawing
// call clips to the picture.
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, uint32_t fill = Argb(0, 0, 0)) { Resize(width, height, fill); }

    void Resize(int width, int height, uint32_t fill = Argb(0, 0, 0));
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * Stride(); }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    uint32_t At(int x, int y) const { return m_pixels[Index(x, y)]; }
    bool operator==(const PixelImage&) const = default;

    void SetPixel(int x, int y, uint32_t colour);
    // Rows Y0 up to, not including, Y1 of column X.
    void FillColumn(int x, int y0, int y1, uint32_t colour);
    // The rectangle from (X0, Y0) up to, not including, (X1, Y1).
    void FillRect(int x0, int y0, int x1, int y1, uint32_t colour);
    // A one-pixel line from (X0, Y0) towards (X1, Y1), the end point left out.
    void Line(int x0, int y0, int x1, int y1, uint32_t colour);
    // Moves the whole picture DX columns to the right (left when negative); the columns it uncovers
    // keep what they showed.
    void ShiftColumns(int dx);

private:
    size_t Stride() const { return static_cast<size_t>(m_width); }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * Stride() + static_cast<size_t>(x); }
    bool Inside(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace tle
