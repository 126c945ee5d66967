#pragma once
// SHA-1 digest of a text, as 40 upper-case hexadecimal digits.
#include <string>
#include <string_view>

namespace ModHasSHA {

// The text is hashed as its CP1252 bytes (one byte per character; a character the code
// page cannot hold is hashed as '?'), not as UTF-8.
std::string SHA1_Texto(std::string_view texto);

// The digest of raw bytes, same output form.
std::string SHA1_Bytes(std::string_view bytes);

}  // namespace ModHasSHA
