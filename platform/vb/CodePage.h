#pragma once
// Text is UTF-8 inside the program. Code pages exist only where bytes leave or enter:
// printers, serial devices, legacy files. Characters a code page cannot hold become
// the replacement byte ('?' unless given).
#include <string>
#include <string_view>

namespace vb {

enum class CodePage { Utf8 = 65001, Cp1252 = 1252, Cp437 = 437, Cp858 = 858 };

std::string ToCodePage(std::string_view utf8, CodePage cp, char replacement = '?');
std::string FromCodePage(std::string_view bytes, CodePage cp);
// UTF-8 when the bytes are valid UTF-8, else read as CP1252 (how legacy files are read).
std::string FromUtf8OrCp1252(std::string_view bytes);

// One CP1252 byte as a code point. The five bytes CP1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every byte round-trips.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The CP1252 byte of a code point, or -1 when CP1252 has none.
int Cp1252FromCodePoint(char32_t cp);

}  // namespace vb
