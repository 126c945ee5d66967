// Device-context plumbing: pictures copied out of DCs at each depth, memory DCs for
// a rectangle, the shared DC, and the plain, transparent and masked bitmap copies.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// A 24-bit memory DC of w x h pixels filled with one colour, used as a canvas.
gdi::Dc Lienzo(int w, int h, ColorRef fondo) {
    gdi::Dc dc(gdi::Bitmap::Create(w, h, 24));
    gdi::FillRect(dc, {0, 0, w, h}, fondo);
    return dc;
}

TEST(Pictures, CopiedOutOfADcAtEachDepth) {
    auto dc = Lienzo(5, 2, 0xFFFFFF);
    gdi::SetPixel(dc, 1, 0, 0xFEFEFE);  // almost white
    gdi::SetPixel(dc, 2, 0, 0x000000);
    gdi::SetPixel(dc, 3, 0, 0x123456);

    // A zero width gives no picture.
    EXPECT_FALSE(Picture_Desde_DC(0, 2, dc, 24));
    auto p1 = Picture_Desde_DC(5, 2, dc, 1);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->BitCount(), 1);
    // Only exact white stays white in a monochrome copy.
    EXPECT_EQ(gdi::ColorOf(p1->At(0, 0)), 0xFFFFFF);
    EXPECT_EQ(gdi::ColorOf(p1->At(1, 0)), 0);
    EXPECT_EQ(gdi::ColorOf(p1->At(3, 0)), 0);

    auto p8 = Picture_Desde_DC(5, 2, dc, 8);
    ASSERT_TRUE(p8);
    EXPECT_EQ(p8->BitCount(), 8);
    // The 8-bit copy keeps near-white exactly, while 0x123456 becomes a grey with equal red and
    // blue.
    EXPECT_EQ(gdi::ColorOf(p8->At(1, 0)), 0xFEFEFE);
    const ColorRef g = gdi::ColorOf(p8->At(3, 0));
    EXPECT_EQ(gdi::RedOf(g), gdi::BlueOf(g));  // grey table

    auto p24 = Picture_Desde_DC(3, 1, dc, 24);
    ASSERT_TRUE(p24);
    EXPECT_EQ(p24->Width(), 3);
    EXPECT_EQ(gdi::ColorOf(p24->At(1, 0)), 0xFEFEFE);

    const DatosBitmap d = Datos_Bitmap(p1);
    EXPECT_EQ(d.bmWidth, 5);
    EXPECT_EQ(d.bmHeight, 2);
    // Five one-bit pixels need only one byte, but the row stride is 4 bytes, so rows are padded.
    EXPECT_EQ(d.bmWidthBytes, 4);
    EXPECT_EQ(d.bmBitsPixel, 1);
    EXPECT_EQ(d.bmPlanes, 1);
    // A null bitmap gives zeroed data.
    EXPECT_EQ(Datos_Bitmap(nullptr).bmWidth, 0);
    std::int32_t w = 0, h = 0, bits = 0;
    Tamano_Bitmap(p8, w, h, bits);
    EXPECT_EQ((std::array{w, h, bits}), (std::array{5, 2, 8}));
}

TEST(MemoriaDc, RectangleInclusiveCopiedOutAndBack) {
    auto dc = Lienzo(10, 10, 0);
    gdi::FillRect(dc, {2, 2, 5, 5}, 0x0000FF);
    // The rectangle is inclusive: {2, 2, 4, 4} gives a 3 x 3 surface, and the source point (2, 2)
    // lands at (2, 2) in it.
    auto mem = DC_Memoria_Desde_Rect(&dc, {2, 2, 4, 4}, false);
    ASSERT_TRUE(mem && mem->Surface());
    EXPECT_EQ(mem->Surface()->Width(), 3);
    EXPECT_EQ(gdi::GetPixel(*mem, 2, 2), 0x0000FF);
    auto destino = Lienzo(10, 10, 0xFFFFFF);
    // true releases the memory DC, leaving mem null. The 3 x 3 block covers 6..8, so (8, 8) is red
    // and (9, 9) stays white.
    Volcar_DC_Memoria(mem, destino, {6, 6, 8, 8}, true);
    EXPECT_FALSE(mem);
    EXPECT_EQ(gdi::GetPixel(destino, 8, 8), 0x0000FF);
    EXPECT_EQ(gdi::GetPixel(destino, 9, 9), 0xFFFFFF);

    auto vacia = DC_Memoria_Desde_Rect(&dc, {0, 0, 3, 3}, true);
    EXPECT_EQ(gdi::GetPixel(*vacia, 0, 0), 0);
    Liberar_DC_Memoria(vacia);
    EXPECT_FALSE(vacia);

    gdi::Dc d;
    // Selects a new 24-bit 4 x 3 DIB into an empty DC. Liberar_Bitmap_DC takes it out again.
    Seleccionar_DIB_24Bits(d, 4, 3);
    ASSERT_TRUE(d.Surface());
    EXPECT_EQ(d.Surface()->BitCount(), 24);
    Liberar_Bitmap_DC(d);
    EXPECT_FALSE(d.Surface());
}

