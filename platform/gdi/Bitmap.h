#pragma once
// A device-independent bitmap held as a cairo ARGB32 image surface.
//
// Pixels lie top-down in 32-bit words whose bytes are blue, green, red, alpha: the
// byte order of a 32-bit DIB. The declared depth (1, 4, 8, 16, 24 or 32 bits) says
// what the picture is: a true-colour bitmap without alpha keeps every alpha byte at
// 255; a palette bitmap (8 bits or fewer) keeps every pixel equal to one of its
// colour-table entries, which drawing code restores with Quantize(). The packed
// DIB form (rows bottom-up, padded to 4 bytes, palette indices) exists only where
// bytes leave or enter: ExportDib / ImportDib.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Types.h"

struct _cairo_surface;

namespace gdi {

class Bitmap {
public:
    // nullptr when width or height is not positive, the depth is not one of
    // 1, 4, 8, 16, 24, 32, or the pixels would not fit in memory.
    // New pixels are zero, as a new DIB section: black, alpha 0 at 32 bits,
    // colour-table entry 0 for palette bitmaps.
    static std::shared_ptr<Bitmap> Create(int width, int height, int bit_count);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bit_count; }
    bool HasPalette() const { return m_bit_count <= 8; }

    // Top-down row y, Width() pixels. Call MarkDirty() after writing through it
    // when cairo will draw on the surface afterwards (the drawing layer does).
    Pixel* Row(int y);
    const Pixel* Row(int y) const;
    Pixel At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, Pixel p) { Row(y)[x] = p; }

    // Bytes of one row in the packed DIB form: ((width * bits + 31) / 32) * 4.
    std::int64_t DibStride() const { return DibStride(m_width, m_bit_count); }
    static std::int64_t DibStride(std::int64_t width, int bit_count);

    // Colour table (palette bitmaps): 2^bits entries, each 0x00RRGGBB as a Pixel
    // without alpha. Setting it requantizes nothing: callers set it before drawing.
    const std::vector<Pixel>& Palette() const { return m_palette; }
    void SetPalette(const std::vector<Pixel>& entries);
    int NearestIndex(Pixel p) const;
    // Maps every pixel of the area to its nearest colour-table entry (palette
    // bitmaps) or sets alpha to 255 (24 and 16 bits); nothing at 32 bits.
    void Normalize(const Rect& area);

    // The packed bottom-up DIB bytes (DibStride() * Height()), palette indices for
    // palette bitmaps, padding bytes zero.
    std::vector<std::uint8_t> ExportDib() const;
    // Reads packed bottom-up DIB bytes; a short buffer fills the rows it covers.
    void ImportDib(const std::uint8_t* data, std::size_t size);

    // For the drawing layer only.
    _cairo_surface* Surface() const { return m_surface; }
    void Flush() const;
    void MarkDirty();

private:
    Bitmap() = default;
    int m_width = 0;
    int m_height = 0;
    int m_bit_count = 0;
    int m_stride = 0;  // bytes per cairo row
    std::vector<Pixel> m_palette;
    _cairo_surface* m_surface = nullptr;
};

// The grey colour table of 2^bits entries: entry i is i * 255 / (2^bits - 1)
// rounded (1 bit black and white, 4 bits steps of 17, 8 bits entry i = grey i).
std::vector<Pixel> GreyPalette(int bit_count);

}  // namespace gdi
