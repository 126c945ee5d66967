#pragma once
// The company's folders and the two program-wide INI objects, as the settings groups
// reach them. The start-up shell sets the company folder (and the application folder)
// once it has chosen the company; until then both default under the data root.
// Folder paths are native ('/'); "with backslash" means with a trailing separator.
#include <filesystem>
#include <string>
#include <string_view>

class ArchivoINI;

namespace Mod_Global_Ferolt {

void Establecer_Carpeta_Empresa(const std::filesystem::path& carpeta);
void Establecer_Carpeta_App(const std::filesystem::path& carpeta);

// The company data folder, with or without its trailing separator.
std::string Ruta_Empresa(bool con_barra);
// The terminal folder: the subfolder tpv of the company folder.
std::string Ruta_TPV(bool con_barra);
// The shared server folder: the subfolder servidor of the company folder.
std::string Ruta_Servidor(bool con_barra);
// The program's application folder (language files live in its "idioma" subfolder).
std::string Ruta_App(bool con_barra);
// An INI file of the company folder; "-" or empty is the main INI file "rovor.ini".
std::string Ruta_INI(std::string_view nombre);
std::string Ruta_INI_Principal();

// The program-wide main INI object ("rovor.ini"), created and pointed at its file by
// the first call; and the ticket INI object ("tpvtlr.Ini" in the terminal folder).
void Crear_INI_Principal();
ArchivoINI& INI_Principal();
ArchivoINI& INI_Ticket();
// Points both objects at the files of the current company folder again (after the
// company folder changed, and in tests).
void Reiniciar_INI();

// Edition values the start-up shell sets before any settings group runs.
inline std::string g_NombreMarca = "Tillora";
inline bool g_ServicioNube = true;
// Set when the program begins to shut down; translation stops then.
inline bool g_AplicacionCerrando = false;

}  // namespace Mod_Global_Ferolt
