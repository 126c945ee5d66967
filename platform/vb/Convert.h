#pragma once
// VB's conversion functions over Variant. Number and date texts are read and written
// with the given locale (Locale::Current() by default), never the process locale.
// Failures raise VbError: 13 (Type mismatch) for text that is not a number or date,
// 94 (Invalid use of Null) for Null where a value is needed, 6 (Overflow) out of range.
#include <string>
#include <string_view>

#include "platform/vb/Locale.h"
#include "platform/vb/Variant.h"

namespace vb {

// CStr: numbers in the locale's shortest form ("1,5"; 15 significant digits, "1E+16"
// past them), Boolean as the locale's true_text/false_text ("VERDADERO"/"FALSO"), dates
// as the short date (and the long time when not midnight; the time alone on 1899-12-30),
// Empty as "". Null raises 94.
std::string CStr(const Variant& v, const Locale& loc = Locale::Current());
double CDbl(const Variant& v, const Locale& loc = Locale::Current());
float CSng(const Variant& v, const Locale& loc = Locale::Current());
// Halves to even (CLng(2.5) = 2, CLng(3.5) = 4). Range of 32 bits, else error 6.
std::int32_t CLng(const Variant& v, const Locale& loc = Locale::Current());
// Halves to even; range of 16 bits, else error 6.
std::int16_t CInt(const Variant& v, const Locale& loc = Locale::Current());
std::uint8_t CByte(const Variant& v, const Locale& loc = Locale::Current());
Currency CCur(const Variant& v, const Locale& loc = Locale::Current());
OleDate CDate(const Variant& v, const Locale& loc = Locale::Current());
// Numbers: non-zero is true. Text: "True"/"False", the locale's words, or a number.
bool CBool(const Variant& v, const Locale& loc = Locale::Current());
Variant CVar(const Variant& v);

// Val: locale-free; reads the longest leading number (blanks skipped, "&H"/"&O"
// prefixes, a '.' decimal point, an exponent), 0 when there is none. Never fails.
double Val(std::string_view text);
// Text as above; a number or date is its own value (not cut at the locale's decimal
// comma, as reading it back through CStr would); Null, Empty and objects are 0.
double Val(const Variant& v);
inline double Val(const std::string& text) { return Val(std::string_view(text)); }
inline double Val(const char* text) { return Val(std::string_view(text)); }

// IsNumeric and IsDate with the locale's separators.
bool IsNumeric(const Variant& v, const Locale& loc = Locale::Current());
bool IsDate(const Variant& v, const Locale& loc = Locale::Current());
inline bool IsNull(const Variant& v) { return v.IsNull(); }
inline bool IsEmpty(const Variant& v) { return v.IsEmpty(); }

// The `&` operator: both sides as text, Null and Empty counting as "".
// Null & Null is Null, as in VB.
Variant Concat(const Variant& a, const Variant& b, const Locale& loc = Locale::Current());

// Nz-like helpers for the common "value or default" reads of fields: Null and Empty give
// the default, anything else goes through CStr/CDbl (so text that is not a number raises 13).
std::string NzStr(const Variant& v, std::string_view if_null = "");
double NzDbl(const Variant& v, double if_null = 0.0);

// Arithmetic with VB's type promotion (Byte < Integer < Long < Single < Currency <
// Double; Single with Long gives Double; Empty and Boolean count as Integer, numeric
// text as Double; Date + number is a Date, Date - Date a Double); Null propagates;
// a result outside its type raises 6 (Integer + Integer past 32767 too). '+' of two
// texts joins them.
Variant Add(const Variant& a, const Variant& b);
Variant Subtract(const Variant& a, const Variant& b);
Variant Multiply(const Variant& a, const Variant& b);
// '/': a Double, except Currency by a whole number, which stays Currency (rounded half
// to even). x / 0 raises 11, 0 / 0 raises 6.
Variant Divide(const Variant& a, const Variant& b);
// VB's '\' and Mod: both sides rounded to whole numbers first (halves to even); the
// result is truncated toward zero and Mod takes the sign of the dividend.
Variant IntDivide(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);

// Comparison with VB's rules: numbers numerically, texts binary or ignoring case, a
// number against a text numerically when the text is a number (else the number is the
// smaller), Empty as 0 or "". Returns -1, 0, 1, or 2 when either side is Null (VB's
// comparison with Null is Null, neither true nor false).
int Compare(const Variant& a, const Variant& b, bool text_compare = false);

// Round: halves to even, as VB's Round(x, digits), on the decimal value the double
// stands for (15 significant digits). A negative digits raises 5.
double Round(double value, int digits = 0);
Currency Round(Currency value, int digits);
// Int rounds down, Fix toward zero.
double Int(double value);
double Fix(double value);

}  // namespace vb
