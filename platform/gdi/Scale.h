#pragma once
// Drawing a picture scaled with an overall opacity, smoothed (bicubic-like) or by
// nearest pixel: the drawing of pictures with alpha onto device contexts.
#include "platform/gdi/Dc.h"

namespace gdi {

// Draws the source rectangle of `src` (straight alpha at 32 bits, opaque otherwise)
// into the destination rectangle of `dst`, source over. A 32-bit destination is read
// and left as straight alpha. False when a rectangle is empty.
bool DrawBitmapScaled(Dc& dst, const Rect& dst_rect, const Bitmap& src, const Rect& src_rect, std::uint8_t opacity,
                      bool high_quality);

}  // namespace gdi
