// Device-context plumbing of the drawing module: pictures made from DCs, memory DCs
// for a rectangle, and plain, transparent and masked bitmap copies.
#include <algorithm>

#include "platform/gdi/Draw.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

// A null picture reports 0 for all three values.
void Tamano_Bitmap(const Picture& bitmap, std::int32_t& w, std::int32_t& h, std::int32_t& bits) {
    if (!bitmap) {
        w = h = bits = 0;
        return;
    }
    w = bitmap->Width();
    h = bitmap->Height();
    bits = bitmap->BitCount();
}

// Only the size, stride, plane and bit fields are filled; a null picture returns the default-built
// struct.
DatosBitmap Datos_Bitmap(const Picture& bitmap) {
    DatosBitmap d;
    if (!bitmap) return d;
    d.bmWidth = bitmap->Width();
    d.bmHeight = bitmap->Height();
    d.bmWidthBytes = static_cast<std::int32_t>(bitmap->DibStride());
    d.bmPlanes = 1;
    d.bmBitsPixel = static_cast<std::int16_t>(bitmap->BitCount());
    return d;
}

// The DC is copied into an 8-bit bitmap with a grey palette. A width of 0 or less, or a failed
// creation, gives null; the height is not checked.
Picture Picture_Desde_DC_8Bits(std::int32_t w, std::int32_t h, const gdi::Dc& dc) {
    if (w <= 0) return nullptr;
    auto b = gdi::Bitmap::Create(w, h, 8);
    if (!b) return nullptr;
    b->SetPalette(gdi::GreyPalette(8));
    gdi::Dc temp(b);
    gdi::BitBlt(temp, 0, 0, w, h, dc, 0, 0, gdi::SRCCOPY);
    return b;
}

Picture Picture_Desde_DC_1Bit(std::int32_t w, std::int32_t h, const gdi::Dc& dc) {
    if (w <= 0) return nullptr;
    auto b = gdi::Bitmap::Create(w, h, 1);
    if (!b) return nullptr;
    // A colour-to-monochrome copy sets the bits of pixels equal to the source's
    // background colour, which is made white for it: only exact white stays white.
    b->SetPalette(gdi::GreyPalette(1));
    // Flush on the source before reading and MarkDirty on the result after writing frame the
    // direct pixel access. Only the overlap of both sizes is written.
    const gdi::Bitmap* s = dc.Surface();
    if (s) {
        s->Flush();
        for (int y = 0; y < std::min(h, s->Height()); ++y)
            for (int x = 0; x < std::min(w, s->Width()); ++x)
                b->Set(x, y, gdi::ColorOf(s->At(x, y)) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u);
    }
    b->MarkDirty();
    return b;
}

// 8 and 1 get their own converters, and any other bit count gives a 24-bit copy.
Picture Picture_Desde_DC(std::int32_t w, std::int32_t h, const gdi::Dc& dc, std::int32_t bits) {
    if (w <= 0) return nullptr;
    if (bits == 8) return Picture_Desde_DC_8Bits(w, h, dc);
    if (bits == 1) return Picture_Desde_DC_1Bit(w, h, dc);
    auto b = gdi::Bitmap::Create(w, h, 24);
    if (!b) return nullptr;
    gdi::Dc temp(b);
    gdi::BitBlt(temp, 0, 0, w, h, dc, 0, 0, gdi::SRCCOPY);
    return b;
}

Picture Picture_Nueva_24Bits(std::int32_t w, std::int32_t h) {
    if (w <= 0) return nullptr;
    return gdi::Bitmap::Create(w, h, 24);
}

// The memory DC covers the inclusive rect, hence the +1 on each side. The copy from dc is skipped
// when no_copy is set or dc is null, leaving the new bitmap as created.
std::unique_ptr<gdi::Dc> DC_Memoria_Desde_Rect(const gdi::Dc* dc, const Rect& r, bool no_copy) {
    auto mem = std::make_unique<gdi::Dc>(gdi::Bitmap::Create(r.right - r.left + 1, r.bottom - r.top + 1, 24));
    if (!no_copy && dc)
        gdi::BitBlt(*mem, 0, 0, r.right - r.left + 1, r.bottom - r.top + 1, *dc, r.left, r.top, gdi::SRCCOPY);
    return mem;
}

// Copies back to r's top-left. With free set, the caller's pointer is reset, so it must not be
// used afterwards.
void Volcar_DC_Memoria(std::unique_ptr<gdi::Dc>& mem, gdi::Dc& dc, const Rect& r, bool free) {
    if (!mem) return;
    gdi::BitBlt(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, *mem, 0, 0, gdi::SRCCOPY);
    if (free) mem.reset();
}

void Liberar_DC_Memoria(std::unique_ptr<gdi::Dc>& mem) { mem.reset(); }

void Liberar_Bitmap_DC(gdi::Dc& dc) { dc.SelectBitmap(nullptr); }

void Seleccionar_DIB_24Bits(gdi::Dc& dc, std::int32_t w, std::int32_t h) {
    dc.SelectBitmap(gdi::Bitmap::Create(w, h, 24));
}

namespace {
// One process-wide DC slot. Seleccionar_Bitmap_DC_Global replaces its contents each time, and the
// two functions after it test both that it exists and that it has a surface.
std::unique_ptr<gdi::Dc>& DcGlobal() {
    static std::unique_ptr<gdi::Dc> dc;
    return dc;
}
}  // namespace

gdi::Dc& Seleccionar_Bitmap_DC_Global(const Picture& bitmap) {
    DcGlobal() = std::make_unique<gdi::Dc>(bitmap);
    return *DcGlobal();
}

void Liberar_DC_Global() {
    if (DcGlobal() && DcGlobal()->Surface()) DcGlobal().reset();
}

bool DC_Global_En_Uso() { return DcGlobal() && DcGlobal()->Surface(); }

// A width or height of 0 or less means the bitmap's full size. A null picture or a DIB without
// pixels draws nothing.
void Pintar_Bitmap_En_Idib(clsIDib& dib, std::int32_t x, std::int32_t y, const Picture& bitmap, std::int32_t sx,
                           std::int32_t sy, std::int32_t w, std::int32_t h) {
    if (!bitmap || !dib.Pixels()) return;
    if (w <= 0) w = bitmap->Width();
    if (h <= 0) h = bitmap->Height();
    gdi::Dc src(bitmap);
    gdi::BitBlt(dib.hdc(), x, y, w, h, src, sx, sy, gdi::SRCCOPY);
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
    // With no colour given, the source's top-left pixel, at (0, 0) and not at (sx, sy), is the
    // transparent colour.
    if (transparent == gdi::kNoColor) transparent = gdi::GetPixel(src, 0, 0);
    gdi::TransparentCopy(dst, x, y, w, h, src, sx, sy, transparent);
}

void Pintar_Bitmap_Mascara(gdi::Dc& dc, std::int32_t x, std::int32_t y, const Picture& bitmap) {
    if (!bitmap) return;
    gdi::Dc src(bitmap);
    // White is the transparent colour, so only non-white pixels of the picture reach dc.
    gdi::TransparentCopy(dc, x, y, bitmap->Width(), bitmap->Height(), src, 0, 0, 0xFFFFFF);
}

}  // namespace ui::graphics::modTiposGraficos
