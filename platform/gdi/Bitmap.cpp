/*
 * Implements Bitmap over a cairo ARGB32 surface. Create allocates the surface and fills it, and
 * Row gives direct pixel access. Raw pixel work is framed by Flush before and MarkDirty after, so
 * cairo's drawing and direct access see each other's changes. Palette bitmaps still hold 32-bit
 * pixels; Normalize snaps them to the nearest colour-table entry. ExportDib and ImportDib convert
 * between those pixels and packed bottom-up DIB rows, using NearestIndex at palette depths.
 */
#include "platform/gdi/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace gdi {

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, int bit_count) {
    if (width <= 0 || height <= 0) return nullptr;
    if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 16 && bit_count != 24 &&
        bit_count != 32)
        return nullptr;
    // cairo refuses sides beyond 32767; GDI would run out of memory long before.
    if (width > 32767 || height > 32767) return nullptr;
    // Every depth uses a 32-bit surface; bit_count only governs alpha, the palette and the DIB
    // form.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::shared_ptr<Bitmap> b(new Bitmap);
    b->m_width = width;
    b->m_height = height;
    b->m_bit_count = bit_count;
    b->m_surface = s;
    // cairo may pad rows, so rows are addressed through its stride rather than width * 4.
    b->m_stride = cairo_image_surface_get_stride(s);
    if (bit_count <= 8) {
        // 2^bits entries, all black: 2 for 1 bit, 16 for 4 bits, 256 for 8 bits.
        b->m_palette.assign(std::size_t{1} << bit_count, 0);
        // Zero bytes are index 0, black in an empty table.
    }
    unsigned char* data = cairo_image_surface_get_data(s);
    // At 32 bits alpha is meaningful and starts at 0; other depths keep alpha 255, so their new
    // pixels are opaque black.
    Pixel fill = (bit_count == 32) ? 0u : 0xFF000000u;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Pixel*>(data + static_cast<std::ptrdiff_t>(y) * b->m_stride);
        std::fill(row, row + width, fill);
    }
    cairo_surface_mark_dirty(s);
    return b;
}

Bitmap::~Bitmap() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

Pixel* Bitmap::Row(int y) {
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(m_surface) +
                                    static_cast<std::ptrdiff_t>(y) * m_stride);
}

const Pixel* Bitmap::Row(int y) const {
    return reinterpret_cast<const Pixel*>(cairo_image_surface_get_data(m_surface) +
                                          static_cast<std::ptrdiff_t>(y) * m_stride);
}

std::int64_t Bitmap::DibStride(std::int64_t width, int bit_count) {
    // Rows round up to whole 32-bit words. For example, width 10 at 4 bits is 40 bits, and (40 +
    // 31) / 32 = 2 words, which is 8 bytes.
    return ((width * bit_count + 31) / 32) * 4;
}

void Bitmap::Flush() const { cairo_surface_flush(m_surface); }
void Bitmap::MarkDirty() { cairo_surface_mark_dirty(m_surface); }

void Bitmap::SetPalette(const std::vector<Pixel>& entries) {
    if (!HasPalette()) return;
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        m_palette[i] = i < entries.size() ? (entries[i] & 0xFFFFFFu) : 0u;
    // Existing pixels are remapped to the new table here.
    Normalize({0, 0, m_width, m_height});
}

