#pragma once
// The sale screen's shared recordsets, closed before a role database is replaced and
// opened again afterwards (and at start), on the program's data context.
#include <cstdint>

#include "platform/jet/Recordset.h"

namespace ModActualizaBase {

inline jet::RecordsetRef DBMesas_1;      // table Mesas of the open-tables database
inline jet::RecordsetRef DBTPV_1;        // table TECLADO
inline jet::RecordsetRef DBTPV_Idiomas;  // the article languages
inline jet::RecordsetRef DBTPV_2;        // the articles, the current language's name first
inline jet::RecordsetRef DBVentas_5;     // table Articulos_Codigos
inline jet::RecordsetRef DBFX_2;         // table Funciones

// The current article language (0: the base language).
inline std::int32_t g_IdiomaArticulos = 0;

// cerrar: close them all (failures passed over); otherwise open them again and report
// the ones that failed in one message.
void Recargar_Recordsets_TPV(bool cerrar);

}  // namespace ModActualizaBase
