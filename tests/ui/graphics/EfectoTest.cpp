// The render effect: convolution and blends of the two shared buffers, and the driver
// that applies them to a rectangle of a DC.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

gdi::Dc Lienzo(int w, int h, ColorRef c) {
    gdi::Dc dc(gdi::Bitmap::Create(w, h, 24));
    gdi::FillRect(dc, {0, 0, w, h}, c);
    return dc;
}

// Both buffers sized to w x h, the first filled with a, the second with b.
void Buffers(int w, int h, ColorRef a, ColorRef b) {
    for (int k : {0, 1}) {
        clsIDCData& buf = Buffer_Efecto(k);
        if (!buf.Valido()) buf.Inicializar(w, h);
        else buf.Resize(w, h, 0);
        gdi::FillRect(buf.hdc(), {0, 0, w, h}, k == 0 ? a : b);
    }
}

// Buffer 0 is the first (the processed picture), 1 the second (the result).
int Rojo(int k, int x, int y) { return gdi::RedOf(gdi::GetPixel(Buffer_Efecto(k).hdc(), x, y)); }

TEST(Efecto, BlendsOfTheTwoBuffers) {
    struct Caso {
        std::int32_t kind, percent;
        int a, b, esperado;
    };
    const Caso casos[] = {
        {11, 0, 255, 0, 127},   // average
        {12, 100, 200, 0, 145}, // n = 510: -255 + 400
        {12, 0, 200, 0, 200},   // no tint
        {12, 100, 200, 255, 200},
        {13, 0, 77, 255, 77},   // dodge over white keeps a
        {13, 0, 77, 0, 255},    // over black: about 772, clamped
    };
    for (const Caso& c : casos) {
        Buffers(4, 3, gdi::Rgb(c.a, c.a, c.a), gdi::Rgb(c.b, c.b, c.b));
        ASSERT_TRUE(Mezclar_Buffers_Efecto(c.kind, {0, 0, 3, 2}, c.percent));
        EXPECT_EQ(Rojo(1, 1, 1), c.esperado) << c.kind << " " << c.a << " " << c.b;
        EXPECT_EQ(Rojo(1, 3, 2), c.esperado) << c.kind;
    }
}

TEST(Efecto, ThinRectanglesAreEmptyAndLeaveTheSecondBuffer) {
    Buffers(4, 4, 0x101010, 0x202020);
    EXPECT_FALSE(Mezclar_Buffers_Efecto(11, {0, 0, 0, 0}, 0));
    EXPECT_FALSE(Convolucionar_Buffer_Efecto({1, 0, 1, 3}));
    EXPECT_EQ(Rojo(1, 1, 1), 0x20);
}

TEST(Efecto, KernelsCopyKeepUniformAreasAndRepeatTheBorder) {
    // Kind 1 is a 3 x 3 box blur; over one colour it changes nothing, border pixels
    // included (they repeat outwards).
    auto dc = Lienzo(6, 5, 0x336699);
    Aplicar_Efecto_Render(dc, {0, 0, 5, 4}, 1, nullptr, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(gdi::GetPixel(dc, x, y), 0x336699) << x << "," << y;
}

TEST(Efecto, DriverAppliesBlendsAndLeavesKindSevenAlone) {
    auto dc = Lienzo(6, 4, 0xC8C8C8);
    gdi::SetPixel(dc, 2, 2, 0x0000FF);
    Aplicar_Efecto_Render(dc, {0, 0, 5, 3}, 7, nullptr, 0);
    EXPECT_EQ(gdi::GetPixel(dc, 2, 2), 0x0000FF);
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), 0xC8C8C8);

    auto otra = Lienzo(6, 4, 0);
    Aplicar_Efecto_Render(dc, {1, 1, 4, 2}, 12, &otra, 100);
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), 0xC8C8C8);  // outside the rectangle
    EXPECT_EQ(gdi::RedOf(gdi::GetPixel(dc, 1, 1)), 145);
    // The shared buffers follow the last rectangle's size.
    EXPECT_EQ(Buffer_Efecto(0).Width(), 4);
    EXPECT_EQ(Buffer_Efecto(1).Height(), 2);

    auto vacia = Lienzo(3, 3, 0x010203);
    Aplicar_Efecto_Render(vacia, {2, 0, 1, 2}, 1, nullptr, 0);  // width 0: nothing
    EXPECT_EQ(gdi::GetPixel(vacia, 1, 1), 0x010203);
}

TEST(Efecto, SharpenAgainWithTheLastKernel) {
    auto a = Lienzo(7, 7, 0x808080);
    gdi::FillRect(a, {3, 3, 4, 4}, 0xFFFFFF);
    auto b = Lienzo(7, 7, 0x808080);
    gdi::FillRect(b, {3, 3, 4, 4}, 0xFFFFFF);
    Aplicar_Efecto_Render(a, {0, 0, 6, 6}, 5, nullptr, 0);
    const ColorRef afilado = gdi::GetPixel(a, 2, 3);
    EXPECT_NE(afilado, 0x808080);
    Aplicar_Efecto_Render(b, {0, 0, 6, 6}, 9, nullptr, 0);  // kind 9: the kernel of kind 5
    EXPECT_EQ(gdi::GetPixel(b, 2, 3), afilado);
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
