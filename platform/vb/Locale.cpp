#include "platform/vb/Locale.h"

namespace vb {

namespace {
Locale& CurrentStorage() {
    static Locale current = Locale::SpanishSpain();
    return current;
}
}  // namespace

Locale Locale::SpanishSpain() { return Locale{}; }

Locale Locale::EnglishUS() {
    Locale l;
    l.name = "en-US";
    l.decimal = '.';
    l.thousands = ',';
    l.date_order = DateOrder::MDY;
    l.true_text = "True";
    l.false_text = "False";
    l.month_names = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                     "October", "November", "December"};
    l.month_abbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.day_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    l.day_abbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    l.currency_symbol = "$";
    l.short_date = "m/d/yyyy";
    l.long_date = "dddd, mmmm d, yyyy";
    l.long_time = "h:mm:ss AM/PM";
    return l;
}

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
