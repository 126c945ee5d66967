#pragma once
// Cost, closing, rental, cancellation, pending-X and document-text tables. Each
// generator declares its columns in order (additive) and returns the AND of its steps;
// a failed step does not stop the rest.
#include <string_view>

class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

bool Generar_Precios_Coste(cls_Db_Control& db);
bool Generar_Cierres_Local(cls_Db_Control& db);
// The rental layout under tabla ("Alquileres", "Alquileres_Devueltos",
// "Ultimos_Movimientos_Alquileres"), then the primary index INDALQUILER on
// Alquileres.TxT_Articulo when that table exists without it.
bool Generar_Alquileres(cls_Db_Control& db, std::string_view tabla);
bool Generar_Anulaciones(cls_Db_Control& db);
bool Generar_X_Pendientes(cls_Db_Control& db);  // X_PENDIENTES, numbered by Contador
bool Generar_Documentos_Tickets(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas
