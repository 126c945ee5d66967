// Exact pixels of fills, lines, block transfers, stretching and blending.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"

namespace gdi {
namespace {

// Wraps a new bitmap in a Dc. With the default kNoColor the pixels stay as a new bitmap leaves
// them; otherwise the whole area is filled.
Dc Make(int w, int h, int bits, ColorRef fill = kNoColor) {
    Dc dc(Bitmap::Create(w, h, bits));
    if (fill != kNoColor) FillRect(dc, {0, 0, w, h}, fill);
    return dc;
}

TEST(Fill, RectangleIsRightAndBottomExclusiveAndClipped) {
    Dc dc = Make(6, 4, 24, 0);
    // The rectangle is clipped to x 0..2 and y 1..2: left -2 becomes 0, and right 3 and bottom 3
    // are exclusive.
    FillRect(dc, {-2, 1, 3, 3}, 0x0000FF);
    EXPECT_EQ(GetPixel(dc, 0, 1), 0x0000FF);
    EXPECT_EQ(GetPixel(dc, 2, 2), 0x0000FF);
    EXPECT_EQ(GetPixel(dc, 3, 2), 0);
    EXPECT_EQ(GetPixel(dc, 2, 3), 0);
    // Reading outside the bitmap gives kNoColor, not a pixel.
    EXPECT_EQ(GetPixel(dc, 9, 9), kNoColor);
}

TEST(Fill, ColourWritesIntoThirtyTwoBitsLeaveAlphaZero) {
    Dc dc = Make(2, 2, 32);
    FillRect(dc, {0, 0, 2, 2}, 0x112233);
    // A ColorRef keeps red in its low byte while a Pixel keeps red at bits 16-23, so 0x112233 is
    // stored as 0x00332211.
    EXPECT_EQ(dc.Surface()->At(1, 1), 0x00332211u);
}

TEST(Fill, RoundedRegionSparesTheCorners) {
    Dc dc = Make(20, 20, 24, 0);
    // With 10 by 10 corner ellipses the extreme corner pixels fall outside the curve, while the
    // edge midpoints and the centre are inside.
    FillRoundRect(dc, {0, 0, 20, 20}, 10, 10, 0xFFFFFF);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0);
    EXPECT_EQ(GetPixel(dc, 19, 19), 0);
    EXPECT_EQ(GetPixel(dc, 10, 0), 0xFFFFFF);
    EXPECT_EQ(GetPixel(dc, 0, 10), 0xFFFFFF);
    EXPECT_EQ(GetPixel(dc, 10, 10), 0xFFFFFF);
}

TEST(Lines, LastPixelIsNotDrawnAndThePositionMoves) {
    Dc dc = Make(5, 5, 24, 0);
    dc.MoveTo(0, 2);
    LineTo(dc, 4, 2, 0xFF);
    EXPECT_EQ(GetPixel(dc, 0, 2), 0xFF);
    EXPECT_EQ(GetPixel(dc, 3, 2), 0xFF);
    EXPECT_EQ(GetPixel(dc, 4, 2), 0);
    EXPECT_EQ(dc.PosX(), 4);
    LineTo(dc, 4, 0, 0xFF00);  // upward from the new position
    // The start point of a line is drawn, so (4, 2), skipped as the end of the first line, is now
    // set.
    EXPECT_EQ(GetPixel(dc, 4, 2), 0xFF00);
    EXPECT_EQ(GetPixel(dc, 4, 0), 0);
}

struct RopCase {
    std::uint32_t rop;
    ColorRef expected;
};

class Rops : public ::testing::TestWithParam<RopCase> {};

TEST_P(Rops, CombineSourceAndDestinationBitwise) {
    Dc src = Make(1, 1, 24, 0x00F0F0);
    Dc dst = Make(1, 1, 24, 0x0F0FF0);
    ASSERT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, GetParam().rop));
    EXPECT_EQ(GetPixel(dst, 0, 0), GetParam().expected);
}

// Each expected colour is the bitwise result on src 0x00F0F0 and dst 0x0F0FF0. For SRCINVERT, byte
// by byte 0x00^0x0F, 0xF0^0x0F and 0xF0^0xF0 give 0x0FFF00; for MERGEPAINT, ~src | dst = 0xFF0F0F
// | 0x0F0FF0 = 0xFF0FFF.
INSTANTIATE_TEST_SUITE_P(Table, Rops,
                         ::testing::Values(RopCase{SRCCOPY, 0x00F0F0}, RopCase{SRCAND, 0x0000F0},
                                           RopCase{SRCPAINT, 0x0FFFF0}, RopCase{SRCINVERT, 0x0FFF00},
                                           RopCase{NOTSRCCOPY, 0xFF0F0F}, RopCase{MERGEPAINT, 0xFF0FFF},
                                           RopCase{BLACKNESS, 0}, RopCase{WHITENESS, 0xFFFFFF},
                                           RopCase{DSTINVERT, 0xF0F00F}));

