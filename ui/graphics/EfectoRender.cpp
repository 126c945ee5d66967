// The render effect: convolution kernels and blends over two shared 24-bit buffers.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// The single shared state of the render effect. Buffer 0 holds the input, and buffer 1 the output
// or the second picture. Fijar_Efecto_Render builds the kernel fields, and
// Convolucionar_Buffer_Efecto reads them.
struct Estado {
    std::unique_ptr<clsIDCData> buffers[2];
    std::int32_t tipo = 0;
    std::int32_t tamano = 1;
    std::int32_t medio = 0;
    std::int32_t divisor = 0;
    std::vector<std::int32_t> nucleo = std::vector<std::int32_t>(1, 0);  // (2 medio + 1)^2, row i major
};

Estado& E() {
    static Estado e;
    return e;
}

// i and j run from -medio to medio. In the convolution, i is the horizontal offset and j the
// vertical one. For example, with medio 1, Peso(-1, -1) is entry 0 and Peso(0, 0) is entry 4.
std::int32_t& Peso(std::int32_t i, std::int32_t j) {
    Estado& e = E();
    const std::int32_t n = 2 * e.medio + 1;
    return e.nucleo[static_cast<std::size_t>((i + e.medio) * n + (j + e.medio))];
}

// The buffers are addressed as the bottom-up byte matrix of a 24-bit DIB: byte column
// x (pixel x / 3, channel x % 3 = blue, green, red) of buffer row y lies in picture
// row (height - 1 - y).
inline std::uint8_t& Byte(gdi::Bitmap& b, std::int32_t x, std::int32_t y) {
    gdi::Pixel& p = b.Row(b.Height() - 1 - y)[x / 3];
    return reinterpret_cast<std::uint8_t*>(&p)[x % 3];
}

struct Area {
    std::int32_t xs, xe, y0, y1;  // byte columns, bottom-up rows
};

bool Zona(const Rect& r, const gdi::Bitmap& b, Area& a) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return false;
    const std::int32_t last_col = static_cast<std::int32_t>(gdi::Bitmap::DibStride(b.Width(), 24)) - 1;
    // Bytes past the last pixel are row padding; they are never shown.
    a.xs = 3 * r.left;
    // 3 * Width - 3 is the first byte of the last pixel. The loops step by 3 from xs, so they
    // always stop on a pixel boundary.
    a.xe = std::min(3 * r.right, std::min(last_col, 3 * b.Width() - 3));
    const std::int32_t bottom = std::min(r.bottom, b.Height() - 1);
    a.y0 = b.Height() - 1 - bottom;
    a.y1 = b.Height() - 1 - r.top;
    return true;
}

}  // namespace

// Each of the two buffers is created on first use; which must be 0 or 1.
clsIDCData& Buffer_Efecto(int which) {
    Estado& e = E();
    if (!e.buffers[which]) e.buffers[which] = std::make_unique<clsIDCData>();
    return *e.buffers[which];
}

// Each output pixel is the weighted sum of its neighbours, divided by divisor and clamped to
// 0..255. Neighbours outside the area repeat the nearest edge pixel. A missing DIB or a zero
// divisor raises, and a too-small area returns false without writing.
bool Convolucionar_Buffer_Efecto(const Rect& r) {
    gdi::Bitmap* in = Buffer_Efecto(0).CurrDibSectionPTR();
    gdi::Bitmap* out = Buffer_Efecto(1).CurrDibSectionPTR();
    if (!in || !out) vb::Raise(vb::err::kObjectNotSet);
    Area a;
    if (!Zona(r, *in, a)) return false;
    Estado& e = E();
    if (e.divisor == 0) vb::Raise(vb::err::kDivisionByZero);
    in->Flush();
    out->Flush();
    for (std::int32_t x = a.xs; x <= a.xe; x += 3) {
        for (std::int32_t y = a.y0; y <= a.y1; ++y) {
            std::int32_t sum[3] = {0, 0, 0};
            for (std::int32_t i = -e.medio; i <= e.medio; ++i)
                for (std::int32_t j = -e.medio; j <= e.medio; ++j) {
                    const std::int32_t yy = std::clamp(y + j, a.y0, a.y1);
                    std::int32_t dx = 3 * i;
                    // dx is clamped in byte columns. Since x, xs and xe all sit on pixel starts,
                    // dx stays a multiple of 3 and the channels stay aligned.
                    if (x + dx > a.xe) dx = a.xe - x;
                    if (x + dx < a.xs) dx = a.xs - x;
                    const std::int32_t w = Peso(i, j);
                    for (int c = 0; c < 3; ++c) sum[c] += Byte(*in, x + c + dx, yy) * w;
                }
            // Results go to the other buffer, so values already written never feed later sums.
            for (int c = 0; c < 3; ++c) Byte(*out, x + c, y) = static_cast<std::uint8_t>(std::clamp(sum[c] / e.divisor, 0, 255));
        }
    }
    out->MarkDirty();
    return true;
}

