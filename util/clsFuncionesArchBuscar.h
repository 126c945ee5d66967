#pragma once
// A file search for the pattern held by a file path object; the matches are handed out
// one by one as file path objects (folder of the search, name found).
#include <cstdint>
#include <memory>
#include <vector>

#include "util/clsArchivo.h"

class clsFuncionesArchBuscar {
public:
    // Searches tmpPath's full path as a pattern (visible files, in name order) and
    // returns the first match; with no match one object with the folder set and an
    // empty name. The cursor is left on the first match.
    std::shared_ptr<clsArchivo> BuscarArchivos(const clsArchivo& tmpPath);
    // The next match (pNumero 0) or match number pNumero, from where the cursor then
    // continues; nullptr past the last match or without matches.
    std::shared_ptr<clsArchivo> BuscarSiguienteArchivoEX(std::int32_t pNumero = 0);

private:
    std::vector<std::shared_ptr<clsArchivo>> m_encontrados;  // position 1 at [0]
    std::int32_t m_cuenta = 0;
    std::int32_t m_cursor = 0;
};
