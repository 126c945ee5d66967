#pragma once
// Plain value types shared by the drawing layer: rectangles, colour values,
// raster operations and text flags, with the numbers callers pass around.
#include <cstdint>

namespace gdi {

// Colour value 0x00BBGGRR (red in the low byte); -1 means "no colour".
using ColorRef = std::int32_t;
inline constexpr ColorRef kNoColor = -1;

constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }
constexpr ColorRef Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A pixel as it lies in memory: bytes blue, green, red, alpha (a 32-bit DIB, and a
// cairo ARGB32 word on a little-endian machine).
using Pixel = std::uint32_t;
constexpr Pixel PixelFrom(ColorRef c, std::uint8_t alpha) {
    return (static_cast<Pixel>(alpha) << 24) | (static_cast<Pixel>(RedOf(c)) << 16) |
           (static_cast<Pixel>(GreenOf(c)) << 8) | static_cast<Pixel>(BlueOf(c));
}
constexpr ColorRef ColorOf(Pixel p) {
    return Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
               static_cast<int>(p & 0xFF));
}

// Left, top, right, bottom. Whether right/bottom are inclusive is each caller's
// contract; the drawing functions here take them exclusive, as GDI does.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Raster operations used by the program.
enum Rop : std::uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGEPAINT = 0x00BB0226,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// Text drawing flags.
enum DrawTextFlags : std::uint32_t {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

}  // namespace gdi
