#pragma once
// The language tables: `Idiomas`, the interface languages the system offers (its rows
// are the system's own and are written again on every declaration), and
// `Idiomas_Articulos`, the languages article names are held in (rows come from
// elsewhere; only declared here).
#include <cstdint>
#include <string_view>

class cls_Db_Control;

namespace mod_Generar_Bases {

// Declares both tables and rewrites the rows of Idiomas. True when every column and
// index declaration succeeded; the row writes do not count.
bool Generar_Tablas_Idiomas(cls_Db_Control& db);
// Writes one row of Idiomas: inserted, or updated in place when its ID is there already.
void Grabar_Fila_Idioma(cls_Db_Control& db, std::int32_t id, std::string_view mini, std::string_view iso6392,
                        std::string_view extendido, std::int32_t orden);
// Declares the tables once per file: when the file's "VerLang" is below 1.
void Actualizar_Tabla_Idiomas(cls_Db_Control& db);

}  // namespace mod_Generar_Bases