// Uses squared RGB distance and ignores alpha; on a tie the first entry wins, and an exact match
// ends the search. For example, pure red 0xFF0000 against the 1-bit grey table: it is 65025 from
// black and 130050 from white, so the result is index 0.
int Bitmap::NearestIndex(Pixel p) const {
    int best = 0;
    long best_d = LONG_MAX;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const Pixel e = m_palette[i];
        const long dr = r - static_cast<int>((e >> 16) & 0xFF);
        const long dg = g - static_cast<int>((e >> 8) & 0xFF);
        const long db = b - static_cast<int>(e & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

void Bitmap::Normalize(const Rect& area) {
    // 32-bit pixels carry their own alpha and have no palette, so nothing is forced.
    if (m_bit_count == 32) return;
    const int x0 = std::max(0, area.left), x1 = std::min(m_width, area.right);
    const int y0 = std::max(0, area.top), y1 = std::min(m_height, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    Flush();
    for (int y = y0; y < y1; ++y) {
        Pixel* row = Row(y);
        if (HasPalette()) {
            Pixel last_in = 0, last_out = 0;
            bool have = false;
            for (int x = x0; x < x1; ++x) {
                // Alpha is forced to 255 before comparing, so the same colour with different alpha
                // reuses the cached result.
                const Pixel in = row[x] | 0xFF000000u;
                // Runs of equal pixels reuse the last lookup, which saves the palette search on
                // flat areas.
                if (!have || in != last_in) {
                    last_in = in;
                    last_out = m_palette[NearestIndex(in)] | 0xFF000000u;
                    have = true;
                }
                row[x] = last_out;
            }
        } else {
            for (int x = x0; x < x1; ++x) row[x] |= 0xFF000000u;
        }
    }
    MarkDirty();
}

std::vector<std::uint8_t> Bitmap::ExportDib() const {
    Flush();
    const auto stride = static_cast<std::size_t>(DibStride());
    // Zero-filled, so padding bytes stay zero and the palette bits can be ORed in below.
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(m_height), 0);
    for (int y = 0; y < m_height; ++y) {
        // DIB rows are bottom-up: output row 0 is the bitmap's last row.
        const Pixel* row = Row(m_height - 1 - y);
        std::uint8_t* dst = out.data() + stride * static_cast<std::size_t>(y);
        switch (m_bit_count) {
        case 32:
            // In memory the surface word is already blue, green, red, alpha, which is the DIB byte
            // order.
            std::memcpy(dst, row, static_cast<std::size_t>(m_width) * 4);
            break;
        case 24:
        case 16:  // kept as 24-bit colour; written as 24 bits by callers that need files
            if (m_bit_count == 24) {
                for (int x = 0; x < m_width; ++x) {
                    dst[3 * x] = row[x] & 0xFF;
                    dst[3 * x + 1] = (row[x] >> 8) & 0xFF;
                    dst[3 * x + 2] = (row[x] >> 16) & 0xFF;
                }
            } else {
                for (int x = 0; x < m_width; ++x) {
                    // The top five bits of each channel are packed as 5-5-5, low byte first. For
                    // example, 0xFF8040 gives r 31, g 16 and b 8, so v is 0x7E08.
                    const unsigned r = (row[x] >> 19) & 0x1F, g = (row[x] >> 11) & 0x1F,
                                   b = (row[x] >> 3) & 0x1F;
                    const unsigned v = (r << 10) | (g << 5) | b;
                    dst[2 * x] = v & 0xFF;
                    dst[2 * x + 1] = (v >> 8) & 0xFF;
                }
            }
            break;
        default: {
            const int bits = m_bit_count;
            const int per_byte = 8 / bits;
            for (int x = 0; x < m_width; ++x) {
                const int idx = NearestIndex(row[x]);
                // Pixels fill each byte from the high bits down. At 4 bits, pixel 0 takes shift 4
                // and pixel 1 takes shift 0; at 1 bit, pixel 0 is bit 7.
                const int shift = 8 - bits * (x % per_byte + 1);
                dst[x / per_byte] |= static_cast<std::uint8_t>(idx << shift);
            }
        }
        }
    }
    return out;
}

void Bitmap::ImportDib(const std::uint8_t* data, std::size_t size) {
    const auto stride = static_cast<std::size_t>(DibStride());
    Flush();
    for (int y = 0; y < m_height; ++y) {
        const std::size_t off = stride * static_cast<std::size_t>(y);
        // Rows beyond the end of the buffer keep their current pixels.
        if (off >= size) break;
        const std::size_t avail = std::min(stride, size - off);
        const std::uint8_t* src = data + off;
        Pixel* row = Row(m_height - 1 - y);
        switch (m_bit_count) {
        case 32:
            // Only whole pixels are copied, and the alpha bytes are taken from the data as they
            // are.
            std::memcpy(row, src, std::min<std::size_t>(avail, static_cast<std::size_t>(m_width) * 4) & ~std::size_t{3});
            break;
        case 24:
            for (int x = 0; x < m_width && static_cast<std::size_t>(3 * x + 2) < avail; ++x)
                row[x] = 0xFF000000u | (Pixel{src[3 * x + 2]} << 16) | (Pixel{src[3 * x + 1]} << 8) | src[3 * x];
            break;
        case 16:
            for (int x = 0; x < m_width && static_cast<std::size_t>(2 * x + 1) < avail; ++x) {
                const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
                const unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
                // Each 5-bit channel widens to 8 bits by repeating its top bits, so 31 becomes 255
                // and 0 stays 0.
                row[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                         ((b << 3) | (b >> 2));
            }
            break;
        default: {
            const int bits = m_bit_count;
            const int per_byte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < m_width; ++x) {
                const std::size_t bi = static_cast<std::size_t>(x / per_byte);
                if (bi >= avail) break;
                const int shift = 8 - bits * (x % per_byte + 1);
                // The index can reach at most 2^bits - 1, which is always inside the colour table.
                const int idx = (src[bi] >> shift) & mask;
                row[x] = m_palette[static_cast<std::size_t>(idx)] | 0xFF000000u;
            }
        }
        }
    }
    MarkDirty();
}

std::vector<Pixel> GreyPalette(int bit_count) {
    const int n = 1 << bit_count;
    std::vector<Pixel> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<Pixel>(std::nearbyint(i * 255.0 / (n - 1)));
        p[static_cast<std::size_t>(i)] = (v << 16) | (v << 8) | v;
    }
    return p;
}

}  // namespace gdi
