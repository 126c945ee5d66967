// Picture codecs: round trips, and damaged or truncated files that must fail cleanly
// (run under AddressSanitizer, a read past the end stops the test).
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/ImageCodec.h"

namespace gdi {
namespace {

// Builds an opaque 32-bit gradient: red rises from 0 to 255 across x, green across y, and blue is
// fixed at 0x40. std::max(1, w - 1) keeps a one-pixel-wide image from dividing by zero; for w =
// 13, x = 12 gives 12 * 255 / 12 = 255.
std::shared_ptr<Bitmap> Sample(int w, int h) {
    auto b = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Set(x, y, 0xFF000000u | (static_cast<Pixel>(x * 255 / std::max(1, w - 1)) << 16) |
                             (static_cast<Pixel>(y * 255 / std::max(1, h - 1)) << 8) | 0x40);
    b->MarkDirty();
    return b;
}

// Largest difference in any of the low three colour bytes, with alpha ignored. b is read at a's
// coordinates, so it must be at least as large as a.
int MaxDiff(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int s = 0; s < 24; s += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a.At(x, y) >> s) & 0xFF) -
                                                 static_cast<int>((b.At(x, y) >> s) & 0xFF)));
    return worst;
}

// tolerance is the largest per-channel difference a round trip may give; it is 0 for the PNG and
// BMP cases.
struct Codec {
    const char* name;
    std::vector<std::uint8_t> (*encode)(const Bitmap&);
    int tolerance;
};

std::vector<std::uint8_t> Png(const Bitmap& b) { return EncodePng(b); }
std::vector<std::uint8_t> Jpeg(const Bitmap& b) { return EncodeJpeg(b, 95); }
std::vector<std::uint8_t> Gif(const Bitmap& b) { return EncodeGif(b); }
std::vector<std::uint8_t> Bmp(const Bitmap& b) { return EncodeBmp(b); }

class Codecs : public ::testing::TestWithParam<Codec> {};

TEST_P(Codecs, RoundTripKeepsSizeOrientationAndColours) {
    auto src = Sample(13, 7);
    const auto bytes = GetParam().encode(*src);
    ASSERT_FALSE(bytes.empty());
    auto back = DecodeImage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 13);
    EXPECT_EQ(back->Height(), 7);
    EXPECT_LE(MaxDiff(*src, *back), GetParam().tolerance);
    int w = 0, h = 0;
    // ImageSize is checked on the same bytes, apart from the full decode.
    EXPECT_TRUE(ImageSize(bytes.data(), bytes.size(), w, h));
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 7);
}

TEST_P(Codecs, DamagedAndTruncatedFilesFailWithoutReadingPastTheEnd) {
    auto src = Sample(24, 17);
    const auto good = GetParam().encode(*src);
    ASSERT_FALSE(good.empty());
    // Fixed seed, so every run makes the same cuts and the same damage.
    std::mt19937 rng(7);
    // Every prefix length of the header, then random cuts and random byte damage.
    for (std::size_t n = 0; n < std::min<std::size_t>(good.size(), 80); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        auto b = DecodeImage(cut);
        if (b) {
            // A decoder may accept a short prefix; in that case only the width is checked for
            // sanity.
            EXPECT_LE(b->Width(), 32767);
        }
    }
    for (int i = 0; i < 150; ++i) {
        std::vector<std::uint8_t> bad = good;
        // On even rounds rng() % size gives a length from 0 to size - 1, so the file is always
        // shortened, possibly to nothing.
        if (i % 2 == 0) bad.resize(rng() % bad.size());
        const int flips = 1 + static_cast<int>(rng() % 8);
        // The empty check guards the modulo, which would divide by zero after a cut to length 0.
        for (int k = 0; k < flips && !bad.empty(); ++k) bad[rng() % bad.size()] = static_cast<std::uint8_t>(rng());
        auto b = DecodeImage(bad);  // any result is fine; reading outside `bad` is not
        if (b) {
            EXPECT_GT(b->Width(), 0);
        }
        int w = 0, h = 0;
        // The result is ignored; the call is here only so that any out-of-range read is caught.
        ImageSize(bad.data(), bad.size(), w, h);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Codecs,
                         ::testing::Values(Codec{"png", Png, 0}, Codec{"jpeg", Jpeg, 24}, Codec{"gif", Gif, 48},
                                           Codec{"bmp", Bmp, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Codecs, TruncatedPixelDataIsAFailureNotAHalfPicture) {
    auto src = Sample(16, 16);
    for (auto bytes : {EncodeBmp(*src), EncodePng(*src), EncodeJpeg(*src, 90)}) {
        // Drops the last third of each file, e.g. 300 bytes keep 200.
        bytes.resize(bytes.size() - bytes.size() / 3);
        EXPECT_FALSE(DecodeImage(bytes)) << static_cast<int>(DetectImageFormat(bytes.data(), bytes.size()));
    }
}

TEST(Codecs, BmpHeaderLimitsAreChecked) {
    auto bytes = EncodeBmp(*Sample(4, 4));
    auto huge = bytes;
    // In BMP, offsets 18 to 21 hold the little-endian width inside the info header that follows
    // the 14-byte file header.
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;
    huge[21] = 0x7F;  // width 2^31 - 1
    EXPECT_FALSE(DecodeImage(huge));
    auto rle = bytes;
    rle[30] = 1;  // compressed: not read
    EXPECT_FALSE(DecodeImage(rle));
}

TEST(Codecs, PaletteBmpKeepsItsColourTable) {
    auto b = Bitmap::Create(5, 3, 8);
    b->SetPalette(GreyPalette(8));
    // x * 0x101010 gives the greys 0x00, 0x10, ... 0x40, each an exact entry of the 8-bit grey
    // table, so x = 3 must come back as 0x303030.
    for (int x = 0; x < 5; ++x) b->Set(x, 1, 0xFF000000u | (x * 0x101010u));
    const auto bytes = EncodeBmp(*b);
    // Byte 28 is the bits-per-pixel field.
    EXPECT_EQ(bytes[28], 8);
    // A 14-byte file header, a 40-byte info header and 256 four-byte table entries, then 3 rows of
    // 5 one-byte pixels, each row padded to 8.
    EXPECT_EQ(bytes.size(), 14u + 40 + 1024 + 8 * 3);
    auto back = DecodeImage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->At(3, 1) & 0xFFFFFF, 0x303030u);
}

TEST(Codecs, GreyJpegReadsAsThreeEqualChannels) {
    auto b = Sample(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b->Set(x, y, 0xFF000000u | (0x808080u));
    auto back = DecodeImage(EncodeJpeg(*b, 90));
    ASSERT_TRUE(back);
    const Pixel p = back->At(3, 3);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
}

TEST(Codecs, UnknownBytesAreNotAPicture) {
    const std::vector<std::uint8_t> text{'h', 'o', 'l', 'a'};
    EXPECT_EQ(DetectImageFormat(text.data(), text.size()), ImageFormat::Unknown);
    EXPECT_FALSE(DecodeImage(text));
    // A null pointer with length zero is refused as well.
    EXPECT_FALSE(DecodeImage(nullptr, 0));
}

}  // namespace
}  // namespace gdi