namespace {

// The blend of one channel: a from the processed picture, b from the other one.
std::uint8_t Mezcla(std::int32_t kind, std::int32_t av, std::int32_t bv, std::int32_t p) {
    // Kind 11 averages the two values. Kind 12 returns av when bv is 255; for example, with p = 50
    // and bv = 55, n is 355 and av 0 becomes -100, clamped to 0. Kind 13 also returns av at bv =
    // 255. Any other kind keeps bv.
    std::int32_t res = bv;
    switch (kind) {
    case 11: res = (av + bv) / 2; break;
    case 12: {
        const std::int32_t n = RedondearPar(255 - static_cast<double>((bv - 255) * p) / 100);
        res = RedondearPar((255 - n) + av * static_cast<double>(n) / 255);
        break;
    }
    case 13: res = RedondearPar(std::pow(255.0 - bv, 1.2) + av * static_cast<double>(bv) / 255); break;
    default: break;
    }
    return static_cast<std::uint8_t>(std::clamp(res, 0, 255));
}

// Every (a, b) result of a kind and percentage. Callers use few of them (the gel faces
// 12 at 50, the dot display 11 and 12 at 50), so each table is built once and kept;
// an unusual caller cycling through percentages only ever holds a handful.
const std::vector<std::uint8_t>& Tabla_Mezcla(std::int32_t kind, std::int32_t p) {
    static std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::uint8_t>> tablas;
    const auto clave = std::make_pair(kind, p);
    if (auto it = tablas.find(clave); it != tablas.end()) return it->second;
    // When eight tables are held and a new one is needed, all are dropped. A reference returned by
    // an earlier call is then no longer valid, so each caller uses it at once.
    if (tablas.size() >= 8) tablas.clear();
    std::vector<std::uint8_t>& tabla = tablas[clave];
    // The index is a * 256 + b, with a from buffer 0 and b from buffer 1.
    tabla.resize(256 * 256);
    for (std::int32_t a = 0; a < 256; ++a)
        for (std::int32_t b = 0; b < 256; ++b) tabla[static_cast<std::size_t>(a * 256 + b)] = Mezcla(kind, a, b, p);
    return tabla;
}

}  // namespace

// Blends buffer 0 into buffer 1 in place, through the table for this kind and percentage. The
// checks and the area are as in the convolution, and divisor is not used.
bool Mezclar_Buffers_Efecto(std::int32_t kind, const Rect& r, std::int32_t p) {
    gdi::Bitmap* in = Buffer_Efecto(0).CurrDibSectionPTR();
    gdi::Bitmap* out = Buffer_Efecto(1).CurrDibSectionPTR();
    if (!in || !out) vb::Raise(vb::err::kObjectNotSet);
    Area a;
    if (!Zona(r, *in, a)) return false;
    in->Flush();
    out->Flush();
    const std::vector<std::uint8_t>& tabla = Tabla_Mezcla(kind, p);
    // Each channel's result depends on its two bytes alone, so rows can go outermost.
    for (std::int32_t y = a.y0; y <= a.y1; ++y) {
        const gdi::Pixel* fila_in = in->Row(in->Height() - 1 - y);
        gdi::Pixel* fila_out = out->Row(out->Height() - 1 - y);
        for (std::int32_t x = a.xs; x <= a.xe; x += 3) {
            const auto* pa = reinterpret_cast<const std::uint8_t*>(&fila_in[x / 3]);
            auto* pb = reinterpret_cast<std::uint8_t*>(&fila_out[x / 3]);
            for (int c = 0; c < 3; ++c) pb[c] = tabla[static_cast<std::size_t>(pa[c] * 256 + pb[c])];
        }
    }
    out->MarkDirty();
    return true;
}

// Only odd sizes from 1 to 9 are accepted; any other size leaves the kernel as it was. An accepted
// size zeroes every weight.
void Dimensionar_Nucleo(std::int32_t size) {
    if (size < 1 || size > 9 || size % 2 == 0) return;
    Estado& e = E();
    e.tamano = size;
    e.medio = size / 2;
    e.nucleo.assign(static_cast<std::size_t>(size * size), 0);
}

