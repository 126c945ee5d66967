#pragma once
// clsPizzaCfg: the configuration part of the data context. Knows which INI files the
// company uses, holds the two location objects (main INI file and kitchen router INI
// file) and the terminal options object.
#include <memory>
#include <string_view>

#include "app/config/ArchivoINI.h"
#include "app/config/clsPizzaCfgPaths.h"

// clsPizzaCfgOpcTPV: makes sure the key OptTecladoPRG of section OPCIONES exists.
class clsPizzaCfgOpcTPV {
public:
    // tmpPathCafeIni: the INI file (empty: the main INI file). The second argument is not used.
    void Inicializar(std::string_view tmpPathCafeIni, std::string_view tmpPathImpRoutIni);

private:
    ArchivoINI m_ini;
    bool m_teclado_prg = false;
    bool m_inicializado = false;
};

class clsPizzaCfg {
public:
    std::shared_ptr<clsPizzaCfgPaths> DatosBases = std::make_shared<clsPizzaCfgPaths>();
    std::shared_ptr<clsPizzaCfgPaths> DatosBasesIMP = std::make_shared<clsPizzaCfgPaths>();
    std::shared_ptr<clsPizzaCfgOpcTPV> OpcionesTPV = std::make_shared<clsPizzaCfgOpcTPV>();

    // Empty paths mean the company's main INI file. Errors of a step reach the caller.
    void Inicializar(std::string_view tmpPathCafeIni, std::string_view tmpPathImpRoutIni);

private:
    ArchivoINI m_ini_cafe;
    ArchivoINI m_ini_improut;
    bool m_inicializado = false;
};
