// Text layout: measuring, alignment, clipping and rotation with a pinned font.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "tests/platform/gdi/FuentesFijas.h"

namespace gdi {
namespace {

// White 24-bit canvas with Arial at height -16 selected. The transparent background mode means
// text drawing changes only the pixels it inks.
Dc Lienzo(int w, int h) {
    Dc dc(Bitmap::Create(w, h, 24));
    FillRect(dc, {0, 0, w, h}, 0xFFFFFF);
    LogFont lf;
    lf.face_name = "Arial";
    lf.height = -16;
    dc.SelectFont(lf);
    dc.SetBkMode(TRANSPARENT);
    return dc;
}

// Columns (or rows) holding any non-white pixel.
std::pair<int, int> InkColumns(const Dc& dc) {
    // Sentinels: with no ink, hi stays -1 and lo stays 1 << 30, which the tests read as "nothing
    // drawn".
    int lo = 1 << 30, hi = -1;
    for (int y = 0; y < dc.Surface()->Height(); ++y)
        for (int x = 0; x < dc.Surface()->Width(); ++x)
            if (GetPixel(dc, x, y) != 0xFFFFFF) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

TEST(Text, MeasuringGivesTheExtentAndDrawsNothing) {
    Dc dc = Lienzo(200, 50);
    Rect r{10, 5, 190, 45};
    // DT_CALCRECT only sets the rectangle: left stays, right moves to the end of the text, and the
    // height equals the return value.
    const int h = DrawText(dc, "Caja", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.left, 10);
    EXPECT_GT(r.right, 10 + 20);
    EXPECT_LT(r.right, 10 + 60);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_EQ(InkColumns(dc).second, -1);
}

TEST(Text, WordBreakWrapsIntoMoreLines) {
    Dc dc = Lienzo(200, 200);
    Rect one{0, 0, 1000, 0}, wrapped{0, 0, 60, 0};
    DrawText(dc, "uno dos tres cuatro", one, DT_CALCRECT | DT_WORDBREAK);
    DrawText(dc, "uno dos tres cuatro", wrapped, DT_CALCRECT | DT_WORDBREAK);
    // A bottom of at least three times the single-line height means at least three lines.
    EXPECT_GE(wrapped.bottom, 3 * one.bottom);
    EXPECT_LE(wrapped.right, 60);
}

TEST(Text, AlignmentPlacesTheInk) {
    for (auto [flags, side] : {std::pair{DT_LEFT, 0}, std::pair{DT_CENTER, 1}, std::pair{DT_RIGHT, 2}}) {
        Dc dc = Lienzo(300, 40);
        Rect r{0, 0, 300, 40};
        DrawText(dc, "Total", r, flags | DT_SINGLELINE | DT_VCENTER);
        const auto [lo, hi] = InkColumns(dc);
        ASSERT_GE(hi, 0);
        // The 300-pixel canvas splits into thirds, so centre / 100 gives 0 for left, 1 for centre
        // and 2 for right.
        const int centre = (lo + hi) / 2;
        EXPECT_EQ(centre / 100, side) << "flags " << flags;
    }
}

TEST(Text, ClippingKeepsInkInsideTheRectangleUnlessNoClip) {
    Dc clipped = Lienzo(100, 30), free = Lienzo(100, 30);
    Rect a{0, 0, 20, 30}, b{0, 0, 20, 30};
    // The word is far wider than the 20-pixel rectangle, so only clipping keeps its ink inside.
    DrawText(clipped, "Larguísimo", a, DT_SINGLELINE);
    DrawText(free, "Larguísimo", b, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LT(InkColumns(clipped).second, 20);
    EXPECT_GT(InkColumns(free).second, 20);
}

TEST(Text, PrefixAmpersandsAreDroppedUnlessNoPrefix) {
    Dc dc = Lienzo(300, 40);
    Rect plain{0, 0, 300, 40}, prefixed{0, 0, 300, 40}, raw{0, 0, 300, 40};
    DrawText(dc, "AB", plain, DT_CALCRECT | DT_SINGLELINE);
    // Each & marks the next letter and takes no width of its own; with DT_NOPREFIX the ampersands
    // are measured as text.
    DrawText(dc, "&A&B", prefixed, DT_CALCRECT | DT_SINGLELINE);
    DrawText(dc, "&A&B", raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(plain.right, prefixed.right);
    EXPECT_GT(raw.right, plain.right);
}

TEST(Text, EscapementRotatesCounterClockwise) {
    Dc dc = Lienzo(60, 200);
    LogFont lf = dc.Font();
    // Escapement is in tenths of a degree, so 900 turns the baseline 90 degrees.
    lf.escapement = 900;
    dc.SelectFont(lf);
    TextOut(dc, 20, 180, "Vertical");
    // The text runs upwards from (20, 180): ink spans many rows and few columns.
    int top = 1 << 30, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 60; ++x)
            if (GetPixel(dc, x, y) != 0xFFFFFF) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom - top, 40);
    // Allows one row of antialiased ink below the start point.
    EXPECT_LE(bottom, 181);
    const auto [lo, hi] = InkColumns(dc);
    EXPECT_LT(hi - lo, 25);
}

TEST(Text, ThirtyTwoBitTargetsGetColourWithoutTouchingOtherPixels) {
    Dc dc(Bitmap::Create(80, 30, 32));
    // A marker outside the text rectangle, with an alpha the text must not change.
    dc.Surface()->Set(79, 29, 0x80123456u);
    LogFont lf;
    lf.face_name = "Arial";
    lf.height = -16;
    dc.SelectFont(lf);
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(TRANSPARENT);
    Rect r{0, 0, 60, 30};
    DrawText(dc, "Hola", r, DT_SINGLELINE);
    EXPECT_EQ(dc.Surface()->At(79, 29), 0x80123456u);
    bool any = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) any |= (dc.Surface()->At(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(any);
}

}  // namespace
}  // namespace gdi
