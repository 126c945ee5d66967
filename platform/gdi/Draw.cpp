/*
 * Software drawing on a Dc's bitmap. Each operation clips to the bitmap and works on its pixels
 * between Flush and Finish. Afterwards a palette bitmap is quantized to its colour table, and a
 * bitmap below 32 bits stays opaque. Fills and outlines compute one horizontal span per row, and
 * lines step with Bresenham from the DC's pen position. The blits copy the source area first, or
 * order their rows, so that source and destination may be one bitmap; then they apply a raster
 * operation or a blend. A DC without a bitmap draws nothing.
 */
#include "platform/gdi/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace gdi {
namespace {

// The pixel a colour write leaves in a bitmap of this depth.
inline Pixel ColorPixel(const Bitmap& b, ColorRef c) {
    // Alpha is 0 at 32 bits, matching new DIB pixels, and 255 elsewhere, the opaque form Bitmap
    // keeps for other depths.
    return PixelFrom(c, b.BitCount() == 32 ? 0 : 255);
}

struct Clip {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Clip ClipTo(const Bitmap& b, const Rect& r) {
    // Right and bottom are exclusive; the result may be empty or inverted, which Empty reports.
    return {std::max(0, r.left), std::max(0, r.top), std::min(b.Width(), r.right), std::min(b.Height(), r.bottom)};
}

void FillSpan(Bitmap& b, int y, int x0, int x1, Pixel p) {
    if (y < 0 || y >= b.Height()) return;
    x0 = std::max(0, x0);
    x1 = std::min(b.Width(), x1);
    if (x0 >= x1) return;
    Pixel* row = b.Row(y);
    std::fill(row + x0, row + x1, p);
}

void Finish(Bitmap& b, const Rect& area) {
    // On palette bitmaps the written area is snapped back to table colours; Normalize clips the
    // area itself.
    if (b.HasPalette()) b.Normalize(area);
    b.MarkDirty();
}

// Horizontal inset of a rounded-rectangle row: how far the corner ellipse keeps
// the row's span from the side, for a row whose centre lies `dy` from the ellipse
// centre line (dy <= 0: on or past the straight part).
int CornerInset(double dy, double a, double rb) {
    if (dy <= 0 || rb <= 0) return 0;
    // The corner ellipse has half-width a and half-height rb, and the inset is a·(1 − √(1 − t²)).
    // For example, a = rb = 4 and dy = 2 give t = 0.5 and an inset of 0.54, rounded to 1.
    const double t = dy / rb;
    // Past the ellipse's reach the row is pulled in by the full half-width.
    if (t >= 1) return static_cast<int>(std::lround(a));
    return static_cast<int>(std::lround(a - a * std::sqrt(1.0 - t * t)));
}

// Calls span(y, x0, x1) for every row of a rounded rectangle region.
template <class F>
void RoundRows(const Rect& r, int ew, int eh, F span) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    // Corner sizes larger than the rectangle are cut to it, so a full ellipse is the roundest
    // shape.
    ew = std::clamp(ew, 0, w);
    eh = std::clamp(eh, 0, h);
    const double a = ew / 2.0, rb = eh / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        // Each row is sampled at its vertical centre. For example, with top 0 and rb 4, row 0 lies
        // 3.5 from the centre line.
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < r.top + rb) dy = (r.top + rb) - yc;
        else if (yc > r.bottom - rb) dy = yc - (r.bottom - rb);
        const int inset = CornerInset(dy, a, rb);
        span(y, r.left + inset, r.right - inset);
    }
}

Pixel ApplyRop(std::uint32_t rop, Pixel s, Pixel d) {
    switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return s ^ d;
    case SRCERASE: return s & ~d;
    case NOTSRCCOPY: return ~s;
    case NOTSRCERASE: return ~(s | d);
    case MERGEPAINT: return ~s | d;
    case DSTINVERT: return ~d;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    // Unknown codes copy the source. Results may carry stray alpha bits; the callers mask them
    // off.
    default: return s;
    }
}

}  // namespace

