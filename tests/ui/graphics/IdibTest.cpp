// The image object: creation at every depth, checksums, alpha.
#include <gtest/gtest.h>

#include <zlib.h>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDib.h"

namespace ui::graphics {
namespace {

struct Creacion {
    std::int32_t w, h;
    bool alpha;
    std::int32_t bits;
    bool ok;
    // depth is the expected Bits() and stride the expected BytesPerScanLine().
    std::int32_t depth, stride;
};

class Crear : public ::testing::TestWithParam<Creacion> {};

TEST_P(Crear, DepthAndRowLength) {
    const auto& c = GetParam();
    clsIDib d;
    EXPECT_EQ(d.Create(c.w, c.h, c.alpha, false, c.bits, gdi::kNoColor, 0), c.ok);
    EXPECT_EQ(d.Bits(), c.depth);
    EXPECT_EQ(d.BytesPerScanLine(), c.stride);
    if (!c.ok) {
        EXPECT_EQ(d.Width(), 0);
        EXPECT_EQ(d.Height(), 0);
        EXPECT_EQ(d.Pixels(), nullptr);
    }
}

// Rows are padded to 4 bytes: 10 pixels at 24 bits take 30 bytes, padded to 32. With alpha they
// take 40. Depth 16 becomes 24. At 8 bits 10 bytes pad to 12, at 1 bit 2 bytes pad to 4, and at 4
// bits 5 bytes pad to 8. A width of zero or below, or depth 3, fails and leaves everything at
// zero.
INSTANTIATE_TEST_SUITE_P(Tabla, Crear,
                         ::testing::Values(Creacion{10, 10, false, 24, true, 24, 32}, Creacion{10, 10, true, 24, true, 32, 40},
                                           Creacion{10, 10, false, 16, true, 24, 32}, Creacion{10, 3, false, 8, true, 8, 12},
                                           Creacion{10, 3, false, 1, true, 1, 4}, Creacion{10, 3, false, 4, true, 4, 8},
                                           Creacion{0, 10, false, 24, false, 0, 0}, Creacion{-4, 10, false, 24, false, 0, 0},
                                           Creacion{5, 5, false, 3, false, 0, 0}));

TEST(Idib, AreaBeyondThirtyTwoBitsIsAnOverflow) {
    clsIDib d;
    try {
        // 70000 * 70000 = 4.9e9 pixels does not fit in 32 bits.
        d.Create(70000, 70000, false, false, 24, gdi::kNoColor, 0);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kOverflow);
    }
}

TEST(Idib, GreyColourTables) {
    clsIDib d8, d1, d4;
    d8.Create(10, 2, false, false, 8, gdi::kNoColor, 0);
    d1.Create(10, 2, false, false, 1, gdi::kNoColor, 0);
    d4.Create(10, 2, false, false, 4, gdi::kNoColor, 0);
    // Entry i of the 8-bit palette is grey i, so 77 is 0x4D4D4D. The 1-bit palette is black and
    // white, and the 4-bit one rises in steps of 0x11 up to 0xFFFFFF.
    EXPECT_EQ(d8.Pixels()->Palette()[77], 0x4D4D4Du);
    EXPECT_EQ(d1.Pixels()->Palette(), (std::vector<gdi::Pixel>{0, 0xFFFFFF}));
    EXPECT_EQ(d4.Pixels()->Palette()[1], 0x111111u);
    EXPECT_EQ(d4.Pixels()->Palette()[15], 0xFFFFFFu);
    const auto& tbi = d8.ptrTBI256();
    // The 40-byte info header comes before the palette, so index 40 + 4 * 200 is the first byte of
    // entry 200. Offset 14 of that header holds the bit count, 8.
    EXPECT_EQ(tbi[40 + 4 * 200], 200);
    EXPECT_EQ(tbi[14], 8);
}

TEST(Idib, BackgroundFillsEveryPixel) {
    clsIDib d;
    d.Create(3, 2, false, false, 24, 0x336699, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(gdi::GetPixel(d.hdc(), x, y), 0x336699);
}

TEST(Idib, PremultiplyOnceUnlessForced) {
    clsIDib d;
    d.Create(1, 1, true, false, 32, gdi::kNoColor, 0);
    d.Pixels()->Set(0, 0, 0x803264C8u);  // blue 200, green 100, red 50, alpha 128
    d.PreMultiplicarAlpha(false);
    // Each colour is scaled by 128 / 255 and truncated: 200 gives 100, 100 gives 50 and 50 gives
    // 25.
    EXPECT_EQ(d.Pixels()->At(0, 0), 0x80193264u);
    EXPECT_TRUE(d.AlphaPremultiplicado());
    // The picture is already flagged as premultiplied, so an unforced call changes nothing.
    d.PreMultiplicarAlpha(false);
    EXPECT_EQ(d.Pixels()->At(0, 0), 0x80193264u);
    d.PreMultiplicarAlpha(true);
    // A forced call scales again: 0x64 gives 0x32, 0x32 gives 0x19 and 0x19 gives 0x0C.
    EXPECT_EQ(d.Pixels()->At(0, 0), 0x800C1932u);
    clsIDib plain;
    plain.Create(1, 1, false, false, 24, 0x123456, 0);
    plain.PreMultiplicarAlpha(true);
    EXPECT_EQ(gdi::GetPixel(plain.hdc(), 0, 0), 0x123456);
}

TEST(Idib, ChecksumsCoverPaddedRows) {
    clsIDib empty;
    // A picture that was never created gives 0 for both checksums.
    EXPECT_EQ(empty.CRC32bit(), 0u);
    EXPECT_EQ(empty.Adler32bit(), 0u);
    clsIDib d;
    d.Create(1, 1, false, false, 24, 0x010203, 0);
    const std::uint8_t bytes[4] = {1, 2, 3, 0};  // blue, green, red (colour 0x00BBGGRR), padding
    EXPECT_EQ(d.CRC32bit(), crc32(0, bytes, 4));
    // The checksums run over the whole padded row, so the single 3-byte pixel plus 1 padding byte
    // makes 4 bytes. Adler-32 starts from zlib's seed 1.
    EXPECT_EQ(d.Adler32bit(), adler32(1, bytes, 4));
}

TEST(Idib, AlphaChannelSwitchKeepsColourBytes) {
    clsIDib d;
    d.Create(2, 1, false, false, 24, 0x445566, 0);
    gdi::Bitmap* before = d.Pixels();
    d.AlphaChannel(false);
    // Setting the value the picture already has keeps the same bitmap.
    EXPECT_EQ(d.Pixels(), before);  // unchanged value: same bitmap
    d.AlphaChannel(true);
    EXPECT_EQ(d.Bits(), 32);
    // Going to 32 bits and back keeps the colour bytes. The transparent colour ends up as
    // kNoColor.
    EXPECT_EQ(d.Pixels()->At(1, 0) & 0xFFFFFF, 0x665544u);
    d.AlphaChannel(false);
    EXPECT_EQ(d.Bits(), 24);
    EXPECT_EQ(gdi::GetPixel(d.hdc(), 1, 0), 0x445566);
    EXPECT_EQ(d.ColorTransparente(), gdi::kNoColor);
}

TEST(Idib, PaintPictureWholeAndStretched) {
    clsIDib d;
    d.Create(2, 2, false, false, 24, 0xFF, 0);
    gdi::Dc dst(gdi::Bitmap::Create(4, 4, 24));
    // At natural size the 2 x 2 picture covers (1, 1) to (2, 2), so (3, 3) stays black.
    // PaintPictureStr stretches it over all 4 x 4.
    d.PaintPicture(dst, 1, 1);
    EXPECT_EQ(gdi::GetPixel(dst, 2, 2), 0xFF);
    EXPECT_EQ(gdi::GetPixel(dst, 3, 3), 0);
    gdi::Dc big(gdi::Bitmap::Create(4, 4, 24));
    d.PaintPictureStr(big, 0, 0, 4, 4);
    EXPECT_EQ(gdi::GetPixel(big, 3, 3), 0xFF);
}

}  // namespace
}  // namespace ui::graphics
