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

}  // namespace vb
