/*
 * Points the configuration objects at their INI files. The tmpPathCafeIni file (the main INI file
 * when empty) feeds DatosBases with every key and also feeds the terminal options. The
 * tmpPathImpRoutIni file, also the main INI file when empty, feeds DatosBasesIMP, which loads only
 * the keys outside the principal branches.
 */
#include "app/config/clsPizzaCfg.h"

#include "app/config/RutasEmpresa.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

void clsPizzaCfgOpcTPV::Inicializar(std::string_view tmpPathCafeIni, std::string_view /*tmpPathImpRoutIni*/) {
    m_ini.NombreArchivo(tmpPathCafeIni.empty() ? Mod_Global_Ferolt::Ruta_INI("-") : std::string(tmpPathCafeIni));
    m_teclado_prg = false;
    vb::TrapVoid("clsPizzaCfgOpcTPV::Inicializar", [&] {
        std::string texto = vb::CStr(m_ini.LeeValor("OPCIONES", "OptTecladoPRG", 8, "", false, false, true));
        // A missing or empty key is written as false, so the key exists after the first start;
        // m_teclado_prg stays false in that case.
        if (texto.empty()) {
            // The platform's word for false, which the boolean read accepts.
            m_ini.EscribeValor("OPCIONES", "OptTecladoPRG", vb::Variant(false));
        } else {
            m_teclado_prg = vb::CBool(vb::Variant(texto));
        }
    });
    m_inicializado = true;
}

void clsPizzaCfg::Inicializar(std::string_view tmpPathCafeIni, std::string_view tmpPathImpRoutIni) {
    const std::string cafe = tmpPathCafeIni.empty() ? Mod_Global_Ferolt::Ruta_INI("-") : std::string(tmpPathCafeIni);
    m_ini_cafe.NombreArchivo(cafe);
    DatosBases->Inicializar(cafe, false);
    OpcionesTPV->Inicializar(cafe, "");
    const std::string improut =
        tmpPathImpRoutIni.empty() ? Mod_Global_Ferolt::Ruta_INI_Principal() : std::string(tmpPathImpRoutIni);
    m_ini_improut.NombreArchivo(improut);
    // true leaves out the keys only the main file keeps, such as destinations, file names, sounds
    // and the hotel exchange entries.
    DatosBasesIMP->Inicializar(improut, true);
    m_inicializado = true;
}
