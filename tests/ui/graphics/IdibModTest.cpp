// Image operations: filters, alpha, composition and the resizers.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"

namespace ui::graphics {
namespace {

using namespace clsIDibMod;

// Builds a picture through clsIDib::Create at the given depth, filled with back. The tests expect
// alpha = true to give a 32-bit picture.
IdibPtr Imagen(std::int32_t w, std::int32_t h, bool alpha, std::int32_t bits = 24, gdi::ColorRef back = gdi::kNoColor) {
    auto d = std::make_shared<clsIDib>();
    d->Create(w, h, alpha, false, bits, back, 0);
    return d;
}

// Pixel (x, y) of the picture, top-down.
gdi::Pixel& P(const IdibPtr& d, int x, int y) { return d->Pixels()->Row(y)[x]; }

TEST(Filtros, GreyUsesTheLumaWeights) {
    auto d = Imagen(1, 1, false);
    P(d, 0, 0) = 0xFF64C80Au;  // red 100, green 200, blue 10
    Colorear_Idib(*d, gdi::kNoColor);
    // Every colour channel becomes 0xA4 and the alpha byte 0xFF is kept.
    EXPECT_EQ(P(d, 0, 0), 0xFFA4A4A4u);
}

TEST(Filtros, TintKeepsBlackAndAlpha) {
    auto d = Imagen(2, 1, true);
    P(d, 0, 0) = 0x7F000000u;
    P(d, 1, 0) = 0x40808080u;
    // A black pixel keeps all four bytes under the tint. Any other pixel at least keeps its alpha
    // 0x40.
    Colorear_Idib(*d, 0x0000FF);
    EXPECT_EQ(P(d, 0, 0), 0x7F000000u);
    EXPECT_EQ(P(d, 1, 0) >> 24, 0x40u);
}

TEST(Filtros, FillCoversTheImage) {
    auto d = Imagen(3, 3, false);
    Rellenar_Idib(*d, 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(d->hdc(), 2, 2), 0x00FF00);
}

TEST(Filtros, LogoConversionLeavesNarrowImagesAndOuterRing) {
    auto src = Imagen(2, 5, false, 24, 0x808080);
    auto dst = Imagen(2, 5, false, 24, 0x123456);
    // A source only 2 pixels wide leaves the destination as it was.
    Suavizar_Idib(*src, *dst);
    EXPECT_EQ(gdi::GetPixel(dst->hdc(), 1, 1), 0x123456);
    auto s2 = Imagen(6, 6, false, 24, 0xFFFFFF);
    gdi::FillRect(s2->hdc(), {0, 0, 3, 6}, 0);
    auto d2 = Imagen(6, 6, false, 24, 0x123456);
    // Each interior pixel comes out pure black or pure white, split by the source's two halves.
    // The one-pixel border of the destination is never written.
    Suavizar_Idib(*s2, *d2, [] { return 0.0; });
    EXPECT_EQ(gdi::GetPixel(d2->hdc(), 0, 0), 0x123456);  // outer ring untouched
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x) {
            const auto c = gdi::GetPixel(d2->hdc(), x, y);
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y;
        }
    EXPECT_EQ(gdi::GetPixel(d2->hdc(), 4, 2), 0xFFFFFF);  // white side above the mean
}

struct Impresion {
    std::int32_t w, h, pw, ph;
};

class Imprimir : public ::testing::TestWithParam<Impresion> {};

// Preparar_Idib_Impresion replaces the pointer with a new 8-bit picture whose sides grow to the
// next multiple of 8 strictly above them (100 to 104, 16 to 24, 96 to 104). The new area is white,
// and the picture that was passed in is turned grey in place.
TEST_P(Imprimir, PaddedToTheNextMultipleOfEightOnWhite) {
    const auto& c = GetParam();
    auto d = Imagen(c.w, c.h, false, 24, 0x0000FF);
    IdibPtr original = d;
    Preparar_Idib_Impresion(d);
    EXPECT_EQ(d->Bits(), 8);
    EXPECT_EQ(d->Width(), c.pw);
    EXPECT_EQ(d->Height(), c.ph);
    EXPECT_EQ(gdi::GetPixel(d->hdc(), c.pw - 1, c.ph - 1), 0xFFFFFF);
    const auto grey = gdi::GetPixel(original->hdc(), 0, 0);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);  // the former image was turned grey
    EXPECT_EQ(gdi::GetPixel(d->hdc(), 0, 0), grey);
}

