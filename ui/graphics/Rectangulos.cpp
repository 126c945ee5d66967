// Rectangle, monitor, fill and text helpers of the drawing module.
#include <algorithm>
#include <sstream>

#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

// All four edges are inclusive, so (right, bottom) counts as inside.
bool Punto_En_Rect(const Rect& r, std::int32_t x, std::int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// Takes r as inclusive and gives its size: {10,10,19,29} becomes {0,0,10,20}.
Rect Rect_En_Origen(const Rect& r) { return {0, 0, r.right - r.left + 1, r.bottom - r.top + 1}; }

// Returns false, leaving r untouched, when there is no window provider or the handle is refused.
// With inclusive, the exclusive right and bottom become the last pixel inside.
bool Rect_Ventana(gdi::WindowHandle hwnd, Rect& r, bool inclusive) {
    gdi::WindowSurface* w = gdi::Windows();
    Rect wr;
    if (!w || !w->WindowRect(hwnd, wr)) return false;
    r = wr;
    if (inclusive) {
        r.right -= 1;
        r.bottom -= 1;
    }
    return true;
}

// Each corner is converted in place. A corner whose conversion fails, or both when there is no
// provider, comes back as given.
Rect Rect_Cliente_A_Pantalla(gdi::WindowHandle hwnd, const Rect& r) {
    Rect out = r;
    if (gdi::WindowSurface* w = gdi::Windows()) {
        w->ClientToScreen(hwnd, out.left, out.top);
        w->ClientToScreen(hwnd, out.right, out.bottom);
    }
    return out;
}

// A failure of Rect_Ventana is ignored: wr stays all zero and r comes back unchanged.
Rect Rect_Relativo_Ventana(gdi::WindowHandle hwnd, const Rect& r) {
    Rect wr{};
    Rect_Ventana(hwnd, wr, true);
    return {r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top};
}

// Writes the count every time, and returns true only for two or more monitors.
bool Varios_Monitores(std::int32_t& count) {
    count = gdi::Monitors().MonitorCount();
    return count >= 2;
}

Rect Area_Monitor_En_Punto(std::int32_t x, std::int32_t y) {
    std::int32_t n = 0;
    const Rect r = Varios_Monitores(n) ? gdi::Monitors().MonitorAt(x, y) : gdi::Monitors().Desktop();
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

void Rellenar_RectRedondeado(gdi::Dc& dc, const Rect& r, ColorRef brush, std::int32_t cw, std::int32_t ch) {
    gdi::FillRoundRect(dc, r, cw, ch, brush);
}

std::string Rect_A_Texto(const Rect& r) {
    return std::to_string(r.left) + ":" + std::to_string(r.top) + ":" + std::to_string(r.right) + ":" +
           std::to_string(r.bottom);
}

// Reads up to four ':'-separated numbers. A part that is missing, is not wholly a number, or is
// out of Int32 range stays 0. Example: "1:2.5:x" gives {1, 2, 0, 0}, since 2.5 rounds half to
// even.
Rect Texto_A_Rect(std::string_view text) {
    std::int32_t v[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const std::size_t end = text.find(':', start);
        const std::string part(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        try {
            std::size_t used = 0;
            const double d = std::stod(part, &used);
            if (used == part.size() && d >= INT32_MIN && d <= INT32_MAX) v[i] = RedondearPar(d);
        } catch (...) {
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {v[0], v[1], v[2], v[3]};
}

// Centres r's size within area along the chosen axes only. A negative position is clamped to 0.
// Example: r 100 wide in an area spanning 0..299 gets left 100 and right 199.
Rect Centrar_Rect(const Rect& r, const Rect& area, bool vertical, bool horizontal) {
    const std::int32_t aw = area.right - area.left + 1, ah = area.bottom - area.top + 1;
    const std::int32_t rw = r.right - r.left + 1, rh = r.bottom - r.top + 1;
    std::int32_t x = RedondearPar(area.left + (aw - rw) / 2.0);
    std::int32_t y = RedondearPar(area.top + (ah - rh) / 2.0);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    Rect out = r;
    if (vertical) {
        out.top = y;
        out.bottom = y + rh - 1;
    }
    if (horizontal) {
        out.left = x;
        out.right = x + rw - 1;
    }
    return out;
}

// The ratio is the larger of the height and width ratios, each kept to four decimals. Dividing by
// it fits the picture while keeping its proportions. Example: 400×200 into 200×200 with shrink
// gives a ratio of 2, a 200×100 result, and a top of 50 once centred.
Rect Ajustar_Rect_Proporcional(const Rect& picture, const Rect& target, bool enlarge, bool shrink) {
    std::int32_t pw = picture.right - picture.left + 1, ph = picture.bottom - picture.top + 1;
    const std::int32_t tw = target.right - target.left + 1, th = target.bottom - target.top + 1;
    if (tw == 0 || th == 0) vb::Raise(vb::err::kDivisionByZero);
    const double ratio = std::max(CuatroDecimales(static_cast<double>(ph) / th), CuatroDecimales(static_cast<double>(pw) / tw));
    if ((enlarge && ratio < 1) || (shrink && ratio > 1)) {
        if (ratio == 0) vb::Raise(vb::err::kDivisionByZero);
        pw = RedondearPar(pw / ratio);
        ph = RedondearPar(ph / ratio);
    }
    const Rect r{target.left, target.top, target.left + pw - 1, target.top + ph - 1};
    return Centrar_Rect(r, target, true, true);
}

void Ancho_Alto_Rect(const Rect& r, std::int32_t& w, std::int32_t& h, bool exclusive) {
    w = r.right - r.left + (exclusive ? 0 : 1);
    h = r.bottom - r.top + (exclusive ? 0 : 1);
}

// r is inclusive, so right and bottom get 1 added for FillRect. A positive radius goes to the
// rounded fill with r as given.
void Rellenar_Rect(gdi::Dc& dc, const Rect& r, ColorRef color, std::int32_t radius) {
    if (radius > 0) {
        Rellenar_RectRedondeado_Color(dc, r, color, radius);
        return;
    }
    gdi::FillRect(dc, {r.left, r.top, r.right + 1, r.bottom + 1}, color);
}

void Rellenar_RectRedondeado_Color(gdi::Dc& dc, const Rect& r, ColorRef color, std::int32_t radius) {
    Rellenar_RectRedondeado(dc, r, color, radius, radius);
}

// The rectangle is filled as GDI's FillRect takes it: right and bottom exclusive.
void Rellenar_Rect_Puntero(gdi::Dc& dc, const Rect& r, ColorRef color) { gdi::FillRect(dc, r, color); }

// With measure, DT_CALCRECT first finds the wrapped text's box, which is then centred in r;
// without it, text is only centred horizontally from r's top.
void Pintar_Texto_Centrado(gdi::Dc& dc, std::string_view text, ColorRef color, const Rect& r, bool measure) {
    dc.SetTextColor(color);
    dc.SetBkMode(gdi::TRANSPARENT);
    const std::uint32_t flags = gdi::DT_WORDBREAK | gdi::DT_CENTER;
    Rect work = r;
    if (measure) {
        gdi::DrawText(dc, text, work, flags | gdi::DT_CALCRECT);
        work = Centrar_Rect(work, r, true, true);
    }
    gdi::DrawText(dc, text, work, flags);
}

// A name as long as the face buffer raises subscript out of range. The point size is rounded half
// to even, and the height is negative points·dpi/72. Example: 12 pt at 96 dpi gives (2304 + 72) /
// 144 = 16, so the height is -16.
void Fuente_A_LOGFONT(const gdi::StdFont& font, const gdi::Dc& dc, gdi::LogFont& lf) {
    if (font.Name.size() >= gdi::kLfFaceSize) vb::Raise(vb::err::kSubscriptOutOfRange);
    lf.face_name = font.Name;
    const std::int64_t points = RedondearPar(font.Size);
    // MulDiv rounds the quotient to the nearest integer (halves away from zero).
    const std::int64_t num = points * dc.Dpi();
    const std::int64_t q = (num * 2 + (num >= 0 ? 72 : -72)) / 144;
    lf.height = static_cast<std::int32_t>(-q);
    lf.italic = font.Italic ? 255 : 0;
    lf.underline = font.Underline ? 255 : 0;
    lf.strike_out = font.Strikethrough ? 255 : 0;
    lf.weight = font.Bold ? 700 : 400;
    lf.char_set = static_cast<std::uint8_t>(font.Charset);
    lf.quality = 4;
}

// Description and pattern pairs are separated by '|'.
std::string Filtro_Archivos_Imagen() {
    return std::string("Archivos de imagen |*.bmp;*.jpg;*.tif;*.img,*.gif;*.wmf|") + "Bitmap (*.bmp)|*.bmp|" +
           "TIFF (*.img)|*.tif|" + "IMG (*.img)|*.img|" + "GIF (*.gif)|*.gif|" + "Icon (*.ico)|*.ico|" +
           "JPEG (*.jpg)|*.jpg|" + "Windows MetaFiles (*.wmf)|*.wmf" + "|" + "Todos (*.*)|.*";
}

// A null origin gives an all-zero rectangle.
Rect Rect_Desde_Puntero(const Rect* origen) { return origen ? *origen : Rect{}; }

void Rect_A_Puntero(const Rect& r, Rect* destino) {
    if (destino) *destino = r;
}

// Does nothing when either pointer is null.
void Copiar_Rect_Punteros(const Rect* origen, Rect* destino) {
    if (origen && destino) *destino = *origen;
}

}  // namespace ui::graphics::modTiposGraficos
