// Image operations: pixel filters, alpha, composition and resizing.
#include "ui/graphics/clsIDibMod.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/gdi/Draw.h"
#include "platform/gdi/Scale.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::clsIDibMod {
namespace {

// Row r of the DIB memory: rows lie bottom-up, so memory row 0 is the picture's last.
inline gdi::Pixel* FilaMemoria(gdi::Bitmap& b, std::int32_t r) { return b.Row(b.Height() - 1 - r); }
inline const gdi::Pixel* FilaMemoria(const gdi::Bitmap& b, std::int32_t r) { return b.Row(b.Height() - 1 - r); }

// Channel c of a packed pixel, with 0 blue, 1 green, 2 red and 3 alpha as Pixels() lays them out;
// for example Canal(0x80102030, 2) is 0x10.
inline int Canal(gdi::Pixel p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }
// Clears channel c's byte and ORs in only the low 8 bits of v, so 256 would become 0 rather than
// 255; callers whose values can leave 0..255 clamp first.
inline void FijarCanal(gdi::Pixel& p, int c, int v) {
    p = (p & ~(gdi::Pixel{0xFF} << (8 * c))) | (static_cast<gdi::Pixel>(v & 0xFF) << (8 * c));
}

// Raises object-not-set for an empty image instead of yielding null, so the filters built on it
// stop with an error where the others simply return.
gdi::Bitmap& Pixeles(const clsIDib& img) {
    if (!img.Pixels()) vb::Raise(vb::err::kObjectNotSet);
    return *img.Pixels();
}

// Read by GDIPlus_Iniciado. It starts true, so Redimensionar_Idib sends alpha images through
// Pintar_Idib_GDIPlus until Fijar_GDIPlus_Iniciado(false) selects Redimensionar_Idib_Alpha.
bool g_gdiplus = true;

}  // namespace

void Rellenar_Idib(clsIDib& img, gdi::ColorRef color) {
    // The rectangle runs to Width() + 1 and Height() + 1, one beyond the last pixel on each axis.
    gdi::FillRect(img.hdc(), {0, 0, img.Width() + 1, img.Height() + 1}, color);
}

void Colorear_Idib(clsIDib& img, gdi::ColorRef color) {
    if (!img.Pixels()) return;
    gdi::Bitmap& b = *img.Pixels();
    // The target colour's hue is the only value the tint uses later; s and l are computed but
    // never read, and all three stay 0 for kNoColor.
    float hue = 0, s = 0, l = 0;
    if (color != gdi::kNoColor) {
        std::int32_t r, g, bl;
        modTiposGraficos::Color_A_RGB(color, r, g, bl);
        modTiposGraficos::RGB_A_HLS(r, g, bl, hue, s, l);
    }
    // Flush before the direct row access and MarkDirty after it bracket each pixel loop in this
    // file.
    b.Flush();
    for (std::int32_t y = 0; y < b.Height(); ++y) {
        gdi::Pixel* row = b.Row(y);
        for (std::int32_t x = 0; x < b.Width(); ++x) {
            gdi::Pixel& p = row[x];
            const int B = Canal(p, 0), G = Canal(p, 1), R = Canal(p, 2);
            // The weights sum to 1000, so luma stays within 0..255; pure red (R = 255, G = B = 0)
            // gives 56.61, rounded to 57.
            const std::int32_t luma = RedondearPar((222.0 * R + 707.0 * G + 71.0 * B) / 1000.0);
            int nr, ng, nb;
            if (color == gdi::kNoColor) {
                nr = ng = nb = luma;
            } else if (luma == 0) {
                nr = ng = nb = 0;
            } else {
                float ph, ps, pl;
                modTiposGraficos::RGB_A_HLS(R, G, B, ph, ps, pl);
                std::int32_t r2, g2, b2;
                // The new colour takes the target's hue, 90% of the pixel's own saturation and the
                // pixel's own lightness.
                modTiposGraficos::HLS_A_RGB(hue, 0.9f * ps, pl, r2, g2, b2);
                // Clamped because FijarCanal would wrap an out-of-range result instead of
                // saturating it.
                nr = std::clamp(r2, 0, 255);
                ng = std::clamp(g2, 0, 255);
                nb = std::clamp(b2, 0, 255);
            }
            FijarCanal(p, 0, nb);
            FijarCanal(p, 1, ng);
            FijarCanal(p, 2, nr);
        }
    }
    b.MarkDirty();
    if (b.HasPalette()) b.Normalize({0, 0, b.Width(), b.Height()});
}

