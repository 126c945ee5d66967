#pragma once
// The catalogue of a database file as text, one line per object, so that two schemas
// compare with a plain string comparison and a difference reads as a diff:
//
//   TABLE <name> [system]
//     COLUMN <name> <type> <size> [auto] [default=<text>]
//     INDEX <name> [primary] [unique] (<col>, <col> desc, ...)
//   LINK <name> -> <source table> IN <file name>
//   QUERY <name>: <Jet SQL>
//
// Tables, links and queries are listed by name (case-insensitive order); columns in
// their ordinal order, indexes by name. The catalogue's and the engine's own tables are
// never listed.
#include <string>

#include "platform/jet/Forward.h"

namespace VolcadoEsquema {

struct Opciones {
    bool sistema = true;      // list the system tables of the database object (TLRSys...)
    bool consultas = true;    // list the stored queries with their text
};

// Raises the engine's error when the file cannot be opened.
std::string Volcar(const std::string& ruta, const Opciones& opciones = {});
std::string Volcar(const jet::DatabaseRef& db, const Opciones& opciones = {});
// Only the lines of one table (its TABLE line and its columns and indexes).
std::string VolcarTabla(const jet::DatabaseRef& db, const std::string& tabla);

}  // namespace VolcadoEsquema
