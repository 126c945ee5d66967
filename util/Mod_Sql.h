#pragma once
// Two statements on the open-table lines table Mesas.
#include <cstdint>
#include <string>

namespace Mod_Sql {

// Marks every line of one open ticket as not printed and to be deleted after printing.
std::string Sql_Mesa_Reimprimir(std::int32_t numero, std::int32_t subTipo);
// Deletes one line of an open ticket.
std::string Sql_Borrar_Linea(std::int32_t idd);

}  // namespace Mod_Sql