void FillRect(Dc& dc, const Rect& r, ColorRef color) {
    Bitmap* b = dc.Surface();
    if (!b) return;
    const Clip c = ClipTo(*b, r);
    if (c.Empty()) return;
    b->Flush();
    const Pixel p = ColorPixel(*b, color);
    for (int y = c.y0; y < c.y1; ++y) FillSpan(*b, y, c.x0, c.x1, p);
    // Finish gets the unclipped rectangle; Normalize clips it again.
    Finish(*b, r);
}

void FillRoundRect(Dc& dc, const Rect& r, int ew, int eh, ColorRef color) {
    Bitmap* b = dc.Surface();
    if (!b) return;
    b->Flush();
    const Pixel p = ColorPixel(*b, color);
    // RoundRows clips nothing; FillSpan drops rows and columns outside the bitmap.
    RoundRows(r, ew, eh, [&](int y, int x0, int x1) { FillSpan(*b, y, x0, x1, p); });
    Finish(*b, r);
}

void RoundRect(Dc& dc, const Rect& r, int ew, int eh, ColorRef pen, ColorRef brush) {
    Bitmap* b = dc.Surface();
    if (!b) return;
    b->Flush();
    const int rows = r.bottom - r.top;
    if (rows <= 0 || r.right <= r.left) return;
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(rows));
    // Spans are indexed by row offset, so the fill and the outline share one shape.
    RoundRows(r, ew, eh, [&](int y, int x0, int x1) { spans[static_cast<std::size_t>(y - r.top)] = {x0, x1}; });
    if (brush != kNoColor) {
        const Pixel p = ColorPixel(*b, brush);
        for (int i = 0; i < rows; ++i) FillSpan(*b, r.top + i, spans[i].first, spans[i].second, p);
    }
    if (pen != kNoColor) {
        const Pixel p = ColorPixel(*b, pen);
        for (int i = 0; i < rows; ++i) {
            const int y = r.top + i;
            auto [x0, x1] = spans[static_cast<std::size_t>(i)];
            // The top and bottom rows are drawn whole, as the outline's straight edges.
            if (i == 0 || i == rows - 1) {
                FillSpan(*b, y, x0, x1, p);
                continue;
            }
            // The outline joins this row's edge to the neighbours' so that steep corner
            // runs have no gaps.
            const auto& up = spans[static_cast<std::size_t>(i - 1)];
            const auto& dn = spans[static_cast<std::size_t>(i + 1)];
            // The left run reaches from this row's edge to the farther neighbour's edge, and is at
            // least one pixel. For example, this row from 2, the row above from 5 and the row
            // below from 3 set pixels 2 to 4.
            const int lreach = std::max({x0 + 1, up.first, dn.first});
            const int rreach = std::min({x1 - 1, up.second, dn.second});
            // Taking the minimum with x1 keeps a narrow row's run inside its own span.
            FillSpan(*b, y, x0, std::min(lreach, x1), p);
            FillSpan(*b, y, std::max(rreach, x0), x1, p);
        }
    }
    Finish(*b, r);
}

void Rectangle(Dc& dc, const Rect& r, ColorRef pen, ColorRef brush) { RoundRect(dc, r, 0, 0, pen, brush); }

