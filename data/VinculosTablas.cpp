/*
 * Keeps the last 31 table-link lines in a mutex-guarded ring. Each record overwrites the slot at
 * siguiente and advances it, and usados counts filled slots up to 31. The listing starts at the
 * oldest slot.
 */
#include "data/VinculosTablas.h"

#include <array>
#include <mutex>

#include "platform/vb/Strings.h"

namespace {

constexpr std::size_t kHuecos = 31;

struct Anillo {
    std::mutex m;
    std::array<std::string, kHuecos> lineas;
    std::size_t siguiente = 0;
    std::size_t usados = 0;
};

Anillo& A() {
    static Anillo a;
    return a;
}

}  // namespace

void Registrar_Vinculo_Tabla(std::string_view origen, std::string_view tabla, std::string_view ruta,
                             std::string_view base) {
    // Any exception, allocation failure included, is swallowed, so recording never fails.
    try {
        if (vb::UCase(tabla) == "CONEXIONES") return;
        std::string linea = std::string(base) + "->" + std::string(tabla) + "," + std::string(ruta) + "," +
                            std::string(origen);
        auto& a = A();
        std::lock_guard lock(a.m);
        a.lineas[a.siguiente] = std::move(linea);
        a.siguiente = (a.siguiente + 1) % kHuecos;
        if (a.usados < kHuecos) ++a.usados;
    } catch (...) {
    }
}

std::vector<std::string> Vinculos_Registrados() {
    auto& a = A();
    std::lock_guard lock(a.m);
    std::vector<std::string> r;
    // Once full, siguiente marks the oldest slot. Example: after 33 records siguiente is 2, so the
    // list runs from slot 2 (record 3) to slot 1 (record 33).
    const std::size_t inicio = a.usados < kHuecos ? 0 : a.siguiente;
    for (std::size_t i = 0; i < a.usados; ++i) r.push_back(a.lineas[(inicio + i) % kHuecos]);
    return r;
}
