/*
 * Holds a 24-bit bitmap in a memory DC of its own. Pixels come in through Create,
 * CreateFromPicture or LoadPictureBlt, and they leave through PaintPicture or as new objects made
 * by Crop, clsIDib and Resample. All of these go through block copies, except a resize to a
 * different size, which computes each pixel by bilinear weighting. Width and Height read 0 until
 * Create succeeds, so a negative copy size then copies nothing.
 */
#include "ui/graphics/cDIBSection.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Draw.h"
#include "ui/graphics/Redondeo.h"

namespace ui::graphics {

bool cDIBSection::Create(std::int32_t w, std::int32_t h) {
    // The old bitmap is dropped first, so a failed Create leaves the section empty rather than
    // keeping the old picture.
    ClearUp();
    auto b = gdi::Bitmap::Create(w, h, 24);
    if (!b) return false;
    m_dc.SelectBitmap(std::move(b));
    return true;
}

void cDIBSection::CreateFromPicture(const std::shared_ptr<gdi::Bitmap>& pic) {
    if (!pic || !Create(pic->Width(), pic->Height())) return;
    gdi::Dc temp(pic);
    LoadPictureBlt(temp, 0, 0, -1, -1, gdi::SRCCOPY);
}

void cDIBSection::LoadPictureBlt(const gdi::Dc& src, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                                 std::uint32_t rop) {
    // A negative size means this section's own size, not the source's.
    if (sw < 0) sw = Width();
    if (sh < 0) sh = Height();
    gdi::BitBlt(m_dc, 0, 0, sw, sh, src, sx, sy, rop);
}

void cDIBSection::PaintPicture(gdi::Dc& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::int32_t sx, std::int32_t sy, std::uint32_t rop) const {
    if (w < 0) w = Width();
    if (h < 0) h = Height();
    gdi::BitBlt(dst, x, y, w, h, m_dc, sx, sy, rop);
}

std::unique_ptr<cDIBSection> cDIBSection::Crop(std::int32_t left, std::int32_t top, std::int32_t& width,
                                               std::int32_t& height) const {
    // The requested size is capped at this section's size and written back through the references;
    // the left and top offsets are not taken into account.
    if (width > Width()) width = Width();
    if (height > Height()) height = Height();
    auto out = std::make_unique<cDIBSection>();
    out->Create(width, height);
    PaintPicture(out->hdc(), 0, 0, width, height, left, top, gdi::SRCCOPY);
    return out;
}

IdibPtr cDIBSection::clsIDib() const {
    auto dib = std::make_shared<graphics::clsIDib>();
    dib->Create(Width(), Height(), false, false, 24, gdi::kNoColor, 0);
    // The image is made 24-bit and unfilled, and the pixels are copied only when it has a bitmap.
    if (dib->Pixels()) PaintPicture(dib->hdc(), 0, 0, -1, -1, 0, 0, gdi::SRCCOPY);
    return dib;
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(std::int32_t nh, std::int32_t nw) const {
    auto out = std::make_unique<cDIBSection>();
    // A failed Create returns an empty section; an unchanged size is a plain copy with no
    // resampling.
    if (!out->Create(nw, nh)) return out;
    if (nw == Width() && nh == Height()) {
        out->LoadPictureBlt(m_dc, 0, 0, -1, -1, gdi::SRCCOPY);
        return out;
    }
    const gdi::Bitmap* s = m_dc.Surface();
    gdi::Bitmap* d = out->m_dc.Surface();
    if (!s) return out;
    const std::int32_t W = s->Width(), H = s->Height();
    // The scale uses W - 1, so sample points stay below the last column. For example, W = 101 and
    // nw = 50 give xs = 2, and x = 49 samples 98, with its neighbour at 99.
    const float xs = static_cast<float>(W - 1) / static_cast<float>(nw);
    const float ys = static_cast<float>(H - 1) / static_cast<float>(nh);
    s->Flush();
    d->Flush();
    // Rows are addressed bottom-up in both bitmaps, which keeps the picture upright.
    for (std::int32_t y = 0; y < nh; ++y) {
        const float fy = static_cast<float>(y) * ys;
        const std::int32_t iy = static_cast<std::int32_t>(std::floor(fy));
        const float dy = fy - static_cast<float>(iy);
        // A source narrower or lower than 2 pixels repeats its edge instead of reading
        // past it.
        const gdi::Pixel* r0 = s->Row(H - 1 - std::min(iy, H - 1));
        const gdi::Pixel* r1 = s->Row(H - 1 - std::min(iy + 1, H - 1));
        gdi::Pixel* out_row = d->Row(nh - 1 - y);
        for (std::int32_t x = 0; x < nw; ++x) {
            const float fx = static_cast<float>(x) * xs;
            const std::int32_t ix = static_cast<std::int32_t>(std::floor(fx));
            const float dx = fx - static_cast<float>(ix);
            // Neighbours are clamped to the last column, so a source 1 pixel wide repeats that
            // column.
            const std::int32_t x0 = std::min(ix, W - 1), x1 = std::min(ix + 1, W - 1);
            // The top byte starts fully set, and each of the three low bytes is ORed in below.
            gdi::Pixel px = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                auto ch = [c](gdi::Pixel p) { return static_cast<float>((p >> (8 * c)) & 0xFF); };
                // Each channel is blended vertically in both columns and rounded to even, and then
                // blended horizontally and rounded again.
                const float left = static_cast<float>(RedondearPar(ch(r0[x0]) * (1 - dy) + ch(r1[x0]) * dy));
                const float right = static_cast<float>(RedondearPar(ch(r0[x1]) * (1 - dy) + ch(r1[x1]) * dy));
                const int v = std::clamp(RedondearPar(left * (1 - dx) + right * dx), 0, 255);
                px |= static_cast<gdi::Pixel>(v) << (8 * c);
            }
            out_row[x] = px;
        }
    }
    d->MarkDirty();
    return out;
}

}  // namespace ui::graphics