void Suavizar_Idib(const clsIDib& src_img, clsIDib& dst_img, double (*random)()) {
    const gdi::Bitmap& src = Pixeles(src_img);
    gdi::Bitmap& dst = Pixeles(dst_img);
    const std::int32_t W = src.Width(), H = src.Height();
    // Below 3x3 there is no interior pixel; returning here also keeps count above zero for the
    // mean's division.
    if (W < 3 || H < 3) return;
    if (dst.Width() != W || dst.Height() != H) vb::Raise(vb::err::kSubscriptOutOfRange);
    src.Flush();
    dst.Flush();
    // Only the source's blue byte is read; in a grey source it equals the other two channels.
    auto blue = [&](std::int32_t x, std::int32_t r) { return Canal(FilaMemoria(src, r)[x], 0); };
    std::int64_t total = 0, count = 0;
    // The global mean covers interior pixels only, and its integer division truncates.
    for (std::int32_t x = 1; x <= W - 2; ++x)
        for (std::int32_t r = 1; r <= H - 2; ++r) {
            total += blue(x, r);
            ++count;
        }
    const std::int64_t mean = total / count;
    // Flags, indexed r * W + x in memory-row order, the pixels turned black for being darker than
    // their 3x3 neighbourhood; only these take part in the jitter pass.
    std::vector<char> edge(static_cast<std::size_t>(W) * H, 0);
    auto mark = [&](std::int32_t x, std::int32_t r) -> char& { return edge[static_cast<std::size_t>(r) * W + x]; };
    auto put = [&](std::int32_t x, std::int32_t r, int v) {
        gdi::Pixel& p = FilaMemoria(dst, r)[x];
        FijarCanal(p, 0, v);
        FijarCanal(p, 1, v);
        FijarCanal(p, 2, v);
    };
    // This counter runs across the whole scan and is not reset per row or column.
    int counter = 0;
    for (std::int32_t x = 1; x <= W - 2; ++x)
        for (std::int32_t r = 1; r <= H - 2; ++r) {
            int sum = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) sum += blue(x + i, r + j);
            // The 3x3 mean includes the centre pixel and truncates.
            const int local = sum / 9, v = blue(x, r);
            // The tests run in order: brighter than the global mean gives white; darker than the
            // local mean gives black and a mark; otherwise a neighbourhood brighter than half the
            // global mean is dithered; else black.
            if (v > mean) put(x, r, 255);
            else if (v < local) {
                put(x, r, 0);
                mark(x, r) = 1;
            } else if (mean * 0.5 < local) {
                // The counter goes 1, 2, 3 giving white, then 4 gives black and resets, so one
                // such pixel in four is black.
                if (++counter > 3) {
                    counter = 0;
                    put(x, r, 0);
                } else {
                    put(x, r, 255);
                }
            } else {
                put(x, r, 0);
            }
        }
    // The engine is static with a fixed seed, so it is seeded once and later calls without a
    // callback continue the same sequence.
    static std::mt19937 engine(12345);
    auto draw = [&]() -> int {
        // Each draw is 0 or 1 with equal odds. Together dx and dy pick the pixel itself, its right
        // neighbour, the memory row r + 1 (the picture row above) or the diagonal.
        const double u = random ? random() : std::uniform_real_distribution<double>(0.0, 1.0)(engine);
        return u < 0.5 ? 0 : 1;
    };
    // Bounds of 2 and W - 3 keep x + dx at most W - 2, and r + dy likewise at most H - 2, inside
    // the interior where marks exist.
    for (std::int32_t x = 2; x <= W - 3; ++x)
        for (std::int32_t r = 2; r <= H - 3; ++r) {
            const int dx = draw(), dy = draw();
            gdi::Pixel& p = FilaMemoria(dst, r)[x];
            gdi::Pixel& n = FilaMemoria(dst, r + dy)[x + dx];
            // f holds p's blue before the loop overwrites p. Because put wrote equal channels, f
            // serves for all three, and when both pixels are marked the pair swaps values.
            const int f = Canal(p, 0);
            for (int c = 0; c < 3; ++c) {
                if (mark(x, r)) FijarCanal(p, c, Canal(n, c));
                if (mark(x + dx, r + dy)) FijarCanal(n, c, f);
            }
        }
    dst.MarkDirty();
    if (dst.HasPalette()) dst.Normalize({0, 0, W, H});
}

