#pragma once
// Pixel drawing on device contexts with exact, unsmoothed results: fills, rounded
// regions, 1-pixel lines, block transfers with raster operations, stretching and
// per-pixel alpha blending. Rectangles are right/bottom-exclusive, as in GDI.
//
// Colour writes into a 32-bit bitmap leave alpha 0 (GDI ignores the alpha byte);
// copies between two 32-bit bitmaps carry all four bytes. Palette bitmaps keep
// only colours of their table (nearest entry).
#include "platform/gdi/Dc.h"

namespace gdi {

void FillRect(Dc& dc, const Rect& r, ColorRef color);
// The region of a rounded rectangle (corner ellipse ew x eh) filled with a colour.
void FillRoundRect(Dc& dc, const Rect& r, int ew, int eh, ColorRef color);
// A rounded rectangle with a 1-pixel outline in pen and the inside in brush
// (kNoColor: hollow). Both bounds exclusive, as RoundRect.
void RoundRect(Dc& dc, const Rect& r, int ew, int eh, ColorRef pen, ColorRef brush);
void Rectangle(Dc& dc, const Rect& r, ColorRef pen, ColorRef brush);
// From the current position to (x, y), the last pixel excluded; moves the position.
void LineTo(Dc& dc, int x, int y, ColorRef pen);
void SetPixel(Dc& dc, int x, int y, ColorRef color);
// kNoColor outside the bitmap.
ColorRef GetPixel(const Dc& dc, int x, int y);

// Source and destination may be the same DC; the source is read before writing.
// A null src is allowed for BLACKNESS, WHITENESS and DSTINVERT.
bool BitBlt(Dc& dst, int x, int y, int w, int h, const Dc* src, int sx, int sy, std::uint32_t rop);
inline bool BitBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, std::uint32_t rop) {
    return BitBlt(dst, x, y, w, h, &src, sx, sy, rop);
}
// Nearest-pixel stretch; negative sizes mirror.
bool StretchBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);
// Source over destination with the source's premultiplied alpha scaled by constant
// alpha (0 to 255); a source without 32 bits counts as opaque. Fails (false) when the
// source rectangle leaves the source bitmap or a size is not positive.
bool AlphaBlend(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint8_t constant_alpha);
// Copies the source rectangle, leaving the destination unchanged wherever the source
// pixel has the colour `transparent`.
void TransparentCopy(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, ColorRef transparent);

}  // namespace gdi
