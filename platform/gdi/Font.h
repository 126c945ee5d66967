#pragma once
// Logical fonts and the standard font object that controls hand to the painters.
#include <cstdint>
#include <string>

namespace gdi {

// The logical-font record: what a font looks like, in device pixels.
struct LogFont {
    std::int32_t height = 0;       // < 0: character (em) height; > 0: cell height; 0: default
    std::int32_t width = 0;
    std::int32_t escapement = 0;   // tenths of a degree, counter-clockwise
    std::int32_t orientation = 0;
    std::int32_t weight = 400;     // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;      // 4 antialiased, 3 not antialiased
    std::uint8_t pitch_and_family = 0;
    std::string face_name;         // at most 31 characters
    friend bool operator==(const LogFont&, const LogFont&) = default;
};
inline constexpr std::size_t kLfFaceSize = 32;

// The standard font object of forms and controls (point sizes).
struct StdFont {
    std::string Name = "Arial";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    std::int16_t Charset = 0;
};

}  // namespace gdi
