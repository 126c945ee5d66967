#pragma once
// Text on device contexts through pango, with the DC's selected font, text colour
// and background mode. Text is UTF-8.
#include <string_view>

#include "platform/gdi/Dc.h"

namespace gdi {

// Draws (or with DT_CALCRECT only measures) text in a rectangle, honouring DT_CENTER,
// DT_RIGHT, DT_VCENTER and DT_BOTTOM (single-line only, as GDI), DT_WORDBREAK,
// DT_SINGLELINE, DT_NOCLIP and DT_NOPREFIX (without it "&&" shows "&" and a lone "&"
// is dropped). With DT_CALCRECT the rectangle becomes the text's extent: right =
// left + widest line, bottom = top + height. Returns the text height.
int DrawText(Dc& dc, std::string_view text, Rect& rc, std::uint32_t flags);

// Writes text with its top-left corner at (x, y), rotated by the font's escapement.
void TextOut(Dc& dc, int x, int y, std::string_view text);

// Width and height of one line of text in the DC's font.
struct Size {
    int cx = 0;
    int cy = 0;
};
Size TextExtent(const Dc& dc, std::string_view text);

}  // namespace gdi
