// The gel face of style version 1: stacked rounded rectangles on a cosine profile,
// with a drop shadow and two highlight passes blended through the render effect.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {
constexpr double kPi = 3.14159265;

ColorRef T(const std::vector<ColorRef>& t, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= t.size()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return t[static_cast<std::size_t>(i)];
}
}  // namespace

// Steps from shape a to shape b one unit of the largest change at a time. u is the biggest
// absolute difference among the four edges and the corner, and each edge moves by its difference
// over u, kept to four decimals. For example, a.left 0 to b.left 4, with no other difference above
// 4, gives u = 4 and il = 1.0. With both flags set, j runs from 0 to 4 and draws five shapes;
// first = false skips a, so chained calls that share an end shape draw it once.
void Interpolar_Rect_Redondeados(gdi::Dc& dc, const FormaRedondeada& a, const FormaRedondeada& b, bool first,
                                 bool last) {
    const std::int32_t dl = b.left - a.left, dr = b.right - a.right, dt = b.top - a.top, db = b.bottom - a.bottom,
                       dc_ = b.corner - a.corner;
    std::int32_t u = std::max({std::abs(dl), std::abs(dr), std::abs(dt), std::abs(db), std::abs(dc_)});
    // When a and b are equal, u becomes 1 only to avoid dividing by zero; all increments stay 0,
    // so every drawn shape is a copy of a.
    const bool none = u == 0;
    if (none) u = 1;
    auto inc = [&](std::int32_t d) { return none ? 0.0 : CuatroDecimales(static_cast<double>(d) / u); };
    const double il = inc(dl), ir = inc(dr), it = inc(dt), ib = inc(db), ic = inc(dc_);
    for (std::int32_t j = first ? 0 : 1; j <= (last ? u : u - 1); ++j) {
        const std::int32_t l = RedondearPar(a.left + il * j), r = RedondearPar(a.right + ir * j);
        const std::int32_t t = RedondearPar(a.top + it * j), bo = RedondearPar(a.bottom + ib * j);
        const std::int32_t c = RedondearPar(a.corner + ic * j);
        // The colour moves with j across u + 1 positions between a.color and b.color, so the
        // colour and the geometry advance together.
        const ColorRef col = Color_Intermedio(a.color, b.color, u + 1, j + 1);
        gdi::RoundRect(dc, {l, t, r, bo}, c, c, col, col);
    }
}