TEST(MemoriaDc, SharedDcHoldsOneBitmapAtATime) {
    Liberar_DC_Global();  // nothing held: nothing happens
    EXPECT_FALSE(DC_Global_En_Uso());
    auto a = gdi::Bitmap::Create(2, 2, 24);
    // Returns the shared DC with a selected, so drawing on the DC writes straight into a.
    gdi::Dc& dc = Seleccionar_Bitmap_DC_Global(a);
    gdi::SetPixel(dc, 0, 0, 0x00FF00);
    EXPECT_EQ(gdi::ColorOf(a->At(0, 0)), 0x00FF00);
    EXPECT_TRUE(DC_Global_En_Uso());
    Liberar_DC_Global();
    EXPECT_FALSE(DC_Global_En_Uso());
}

TEST(Copias, PlainTransparentAndMasked) {
    auto fuente = gdi::Bitmap::Create(3, 1, 24);
    {
        gdi::Dc f(fuente);
        gdi::SetPixel(f, 0, 0, 0xFFFFFF);
        gdi::SetPixel(f, 1, 0, 0x112233);
        gdi::SetPixel(f, 2, 0, 0xFF00FF);
    }
    auto dc = Lienzo(4, 2, 0x0000AA);
    // Width and height of 0 use the bitmap's own size, so the 3 x 1 source covers x 1..3 on row 1.
    Pintar_Bitmap(dc, 1, 1, fuente, 0, 0, 0, 0);  // 0: the bitmap's own size
    EXPECT_EQ(gdi::GetPixel(dc, 1, 1), 0xFFFFFF);
    EXPECT_EQ(gdi::GetPixel(dc, 3, 1), 0xFF00FF);

    auto m = Lienzo(3, 1, 0x0000AA);
    Pintar_Bitmap_Mascara(m, 0, 0, fuente);  // white is see-through
    EXPECT_EQ(gdi::GetPixel(m, 0, 0), 0x0000AA);
    EXPECT_EQ(gdi::GetPixel(m, 1, 0), 0x112233);
    EXPECT_EQ(gdi::GetPixel(m, 2, 0), 0xFF00FF);

    // Colour -1: the source's top-left pixel, even when the copy starts elsewhere.
    gdi::Dc src(fuente);
    auto t = Lienzo(2, 1, 0x0000AA);
    // kNoColor takes the white top-left pixel as the key: white is skipped and 0x112233 is copied.
    Pintar_Transparente(t, 0, 0, 2, 1, src, 0, 0, gdi::kNoColor);
    EXPECT_EQ(gdi::GetPixel(t, 0, 0), 0x0000AA);
    EXPECT_EQ(gdi::GetPixel(t, 1, 0), 0x112233);
    auto t2 = Lienzo(2, 1, 0x0000AA);
    // Copying from x = 1 with magenta as the key: 0x112233 is copied and magenta is skipped.
    Pintar_Transparente(t2, 0, 0, 2, 1, src, 1, 0, 0xFF00FF);
    EXPECT_EQ(gdi::GetPixel(t2, 0, 0), 0x112233);
    EXPECT_EQ(gdi::GetPixel(t2, 1, 0), 0x0000AA);
}

TEST(Copias, BitmapIntoAnImageKeepsItsAlpha) {
    auto b = gdi::Bitmap::Create(2, 1, 32);
    b->Set(0, 0, 0x80402010u);
    b->Set(1, 0, 0x00000000u);
    b->MarkDirty();
    clsIDib d;
    d.Create(2, 1, true, true, 24, gdi::kNoColor, 0);
    Pintar_Bitmap_En_Idib(d, 0, 0, b, 0, 0, 0, 0);
    // The whole 32-bit value, including the top byte 0x80, reaches the image unchanged.
    EXPECT_EQ(d.Pixels()->At(0, 0), 0x80402010u);
    EXPECT_EQ(d.Pixels()->At(1, 0), 0u);
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
