/*
 * Manages the off-screen buffer. Inicializar creates its bitmap once, and every later call resizes
 * and clears it. Each drawing member first checks Valido and does nothing without a bitmap. Every
 * font change goes through FontViaTLF, which applies the stored angle.
 */
#include "ui/graphics/clsIDCData.h"

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {

void clsIDCData::Inicializar(std::int32_t w, std::int32_t h, gdi::WindowHandle hwnd) {
    // Re-initialising keeps the window handle from the first call.
    if (Valido()) {
        Resize(w, h, 0);
        CLS(0);
        return;
    }
    m_hwnd = hwnd;
    m_width = w;
    m_height = h;
    auto b = gdi::Bitmap::Create(w, h, 24);
    if (!b) return;  // the buffer stays unusable; every drawing member does nothing
    m_dc.SelectBitmap(std::move(b));
}

std::int32_t clsIDCData::BytesPerScanLine() const {
    // Three bytes per pixel are rounded up to a multiple of 4 in 64 bits. For example, width 5
    // gives 15, and the stride is 16.
    const std::int64_t v = (3LL * m_width + 3) & ~std::int64_t{3};
    if (v > INT32_MAX) vb::Raise(vb::err::kOverflow);
    return static_cast<std::int32_t>(v);
}

void clsIDCData::CLS(gdi::ColorRef c) {
    if (!Valido()) return;
    gdi::FillRect(m_dc, {0, 0, m_width, m_height}, c);
}

void clsIDCData::Resize(std::int32_t w, std::int32_t h, gdi::ColorRef back) {
    if (!Valido()) return;
    // A size below 1 keeps that dimension, and an unchanged size returns without making a new
    // bitmap.
    const std::int32_t nw = w < 1 ? m_width : w, nh = h < 1 ? m_height : h;
    if (nw == m_width && nh == m_height) return;
    auto b = gdi::Bitmap::Create(nw, nh, 24);
    if (!b) return;
    gdi::Dc temp(b);
    // The new bitmap is filled first and the old content is copied over its top left, so only the
    // added area keeps tmpBackColor.
    modTiposGraficos::Rellenar_Rect(temp, {0, 0, w, h}, back, 0);
    gdi::BitBlt(temp, 0, 0, m_width, m_height, m_dc, 0, 0, gdi::SRCCOPY);
    // temp lets go of the bitmap before m_dc takes it over.
    temp.SelectBitmap(nullptr);
    m_dc.SelectBitmap(std::move(b));
    m_width = nw;
    m_height = nh;
}

void clsIDCData::FontViaTLF(const gdi::LogFont& lf) {
    if (!Valido()) return;
    m_font = lf;
    // The escapement is set in tenths of a degree, so an angle of 45 becomes 450.
    m_font.escapement = m_angulo * 10;
    m_dc.SelectFont(m_font);
}

void clsIDCData::Font(const gdi::StdFont* f) {
    if (!Valido() || !f) return;
    gdi::LogFont lf;
    modTiposGraficos::Fuente_A_LOGFONT(*f, m_dc, lf);
    FontViaTLF(lf);
}

std::unique_ptr<clsIDCData> clsIDCData::Clonar() const {
    auto c = std::make_unique<clsIDCData>();
    c->Inicializar(m_width, m_height, m_hwnd);
    gdi::BitBlt(c->m_dc, 0, 0, m_width, m_height, m_dc, 0, 0, gdi::SRCCOPY);
    c->key = key;
    // The font is copied before the angle, so it is selected with the clone's initial angle of 0;
    // the angle only affects fonts selected later.
    c->FontViaTLF(m_font);
    c->LeftPx = LeftPx;
    c->TopPx = TopPx;
    c->DSTLeftPx = DSTLeftPx;
    c->DSTTopPx = DSTTopPx;
    c->DSTHeightPx = DSTHeightPx;
    c->DSTWidthPx = DSTWidthPx;
    c->FRMLeftPx = FRMLeftPx;
    c->FRMTopPx = FRMTopPx;
    c->FontAngulo(m_angulo);
    return c;
}

}  // namespace ui::graphics
