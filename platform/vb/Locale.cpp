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
    return l;
}

Locale Locale::Invariant() {
    Locale l = EnglishUS();
    l.name = "invariant";
    l.thousands = '\0';
    l.date_order = DateOrder::YMD;
    return l;
}

const Locale& Locale::Current() { return CurrentStorage(); }
void Locale::SetCurrent(const Locale& locale) { CurrentStorage() = locale; }

}  // namespace vb