INSTANTIATE_TEST_SUITE_P(Tamanos, Imprimir,
                         ::testing::Values(Impresion{100, 50, 104, 56}, Impresion{16, 16, 24, 24}, Impresion{96, 96, 104, 104}));

TEST(Alpha, ReverseMultiplyAndItsLimits) {
    auto d = Imagen(3, 1, true);
    P(d, 0, 0) = 0x80643219u;  // red 100, green 50, blue 25, alpha 128
    P(d, 1, 0) = 0x00FFFFFFu;
    Premultiplicar_Idib(*d, true);
    // The colours are divided back by alpha and truncated: 100 * 255 / 128 = 199.2 gives 0xC7, 50
    // gives 0x63 and 25 gives 0x31. A pixel with alpha 0 becomes all zero.
    EXPECT_EQ(P(d, 0, 0), 0x80C76331u);
    EXPECT_EQ(P(d, 1, 0), 0x00000000u);
    P(d, 2, 0) = 0x10FF0000u;  // a colour byte larger than its alpha
    try {
        Premultiplicar_Idib(*d, true);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kOverflow);
    }
    auto plain = Imagen(1, 1, false, 24, 0x808080);
    // A picture with no alpha channel keeps its pixels.
    Premultiplicar_Idib(*plain, false);
    EXPECT_EQ(gdi::GetPixel(plain->hdc(), 0, 0), 0x808080);
}

TEST(Alpha, MaskBecomesTheAlphaChannel) {
    auto pic = Imagen(2, 1, false, 24, 0xC8C8C8);
    auto mask = Imagen(2, 1, false, 8, 0);
    gdi::SetPixel(mask->hdc(), 1, 0, 0x808080);
    auto out = Copiar_Idib(*pic, mask.get(), true);
    EXPECT_TRUE(out->AlphaPremultiplicado());
    EXPECT_EQ(P(out, 0, 0), 0x00000000u);
    // The mask's grey level becomes alpha and the colour is premultiplied by it: 200 * 128 / 255 =
    // 100.4 gives 0x64. A mask level of 0 zeroes the whole pixel.
    EXPECT_EQ(P(out, 1, 0), 0x80646464u);
    auto other = Imagen(3, 1, false, 8, 0);
    // The mask is 3 wide against a picture 2 wide. The result is still flagged as premultiplied,
    // but its pixel holds the plain colour with alpha 0.
    auto copy = Copiar_Idib(*pic, other.get(), true);
    EXPECT_TRUE(copy->AlphaPremultiplicado());
    EXPECT_EQ(P(copy, 0, 0), 0x00C8C8C8u);  // what the copy left
}