void Preparar_Idib_Impresion(IdibPtr& img) {
    if (!img) vb::Raise(vb::err::kObjectNotSet);
    IdibPtr grey = img;
    // A true-colour image is greyed in place, so the caller's original is changed even before the
    // 8-bit copy replaces it.
    if (img->Bits() > 8) {
        Colorear_Idib(*img, gdi::kNoColor);
        grey = std::make_shared<clsIDib>();
        grey->Create(img->Width(), img->Height(), false, false, 8, gdi::kNoColor, 0);
        img->PaintPicture(grey->hdc(), 0, 0);
    }
    const std::int32_t W = grey->Width(), H = grey->Height();
    if (W > 0 && H > 0) {
        auto out = std::make_shared<clsIDib>();
        // The padding always adds: a width of 13 becomes 16, but 16 becomes 24. The grey image
        // sits at the top-left of the white canvas.
        out->Create(W - W % 8 + 8, H - H % 8 + 8, false, false, 8, 0xFFFFFF, 0);
        grey->PaintPicture(out->hdc(), 0, 0, W, H);
        // The reference is replaced only when the grey image has an area; otherwise the caller
        // keeps the original, already greyed if it was true colour.
        img = out;
    }
}

IdibPtr Clonar_Idib_Escalado(const IdibPtr& img, vb::Currency factor) {
    if (!img) return nullptr;
    // Only a factor of exactly 1 gives a same-size copy keeping depth, alpha and the premultiplied
    // flag. Any other factor scales the width, for example 0.5 x 300 = 150, and Redimensionar_Idib
    // derives the height; a width that rounds to 0 yields nullptr.
    if (factor != vb::Currency(1)) {
        const std::int32_t w = RedondearPar((factor * static_cast<std::int64_t>(img->Width())).ToDouble());
        return Redimensionar_Idib(img, w, false);
    }
    auto out = std::make_shared<clsIDib>();
    out->Create(img->Width(), img->Height(), img->AlphaChannel(), img->AlphaPremultiplicado(), img->Bits(),
                gdi::kNoColor, 0);
    // When Create fails, the empty image is returned rather than nullptr.
    if (out->Pixels()) img->PaintPicture(out->hdc(), 0, 0);
    return out;
}

void Cambiar_Canal_Alpha(clsIDib& img, bool alpha) {
    if (alpha == img.AlphaChannel()) return;
    // The copy holds the old pixels while img is re-created. The new image is requested at 24 bits
    // with the premultiplied flag off, whatever the old depth or flag.
    clsIDib copy;
    copy.Create(img.Width(), img.Height(), img.AlphaChannel(), img.AlphaPremultiplicado(), img.Bits(), gdi::kNoColor, 0);
    if (copy.Pixels()) img.PaintPicture(copy.hdc(), 0, 0);
    img.Create(copy.Width(), copy.Height(), alpha, false, 24, gdi::kNoColor, 0);
    if (img.Pixels() && copy.Pixels()) copy.PaintPicture(img.hdc(), 0, 0);
}

