#pragma once
// The sale-line table layout: the columns and indexes every table of closed documents
// shares (VentaDia, VentaDiaEx, OperacionesDia, CompraDia, InventarioDia, TraspasoDia,
// PedidosCentral, PedidosCentralProcesados).
#include <span>
#include <string_view>

#include "data/schema/Esquema.h"

class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

// Declares the layout under the table name the caller chooses, then the document-text
// table beside it (Generar_Documentos_Tickets). With con_id_venta the autonumber
// Id_Venta is declared first. Additive: an existing table only gains what it lacks;
// Tipo_Invitacion_Tipo alone is converted to Long when it exists with another type.
// adicionales are the columns of a table that extends the layout, declared after it.
// True when every declaration, every index and the document table succeeded; a failed
// step does not stop the later ones. Errors of the database object reach the caller.
bool Generar_Tabla_Ventas(cls_Db_Control& db, std::string_view tabla, bool con_id_venta,
                          std::span<const Esquema::Columna> adicionales = {});

}  // namespace Mod_Generar_Bases_Tablas