// Draws K + 1 nested rounded shapes, K being half the shorter inner side, and joins each shape to
// the previous one through Interpolar_Rect_Redondeados so no gap shows. desde and hasta are
// clamped to 0..100 and written back through the references. L is the last index of tabla, so an
// empty table gives -1, and the first T read then raises.
void Pintar_Perfil_3D(std::int32_t flags, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                      bool base, std::int32_t orientacion, std::int32_t C, ColorRef CC, std::int32_t& desde,
                      std::int32_t& hasta, std::int32_t potencia, std::int32_t D, bool alterno) {
    if (!dc.Surface()) return;
    const std::int32_t L = static_cast<std::int32_t>(tabla.size()) - 1;
    desde = std::clamp(desde, 0, 100);
    hasta = std::clamp(hasta, 0, 100);
    // span is the number of table entries the percentages cover. For example, desde 30 and hasta
    // 90 with L = 100 give 60.
    const std::int32_t span = RedondearPar((hasta - desde) / 100.0 * L);
    // W2 and H2 are the inner size once the margin C is taken off each side; the +1 counts both
    // inclusive edges.
    const std::int32_t W2 = rect.right - rect.left - 2 * C + 1, H2 = rect.bottom - rect.top - 2 * C + 1;
    std::int32_t sh = 0;
    if (base) {
        gdi::Rectangle(dc, rect, CC, CC);
        // The shadow depth sh grows with C, but it is damped when C reaches span. For example, C =
        // 4 with span = 60 gives 2; C = 9 with span = 4 gives the square root of 36, which is 6.
        sh = C < span ? RedondearPar(C / 2.0) : RedondearPar(std::sqrt(static_cast<double>(C) * span));
    }
    // The base fill and shadow size are already settled, so a face too small for a profile still
    // gets its margin colour.
    if (W2 < 3 || H2 < 3) return;
    const double ratio = CuatroDecimales(static_cast<double>(W2) / H2);
    // K is half the shorter inner side. For example, W2 = 100 and H2 = 40 give a ratio of 2.5 and
    // K = 20.
    const std::int32_t K = ratio > 1 ? H2 / 2 : W2 / 2;
    if (K == 0) return;
    FormaRedondeada prev;
    for (std::int32_t i = 0; i <= K; ++i) {
        const double f = static_cast<double>(i) / K;
        std::int32_t e;
        // e is the horizontal inset of shape i. When D > 1 it grows linearly toward D plus a
        // square-root term; when D = 1 it is linear only; when D is 0 it equals i.
        if (D > 1) e = RedondearPar(f * D + std::sqrt(static_cast<double>(i)));
        else if (D > 0) e = RedondearPar(f * D);
        else e = i;
        // g rises from 0 at i = 0 to 1 at i = K along a cosine power. With potencia 2 and f = 0.5,
        // cos(pi/4) squared is 0.5, so g = 0.5.
        const double g = CuatroDecimales(1 - std::pow(std::cos(f * kPi / 2), potencia));
        const std::int32_t v = RedondearPar(g * H2 / 2);
        std::int32_t x0 = RedondearPar(e / 2.0), x1 = RedondearPar(W2 - e / 2.0 - 1);
        std::int32_t y0, y1;
        // Flag 4 moves the profile toward the bottom. For example, with potencia 2 and v = 10:
        // without the flag y0 = 5 and y1 = H2 - 13; with it y0 = 11 and y1 = H2 - 5.
        if (!(flags & 4)) {
            y0 = RedondearPar(0.5 * v);
            y1 = RedondearPar(H2 - (1.5 - 0.5 / potencia) * v - 1);
        } else {
            y0 = RedondearPar(1.2 * v - 1);
            y1 = RedondearPar(H2 - 0.5 * v);
        }
        // The corner equals the shape's height when it is wider than tall, and its width
        // otherwise, so the short ends are fully round.
        std::int32_t corner = ratio > 1 ? y1 - y0 : x1 - x0;
        const std::int32_t out = corner + 2 * C;
        // Each orientation pushes the chosen sides out by out, beyond the face, so their rounding
        // falls outside and the face looks open there. Cases 1 and 4 open both ends, cases 2 and 5
        // open the right or bottom, and cases 3 and 6 open the left or top.
        switch (orientacion) {
        case 1: x0 = -out; x1 = 2 * W2 + out; break;
        case 2: x1 = 2 * W2 + out; break;
        case 3: x0 = -out; break;
        case 4: y0 = -out; y1 = 2 * H2 + out; break;
        case 5: y1 = H2 + out; break;
        case 6: y0 = -out; break;
        default: break;
        }
        x0 += rect.left + C; x1 += rect.left + C;
        y0 += rect.top + C; y1 += rect.top + C;
        // A positive D replaces the computed corner with a fixed radius.
        if (D > 0) corner = D;
        std::int32_t index;
        if (alterno) index = (i % 2) ? i : L - i;
        else {
            // c runs linearly from desde/100 to hasta/100, and the table is read from its far end.
            // With L = 100, desde 30 and hasta 90, index goes from 70 at i = 0 down to 10 at i =
            // K.
            const double c = CuatroDecimales(desde / 100.0 + f * (hasta - desde) / 100.0);
            index = RedondearPar(L * (1 - c));
        }
        const ColorRef colour = T(tabla, index);
        const FormaRedondeada cur{x0, x1, y1, y0, corner, colour};
        // Only before the first shape, a copy offset toward the right and bottom by sh is stepped
        // from the margin colour CC toward a colour between CC and the face colour. This makes the
        // drop shadow, and the profile is drawn over it.
        if (i == 0 && sh > 0) {
            const FormaRedondeada a{x0 + sh / 2 + 1, x1 + sh + 1, y1 + sh + 1, y0 + sh / 2, corner, CC};
            const FormaRedondeada b{x0, x1, y1, y0, corner, Color_Intermedio(CC, colour, 3, 2)};
            Interpolar_Rect_Redondeados(dc, a, b, true, true);
        }
        // first = false leaves prev undrawn, because the previous iteration already drew it.
        if (i >= 1) Interpolar_Rect_Redondeados(dc, prev, cur, false, true);
        prev = cur;
    }
}

// Paints the gel in three passes. The first is a flat profile in the table's middle colour. The
// second and third are highlight profiles drawn on a white scratch DC and blended into dc by
// render kind 12 at 50. Where the scratch is still white, kind 12 at 50 leaves the face unchanged,
// so only the drawn highlight alters it.
void Pintar_Geo3D(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                  bool rellenar, std::int32_t orientacion, std::int32_t C, ColorRef CC, std::int32_t D) {
    // desde and hasta only feed the first pass; flags only feeds the two scratch passes, because
    // the first pass passes 2 literally.
    std::int32_t desde = 30, hasta = 90, flags = 2;
    if (estilo & 2) {
        desde = 20;
        hasta = 100;
        flags = 4;
    }
    const std::int32_t U = static_cast<std::int32_t>(tabla.size()) - 1;
    std::vector<ColorRef> t1, t2;
    // The middle entry of the caller's table becomes a flat table (same start and end colour) for
    // the base pass. For example, a five-entry table gives index 2.
    const ColorRef base = T(tabla, U / 2);
    Tabla_Degradado(255, t1, base, base);
    Pintar_Perfil_3D(2, dc, rect, t1, rellenar, orientacion, C, CC, desde, hasta, 2, D, false);
    clsIDCData scratch;
    // The scratch is sized so that rect's own coordinates address it directly; both blends read it
    // at rect.left, rect.top.
    scratch.Inicializar(rect.right + 1, rect.bottom + 1);
    // Without a scratch DC only the base pass is drawn.
    if (!scratch.Valido()) return;
    // These are passed by reference and may be clamped, so they are reset before each scratch
    // pass.
    std::int32_t d0 = 0, h100 = 100;
    scratch.CLS(0xFFFFFF);
    Pintar_Perfil_3D(flags, scratch.hdc(), rect, t1, false, orientacion, C, 0xFFFFFF, d0, h100, 1, D, false);
    Aplicar_Efecto_Render(dc, rect, 12, &scratch.hdc(), 50);
    // The second highlight reads a black-to-white table, unlike the flat one before.
    Tabla_Degradado(255, t2, 0, 0xFFFFFF);
    const std::int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    Rect r2 = rect;
    // The second highlight is moved in 5% from the left and 10% from the top, and runs C/2 past
    // the bottom. It is trimmed 5% on the right only when w/h is under 1.1. For example, 200 by 40
    // gives 5.0, so the right edge stays.
    r2.left = rect.left + RedondearPar(0.05 * w);
    r2.top = rect.top + RedondearPar(0.1 * h);
    r2.bottom = rect.bottom + C / 2;
    if (h != 0 && CuatroDecimales(static_cast<double>(w) / h) < 1.1) r2.right = rect.right - RedondearPar(0.05 * w);
    scratch.CLS(0xFFFFFF);
    d0 = 0;
    h100 = 100;
    Pintar_Perfil_3D(flags, scratch.hdc(), r2, t2, false, orientacion, C, 0xFFFFFF, d0, h100, 1, D, false);
    Aplicar_Efecto_Render(dc, rect, 12, &scratch.hdc(), 50);
    scratch.CLS(0xFFFFFF);
}

// Turns geometria into the fixed corner D. 1 gives 2, and 2 gives the square root of (shorter side
// - C). For example, 100 by 40 with C = 4 gives sqrt(36) = 6. If the shorter side is under C, D
// stays that side. Any other value gives 0, which lets the profile choose its own corners.
void Pintar_Geometria(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                      bool rellenar, std::int32_t orientacion, std::int32_t C, ColorRef CC, std::int32_t geometria) {
    // A failing step is passed over: the face is decoration, never a reason to stop.
    try {
        std::int32_t D = 0;
        if (geometria == 1) D = 2;
        else if (geometria == 2) {
            D = std::min(rect.right - rect.left, rect.bottom - rect.top);
            if (D - C >= 0) D = RedondearPar(std::sqrt(static_cast<double>(D - C)));
        }
        Pintar_Geo3D(estilo, dc, rect, tabla, rellenar, orientacion, C, CC, D);
    } catch (const vb::VbError&) {
    }
}

// Stretches an SW by SH source to W by H in nine parts. The four hw by hh quarters become the
// corners, the edges are stretched from one-pixel strips at column hw or row hh, and the centre is
// stretched from the single pixel (hw, hh). For example, SW = SH = 15 gives hw = hh = 7, and W =
// 100 gives dw = 85 pixels of stretched edge.
void Estirar_Nueve_Partes(gdi::Dc& dst, std::int32_t W, std::int32_t H, const gdi::Dc& src, std::int32_t SW,
                          std::int32_t SH) {
    const std::int32_t hw = SW / 2, hh = SH / 2, dw = W - SW, dh = H - SH, R = W - 1, B = H - 1;
    using gdi::SRCCOPY;
    gdi::BitBlt(dst, 0, 0, hw, hh, src, 0, 0, SRCCOPY);
    gdi::BitBlt(dst, R - hw, 0, hw, hh, src, hw, 0, SRCCOPY);
    gdi::BitBlt(dst, R - hw, B - hh, hw, hh, src, hw, hh, SRCCOPY);
    gdi::BitBlt(dst, 0, B - hh, hw, hh, src, 0, hh, SRCCOPY);
    gdi::StretchBlt(dst, hw + 1, 0, dw, hh, src, hw, 0, 1, hh, SRCCOPY);
    gdi::StretchBlt(dst, 0, hh + 1, hw, dh, src, 0, hh, hw, 1, SRCCOPY);
    gdi::StretchBlt(dst, R - hw, hh, hw, dh, src, hw, hh + 1, hw, 1, SRCCOPY);
    gdi::StretchBlt(dst, hw, B - hh, dw + 1, hh, src, hw + 1, hh, 1, hh, SRCCOPY);
    gdi::StretchBlt(dst, hw, hh, dw, dh + 1, src, hw, hh, 1, 1, SRCCOPY);
}

}  // namespace ui::graphics::modTiposGraficos
