/*
 * Draws a rectangle of one bitmap, scaled, into a rectangle of another through cairo, converting
 * between the straight alpha the bitmaps hold and the premultiplied alpha cairo works in. The
 * source area is copied into a temporary premultiplied cairo surface. A 32-bit destination is
 * premultiplied in place over the clipped destination rectangle, painted with the scaled source at
 * the given opacity, then turned back to straight alpha, with pixels the paint left untouched
 * restored exactly from a saved copy.
 */
#include "platform/gdi/Scale.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace gdi {
namespace {

// Scales each colour byte by alpha, with rounding: colour 200 at alpha 128 gives (200*128+127)/255
// = 100. Alpha 0 gives all zero, and opaque pixels pass unchanged.
inline Pixel Premultiply(Pixel p) {
    const unsigned a = p >> 24;
    if (a == 255) return p;
    auto m = [a](unsigned c) { return (c * a + 127) / 255; };
    return (Pixel{a} << 24) | (m((p >> 16) & 0xFF) << 16) | (m((p >> 8) & 0xFF) << 8) | m(p & 0xFF);
}

// The inverse of Premultiply, with rounding and capped at 255; a fully transparent pixel becomes
// 0. The round trip loses precision: 100 at alpha 128 gives (25500+64)/128 = 199, not 200, which
// is why the caller keeps straight copies.
inline Pixel Unpremultiply(Pixel p) {
    const unsigned a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto d = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (Pixel{a} << 24) | (d((p >> 16) & 0xFF) << 16) | (d((p >> 8) & 0xFF) << 8) | d(p & 0xFF);
}

}  // namespace

bool DrawBitmapScaled(Dc& dst, const Rect& dr, const Bitmap& src, const Rect& sr, std::uint8_t opacity,
                      bool high_quality) {
    Bitmap* d = dst.Surface();
    if (!d || dr.Width() <= 0 || dr.Height() <= 0 || sr.Width() <= 0 || sr.Height() <= 0) return false;
    // cairo wants premultiplied pixels: a premultiplied copy of the source area.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sr.Width(), sr.Height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    src.Flush();
    const int sstride = cairo_image_surface_get_stride(s);
    unsigned char* sdata = cairo_image_surface_get_data(s);
    const bool src_alpha = src.BitCount() == 32;
    for (int y = 0; y < sr.Height(); ++y) {
        auto* row = reinterpret_cast<Pixel*>(sdata + static_cast<std::ptrdiff_t>(y) * sstride);
        const int yy = sr.top + y;
        for (int x = 0; x < sr.Width(); ++x) {
            const int xx = sr.left + x;
            Pixel p = 0;
            // Source pixels outside the source bitmap stay 0, fully transparent, so a source
            // rectangle larger than the bitmap draws nothing there.
            if (yy >= 0 && yy < src.Height() && xx >= 0 && xx < src.Width()) p = src.Row(yy)[xx];
            row[x] = src_alpha ? Premultiply(p) : (p | 0xFF000000u);
        }
    }
    cairo_surface_mark_dirty(s);

    const bool dst_alpha = d->BitCount() == 32;
    d->Flush();
    // A 32-bit destination is premultiplied for cairo; pixels the drawing leaves as
    // they were get their exact straight value back afterwards.
    const int cx0 = std::max(0, dr.left), cy0 = std::max(0, dr.top);
    const int cx1 = std::min(d->Width(), dr.right), cy1 = std::min(d->Height(), dr.bottom);
    std::vector<Pixel> before, straight;
    if (dst_alpha && cx0 < cx1 && cy0 < cy1) {
        for (int y = cy0; y < cy1; ++y)
            for (int x = cx0; x < cx1; ++x) {
                straight.push_back(d->Row(y)[x]);
                d->Row(y)[x] = Premultiply(d->Row(y)[x]);
                before.push_back(d->Row(y)[x]);
            }
    }
    d->MarkDirty();
    cairo_t* cr = cairo_create(d->Surface());
    cairo_rectangle(cr, dr.left, dr.top, dr.Width(), dr.Height());
    cairo_clip(cr);
    cairo_translate(cr, dr.left, dr.top);
    cairo_scale(cr, static_cast<double>(dr.Width()) / sr.Width(), static_cast<double>(dr.Height()) / sr.Height());
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_t* pat = cairo_get_source(cr);
    cairo_pattern_set_filter(pat, high_quality ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // PAD repeats the edge pixels, so smoothing at the borders of the source area does not blend
    // in transparent black.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, opacity / 255.0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    d->Flush();
    std::size_t k = 0;
    for (int y = cy0; y < cy1; ++y)
        for (int x = cx0; x < cx1; ++x, ++k) {
            Pixel& p = d->Row(y)[x];
            if (!dst_alpha) p |= 0xFF000000u;
            else p = (p == before[k]) ? straight[k] : Unpremultiply(p);
        }
    d->MarkDirty();
    if (d->HasPalette()) d->Normalize(dr);
    return true;
}

}  // namespace gdi