void LineTo(Dc& dc, int x, int y, ColorRef pen) {
    Bitmap* b = dc.Surface();
    // The position moves to the end point even when there is no bitmap.
    int x0 = dc.PosX(), y0 = dc.PosY();
    dc.MoveTo(x, y);
    if (!b) return;
    b->Flush();
    const Pixel p = ColorPixel(*b, pen);
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // The line's bounding box, right and bottom exclusive, for Finish.
    Rect touched{std::min(x0, x), std::min(y0, y), std::max(x0, x) + 1, std::max(y0, y) + 1};
    // The end point itself is never set. For example, a line from (0,0) to (3,0) sets x = 0, 1 and
    // 2.
    while (!(x0 == x && y0 == y)) {
        // Points off the bitmap are skipped, but the walk continues.
        if (x0 >= 0 && y0 >= 0 && x0 < b->Width() && y0 < b->Height()) b->Row(y0)[x0] = p;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
    Finish(*b, touched);
}

void SetPixel(Dc& dc, int x, int y, ColorRef color) {
    Bitmap* b = dc.Surface();
    if (!b || x < 0 || y < 0 || x >= b->Width() || y >= b->Height()) return;
    b->Flush();
    b->Row(y)[x] = ColorPixel(*b, color);
    Finish(*b, {x, y, x + 1, y + 1});
}

ColorRef GetPixel(const Dc& dc, int x, int y) {
    const Bitmap* b = dc.Surface();
    // kNoColor marks an absent bitmap or a point outside it.
    if (!b || x < 0 || y < 0 || x >= b->Width() || y >= b->Height()) return kNoColor;
    b->Flush();
    return ColorOf(b->At(x, y));
}

bool BitBlt(Dc& dst, int x, int y, int w, int h, const Dc* src, int sx, int sy, std::uint32_t rop) {
    Bitmap* d = dst.Surface();
    if (!d || w <= 0 || h <= 0) return false;
    // These three operations ignore the source, so a null source is accepted for them.
    const bool needs_src = !(rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT);
    const Bitmap* s = src ? src->Surface() : nullptr;
    if (needs_src && !s) return false;
    // Clip against the destination and, through the offset, against the source.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, d->Width()), y1 = std::min(y + h, d->Height());
    if (needs_src) {
        // Destination column c reads source column c − x + sx, so x0 ≥ x − sx keeps that column at
        // 0 or more. For example, x = 10 and sx = −3 start at column 13.
        x0 = std::max(x0, x - sx);
        y0 = std::max(y0, y - sy);
        x1 = std::min(x1, x + (s->Width() - sx));
        y1 = std::min(y1, y + (s->Height() - sy));
    }
    // A fully clipped copy still counts as success.
    if (x0 >= x1 || y0 >= y1) return true;
    d->Flush();
    if (s) s->Flush();
    const int cw = x1 - x0;
    // Only a 32-bit to 32-bit straight copy keeps the source alpha; every other path writes colour
    // with the destination's alpha convention.
    const bool carry_alpha = needs_src && d->BitCount() == 32 && s->BitCount() == 32 && rop == SRCCOPY;
    const Pixel alpha_fill = d->BitCount() == 32 ? 0u : 0xFF000000u;
    std::vector<Pixel> line(static_cast<std::size_t>(cw));
    // Rows are taken in an order that never overwrites a source row before it is read
    // when source and destination are the same bitmap.
    const bool same = s == d;
    // Each source row goes through line before writing, which also covers a horizontal overlap
    // within the row.
    const bool upward = same && (sy < y);
    for (int i = 0; i < y1 - y0; ++i) {
        const int yy = upward ? (y1 - 1 - i) : (y0 + i);
        Pixel* drow = d->Row(yy);
        if (needs_src) {
            const Pixel* srow = s->Row(yy - y + sy);
            std::copy(srow + (x0 - x + sx), srow + (x0 - x + sx) + cw, line.begin());
        }
        if (rop == SRCCOPY) {
            // The common case: a straight copy, alpha as the destination keeps it.
            if (carry_alpha) {
                std::copy(line.begin(), line.end(), drow + x0);
            } else {
                for (int k = 0; k < cw; ++k) drow[x0 + k] = (line[static_cast<std::size_t>(k)] & 0xFFFFFFu) | alpha_fill;
            }
            continue;
        }
        for (int k = 0; k < cw; ++k) {
            const Pixel dv = drow[x0 + k];
            if (carry_alpha) {
                drow[x0 + k] = line[static_cast<std::size_t>(k)];
                continue;
            }
            const Pixel sv = needs_src ? line[static_cast<std::size_t>(k)] : 0;
            drow[x0 + k] = (ApplyRop(rop, sv, dv) & 0xFFFFFFu) | alpha_fill;
        }
    }
    Finish(*d, {x0, y0, x1, y1});
    return true;
}

bool StretchBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
    Bitmap* d = dst.Surface();
    const Bitmap* s = src.Surface();
    if (!d || !s || w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    // Equal positive sizes are a plain copy.
    if (w == sw && h == sh && w > 0 && h > 0) return BitBlt(dst, x, y, w, h, &src, sx, sy, rop);
    // A copy of the source area first, so that the same DC may be both.
    const int aw = std::abs(sw), ah = std::abs(sh);
    // A negative source size counts back from sx. For example, sx = 10 and sw = −4 take columns 7
    // to 10, read mirrored.
    const int ax = sw < 0 ? sx + sw + 1 : sx, ay = sh < 0 ? sy + sh + 1 : sy;
    s->Flush();
    // Source pixels outside the bitmap stay 0 in the copy.
    std::vector<Pixel> area(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah), 0);
    for (int j = 0; j < ah; ++j) {
        const int yy = ay + j;
        if (yy < 0 || yy >= s->Height()) continue;
        for (int i = 0; i < aw; ++i) {
            const int xx = ax + i;
            if (xx >= 0 && xx < s->Width()) area[static_cast<std::size_t>(j) * aw + i] = s->Row(yy)[xx];
        }
    }
    // The picture is flipped when exactly one of the two widths, or of the two heights, is
    // negative.
    const bool mirror_x = (w < 0) != (sw < 0), mirror_y = (h < 0) != (sh < 0);
    const int aw_dst = std::abs(w), ah_dst = std::abs(h);
    const int dx0 = w < 0 ? x + w + 1 : x, dy0 = h < 0 ? y + h + 1 : y;
    const bool carry_alpha = d->BitCount() == 32 && s->BitCount() == 32 && rop == SRCCOPY;
    const Pixel alpha_fill = d->BitCount() == 32 ? 0u : 0xFF000000u;
    d->Flush();
    for (int j = 0; j < ah_dst; ++j) {
        const int yy = dy0 + j;
        if (yy < 0 || yy >= d->Height()) continue;
        // Nearest-neighbour sampling at pixel centres: row j takes source row floor((2j + 1)·ah /
        // (2·ah_dst)). For example, shrinking 4 rows to 2 takes rows 1 and 3.
        int sj = static_cast<int>((static_cast<long long>(2 * j + 1) * ah) / (2LL * ah_dst));
        if (mirror_y) sj = ah - 1 - sj;
        Pixel* drow = d->Row(yy);
        for (int i = 0; i < aw_dst; ++i) {
            const int xx = dx0 + i;
            if (xx < 0 || xx >= d->Width()) continue;
            int si = static_cast<int>((static_cast<long long>(2 * i + 1) * aw) / (2LL * aw_dst));
            if (mirror_x) si = aw - 1 - si;
            const Pixel sv = area[static_cast<std::size_t>(sj) * aw + si];
            // Other raster operations are applied per pixel against the current destination.
            drow[xx] = carry_alpha ? sv : ((ApplyRop(rop, sv, drow[xx]) & 0xFFFFFFu) | alpha_fill);
        }
    }
    Finish(*d, {dx0, dy0, dx0 + aw_dst, dy0 + ah_dst});
    return true;
}

