#pragma once
// VB's string functions on UTF-8 text. Positions and lengths count characters
// (code points), 1-based as in VB, so Mid("año", 2, 1) is "ñ".
// Bad arguments (a start below 1, a negative length) raise VbError 5.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

enum class CompareMethod { Binary = 0, Text = 1 };

std::size_t Len(std::string_view s);
std::string Left(std::string_view s, std::int64_t length);
std::string Right(std::string_view s, std::int64_t length);
std::string Mid(std::string_view s, std::int64_t start);
std::string Mid(std::string_view s, std::int64_t start, std::int64_t length);
// 0 when not found; start is 1-based. An empty find returns start.
std::int64_t InStr(std::string_view s, std::string_view find, CompareMethod cmp = CompareMethod::Binary);
std::int64_t InStr(std::int64_t start, std::string_view s, std::string_view find,
                   CompareMethod cmp = CompareMethod::Binary);
// start -1 means from the end.
std::int64_t InStrRev(std::string_view s, std::string_view find, std::int64_t start = -1,
                      CompareMethod cmp = CompareMethod::Binary);
// count -1 means all; start is where the result begins (VB drops what is before it).
std::string Replace(std::string_view s, std::string_view find, std::string_view with, std::int64_t start = 1,
                    std::int64_t count = -1, CompareMethod cmp = CompareMethod::Binary);
// Split("", ",") is an empty list (VB's UBound -1); limit -1 means all.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", std::int64_t limit = -1,
                               CompareMethod cmp = CompareMethod::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
// Trim removes spaces only (not tabs), as VB.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// Upper and lower case including Spanish and other Latin-1 letters (á→Á, ñ→Ñ, ü→Ü).
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// -1, 0, 1. Text compare ignores case (and only case).
int StrComp(std::string_view a, std::string_view b, CompareMethod cmp = CompareMethod::Binary);
std::string Space(std::int64_t n);
// String(n, "x"): the first character of ch repeated n times.
std::string String(std::int64_t n, std::string_view ch);
std::string StrReverse(std::string_view s);
// Asc and Chr work on CP1252 codes, as the original program on a Spanish Windows:
// Asc("€") is 128, Chr(241) is "ñ". Asc("") raises 5; Chr outside 0..255 raises 5.
int Asc(std::string_view s);
std::string Chr(int code);
// AscW/ChrW on Unicode code points.
int AscW(std::string_view s);
std::string ChrW(int code_point);

// VB's Like: '*', '?', '#', "[abc]", "[a-z]", "[!abc]"; a '[' that is not closed raises 93.
// Binary compare is case-sensitive; text compare folds case.
bool Like(std::string_view text, std::string_view pattern, CompareMethod cmp = CompareMethod::Binary);

// Code points of UTF-8 text (invalid bytes become U+FFFD), and back.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view cps);
bool IsValidUtf8(std::string_view bytes);

// Case mapping of one code point, as UCase/LCase use it (ASCII, Latin-1, Latin Extended-A).
char32_t UpperCodePoint(char32_t c);
char32_t LowerCodePoint(char32_t c);

}  // namespace vb