void Multiplicar_Alpha(clsIDib& img, bool reverse) {
    if (!img.Pixels()) return;
    gdi::Bitmap& b = *img.Pixels();
    b.Flush();
    for (std::int32_t y = 0; y < b.Height(); ++y) {
        gdi::Pixel* row = b.Row(y);
        for (std::int32_t x = 0; x < b.Width(); ++x) {
            gdi::Pixel& p = row[x];
            const int a = Canal(p, 3);
            for (int c = 0; c < 3; ++c) {
                int v = Canal(p, c);
                // Integer truncation makes the round trip lossy: 200 at alpha 128 gives 100, and
                // dividing back gives 199.
                if (!reverse) v = v * a / 255;
                else if (a > 0) {
                    v = v * 255 / a;
                    // For example colour 200 at alpha 100 would give 510. The pixels already
                    // processed stay changed, and MarkDirty runs first so they are flagged before
                    // the error leaves.
                    if (v > 255) {
                        b.MarkDirty();
                        vb::Raise(vb::err::kOverflow);
                    }
                } else {
                    // A fully transparent pixel cannot be divided back, so its colour bytes become
                    // 0.
                    v = 0;
                }
                FijarCanal(p, c, v);
            }
        }
    }
    b.MarkDirty();
}

void Premultiplicar_Idib(clsIDib& img, bool reverse) {
    // A no-op on images without an alpha channel; neither direction changes
    // AlphaPremultiplicado().
    if (!img.AlphaChannel()) return;
    Multiplicar_Alpha(img, reverse);
}

IdibPtr Copiar_Idib(const clsIDib& img, const clsIDib* mask, bool premultiply) {
    auto out = std::make_shared<clsIDib>();
    // The copy is always 32 bits with alpha and flagged as premultiplied, whether or not
    // premultiply is asked.
    out->Create(img.Width(), img.Height(), true, true, 24, gdi::kNoColor, 0);
    if (!out->Pixels()) return out;
    img.PaintPicture(out->hdc(), 0, 0);
    // The mask is applied only when it has pixels, the same size and 8 bits; otherwise this
    // function leaves the copy's alpha bytes as PaintPicture left them.
    if (mask && mask->Pixels() && mask->Width() == img.Width() && mask->Height() == img.Height() && mask->Bits() == 8) {
        gdi::Bitmap& b = *out->Pixels();
        const gdi::Bitmap& m = *mask->Pixels();
        b.Flush();
        m.Flush();
        for (std::int32_t y = 0; y < b.Height(); ++y) {
            gdi::Pixel* row = b.Row(y);
            const gdi::Pixel* mrow = m.Row(y);
            for (std::int32_t x = 0; x < b.Width(); ++x) {
                // The palette index nearest to the mask pixel becomes the alpha byte, so the
                // premultiplied colour is c * a / 255, truncated.
                const int a = m.NearestIndex(mrow[x]);
                FijarCanal(row[x], 3, a);
                if (premultiply)
                    for (int c = 0; c < 3; ++c) FijarCanal(row[x], c, Canal(row[x], c) * a / 255);
            }
        }
        b.MarkDirty();
    }
    return out;
}