bool AlphaBlend(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint8_t constant_alpha) {
    Bitmap* d = dst.Surface();
    const Bitmap* s = src.Surface();
    if (!d || !s || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    // The source area must lie inside the source bitmap; the destination is instead clipped per
    // pixel.
    if (sx < 0 || sy < 0 || sx + sw > s->Width() || sy + sh > s->Height()) return false;
    s->Flush();
    d->Flush();
    const bool src_alpha = s->BitCount() == 32;
    const bool dst_alpha = d->BitCount() == 32;
    const unsigned ca = constant_alpha;
    std::vector<Pixel> copy;
    const Bitmap* from = s;
    if (s == d) {  // blending a bitmap onto itself reads a snapshot
        copy.resize(static_cast<std::size_t>(sw) * sh);
        for (int j = 0; j < sh; ++j) std::copy(s->Row(sy + j) + sx, s->Row(sy + j) + sx + sw, copy.begin() + static_cast<std::ptrdiff_t>(j) * sw);
        from = nullptr;
    }
    for (int j = 0; j < h; ++j) {
        const int yy = y + j;
        if (yy < 0 || yy >= d->Height()) continue;
        // Equal sizes map one to one; otherwise rows and columns are sampled at centres, as in
        // StretchBlt.
        const int sj = (sw == w && sh == h) ? j : static_cast<int>((static_cast<long long>(2 * j + 1) * sh) / (2LL * h));
        Pixel* drow = d->Row(yy);
        for (int i = 0; i < w; ++i) {
            const int xx = x + i;
            if (xx < 0 || xx >= d->Width()) continue;
            const int si = (sw == w && sh == h) ? i : static_cast<int>((static_cast<long long>(2 * i + 1) * sw) / (2LL * w));
            Pixel sv = from ? from->Row(sy + sj)[sx + si] : copy[static_cast<std::size_t>(sj) * sw + si];
            // A source without alpha counts as opaque.
            if (!src_alpha) sv |= 0xFF000000u;
            // The constant alpha scales the source alpha with rounding. For example, source alpha
            // 255 with constant 128 gives (255·128 + 127) / 255 = 128.
            const unsigned sa = ((sv >> 24) * ca + 127) / 255;
            const unsigned inv = 255 - sa;
            const Pixel dv = drow[xx];
            Pixel out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // Source colours are treated as premultiplied. Each channel is source·ca/255 plus
                // destination·(255 − sa)/255, capped at 255.
                const unsigned sc = (((sv >> shift) & 0xFF) * ca + 127) / 255;
                const unsigned dc = (dv >> shift) & 0xFF;
                out |= static_cast<Pixel>(std::min(255u, sc + (dc * inv + 127) / 255)) << shift;
            }
            // A destination without alpha stays opaque.
            const unsigned da = dst_alpha ? std::min(255u, sa + (((dv >> 24) * inv + 127) / 255)) : 255u;
            drow[xx] = out | (static_cast<Pixel>(da) << 24);
        }
    }
    Finish(*d, {x, y, x + w, y + h});
    return true;
}

