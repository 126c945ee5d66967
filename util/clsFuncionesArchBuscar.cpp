/*
 * Runs a directory search once, keeping one clsArchivo per match in m_encontrados, then hands them
 * out by a 1-based cursor.
 */
#include "util/clsFuncionesArchBuscar.h"

#include "util/modGFArch.h"

std::shared_ptr<clsArchivo> clsFuncionesArchBuscar::BuscarArchivos(const clsArchivo& tmpPath) {
    std::vector<modGFArch::EntradaDir> entradas;
    bool error = false;
    try {
        entradas = modGFArch::BuscarEntradas(tmpPath.RutaCompleta(), 0);
    } catch (...) {
        error = true;
    }
    m_encontrados.clear();
    m_cuenta = 0;
    m_cursor = 1;
    // Element 0 always exists, so a failed or empty search still returns an object; on failure its
    // folder stays unset.
    m_encontrados.push_back(std::make_shared<clsArchivo>());
    if (error) return m_encontrados[0];
    m_encontrados[0]->Ruta(tmpPath.Ruta());
    for (const auto& e : entradas) {
        if (m_cuenta >= 1) m_encontrados.push_back(std::make_shared<clsArchivo>());
        ++m_cuenta;
        auto& a = m_encontrados[static_cast<std::size_t>(m_cuenta - 1)];
        a->Ruta(tmpPath.Ruta());
        a->Nombre(e.nombre);
    }
    return m_encontrados[0];
}

std::shared_ptr<clsArchivo> clsFuncionesArchBuscar::BuscarSiguienteArchivoEX(std::int32_t pNumero) {
    ++m_cursor;
    // A jump sets the cursor, so the next plain call returns match pNumero + 1.
    if (pNumero != 0) m_cursor = pNumero;
    if (m_cuenta == 0 || m_cursor < 1 || m_cursor > m_cuenta) return nullptr;
    return m_encontrados[static_cast<std::size_t>(m_cursor - 1)];
}