void Componer_Idib_Marco(const IdibPtr& source, IdibPtr& result, bool premultiply) {
    if (!source) vb::Raise(vb::err::kObjectNotSet);
    const std::int32_t W = source->Width(), H = source->Height();
    // The canvas is 10% larger. For W = 200: W2 = 220, dx = 20, x = 5 and rx = 15, so the picture
    // sits off-centre with a wider margin right and bottom.
    const std::int32_t W2 = RedondearPar(W * 1.1), H2 = RedondearPar(H * 1.1);
    const std::int32_t dx = W2 - W, dy = H2 - H;
    std::int32_t x = RedondearPar(dx * 0.25), y = RedondearPar(dy * 0.25);
    // The picture keeps a gap of at least one pixel from the left and top edges even when the 10%
    // margin rounds to 0.
    if (x == 0) x = 1;
    if (y == 0) y = 1;
    const std::int32_t rx = dx - x, ry = dy - y, n = std::min(rx, ry);
    clsIDib mask;
    mask.Create(W2, H2, false, false, 8, gdi::kNoColor, 0);
    // Draws n + 1 nested rectangles that shrink from the canvas edge toward the picture's frame,
    // with the grey level rising from 0. With n = 15 the last has t = 0.9375 and level about 169.
    for (std::int32_t i = 0; i <= n; ++i) {
        const double t = CuatroDecimales(static_cast<double>(i) / (n + 1));
        const std::int32_t level = RedondearPar(180 * t);
        modTiposGraficos::Rellenar_Rect(mask.hdc(),
                                         {RedondearPar(x * t), RedondearPar(y * t), RedondearPar(W2 - rx * t),
                                          RedondearPar(H2 - ry * t)},
                                         gdi::Rgb(level, level, level), 0);
    }
    // The frame where the picture lies is white, which Copiar_Idib turns into full opacity; the
    // margin gets the gradient as its alpha.
    modTiposGraficos::Rellenar_Rect(mask.hdc(), {x, y, W2 - rx, H2 - ry}, 0xFFFFFF, 0);
    clsIDib picture;
    // The canvas is black, so the margin's colour is black under the gradient alpha.
    picture.Create(W2, H2, false, false, 24, 0, 0);
    source->PaintPicture(picture.hdc(), x, y);
    result = Copiar_Idib(picture, &mask, premultiply);
}

void Pintar_Idib_Alpha(const clsIDib& img, gdi::Dc& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                       std::uint8_t alpha) {
    if (w < 0) w = img.Width();
    if (h < 0) h = img.Height();
    if (sw < 0) sw = w;
    if (sh < 0) sh = h;
    // Alpha images are blended with the constant alpha. Other images are drawn with their
    // transparent colour key, and that path ignores sw, sh and alpha.
    if (img.AlphaChannel()) gdi::AlphaBlend(dc, x, y, w, h, img.hdc(), sx, sy, sw, sh, alpha);
    else modTiposGraficos::Pintar_Transparente(dc, x, y, w, h, img.hdc(), sx, sy, img.ColorTransparente());
}

bool GDIPlus_Iniciado() { return g_gdiplus; }
void Fijar_GDIPlus_Iniciado(bool running) { g_gdiplus = running; }

IdibPtr Redimensionar_Idib(const IdibPtr& img, std::int32_t w, bool fast) {
    if (!img || w <= 0) return nullptr;
    const std::int64_t W = img->Width(), H = img->Height();
    // The product is taken in 64 bits so that large sizes do not overflow.
    if (W * H <= 0) return nullptr;
    // Three paths: alpha images get the smoothing scaled draw at full opacity, or the alpha
    // resampler when the flag is off; non-24-bit images, or a fast request, get a StretchBlt at
    // the same depth; other 24-bit images go to Redimensionar_Idib_24.
    if (img->AlphaChannel()) {
        if (!GDIPlus_Iniciado()) return Redimensionar_Idib_Alpha(*img, w);
        // The height is proportional: 400x300 scaled to w = 200 gives h = 150.
        const std::int32_t h = RedondearPar(static_cast<double>(H) * w / static_cast<double>(W));
        auto out = std::make_shared<clsIDib>();
        out->Create(w, h, true, false, 24, gdi::kNoColor, 0);
        Pintar_Idib_GDIPlus(*img, out->hdc(), 0, 0, w, h, 0, 0, static_cast<std::int32_t>(W),
                            static_cast<std::int32_t>(H), 255, false, true);
        return out;
    }
    if (img->Bits() != 24 || fast) {
        const std::int32_t h = RedondearPar(static_cast<double>(w) / static_cast<double>(W) * static_cast<double>(H));
        auto out = std::make_shared<clsIDib>();
        out->Create(w, h, false, false, img->Bits(), gdi::kNoColor, 0);
        gdi::StretchBlt(out->hdc(), 0, 0, w, h, img->hdc(), 0, 0, static_cast<int>(W), static_cast<int>(H), gdi::SRCCOPY);
        return out;
    }
    return Redimensionar_Idib_24(*img, w);
}

bool Pintar_Idib_GDIPlus(const clsIDib& img, gdi::Dc& dc, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                         std::int32_t dh, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                         std::uint8_t opacity, bool, bool high_quality) {
    // Returns false without drawing unless the image is 32 bits with pixels.
    if (img.Bits() != 32 || !img.Pixels()) return false;
    // Only a zero source size means the image's whole width or height, unlike the negative sizes
    // of Pintar_Idib_Alpha.
    if (sw == 0) sw = img.Width();
    if (sh == 0) sh = img.Height();
    gdi::DrawBitmapScaled(dc, {dx, dy, dx + dw, dy + dh}, *img.Pixels(), {sx, sy, sx + sw, sy + sh}, opacity,
                          high_quality);
    return true;
}

std::int32_t Redondear_A_Multiplo(std::int32_t value, std::int32_t step, bool round_up) {
    if (step == 0) vb::Raise(vb::err::kDivisionByZero);
    const std::int32_t q = value / step, r = value % step;
    // Truncating division means only a positive remainder is rounded up, and a result of 0 becomes
    // step: (13, 8, true) gives 16, (13, 8, false) gives 8, and both (3, 8, false) and (-5, 8,
    // true) give 8.
    const std::int32_t out = (round_up && r > 0) ? (q + 1) * step : q * step;
    return out == 0 ? step : out;
}

IdibPtr Redimensionar_Idib_24(const clsIDib& img, std::int32_t w) {
    const gdi::Bitmap& s = Pixeles(img);
    const std::int32_t W = s.Width(), H = s.Height();
    // The height truncates, unlike the rounding in Redimensionar_Idib: 300x200 to w = 150 gives
    // 100. A height of 0 makes Create fail, and the empty image is returned.
    const std::int32_t h = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * H / W);
    auto out = std::make_shared<clsIDib>();
    if (!out->Create(w, h, false, false, 24, gdi::kNoColor, 0)) return out;
    gdi::Bitmap& d = *out->Pixels();
    s.Flush();
    d.Flush();
    // An exact integer ratio takes the truncated average of each fx by fy block, with alpha forced
    // to 255; 300x200 to 150x100 averages each 2x2 block.
    if (W % w == 0 && H % h == 0) {
        const std::int32_t fx = W / w, fy = H / h;
        for (std::int32_t r = 0; r < h; ++r) {
            gdi::Pixel* drow = FilaMemoria(d, r);
            for (std::int32_t c = 0; c < w; ++c) {
                int sum[3] = {0, 0, 0};
                for (std::int32_t j = 0; j < fy; ++j) {
                    const gdi::Pixel* srow = FilaMemoria(s, r * fy + j);
                    for (std::int32_t i = 0; i < fx; ++i)
                        for (int k = 0; k < 3; ++k) sum[k] += Canal(srow[c * fx + i], k);
                }
                drow[c] = 0xFF000000u | (static_cast<gdi::Pixel>(sum[2] / (fx * fy)) << 16) |
                          (static_cast<gdi::Pixel>(sum[1] / (fx * fy)) << 8) | static_cast<gdi::Pixel>(sum[0] / (fx * fy));
            }
        }
    } else {
        // Otherwise bilinear sampling maps output x to source x * (W - 1) / w. With W = 10 and w =
        // 4, x = 3 maps to 6.75, blending columns 6 and 7 with weight 0.75 on column 7.
        const float xr = static_cast<float>(W - 1) / static_cast<float>(w);
        const float yr = static_cast<float>(H - 1) / static_cast<float>(h);
        for (std::int32_t y = 0; y < h; ++y) {
            const float fy = yr * static_cast<float>(y);
            const std::int32_t iy = static_cast<std::int32_t>(std::floor(fy));
            const float ty = fy - static_cast<float>(iy);
            // A source one pixel high or wide has no second neighbour: the edge repeats.
            const gdi::Pixel* r0 = FilaMemoria(s, std::min(iy, H - 1));
            const gdi::Pixel* r1 = FilaMemoria(s, std::min(iy + 1, H - 1));
            gdi::Pixel* drow = FilaMemoria(d, y);
            for (std::int32_t x = 0; x < w; ++x) {
                const float fx = xr * static_cast<float>(x);
                const std::int32_t ix = static_cast<std::int32_t>(std::floor(fx));
                const float tx = fx - static_cast<float>(ix);
                const std::int32_t ix0 = std::min(ix, W - 1), ix1 = std::min(ix + 1, W - 1);
                gdi::Pixel out_px = 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    // The vertical blend of two columns is rounded first, then the horizontal
                    // blend is rounded and clamped.
                    const float a = static_cast<float>(RedondearPar((1 - ty) * Canal(r0[ix0], k) + ty * Canal(r1[ix0], k)));
                    const float b = static_cast<float>(RedondearPar((1 - ty) * Canal(r0[ix1], k) + ty * Canal(r1[ix1], k)));
                    const int v = std::clamp(RedondearPar((1 - tx) * a + tx * b), 0, 255);
                    out_px |= static_cast<gdi::Pixel>(v) << (8 * k);
                }
                drow[x] = out_px;
            }
        }
    }
    d.MarkDirty();
    return out;
}

