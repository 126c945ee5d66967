/*
 * Gives SQLite connections and C++ callers the same text comparison, from ICU's traditional
 * Spanish collation at primary strength. Each registered connection gets its own collator, which
 * SQLite closes through DestroyCallback; CompareJetText shares one collator opened on first use
 * and guarded by a mutex. Both reach Compare, which returns -1, 0 or 1 from ICU, or a byte order
 * when ICU reports an error.
 */
#include "platform/jet/sqlite/JetCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <mutex>

#include "platform/vb/VbError.h"

namespace jet {

namespace {

UCollator* OpenCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("es@collation=traditional", &status);
    if (U_FAILURE(status) || !c) vb::Raise(vb::err::kOutOfMemory, "No se puede abrir la ordenación española");
    // Primary strength: only the base letters count, so case and accents compare equal.
    ucol_setStrength(c, UCOL_PRIMARY);
    return c;
}

int Compare(const UCollator* c, const char* a, int na, const char* b, int nb) {
    // Identical bytes are equal without calling ICU.
    if (na == nb && std::char_traits<char>::compare(a, b, static_cast<std::size_t>(na)) == 0) return 0;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollUTF8(c, a, na, b, nb, &status);
    if (U_FAILURE(status)) {
        // Invalid UTF-8 or the like: fall back to a stable byte order.
        int n = na < nb ? na : nb;
        int cmp = std::char_traits<char>::compare(a, b, static_cast<std::size_t>(n));
        // Byte fallback example: "ab" against "abc" matches on the two common bytes and returns 2
        // - 3 = -1.
        return cmp != 0 ? cmp : na - nb;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

int CollateCallback(void* arg, int na, const void* a, int nb, const void* b) {
    return Compare(static_cast<const UCollator*>(arg), static_cast<const char*>(a), na, static_cast<const char*>(b),
                   nb);
}

void DestroyCallback(void* arg) { ucol_close(static_cast<UCollator*>(arg)); }

}  // namespace

void RegisterJetCollation(sqlite3* db) {
    UCollator* c = OpenCollator();
    // SQLite does not call the destroy callback when registration fails, so the collator is closed
    // here.
    if (sqlite3_create_collation_v2(db, "JETES", SQLITE_UTF8, c, CollateCallback, DestroyCallback) != SQLITE_OK) {
        ucol_close(c);
        vb::Raise(vb::err::kOutOfMemory, "No se puede registrar la ordenación JETES");
    }
}

int CompareJetText(std::string_view a, std::string_view b) {
    static std::mutex mutex;
    static UCollator* collator = OpenCollator();
    std::lock_guard lock(mutex);
    return Compare(collator, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

}  // namespace jet
