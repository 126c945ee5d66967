/*
 * Defines the built-in locales and the process-wide current one. The current locale is a
 * function-local static set to SpanishSpain on first use. Current returns a reference to it, and
 * SetCurrent overwrites it in place, so references taken earlier see the change.
 */
#include "platform/vb/Locale.h"

namespace vb {

namespace {
Locale& CurrentStorage() {
    static Locale current = Locale::SpanishSpain();
    return current;
}
}  // namespace

// Locale's field defaults are the Spanish ones, so a default Locale is es-ES.
Locale Locale::SpanishSpain() { return Locale{}; }

Locale Locale::EnglishUS() {
    // Built in one go: assigning short literals over the Spanish texts trips a false
    // -Wrestrict of GCC 12 at -O2.
    return Locale{
        .name = "en-US",
        .decimal = '.',
        .thousands = ',',
        .date_order = DateOrder::MDY,
        .date_separator = '/',
        .time_separator = ':',
        .true_text = "True",
        .false_text = "False",
        .month_names = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                        "October", "November", "December"},
        .month_abbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        .day_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        .day_abbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        .currency_symbol = "$",
        .short_date = "m/d/yyyy",
        .long_date = "dddd, mmmm d, yyyy",
        .long_time = "h:mm:ss AM/PM",
        .first_day_of_week = 1,
    };
}

// Starts from en-US and changes only the differing fields, so the month and day names stay
// English.
Locale Locale::Invariant() {
    Locale l = EnglishUS();
    l.name = "invariant";
    l.thousands = '\0';
    l.date_order = DateOrder::YMD;
    l.short_date = "yyyy/mm/dd";
    l.long_time = "hh:mm:ss";
    return l;
}

const Locale& Locale::Current() { return CurrentStorage(); }
void Locale::SetCurrent(const Locale& locale) { CurrentStorage() = locale; }

}  // namespace vb