// Kinds 1 and 2 are 3x3 and 5x5 boxes, with divisors 9 and 25. Kinds 3 and 4 weight the rings
// inward and give the centre about half of size squared. Kind 5 is -1 everywhere with centre 15,
// so the divisor is 7. Kind 6 is centre 5 with four neighbours at -1, so the divisor is 1.
void Construir_Nucleo() {
    Estado& e = E();
    e.divisor = 0;
    auto fill_all = [&](std::int32_t size) {
        Dimensionar_Nucleo(size);
        std::fill(e.nucleo.begin(), e.nucleo.end(), 1);
    };
    auto weighted = [&](std::int32_t size) {
        Dimensionar_Nucleo(size);
        for (std::int32_t i = -e.medio; i <= e.medio; ++i)
            for (std::int32_t j = -e.medio; j <= e.medio; ++j) {
                const std::int32_t d = std::max(std::abs(i), std::abs(j));
                Peso(i, j) = e.medio - d + 1;
            }
        Peso(0, 0) = RedondearPar(size / 2.0 * size);
    };
    switch (e.tipo) {
    case 1: fill_all(3); break;
    case 2: fill_all(5); break;
    case 3: weighted(3); break;
    case 4: weighted(5); break;
    case 5:
        Dimensionar_Nucleo(3);
        std::fill(e.nucleo.begin(), e.nucleo.end(), -1);
        Peso(0, 0) = 15;
        break;
    case 6:
        Dimensionar_Nucleo(3);
        Peso(0, 0) = 5;
        Peso(-1, 0) = Peso(1, 0) = Peso(0, -1) = Peso(0, 1) = -1;
        break;
    // Its weights sum to 0, so the divisor is set to 1 and the summing below is skipped.
    case 8:
        Dimensionar_Nucleo(3);
        Peso(-1, -1) = -1;
        Peso(1, 1) = 1;
        e.divisor = 1;
        return;
    // Any other kind leaves the divisor at 0, which does not matter for the blend kinds, since
    // blending never divides.
    default: return;
    }
    for (std::int32_t w : e.nucleo) e.divisor += w;
}

void Fijar_Efecto_Render(std::int32_t kind) {
    E().tipo = kind;
    // Kind 9 skips the rebuild, so it convolves with whatever kernel and divisor the previous kind
    // left.
    if (kind != 9) Construir_Nucleo();
}

// Copies r from dc into buffer 0 at the origin, resizing both buffers to r's inclusive size. Then
// either convolves into buffer 1, or copies second's same rect into buffer 1 and blends buffer 0
// into it, and copies buffer 1 back over r. For a kind in neither group, the buffers are filled
// but dc is left as it was.
void Aplicar_Efecto_Render(gdi::Dc& dc, const Rect& r, std::int32_t kind, const gdi::Dc* second, std::int32_t arg) {
    if (!dc.Surface()) return;
    const std::int32_t w = r.right + 1 - r.left, h = r.bottom + 1 - r.top;
    if (w <= 0 || h <= 0) return;
    clsIDCData& b0 = Buffer_Efecto(0);
    clsIDCData& b1 = Buffer_Efecto(1);
    if (!b0.Valido()) b0.Inicializar(w, h);
    else b0.Resize(w, h, 0);
    if (!b1.Valido()) b1.Inicializar(w, h);
    else b1.Resize(w, h, 0);
    gdi::BitBlt(b0.hdc(), 0, 0, w, h, dc, r.left, r.top, gdi::SRCCOPY);
    Fijar_Efecto_Render(kind);
    const Rect work{0, 0, w - 1, h - 1};
    if ((kind >= 1 && kind <= 6) || kind == 8 || kind == 9) {
        Convolucionar_Buffer_Efecto(work);
        gdi::BitBlt(dc, r.left, r.top, w, h, b1.hdc(), 0, 0, gdi::SRCCOPY);
    } else if (kind >= 11 && kind <= 13) {
        if (second) gdi::BitBlt(b1.hdc(), 0, 0, w, h, *second, r.left, r.top, gdi::SRCCOPY);
        Mezclar_Buffers_Efecto(kind, work, arg);
        gdi::BitBlt(dc, r.left, r.top, w, h, b1.hdc(), 0, 0, gdi::SRCCOPY);
    }
}

}  // namespace ui::graphics::modTiposGraficos
