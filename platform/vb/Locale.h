#pragma once
// An explicit locale for number and date texts. The process locale is never used:
// CStr, Format, CDbl and IsNumeric take their separators and names from here.
#include <array>
#include <string>

namespace vb {

struct Locale {
    std::string name = "es-ES";
    char decimal = ',';
    char thousands = '.';
    // Order of day, month and year in short dates; separator between them.
    enum class DateOrder { DMY, MDY, YMD } date_order = DateOrder::DMY;
    char date_separator = '/';
    char time_separator = ':';
    std::string true_text = "VERDADERO";
    std::string false_text = "FALSO";
    std::array<std::string, 12> month_names{"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                            "julio", "agosto", "septiembre", "octubre", "noviembre",
                                            "diciembre"};
    std::array<std::string, 12> month_abbrevs{"ene", "feb", "mar", "abr", "may", "jun",
                                              "jul", "ago", "sep", "oct", "nov", "dic"};
    // Sunday first, as VB's Weekday numbering.
    std::array<std::string, 7> day_names{"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    std::array<std::string, 7> day_abbrevs{"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
    std::string currency_symbol = "€";
    // Masks of the named date formats (same mask language as Format; '/' and ':' stand
    // for date_separator and time_separator). CStr writes dates with short_date and,
    // when there is a time of day, long_time.
    std::string short_date = "dd/mm/yyyy";
    std::string long_date = "dddd, d \"de\" mmmm \"de\" yyyy";
    std::string long_time = "h:mm:ss";
    // The week's first day when a date function is given 0 ("the system's"): 1 Sunday, 2 Monday.
    int first_day_of_week = 2;

    static Locale SpanishSpain();
    static Locale EnglishUS();
    // "Invariant": dot decimal, no thousands, yyyy/mm/dd; what SQL and files use.
    static Locale Invariant();

    // The locale the program runs under (es-ES unless set). Not thread-safe to change
    // while other threads format; set it once at start-up.
    static const Locale& Current();
    static void SetCurrent(const Locale& locale);
};

}  // namespace vb