TEST(Blit, AlphaBytesTravelOnlyBetweenThirtyTwoBitBitmaps) {
    Dc a = Make(1, 1, 32);
    a.Surface()->Set(0, 0, 0x80402010u);
    Dc b = Make(1, 1, 32);
    Dc c = Make(1, 1, 24);
    BitBlt(b, 0, 0, 1, 1, a, 0, 0, SRCCOPY);
    BitBlt(c, 0, 0, 1, 1, a, 0, 0, SRCCOPY);
    EXPECT_EQ(b.Surface()->At(0, 0), 0x80402010u);
    // The colour bytes survive, but a 24-bit target reads back with alpha 0xFF, and a 24-bit
    // source copied into 32 bits gives alpha 0.
    EXPECT_EQ(c.Surface()->At(0, 0), 0xFF402010u);
    Dc d = Make(1, 1, 32);
    BitBlt(d, 0, 0, 1, 1, c, 0, 0, SRCCOPY);
    EXPECT_EQ(d.Surface()->At(0, 0), 0x00402010u);
}

TEST(Blit, OverlappingCopyWithinOneBitmapReadsTheSourceFirst) {
    Dc dc = Make(1, 4, 24, 0);
    for (int y = 0; y < 4; ++y) SetPixel(dc, 0, y, y + 1);
    // Moves rows 0..2 down one row. A copy that wrote row 1 before reading it would spread the
    // value 1 into rows 2 and 3.
    BitBlt(dc, 0, 1, 1, 3, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 1), 1);
    EXPECT_EQ(GetPixel(dc, 0, 2), 2);
    EXPECT_EQ(GetPixel(dc, 0, 3), 3);
}

TEST(Blit, SourceOutsideItsBitmapIsClipped) {
    Dc src = Make(2, 2, 24, 0xFF);
    Dc dst = Make(4, 4, 24, 0);
    // Only source pixel (1, 1) exists, so only destination (0, 0) changes, yet the call still
    // succeeds.
    EXPECT_TRUE(BitBlt(dst, 0, 0, 4, 4, src, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst, 0, 0), 0xFF);
    EXPECT_EQ(GetPixel(dst, 1, 0), 0);
    EXPECT_EQ(GetPixel(dst, 0, 1), 0);
}

TEST(Stretch, NearestPixelDoublesAndHalves) {
    Dc src = Make(2, 1, 24, 0);
    SetPixel(src, 1, 0, 0xFFFFFF);
    Dc big = Make(4, 2, 24, 0x123456);
    // Each source pixel covers a 2 by 2 block: black in columns 0-1 and white in columns 2-3, over
    // both rows.
    StretchBlt(big, 0, 0, 4, 2, src, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(big, 1, 1), 0);
    EXPECT_EQ(GetPixel(big, 2, 0), 0xFFFFFF);
    Dc one = Make(1, 1, 24, 0x123456);
    StretchBlt(one, 0, 0, 1, 1, big, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(one, 0, 0), 0xFFFFFF);  // the centre sample lies in the right half
}

TEST(Blend, PremultipliedSourceOverDestination) {
    Dc src = Make(1, 1, 32);
    src.Surface()->Set(0, 0, 0x80800000u);  // red 128 premultiplied at alpha 128
    Dc dst = Make(1, 1, 24, 0xFF0000);      // blue
    ASSERT_TRUE(AlphaBlend(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, 255));
    // Premultiplied over computes out = src + dst * (255 - 128) / 255. Blue becomes 255 * 127 /
    // 255 = 0x7F, red stays 0x80, and the result is opaque.
    EXPECT_EQ(dst.Surface()->At(0, 0), 0xFF80007Fu);
    Dc untouched = Make(1, 1, 24, 0xFF0000);
    // A constant alpha of 0 makes the source contribute nothing.
    AlphaBlend(untouched, 0, 0, 1, 1, src, 0, 0, 1, 1, 0);
    EXPECT_EQ(GetPixel(untouched, 0, 0), 0xFF0000);
    EXPECT_FALSE(AlphaBlend(dst, 0, 0, 1, 1, src, 1, 0, 1, 1, 255));  // source rectangle outside
}

TEST(Transparent, KeyColourLeavesTheDestination) {
    Dc src = Make(2, 1, 24, 0xFF00FF);
    SetPixel(src, 1, 0, 0x00FF00);
    Dc dst = Make(2, 1, 24, 0x0000FF);
    TransparentCopy(dst, 0, 0, 2, 1, src, 0, 0, 0xFF00FF);
    EXPECT_EQ(GetPixel(dst, 0, 0), 0x0000FF);
    EXPECT_EQ(GetPixel(dst, 1, 0), 0x00FF00);
}

TEST(Palette, DrawingIntoAPaletteBitmapTakesTheNearestEntry) {
    auto b = Bitmap::Create(2, 1, 4);
    b->SetPalette(GreyPalette(4));
    Dc dc(b);
    // The 4-bit grey table steps by 0x11, and 0x20 lies nearer 0x22 than 0x11.
    FillRect(dc, {0, 0, 2, 1}, 0x202020);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0x222222);
}

}  // namespace
}  // namespace gdi
