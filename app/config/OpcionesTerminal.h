#pragma once
// The terminal options load: turns the company's main INI file into the options of
// g_Opc (OpcionesTPV.h), reading each key with its default, writing the default back
// when the key is missing, converting and checking values and deriving dependent
// options, and having the settings groups load themselves on the way.
#include <string>

// Built-in defaults of the access codes, kept as settings so that an installation can
// choose its own; the INI file only ever holds their hashes.
struct ClavesPorDefecto {
    std::string ClaveBloqueo = "1234";
    std::string OptActivarClave900500Clv = "123";
};
inline ClavesPorDefecto g_ClavesPorDefecto;

// The address of the management web site (default of RutaGestionInOut).
inline std::string g_Direccion_Gestion = "https://www.tillora.es/gestion";

namespace Mod_Global_Ferolt {

// Runs once at start-up. A number key converted without a numeric test that holds a
// text that is not a number raises (VbError 13) and ends the load at that key; the
// start-up sequence traps it and goes on.
void Cargar_Opciones_Terminal();

}  // namespace Mod_Global_Ferolt
