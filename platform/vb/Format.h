#pragma once
// VB's Format. Number masks round halves away from zero (Format(2.5, "0") is "3"),
// unlike CLng and Round, which round halves to even.
//
// Masks the program uses: "0.00", "0.0000", "#,##0.00", "000", "0000", "#", "0%",
// sections separated by ';' (positive;negative;zero), literals in quotes or after '\';
// dates "yyyy/mm/dd", "dd/mm/yyyy", "hh:mm:ss", "HH:MM", "yyyymmdd", "YYMMDDHHMMSS",
// "mmmm yyyy", "dddd", "ddd", "AM/PM"; named formats "General Number", "Currency",
// "Fixed", "Standard", "Percent", "Yes/No", "True/False", "On/Off", "General Date",
// "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
// Date masks are case-insensitive except that "m"/"M" right after an hour means minutes.
#include <string>
#include <string_view>

#include "platform/vb/Locale.h"
#include "platform/vb/Variant.h"

namespace vb {

std::string Format(const Variant& value, std::string_view mask = {}, const Locale& loc = Locale::Current());
// With the first day of the week for "w" and "ww" (1 = Sunday, 2 = Monday, as Weekday);
// week 1 is always the week of 1 January.
std::string Format(const Variant& value, std::string_view mask, int first_day_of_week,
                   const Locale& loc = Locale::Current());

// FormatNumber/FormatCurrency-style helpers the screens use.
std::string FormatNumber(double value, int decimals = 2, bool group = true, const Locale& loc = Locale::Current());

}  // namespace vb
