// Packed DIB rows in and out of bitmaps of every depth, odd widths included.
#include <gtest/gtest.h>

#include "platform/gdi/Bitmap.h"

namespace gdi {
namespace {

// Expected DIB layout for one depth and width: stride is the byte length of one packed row,
// rounded up to a multiple of four. For example, 1 bit × 13 pixels = 13 bits → 2 bytes → 4, and 24
// bits × 5 pixels = 15 bytes → 16.
struct Depth {
    int bits;
    int width;
    std::int64_t stride;
};

class DibRows : public ::testing::TestWithParam<Depth> {};

TEST_P(DibRows, PackedRowsRoundTripWithTheirPadding) {
    const Depth d = GetParam();
    auto b = Bitmap::Create(d.width, 3, d.bits);
    ASSERT_TRUE(b);
    // Palette depths get a grey table first, so every index written below maps to an entry.
    if (b->HasPalette()) b->SetPalette(GreyPalette(d.bits));
    EXPECT_EQ(b->DibStride(), d.stride);
    // A distinct value in every pixel position the depth can hold; padding stays zero.
    std::vector<std::uint8_t> in(static_cast<std::size_t>(d.stride) * 3, 0);
    const int per_pixel_bits = d.bits;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::size_t bitpos = static_cast<std::size_t>(x) * per_pixel_bits;
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(d.stride);
            if (d.bits >= 8) {
                for (int k = 0; k < d.bits / 8; ++k)
                    in[row + bitpos / 8 + k] = static_cast<std::uint8_t>((x * 7 + y * 31 + k * 3) & 0xFF);
            } else {
                const int max = (1 << d.bits) - 1;
                const int v = (x + y) & max;
                // Sub-byte pixels fill each byte from the high bits down. At 4 bits, x = 1 has
                // bitpos 4 and shift 8 - 4 - 4 = 0, the low nibble; at 1 bit, x = 1 shifts by 6.
                in[row + bitpos / 8] |= static_cast<std::uint8_t>(v << (8 - d.bits - bitpos % 8));
            }
        }
    b->ImportDib(in.data(), in.size());
    // Equality covers the padding bytes too, so export must write them as zero.
    EXPECT_EQ(b->ExportDib(), in);
}

INSTANTIATE_TEST_SUITE_P(Depths, DibRows,
                         ::testing::Values(Depth{1, 13, 4}, Depth{1, 33, 8}, Depth{4, 7, 4}, Depth{4, 9, 8},
                                           Depth{8, 5, 8}, Depth{8, 10, 12}, Depth{24, 3, 12}, Depth{24, 5, 16},
                                           Depth{32, 3, 12}));

TEST(Bitmap, RefusesEmptyAndUnknownDepths) {
    EXPECT_FALSE(Bitmap::Create(0, 5, 24));
    EXPECT_FALSE(Bitmap::Create(5, -1, 24));
    EXPECT_FALSE(Bitmap::Create(5, 5, 2));
    // Beyond zero or negative sizes and a 2-bit depth, a width of 40000 is refused too.
    EXPECT_FALSE(Bitmap::Create(40000, 5, 24));
}

TEST(Bitmap, NewPixelsAreThoseOfANewSection) {
    auto b24 = Bitmap::Create(2, 2, 24);
    auto b32 = Bitmap::Create(2, 2, 32);
    EXPECT_EQ(b24->At(1, 1), 0xFF000000u);  // black, opaque
    EXPECT_EQ(b32->At(1, 1), 0u);           // black, alpha 0
}

TEST(Bitmap, GreyTablesOfEachDepth) {
    EXPECT_EQ(GreyPalette(1), (std::vector<Pixel>{0, 0xFFFFFF}));
    EXPECT_EQ(GreyPalette(4)[1], 0x111111u);
    EXPECT_EQ(GreyPalette(4)[15], 0xFFFFFFu);
    EXPECT_EQ(GreyPalette(8)[200], 0xC8C8C8u);
}

TEST(Bitmap, PaletteBitmapsKeepOnlyTableColours) {
    auto b = Bitmap::Create(2, 1, 1);
    b->SetPalette(GreyPalette(1));
    b->Set(0, 0, 0xFF303030u);
    b->Set(1, 0, 0xFFD0D0D0u);
    // Normalize snaps each pixel in the rectangle to the nearest table entry: the 0x30 grey goes
    // to black and the 0xD0 grey to white.
    b->Normalize({0, 0, 2, 1});
    EXPECT_EQ(b->At(0, 0), 0xFF000000u);
    EXPECT_EQ(b->At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b->ExportDib()[0], 0x40);  // second pixel set: bit 6
}

}  // namespace
}  // namespace gdi