TEST(Composicion, FramedIconGrowsByATenth) {
    auto src = Imagen(48, 48, false, 24, 0xFFFFFF);
    IdibPtr out;
    Componer_Idib_Marco(src, out, false);
    ASSERT_TRUE(out);
    // 48 * 1.1 = 52.8 gives a side of 53.
    EXPECT_EQ(out->Width(), 53);
    EXPECT_EQ(out->Height(), 53);
    EXPECT_EQ(P(out, 1, 1) >> 24, 255u);
    // The steps are inclusive rectangles shrinking by x*t on the left and rx*t on the
    // right: the corner (0, 0) lies in the first three (last level 72), the far corner
    // only in the first two (36).
    EXPECT_EQ(P(out, 0, 0) >> 24, 72u);
    EXPECT_EQ(P(out, 52, 52) >> 24, 36u);
    EXPECT_EQ(P(out, 3, 3) >> 24, 255u);
    EXPECT_EQ(P(out, 1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Clonar, FactorOneCopiesExactlyOthersResize) {
    auto d = Imagen(101, 3, true);
    P(d, 5, 1) = 0x12345678u;
    // A factor of exactly 1 gives a byte-for-byte copy. A factor of 0.5 turns width 101 into 50,
    // and a null picture gives null.
    auto copy = Clonar_Idib_Escalado(d, vb::Currency(1));
    EXPECT_EQ(P(copy, 5, 1), 0x12345678u);
    auto half = Clonar_Idib_Escalado(d, vb::Currency::FromDouble(0.5));
    EXPECT_EQ(half->Width(), 50);
    EXPECT_EQ(Clonar_Idib_Escalado(nullptr, vb::Currency(1)), nullptr);
}

TEST(Dibujo, AlphaOrTransparentColour) {
    auto a = Imagen(1, 1, true);
    P(a, 0, 0) = 0xFF00FF00u;
    gdi::Dc dst(gdi::Bitmap::Create(2, 2, 24));
    Pintar_Idib_Alpha(*a, dst, 1, 1, -1, -1, 0, 0, -1, -1, 255);
    // Only the 1 x 1 alpha picture is drawn, at (1, 1), so the rest of the destination stays
    // black.
    EXPECT_EQ(gdi::GetPixel(dst, 1, 1), 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(dst, 0, 0), 0);
    auto t = Imagen(2, 1, false, 24, 0xFF00FF);
    gdi::SetPixel(t->hdc(), 1, 0, 0x0000FF);
    gdi::Dc dst2(gdi::Bitmap::Create(2, 1, 24));
    Pintar_Idib_Alpha(*t, dst2, 0, 0, -1, -1, 0, 0, -1, -1, 255);  // -1: the top-left colour is see-through
    EXPECT_EQ(gdi::GetPixel(dst2, 0, 0), 0);
    EXPECT_EQ(gdi::GetPixel(dst2, 1, 0), 0x0000FF);
}

// W x H is the source size and w the width asked for. h is the expected height, where 0 means no
// picture at all.
struct Altura {
    std::int32_t W, H, w;
    bool alpha, gdiplus;
    std::int32_t bits;
    bool fast;
    std::int32_t h;
};

class Redimensionar : public ::testing::TestWithParam<Altura> {
protected:
    // The GDI+ flag is set back to started so later tests do not inherit the value set by a case.
    void TearDown() override { Fijar_GDIPlus_Iniciado(true); }
};

TEST_P(Redimensionar, HeightRuleOfEachWay) {
    const auto& c = GetParam();
    Fijar_GDIPlus_Iniciado(c.gdiplus);
    auto d = Imagen(c.W, c.H, c.alpha, c.bits, 0x808080);
    auto out = Redimensionar_Idib(d, c.w, c.fast);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Width(), c.h == 0 ? 0 : c.w);
    EXPECT_EQ(out->Height(), c.h);
    if (c.h) {
        EXPECT_EQ(out->Bits(), c.alpha ? 32 : c.bits);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Redimensionar,
    ::testing::Values(Altura{200, 100, 75, true, true, 32, false, 38}, Altura{200, 100, 75, true, false, 32, false, 38},
                      Altura{200, 100, 75, false, true, 24, false, 37}, Altura{200, 100, 75, false, true, 24, true, 38},
                      Altura{200, 73, 100, true, true, 32, false, 36}, Altura{200, 73, 100, true, false, 32, false, 37},
                      Altura{200, 73, 100, false, true, 24, false, 36}, Altura{200, 73, 100, false, true, 8, false, 36},
                      Altura{1000, 1, 10, false, true, 24, false, 0}, Altura{1000, 1, 10, true, false, 32, false, 1}));

TEST(Redimensionar, NoObjectForNothingToResize) {
    // No picture comes back for a null picture, a width of zero or below, or a picture that was
    // never created.
    EXPECT_EQ(Redimensionar_Idib(nullptr, 10), nullptr);
    EXPECT_EQ(Redimensionar_Idib(Imagen(5, 5, false), 0), nullptr);
    EXPECT_EQ(Redimensionar_Idib(Imagen(5, 5, false), -3), nullptr);
    EXPECT_EQ(Redimensionar_Idib(std::make_shared<clsIDib>(), 10), nullptr);
}

TEST(Remuestreo, BoxAverageTruncates) {
    auto d = Imagen(4, 4, false, 24, 0x0B0B0B);
    gdi::SetPixel(d->hdc(), 0, 0, 0x0A0A0A);
    auto out = Redimensionar_Idib_24(*d, 2);
    EXPECT_EQ(gdi::GetPixel(out->hdc(), 0, 0), 0x0A0A0A);  // (10 + 11 + 11 + 11) \ 4
    auto same = Redimensionar_Idib_24(*d, 4);
    // At the same width the bytes come out identical, as shown by the CRC32 check.
    EXPECT_EQ(same->CRC32bit(), d->CRC32bit());
}

TEST(Remuestreo, BilinearAnchorsTheBottomLeft) {
    auto d = Imagen(3, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) gdi::SetPixel(d->hdc(), x, y, (x * 100) | ((y * 100) << 8));
    auto out = Redimensionar_Idib_24(*d, 2);  // ratios 1.0: samples (1, 1) exactly
    EXPECT_EQ(gdi::GetPixel(out->hdc(), 0, 1), gdi::GetPixel(d->hdc(), 0, 2));
    EXPECT_EQ(gdi::GetPixel(out->hdc(), 1, 0), gdi::GetPixel(d->hdc(), 1, 1));
}

TEST(Remuestreo, AlphaBoxAveragesVisibleColourAndAllAlpha) {
    auto d = Imagen(2, 2, true);
    P(d, 0, 0) = 0xFFFFFFFFu;
    P(d, 1, 1) = 0xFFFFFFFFu;
    auto out = Redimensionar_Idib_Alpha(*d, 1);
    // Alpha is averaged over all four pixels, (255 + 0 + 0 + 255) / 4 truncated to 0x7F. The
    // colour is averaged only over the visible pixels, so it stays 0xFF.
    EXPECT_EQ(P(out, 0, 0), 0x7FFFFFFFu);
    auto same = Imagen(1, 1, true);
    P(same, 0, 0) = 0x80000000u | 200;
    // At the same size the blue 200 with alpha 128 comes out as 0x64, which equals 200 * 128 / 255
    // truncated.
    EXPECT_EQ(P(Redimensionar_Idib_Alpha(*same, 1), 0, 0), 0x80000064u);
}

TEST(Remuestreo, AreaWeightedAlphaKeepsAnOpaqueUniformPicture) {
    auto d = Imagen(10, 10, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) P(d, x, y) = 0xFF204060u;
    auto out = Redimensionar_Idib_Alpha(*d, 7);
    ASSERT_EQ(out->Width(), 7);
    // The last row and column are left out of the check, and a difference of up to 2 is allowed
    // for alpha and colour.
    for (int y = 0; y < out->Height() - 1; ++y)
        for (int x = 0; x < 6; ++x) {
            const gdi::Pixel p = P(out, x, out->Height() - 1 - y);
            EXPECT_NEAR(static_cast<int>(p >> 24), 255, 2);
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x60, 2);
        }
}

TEST(Redondeo, ToAStep) {
    struct Case {
        std::int32_t v;
        bool up;
        std::int32_t r;
    } cases[] = {{37, false, 32}, {37, true, 40}, {32, false, 32}, {32, true, 32}, {5, false, 8}, {0, false, 8}, {-5, true, 8}};
    // The result is never below the step: 5 rounded down and 0 both give 8, and -5 rounded up
    // gives 8. A step of 0 raises an error.
    for (const auto& c : cases) EXPECT_EQ(Redondear_A_Multiplo(c.v, 8, c.up), c.r) << c.v;
    EXPECT_THROW(Redondear_A_Multiplo(5, 0, false), vb::VbError);
}

TEST(GdiPlus, DrawsOnlyThirtyTwoBitImagesWithOpacity) {
    auto d24 = Imagen(2, 2, false, 24, 0xFFFFFF);
    gdi::Dc dst(gdi::Bitmap::Create(2, 2, 24));
    // A 24-bit picture is refused. A 32-bit one drawn at opacity 0 leaves the destination black,
    // and at 128 it gives about half of white.
    EXPECT_FALSE(Pintar_Idib_GDIPlus(*d24, dst, 0, 0, 2, 2, 0, 0, 0, 0, 255, false, true));
    auto d32 = Imagen(2, 2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) P(d32, x, y) = 0xFFFFFFFFu;
    EXPECT_TRUE(Pintar_Idib_GDIPlus(*d32, dst, 0, 0, 2, 2, 0, 0, 0, 0, 0, false, true));
    EXPECT_EQ(gdi::GetPixel(dst, 1, 1), 0);
    Pintar_Idib_GDIPlus(*d32, dst, 0, 0, 2, 2, 0, 0, 0, 0, 128, false, true);
    EXPECT_NEAR(gdi::GetPixel(dst, 1, 1) & 0xFF, 128, 1);
}

}  // namespace
}  // namespace ui::graphics