IdibPtr Redimensionar_Idib_Alpha(const clsIDib& img, std::int32_t w) {
    const gdi::Bitmap& s = Pixeles(img);
    const std::int32_t W = s.Width(), H = s.Height();
    const std::int64_t wh = static_cast<std::int64_t>(w) * H;
    // The height rounds up: 300x100 to w = 200 gives 20000 / 300 = 66.67, so 67.
    const std::int32_t h = static_cast<std::int32_t>(wh / W + (wh % W != 0 ? 1 : 0));
    auto out = std::make_shared<clsIDib>();
    if (!out->Create(w, h, true, false, 24, gdi::kNoColor, 0)) return out;
    gdi::Bitmap& d = *out->Pixels();
    s.Flush();
    d.Flush();
    if (W % w == 0 && H % h == 0) {
        const std::int32_t fx = W / w, fy = H / h, n = fx * fy;
        for (std::int32_t r = 0; r < h; ++r) {
            gdi::Pixel* drow = FilaMemoria(d, r);
            for (std::int32_t c = 0; c < w; ++c) {
                std::int64_t sum[3] = {0, 0, 0}, asum = 0, k = 0;
                for (std::int32_t j = 0; j < fy; ++j) {
                    const gdi::Pixel* srow = FilaMemoria(s, r * fy + j);
                    for (std::int32_t i = 0; i < fx; ++i) {
                        const gdi::Pixel p = srow[c * fx + i];
                        const int A = Canal(p, 3);
                        // Colour is weighted by its alpha and averaged over non-transparent pixels
                        // only, while alpha is averaged over all n. A white opaque pixel beside a
                        // transparent one gives colour 255 and alpha 127; if every pixel is
                        // transparent, the colour bytes keep what Create left.
                        if (A != 0) {
                            for (int q = 0; q < 3; ++q) sum[q] += Canal(p, q) * A / 255;
                            ++k;
                        }
                        asum += A;
                    }
                }
                gdi::Pixel& t = drow[c];
                if (k > 0)
                    for (int q = 0; q < 3; ++q) FijarCanal(t, q, static_cast<int>(sum[q] / k));
                FijarCanal(t, 3, static_cast<int>(asum / n));
            }
        }
        d.MarkDirty();
        return out;
    }
    // Otherwise each source pixel covers a square of side sc in output units, spread over up to
    // four output cells in proportion to overlap. Both axes use w / W, and the extra column w and
    // row h absorb spill but are never output.
    const float sc = static_cast<float>(w) / static_cast<float>(W);
    const std::size_t cols = static_cast<std::size_t>(w) + 1;
    std::vector<std::int32_t> acc(static_cast<std::size_t>(h + 1) * cols * 4, 0);
    auto cell = [&](std::int32_t tx, std::int32_t ty) -> std::int32_t* {
        return &acc[(static_cast<std::size_t>(ty) * cols + static_cast<std::size_t>(tx)) * 4];
    };
    auto add = [&](std::int32_t tx, std::int32_t ty, gdi::Pixel p, float k) {
        if (tx < 0 || ty < 0 || tx > w || ty > h) return;
        std::int32_t* a = cell(tx, ty);
        const int A = Canal(p, 3);
        if (A != 0)
            for (int q = 0; q < 3; ++q) a[q] = RedondearPar(a[q] + Canal(p, q) * k);
        a[3] = RedondearPar(a[3] + A * k);
    };
    for (std::int32_t i = 0; i < W; ++i) {
        for (std::int32_t j = 0; j < H; ++j) {
            const gdi::Pixel p = FilaMemoria(s, j)[i];
            const float fx = static_cast<float>(static_cast<std::int64_t>(i) * w) / static_cast<float>(W);
            const float fy = static_cast<float>(static_cast<std::int64_t>(j) * w) / static_cast<float>(W);
            const std::int32_t ix = static_cast<std::int32_t>(std::floor(fx)), iy = static_cast<std::int32_t>(std::floor(fy));
            // A split happens when the square crosses the next cell boundary, and wx is the share
            // left in the first cell: with sc = 0.4 and fx = 0.8 the square ends at 1.2, so wx = 1
            // - 0.2 / 0.4 = 0.5.
            const bool splitx = static_cast<double>(fx) + static_cast<double>(sc) > ix + 1;
            const bool splity = static_cast<double>(fy) + static_cast<double>(sc) > iy + 1;
            const float wx = 1 - ((fx + sc) - static_cast<float>(ix + 1)) / sc;
            const float wy = 1 - ((fy + sc) - static_cast<float>(iy + 1)) / sc;
            if (splitx && splity) {
                add(ix, iy, p, wx * wy);
                add(ix + 1, iy, p, (1 - wx) * wy);
                add(ix, iy + 1, p, wx * (1 - wy));
                add(ix + 1, iy + 1, p, (1 - wx) * (1 - wy));
            } else if (splitx) {
                add(ix, iy, p, wx);
                add(ix + 1, iy, p, 1 - wx);
            } else if (splity) {
                add(ix, iy, p, wy);
                add(ix, iy + 1, p, 1 - wy);
            } else if (ix >= 0 && iy >= 0 && ix <= w && iy <= h) {
                std::int32_t* a = cell(ix, iy);
                if (Canal(p, 3) != 0)
                    for (int q = 0; q < 3; ++q) a[q] += Canal(p, q);
                a[3] += Canal(p, 3);
            }
        }
    }
    for (std::int32_t r = 0; r < h; ++r) {
        gdi::Pixel* drow = FilaMemoria(d, r);
        for (std::int32_t c = 0; c < w; ++c) {
            const std::int32_t* a = cell(c, r);
            gdi::Pixel px = 0;
            for (int q = 0; q < 4; ++q) {
                // Multiplying twice by w / W divides by the source area per output cell. For W =
                // 300 and w = 200, about 2.25 pixels of value v sum to 2.25v, which is scaled back
                // to about v and clamped to a byte.
                std::int64_t t = static_cast<std::int64_t>(a[q]) * w / W;
                t = t * w / W;
                FijarCanal(px, q, static_cast<int>(std::clamp<std::int64_t>(t, 0, 255)));
            }
            drow[c] = px;
        }
    }
    d.MarkDirty();
    return out;
}

}  // namespace ui::graphics::clsIDibMod
