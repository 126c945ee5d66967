#pragma once
// Touch-keyboard tables: the key trees of the master database (twelve key tables, each
// with its family link table named after it plus "Arbol"), the family marks, the key
// formats, and the key data table of each separate touch-keyboard file. Each generator
// declares its columns in order and then its indexes, and returns the AND of every
// step; a failed step does not stop the rest. Errors of the database object reach the
// caller.
#include <string_view>

class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

// The key table tabla and tabla + "Arbol"; drops the obsolete columns Datos and
// id_icono of the key table (keeping its rows).
bool Generar_Tabla_Tactil(cls_Db_Control& db, std::string_view tabla);
bool Generar_Familias_Reprogramar_Tactil(cls_Db_Control& db);     // Articulos_Familias_Reprogramar_Tactil
bool Generar_Familias_NO_Reprogramar_Tactil(cls_Db_Control& db);  // Articulos_Familias_NO_Reprogramar_Tactil
bool Generar_DatosExtra(cls_Db_Control& db);
// Datos of an open touch-keyboard file: a former Long Id_Actual becomes the Text
// column Prefijo keeping its values.
bool Generar_Datos_Tactil(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas
