#pragma once
// Sizes, colours, their groups and the assortments, with the eight size-and-colour grid
// queries (master database); and the logo version of each touch-keyboard file.
#include <string_view>

class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

// Declares the eight tables (additive, no index) and stores the eight queries, each
// replacing one of the same name. The AND of every step; a failed one does not stop
// the rest.
bool Generar_Tallas_Colores(cls_Db_Control& db);

// Brings the touch-keyboard file at ruta (created empty when missing) to logo version 3:
// below it, runs Generar_Datos_Tactil and stores 3 in the file's variable
// "VersionDBLogos" only when that succeeded. True when the file was already there or
// the upgrade succeeded; false when the file cannot be opened or the upgrade failed.
bool Actualizar_Version_Logos(std::string_view ruta);

}  // namespace Mod_Generar_Bases_Tablas
