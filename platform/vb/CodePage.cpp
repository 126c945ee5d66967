/*
 * Converts text between the program's UTF-8 and the byte code pages of CodePage. CP1252 is mapped
 * in code: a 32-entry table covers bytes 0x80..0x9F, and every other byte equals its code point.
 * CP437 and CP858 go through iconv, with a handle opened per call and closed by IconvHandle.
 * Non-ASCII characters are converted one at a time, so a character a page cannot hold costs only
 * itself: the replacement byte going out, U+FFFD coming in.
 */
#include "platform/vb/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace vb {

namespace {

// CP1252 bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns nullptr for every page not converted through iconv; callers then raise invalid procedure
// call.
const char* IconvName(CodePage cp) {
    switch (cp) {
    case CodePage::Cp437: return "CP437";
    case CodePage::Cp858: return "CP858";
    default: return nullptr;
    }
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv_open signals failure with (iconv_t)-1, not null. The error names whichever side of the
// pair is not UTF-8.
IconvHandle OpenIconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) Raise(err::kInvalidProcedureCall, std::string("Código de página no disponible: ") + (from == std::string("UTF-8") ? to : from));
    return IconvHandle(cd);
}

// Converts one piece of input through iconv; returns false when the input could not be
// converted (the output then holds nothing of it).
bool ConvertPiece(iconv_t cd, std::string_view in, std::string& out) {
    // A piece that needs more than 16 output bytes makes iconv fail, and it is then treated as
    // unconvertible.
    char buf[16];
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    // Resets the shift state so that each piece converts independently of the one before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Input left over, such as an incomplete sequence, also counts as failure, so nothing partial
    // is appended.
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0) return false;
    out.append(buf, static_cast<std::size_t>(dst - buf));
    return true;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
    return byte;
}

int Cp1252FromCodePoint(char32_t cp) {
    // Code points below 0x80 and in 0xA0..0xFF are their own byte. Any other code point is
    // searched in the table: one found at index i gives 0x80 + i, and one absent from it gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return 0x80 + i;
    return -1;
}

std::string ToCodePage(std::string_view utf8, CodePage cp, char replacement) {
    if (cp == CodePage::Utf8) return std::string(utf8);
    std::u32string cps = ToCodePoints(utf8);
    std::string out;
    out.reserve(cps.size());
    if (cp == CodePage::Cp1252) {
        for (char32_t c : cps) {
            int b = Cp1252FromCodePoint(c);
            // Output is one byte per code point; -1 from Cp1252FromCodePoint takes the replacement
            // byte.
            out.push_back(b < 0 ? replacement : static_cast<char>(b));
        }
        return out;
    }
    const char* name = IconvName(cp);
    if (!name) Raise(err::kInvalidProcedureCall);
    IconvHandle cd = OpenIconv(name, "UTF-8");
    // One character at a time, so that an unmappable one becomes the replacement
    // without losing what follows. ASCII needs no conversion in these pages.
    std::string one;
    for (char32_t c : cps) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        one.clear();
        one = FromCodePoints(std::u32string_view(&c, 1));
        if (!ConvertPiece(static_cast<iconv_t>(cd.get()), one, out)) out.push_back(replacement);
    }
    return out;
}

std::string FromCodePage(std::string_view bytes, CodePage cp) {
    // Goes through code points and back, so the result is rebuilt by FromCodePoints rather than
    // copied.
    if (cp == CodePage::Utf8) return FromCodePoints(ToCodePoints(bytes));
    std::u32string cps;
    cps.reserve(bytes.size());
    if (cp == CodePage::Cp1252) {
        for (char b : bytes) cps.push_back(Cp1252ToCodePoint(static_cast<unsigned char>(b)));
        return FromCodePoints(cps);
    }
    const char* name = IconvName(cp);
    if (!name) Raise(err::kInvalidProcedureCall);
    IconvHandle cd = OpenIconv("UTF-8", name);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) < 0x80) {
            out.push_back(b);
            continue;
        }
        // Every byte of these pages has a character; U+FFFD guards against a gap all the same.
        if (!ConvertPiece(static_cast<iconv_t>(cd.get()), std::string_view(&b, 1), out)) out += "\xEF\xBF\xBD";
    }
    return out;
}

std::string FromUtf8OrCp1252(std::string_view bytes) {
    // Valid UTF-8 is copied as it is. A single invalid sequence makes the whole input read as
    // CP1252 byte by byte, not only the bad part.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return FromCodePage(bytes, CodePage::Cp1252);
}

}  // namespace vb
