// Device-context plumbing of the drawing module: pictures made from DCs, memory DCs
// for a rectangle, and plain, transparent and masked bitmap copies.
#include "platform/gdi/Draw.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

void Tamano_Bitmap(const Picture& bitmap, std::int32_t& w, std::int32_t& h, std::int32_t& bits) {
    if (!bitmap) {
        w = h = bits = 0;
        return;
    }
    w = bitmap->Width();
    h = bitmap->Height();
    bits = bitmap->BitCount();
}

Picture Picture_Desde_DC(std::int32_t w, std::int32_t h, const gdi::Dc& dc, std::int32_t bits) {
    if (w <= 0) return nullptr;
    // 8 bits take the shared grey table; 1 bit black and white; anything else a
    // true-colour bitmap like the DC's.
    const int depth = bits == 8 ? 8 : (bits == 1 ? 1 : 24);
    auto b = gdi::Bitmap::Create(w, h, depth);
    if (!b) return nullptr;
    if (depth <= 8) b->SetPalette(gdi::GreyPalette(depth));
    gdi::Dc temp(b);
    gdi::BitBlt(temp, 0, 0, w, h, dc, 0, 0, gdi::SRCCOPY);
    return b;
}

Picture Picture_Nueva_24Bits(std::int32_t w, std::int32_t h) {
    if (w <= 0) return nullptr;
    return gdi::Bitmap::Create(w, h, 24);
}

std::unique_ptr<gdi::Dc> DC_Memoria_Desde_Rect(const gdi::Dc* dc, const Rect& r, bool no_copy) {
    auto mem = std::make_unique<gdi::Dc>(gdi::Bitmap::Create(r.right - r.left + 1, r.bottom - r.top + 1, 24));
    if (!no_copy && dc)
        gdi::BitBlt(*mem, 0, 0, r.right - r.left + 1, r.bottom - r.top + 1, *dc, r.left, r.top, gdi::SRCCOPY);
    return mem;
}

void Volcar_DC_Memoria(std::unique_ptr<gdi::Dc>& mem, gdi::Dc& dc, const Rect& r, bool free) {
    if (!mem) return;
    gdi::BitBlt(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, *mem, 0, 0, gdi::SRCCOPY);
    if (free) mem.reset();
}

void Pintar_Bitmap(gdi::Dc& dc, std::int32_t x, std::int32_t y, const Picture& bitmap, std::int32_t sx,
                   std::int32_t sy, std::int32_t w, std::int32_t h) {
    if (!bitmap) return;
    if (w <= 0) w = bitmap->Width();
    if (h <= 0) h = bitmap->Height();
    gdi::Dc src(bitmap);
    gdi::BitBlt(dc, x, y, w, h, src, sx, sy, gdi::SRCCOPY);
}

void Pintar_Transparente(gdi::Dc& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         const gdi::Dc& src, std::int32_t sx, std::int32_t sy, ColorRef transparent) {
    if (transparent == gdi::kNoColor) transparent = gdi::GetPixel(src, 0, 0);
    gdi::TransparentCopy(dst, x, y, w, h, src, sx, sy, transparent);
}

void Pintar_Bitmap_Mascara(gdi::Dc& dc, std::int32_t x, std::int32_t y, const Picture& bitmap) {
    if (!bitmap) return;
    gdi::Dc src(bitmap);
    gdi::TransparentCopy(dc, x, y, bitmap->Width(), bitmap->Height(), src, 0, 0, 0xFFFFFF);
}

}  // namespace ui::graphics::modTiposGraficos