void TransparentCopy(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, ColorRef transparent) {
    Bitmap* d = dst.Surface();
    const Bitmap* s = src.Surface();
    if (!d || !s || w <= 0 || h <= 0) return;
    s->Flush();
    // Source pixels are gathered into a copy first, so source and destination may be the same
    // bitmap.
    std::vector<Pixel> area(static_cast<std::size_t>(w) * h, 0);
    std::vector<char> take(area.size(), 0);
    for (int j = 0; j < h; ++j) {
        const int yy = sy + j;
        if (yy < 0 || yy >= s->Height()) continue;
        for (int i = 0; i < w; ++i) {
            const int xx = sx + i;
            if (xx < 0 || xx >= s->Width()) continue;
            const Pixel p = s->Row(yy)[xx];
            // Colours are compared without alpha; matching pixels are left out.
            if (ColorOf(p) == (transparent & 0xFFFFFF)) continue;
            area[static_cast<std::size_t>(j) * w + i] = p;
            take[static_cast<std::size_t>(j) * w + i] = 1;
        }
    }
    d->Flush();
    for (int j = 0; j < h; ++j) {
        const int yy = y + j;
        if (yy < 0 || yy >= d->Height()) continue;
        for (int i = 0; i < w; ++i) {
            const int xx = x + i;
            if (xx < 0 || xx >= d->Width() || !take[static_cast<std::size_t>(j) * w + i]) continue;
            // Written with the destination's alpha convention, so source alpha is not carried
            // over.
            d->Row(yy)[xx] = ColorPixel(*d, ColorOf(area[static_cast<std::size_t>(j) * w + i]));
        }
    }
    Finish(*d, {x, y, x + w, y + h});
}

}  // namespace gdi
